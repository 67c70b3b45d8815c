// CComUmbracast: the shadower object behind IComUmbracast. It holds the
// shadow parameters, keeps them within their ranges, and runs the three
// computations, each wholly inside one call.
#pragma once

#include "platform/com_types.h"
#include "shadow/component/render_scratch.h"
#include "shadow/component/icomumbracast.h"
#include "shadow/raster/alpha_channel.h"
#include "shadow/raster/int_pair.h"
#include "shadow/raster/sheet.h"

class CKernel;

class CComUmbracast : public IComUmbracast {
 public:
  // Shadow types: floor selects the floor kernel, any other value the wall.
  // The values, ranges and defaults are the client header's.
  static constexpr int SHADOW_FLOOR = ::SHADOW_FLOOR;
  static constexpr int SHADOW_WALL = ::SHADOW_WALL;

  // Parameter ranges and defaults (single precision: 0.1f is the float
  // nearest to 0.1).
  static constexpr int SHADOW_TYPE_DEFAULT = SHADOW_WALL;
  static constexpr float OPACITY_MIN = UMBRACAST_OPACITY_MIN;
  static constexpr float OPACITY_MAX = UMBRACAST_OPACITY_MAX;
  static constexpr float OPACITY_DEFAULT = UMBRACAST_OPACITY_DEFAULT;
  static constexpr int BLUR_MIN = UMBRACAST_BLUR_MIN;
  static constexpr int BLUR_MAX = UMBRACAST_BLUR_MAX;
  static constexpr int BLUR_DEFAULT = UMBRACAST_BLUR_DEFAULT;
  static constexpr int ANGLE_MIN = UMBRACAST_ANGLE_MIN;
  static constexpr int ANGLE_MAX = UMBRACAST_ANGLE_MAX;
  static constexpr int ANGLE_DEFAULT = UMBRACAST_ANGLE_DEFAULT;
  static constexpr float SCALE_MIN = UMBRACAST_SCALE_MIN;
  static constexpr float SCALE_MAX = UMBRACAST_SCALE_MAX;
  static constexpr float SCALE_DEFAULT = UMBRACAST_SCALE_DEFAULT;
  static constexpr float BASELINE_MIN = UMBRACAST_BASELINE_MIN;
  static constexpr float BASELINE_MAX = UMBRACAST_BASELINE_MAX;
  static constexpr float BASELINE_DEFAULT = UMBRACAST_BASELINE_DEFAULT;
  static constexpr CIntPair OFFSET_MIN = CIntPair(UMBRACAST_OFFSET_MIN, UMBRACAST_OFFSET_MIN);
  static constexpr CIntPair OFFSET_MAX = CIntPair(UMBRACAST_OFFSET_MAX, UMBRACAST_OFFSET_MAX);
  static constexpr CIntPair OFFSET_DEFAULT = CIntPair(UMBRACAST_OFFSET_DEFAULT, UMBRACAST_OFFSET_DEFAULT);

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
  // object; the caller owns and deletes the kernel. A wall kernel takes
  // keptDisc's weights when they are for its blur, and leaves its own there
  // when they are not (keptDisc may be null).
  CKernel* CreateKernel(CSheet<short>& target, const CAlphaChannel& object, CKeptWallDisc* keptDisc = nullptr) const;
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
  volatile long m_refCount;  // interlocked operations only
  // The accumulation sheet and the floor kernel's row kernels kept between
  // renderings (render_scratch.h).
  CRenderScratch m_scratch;
};
