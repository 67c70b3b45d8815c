// CComUmbracast: the shadower object behind IComUmbracast. It holds the
// shadow parameters, keeps them within their ranges, and runs the three
// computations, each wholly inside one call.
#pragma once
#include <atomic>

#include "platform/com_types.h"
#include "shadow/component/icomumbracast.h"
#include "shadow/raster/alpha_channel.h"
#include "shadow/raster/int_pair.h"
#include "shadow/raster/sheet.h"

class CKernel;

class CComUmbracast : public IComUmbracast {
 public:
  // Shadow types: floor selects the floor kernel, any other value the wall.
  static constexpr int SHADOW_FLOOR = 0;
  static constexpr int SHADOW_WALL = 1;

  // Parameter ranges and defaults (single precision: 0.1f is the float
  // nearest to 0.1).
  static constexpr int SHADOW_TYPE_DEFAULT = SHADOW_WALL;
  static constexpr float OPACITY_MIN = 0.0f;
  static constexpr float OPACITY_MAX = 1.0f;
  static constexpr float OPACITY_DEFAULT = 0.5f;
  static constexpr int BLUR_MIN = 0;
  static constexpr int BLUR_MAX = 31;
  static constexpr int BLUR_DEFAULT = 7;
  static constexpr int ANGLE_MIN = -45;
  static constexpr int ANGLE_MAX = 45;
  static constexpr int ANGLE_DEFAULT = 0;
  static constexpr float SCALE_MIN = 0.1f;
  static constexpr float SCALE_MAX = 1.0f;
  static constexpr float SCALE_DEFAULT = 1.0f;
  static constexpr float BASELINE_MIN = 0.0f;
  static constexpr float BASELINE_MAX = 1.0f;
  static constexpr float BASELINE_DEFAULT = 1.0f;
  static constexpr CIntPair OFFSET_MIN = CIntPair(-32, -32);
  static constexpr CIntPair OFFSET_MAX = CIntPair(32, 32);
  static constexpr CIntPair OFFSET_DEFAULT = CIntPair(10, 10);

  // Defaults, both flags 0, reference count 0: the class factory takes the
  // first reference.
  CComUmbracast();
  virtual ~CComUmbracast();
  CComUmbracast(const CComUmbracast&) = delete;
  CComUmbracast& operator=(const CComUmbracast&) = delete;

  // IUnknown (comumbracast_unknown.cpp).
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // Parameters (comumbracast_parameters.cpp).
  void STDMETHODCALLTYPE SetDefaultParameters() override;
  void STDMETHODCALLTYPE SetParameters(const int* shadowType, const float* opacity, const int* blur,
                                       const CIntPair* offset, const int* angle, const float* scale) override;
  void STDMETHODCALLTYPE SetBaseline(const float* baseline) override;
  void STDMETHODCALLTYPE GetParameters(int* shadowType, float* opacity, int* blur, CIntPair* offset, int* angle,
                                       float* scale) override;
  void STDMETHODCALLTYPE GetBaseline(float* baseline) override;
  void STDMETHODCALLTYPE GetOpacityRange(float* min, float* max) override;
  void STDMETHODCALLTYPE GetBlurRange(int* min, int* max) override;
  void STDMETHODCALLTYPE GetOffsetRange(CIntPair* min, CIntPair* max) override;
  void STDMETHODCALLTYPE GetAngleAndScaleRanges(int* angleMin, int* angleMax, float* scaleMin,
                                                float* scaleMax) override;
  HRESULT STDMETHODCALLTYPE SetAlphaInverted(int inverted) override;
  HRESULT STDMETHODCALLTYPE SetBottomUp(int bottomUp) override;

  // Computations (comumbracast_compute.cpp): every error becomes E_FAIL.
  HRESULT STDMETHODCALLTYPE FitObject(CIntPair* objectWidHei, CIntPair* objectOffset, CIntPair** areaWidHei,
                                      int ignored) override;
  HRESULT STDMETHODCALLTYPE GetShadowRect(CIntPair* shadowWidHei, CIntPair* shadowPosition,
                                          unsigned char** objectPixels, CIntPair** objectWidHei,
                                          CIntPair** objectPosition) override;
  HRESULT STDMETHODCALLTYPE RenderShadow(unsigned char** shadowPixels, CIntPair** shadowWidHei,
                                         CIntPair** shadowPosition, unsigned char** objectPixels,
                                         CIntPair** objectWidHei, CIntPair** objectPosition) override;

  // Internal operations of the computations, not part of the interface.
  //
  // A new kernel from the current parameters: the floor kernel for
  // SHADOW_FLOOR, the wall kernel otherwise. It neither owns target nor
  // object; the caller owns and deletes the kernel.
  CKernel* CreateKernel(CSheet<short>& target, const CAlphaChannel& object) const;
  // Feeds every pixel of object, top row first, to kernel as coverage.
  void ScanObject(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernel& kernel) const;
  // Raises "CComUmbracast::CheckInputPtrs()\n\nOne or more input pointers
  // are null\n" unless all six are non-null. The callers pass the pointers
  // their arguments hold (null where an argument's address itself is null).
  static void CheckInputPtrs(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
                             const void* a6);

  // The pixmap-format flags, passed to every CAlphaChannel the object builds.
  int GetAlphaInverted() const { return m_alphaInverted; }
  int GetBottomUp() const { return m_bottomUp; }

 private:
  int m_shadowType;
  float m_opacity;
  int m_blur;
  CIntPair m_offset;
  int m_angle;
  float m_scale;
  float m_baseline;
  int m_alphaInverted;
  int m_bottomUp;
  std::atomic<LONG> m_refCount;
};
