// Test access to the kernels' protected state, and small sheet helpers.
#pragma once
#include <initializer_list>
#include <vector>

#include "shadow/kernels/kernel.h"
#include "shadow/kernels/kernel_floor.h"
#include "shadow/kernels/kernel_wall.h"

// A kernel base with weights that a test sets; the geometric operations are
// inert, so only the base's own work is exercised.
class CProbeKernel : public CKernel {
 public:
  explicit CProbeKernel(CSheet<short>* target) : CKernel(target) {}
  void SetWeights(int width, int height, std::initializer_list<float> values) {
    m_weights.SetDimensions(width, height);
    float* e = m_weights.GetElements();
    for (float v : values) *e++ = v;
  }
  CSheet<float>& Weights() { return m_weights; }
  CSheet<short>* Target() const { return m_target; }

  void GetShadowRect(CIntPair&, CIntPair&, const CAlphaChannel&) const override {}
  void FitObject(CIntPair&, CIntPair&, const CIntPair&) const override {}
  void Begin(const CIntPair&, const CIntPair&) override {}
  void NextPixel() override {}
  void NextRow() override {}
  void AddCoverage(unsigned short) override {}
  CKernel* Clone() const override { return new CProbeKernel(*this); }
};

class CWallProbe : public CKernelWall {
 public:
  using CKernelWall::CKernelWall;
  CSheet<float>& Weights() { return m_weights; }
  CIntPair Placement() const { return m_placement; }
  void SetWeights(int width, int height, std::initializer_list<float> values) {
    m_weights.SetDimensions(width, height);
    float* e = m_weights.GetElements();
    for (float v : values) *e++ = v;
  }
};

class CFloorProbe : public CKernelFloor {
 public:
  using CKernelFloor::CKernelFloor;
  CSheet<float>& Weights() { return m_weights; }
  float TanAngle() const { return m_tanAngle; }
  int FloorY() const { return m_floorY; }
  int HeightAboveFloor() const { return m_heightAboveFloor; }
  CIntPair Placement() const { return m_placement; }
};

inline std::vector<short> SheetValues(CSheet<short>& sheet) {
  const short* e = sheet.GetElements();
  return std::vector<short>(e, e + sheet.GetNumElements());
}

inline void ClearSheet(CSheet<short>& sheet, int width, int height) {
  sheet.SetDimensions(width, height);
  for (int i = 0; i < sheet.GetNumElements(); ++i) sheet.GetElements()[i] = 0;
}

// A 32-bit pixmap whose alpha bytes are given row by row, top row first;
// the colour bytes hold a pattern that the kernels must ignore.
inline std::vector<unsigned char> MakePixmap(int width, int height, std::initializer_list<int> alphas) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0x5A);
  size_t i = 0;
  for (int a : alphas) {
    pixels[i * 4 + 3] = static_cast<unsigned char>(a);
    ++i;
  }
  return pixels;
}

inline std::vector<unsigned char> MakeSolidPixmap(int width, int height, int alpha) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0x5A);
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = static_cast<unsigned char>(alpha);
  return pixels;
}

// The scan protocol over a top-down, non-inverted view, as the shadower
// object drives it.
inline void ScanView(CKernel& kernel, const CAlphaChannel& object, const CIntPair& shadowPosition) {
  const CIntPair widHei = object.GetDimensions();
  const CIntPair steps = object.GetSteps();
  const unsigned char* first = object.GetFirstAlpha();
  kernel.Begin(shadowPosition, object.GetPosition());
  for (int y = 0; y < widHei.y; ++y) {
    for (int x = 0; x < widHei.x; ++x) {
      const unsigned char a = first[y * steps.y + x * steps.x];
      kernel.AddCoverage(static_cast<unsigned short>(CAlphaChannel::AlphaToCoverage(a)));
      kernel.NextPixel();
    }
    kernel.NextRow();
  }
}
