// CKernelFloor: the shadow that a flat, upright object casts on the floor
// behind it. The floor line lies a fraction (the baseline) of the object's
// height below its top. An object row whose centre lies D pixels above the
// floor line is drawn D x scale above it and shifted sideways by
// D x scale x tan(angle), and blurred by an elliptical cone kernel 7 pixels
// wide at the floor line and 7 + blur at the object's top, scale times as
// high as wide and slanted like the shadow. Rows at or below the floor line
// cast nothing.
//
// Arithmetic runs in double precision; every value noted as held as a float
// is rounded to single precision at that point.
#pragma once
#include "shadow/kernels/float_pair.h"
#include "shadow/kernels/kernel.h"
#include "shadow/kernels/row_kernel_store.h"
#include "shadow/raster/alpha_channel.h"
#include "shadow/raster/int_pair.h"
#include "shadow/raster/sheet.h"

class CKernelFloor : public CKernel {
 public:
  // The kernel width at the floor line.
  static constexpr int FLOOR_BASE_WIDTH = 7;

  // opacity 0..1, blur 0..31, angle -45..45 degrees, scale 0.1..1,
  // baseline 0..1: the shadower object keeps them in range. The object is
  // read here only, to place the floor line; no reference to it is kept.
  CKernelFloor(float opacity, int blur, int angle, float scale, CSheet<short>* target, const CAlphaChannel& object,
               float baseline);
  CKernelFloor(const CKernelFloor& other);
  CKernelFloor& operator=(const CKernelFloor& other);
  ~CKernelFloor() override;

  void GetShadowRect(CIntPair& shadowWidHei, CIntPair& shadowPosition, const CAlphaChannel& object) const override;
  void FitObject(CIntPair& objectWidHei, CIntPair& objectOffset, const CIntPair& areaWidHei) const override;
  void Begin(const CIntPair& shadowPosition, const CIntPair& objectPosition) override;
  void NextPixel() override;
  void NextRow() override;
  void AddCoverage(unsigned short coverage) override;
  CKernel* Clone() const override;

  // Copies every field of the floor kernel, scan state included.
  virtual void CopyParameters(const CKernelFloor& other);
  // floorY: object-space y of the first row below the floor line;
  // heightAboveFloor: the number of object rows above it.
  virtual void ComputeFloorLine(int& floorY, int& heightAboveFloor, const CAlphaChannel& object,
                                float baseline) const;
  // Index of the first row of a byte raster that holds a non-zero byte.
  // No computation of the component uses it.
  virtual int FindFirstFilledPixel(const unsigned char* first, const unsigned char* firstRowEnd,
                                   const unsigned char* end, const CIntPair& steps) const;
  // Leftmost and one past the rightmost object-space column of the shadow.
  virtual void GetHorizontalExtent(int& left, int& right, const CAlphaChannel& object) const;
  // How far the slanted shadow of the object's top rows reaches beyond the
  // object's side, from its actual pixels; returns the rows scanned.
  virtual int MeasureOverhang(float& overhang, const CAlphaChannel& object, int rows, float tanAngle) const;
  // Rebuilds the weights and the placement for the current row.
  virtual void PlaceRow();
  // The weights for a kernel of size placed subPixel off the pixel grid;
  // centre receives the weight at the exact shadow position. Built by
  // FillRowKernel unless the current or the previous row had the same.
  virtual void BuildRowKernel(CIntPair& centre, const CFloatPair& size, const CFloatPair& subPixel);
  // Sizes, fills and normalises the weights for such a kernel.
  virtual void FillRowKernel(const CFloatPair& size, const CFloatPair& subPixel);
  virtual void FillEllipse(CSheet<float>& weights, float tanAngle, const CFloatPair& size,
                           const CFloatPair& subPixel) const;
  // The cone: 1 - r, and 0 from r = 1 on.
  virtual float Profile(float r) const;
  // ClipToTarget at the current placement.
  virtual bool ClipAtPlacement(short*& targetStart, float*& weightsStart, CIntPair& overlap);

  // Read access for the fast scans (shadow/kernels/fast), outside the
  // virtual table.
  const CIntPair& GetPlacement() const { return m_placement; }
  float GetOpacity() const { return m_opacity; }
  // The current row's weights: the kernel's own (GetWeights) or, while a
  // store is attached, the store's kept ones for this row.
  const CRowWeights& GetRowWeights() const { return m_rowWeights; }
  // Attaches store (null detaches) for the scans that start afterwards:
  // each row's kernel is taken from it when it was kept for the same
  // inputs, and kept in it when built. Only a scan that reads the weights
  // through GetRowWeights may attach one (the fast floor scan): AddCoverage
  // reads the kernel's own weights. Not copied with the kernel.
  void AttachRowKernelStore(CRowKernelStore* store) { m_rowKernelStore = store; }

 protected:
  CIntPair m_shadowPosition;  // position of the target, set by Begin
  CIntPair m_rowPosition;     // object-space x of the row's first pixel, y of the row
  CIntPair m_placement;       // target coordinates of weight (0, 0) for the current pixel
  float m_opacity;            // multiplies every deposited coverage
  int m_blur;                 // extra kernel width at the object's top
  int m_angle;                // slant of the shadow, degrees
  float m_scale;              // vertical scale of the shadow, and every row's weight total
  float m_baseline;           // fraction of the height, from the top, of the floor line
  int m_floorY;               // object-space y of the first row below the floor line
  int m_heightAboveFloor;     // object rows above the floor line
  float m_tanAngle;           // tangent of the angle

 private:
  // What a row kernel is built from: its size and sub-pixel remainder. Two
  // rows with the same inputs, bit for bit, get the same weights.
  struct RowKernelKey {
    float values[4];
    bool known;
  };
  static RowKernelKey MakeRowKernelKey(const CFloatPair& size, const CFloatPair& subPixel);
  static bool SameRowKernel(const RowKernelKey& a, const RowKernelKey& b);
  // FillEllipse and NormaliseWeights of this class's own cone in one pass,
  // for a kernel of exactly this class.
  void FillNormalisedCone(const CFloatPair& size, const CFloatPair& subPixel);

  // The current row kernel's inputs (m_weights holds it) and the one
  // before, kept in m_previousWeights: rows that alternate between two
  // kernels (a scale of 0.5 puts every other row's shadow half a pixel off)
  // or repeat one (no blur, no slant) reuse them instead of rebuilding. A
  // copy of the kernel starts without them.
  RowKernelKey m_rowKernelKey;
  RowKernelKey m_previousRowKernelKey;
  CSheet<float> m_previousWeights;

  // Kept row kernels across scans (not owned), the scan's row number that
  // they are kept under, and where the current row's weights are read.
  CRowKernelStore* m_rowKernelStore;
  int m_scanRow;
  CRowWeights m_rowWeights;
  // Points m_rowWeights at the kernel's own weights.
  void ReadOwnWeights();
};
