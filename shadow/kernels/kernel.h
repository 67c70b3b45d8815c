// CKernel: the abstract shadow kernel. A kernel turns an object's alpha into
// its shadow by splatting: for every object pixel of non-zero coverage the
// scan adds a weighted copy of the kernel's weights into a 16-bit target
// sheet at a position that the concrete kernel works out.
//
// The base owns the weights, points at the target (not owned; several
// clones may share it) and does what both kernels share: normalising the
// weights, clipping a placed kernel against the target, and accumulating.
//
// Scan protocol: Begin(shadow position, object position) once; then for
// each object row from the top, AddCoverage and NextPixel per pixel from the
// left, and NextRow after the row's last pixel (the last row included).
#pragma once
#include "shadow/raster/alpha_channel.h"
#include "shadow/raster/int_pair.h"
#include "shadow/raster/sheet.h"

class CKernel {
 public:
  explicit CKernel(CSheet<short>* target);
  // The copy owns a copy of the weights and shares the target.
  CKernel(const CKernel& other);
  CKernel& operator=(const CKernel& other);

  // The order of these virtual operations is the kernel's fixed virtual
  // table; the concrete kernels append theirs after Accumulate.
  virtual ~CKernel();

  // Size of the shadow pixmap for object, and the position of its top-left
  // pixel in the object's coordinate system.
  virtual void GetShadowRect(CIntPair& shadowWidHei, CIntPair& shadowPosition, const CAlphaChannel& object) const = 0;
  // The object size (each component at least 1) that fits with its shadow
  // into an area of areaWidHei, and its offset there. Reads only parameters.
  virtual void FitObject(CIntPair& objectWidHei, CIntPair& objectOffset, const CIntPair& areaWidHei) const = 0;
  // Starts a scan, placing the kernel for the object's top-left pixel.
  virtual void Begin(const CIntPair& shadowPosition, const CIntPair& objectPosition) = 0;
  virtual void NextPixel() = 0;
  virtual void NextRow() = 0;
  // Deposits the current pixel; coverage 0..32767 (0 deposits nothing).
  virtual void AddCoverage(unsigned short coverage) = 0;
  // A heap copy of the same concrete class, scan state included; the caller
  // owns it.
  virtual CKernel* Clone() const = 0;

  // Scales weights so that they add up to total, unless their sum is no
  // more than 0.000001. Works on weights only, never on this kernel.
  virtual void NormaliseWeights(CSheet<float>& weights, float total) const;
  // The part of the weights placed with weight (0, 0) at target coordinate
  // placement that lies on the target: true when it is not empty, and then
  // the first target element and weight of the overlap and its size.
  virtual bool ClipToTarget(short*& targetStart, float*& weightsStart, CIntPair& overlap,
                            const CIntPair& placement);
  // Adds weight x weight element, truncated, into overlap.x by overlap.y
  // target elements; the 16-bit sums wrap.
  virtual void Accumulate(short* targetStart, const float* weightsStart, const CIntPair& overlap, float weight);

  // Read access for the fast scans (shadow/kernels/fast), outside the
  // virtual table.
  const CSheet<float>& GetWeights() const { return m_weights; }
  CSheet<short>* GetTarget() const { return m_target; }

 protected:
  // NormaliseWeights' second half, for weights whose sum is already known
  // (sum: their sum in double precision, as NormaliseWeights adds them).
  static void ScaleToTotal(float* elements, int count, double sum, float total);

  CSheet<float> m_weights;
  CSheet<short>* m_target;
};
