// CKernelWall: the shadow of a flat object on a wall behind it, that is the
// object's silhouette moved by an offset and blurred by a uniform disc. The
// weights are an n x n disc (n = the blur with its lowest bit set, so there
// is always a centre weight), built once at construction.
#pragma once
#include "shadow/kernels/kernel.h"
#include "shadow/raster/alpha_channel.h"
#include "shadow/raster/int_pair.h"
#include "shadow/raster/sheet.h"

class CKernelWall : public CKernel {
 public:
  // opacity 0..1, blur 0..31, offset -32..32 per component: the shadower
  // object keeps the parameters in range.
  CKernelWall(float opacity, int blur, const CIntPair& offset, CSheet<short>* target);
  // The same kernel with disc as its weights: the weights BuildKernel makes
  // for blur, kept from an earlier kernel (GetWeights) so that they are not
  // worked out again.
  CKernelWall(float opacity, int blur, const CIntPair& offset, CSheet<short>* target, const CSheet<float>& disc);
  CKernelWall(const CKernelWall& other);
  CKernelWall& operator=(const CKernelWall& other);
  ~CKernelWall() override;

  void GetShadowRect(CIntPair& shadowWidHei, CIntPair& shadowPosition, const CAlphaChannel& object) const override;
  void FitObject(CIntPair& objectWidHei, CIntPair& objectOffset, const CIntPair& areaWidHei) const override;
  void Begin(const CIntPair& shadowPosition, const CIntPair& objectPosition) override;
  void NextPixel() override;
  void NextRow() override;
  void AddCoverage(unsigned short coverage) override;
  CKernel* Clone() const override;

  // Copies every field of the wall kernel (the weights are the base's).
  virtual void CopyParameters(const CKernelWall& other);
  // Sizes weights to the disc for blur, fills and normalises it to 1.
  virtual void BuildKernel(CSheet<float>& weights, int blur);
  // n x n elements, row by row: 1 where the cell's centre lies strictly
  // inside the circle of radius n / 2 around the square's centre, else 0.
  virtual void FillDisc(float* elements, int n);
  // ClipToTarget at the current placement.
  virtual bool ClipAtPlacement(short*& targetStart, float*& weightsStart, CIntPair& overlap);

  // Read access for the fast scans (shadow/kernels/fast), outside the
  // virtual table.
  const CIntPair& GetPlacement() const { return m_placement; }
  float GetOpacity() const { return m_opacity; }

 protected:
  // Both public constructors: the weights copied from disc, or built when
  // it is null.
  CKernelWall(float opacity, int blur, const CIntPair& offset, CSheet<short>* target, const CSheet<float>* disc);

  CIntPair m_placement;  // target coordinates of weight (0, 0) for the current pixel
  int m_rowStartX;       // m_placement.x of the current row's first pixel
  float m_opacity;       // multiplies every deposited coverage
  int m_blur;            // diameter of the disc, rounded up to odd
  CIntPair m_offset;     // shadow offset, x to the right, y downwards
};
