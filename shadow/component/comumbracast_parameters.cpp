// The shadower object's construction and its parameter methods. Setters never
// reject a value: they store it and clamp it into its range; a null argument
// leaves its parameter alone. Getters skip null arguments.
#include "shadow/component/comumbracast.h"

namespace {

// NaN fails every comparison, so testing "not at least min" sends it to min.
float ClampFloat(float value, float min, float max) {
  if (!(value >= min)) return min;
  if (value > max) return max;
  return value;
}

int ClampInt(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

template <typename T>
void WriteIfWanted(T* out, const T& value) {
  if (out != nullptr) *out = value;
}

}  // namespace

CComUmbracast::CComUmbracast()
    : m_shadowType(SHADOW_TYPE_DEFAULT), m_opacity(OPACITY_DEFAULT), m_blur(BLUR_DEFAULT),
      m_offset(OFFSET_DEFAULT), m_angle(ANGLE_DEFAULT), m_scale(SCALE_DEFAULT), m_baseline(BASELINE_DEFAULT),
      m_alphaInverted(0), m_bottomUp(0), m_refCount(0) {
  SetDefaultParameters();
}

CComUmbracast::~CComUmbracast() {}

void STDMETHODCALLTYPE CComUmbracast::SetDefaultParameters() {
  // The two pixmap-format flags are not shadow parameters and stay as set.
  m_shadowType = SHADOW_TYPE_DEFAULT;
  m_opacity = OPACITY_DEFAULT;
  m_blur = BLUR_DEFAULT;
  m_offset = OFFSET_DEFAULT;
  m_angle = ANGLE_DEFAULT;
  m_scale = SCALE_DEFAULT;
  m_baseline = BASELINE_DEFAULT;
}

void STDMETHODCALLTYPE CComUmbracast::SetParameters(const int* shadowType, const float* opacity, const int* blur,
                                                    const CIntPair* offset, const int* angle,
                                                    const float* scale) {
  // Any shadow type other than floor means wall, so it is kept as given.
  if (shadowType != nullptr) m_shadowType = *shadowType;
  if (opacity != nullptr) m_opacity = ClampFloat(*opacity, OPACITY_MIN, OPACITY_MAX);
  if (blur != nullptr) m_blur = ClampInt(*blur, BLUR_MIN, BLUR_MAX);
  if (offset != nullptr) {
    m_offset.x = ClampInt(offset->x, OFFSET_MIN.x, OFFSET_MAX.x);
    m_offset.y = ClampInt(offset->y, OFFSET_MIN.y, OFFSET_MAX.y);
  }
  if (angle != nullptr) m_angle = ClampInt(*angle, ANGLE_MIN, ANGLE_MAX);
  if (scale != nullptr) m_scale = ClampFloat(*scale, SCALE_MIN, SCALE_MAX);
}

void STDMETHODCALLTYPE CComUmbracast::SetBaseline(const float* baseline) {
  if (baseline != nullptr) m_baseline = ClampFloat(*baseline, BASELINE_MIN, BASELINE_MAX);
}

void STDMETHODCALLTYPE CComUmbracast::GetParameters(int* shadowType, float* opacity, int* blur, CIntPair* offset,
                                                    int* angle, float* scale) {
  WriteIfWanted(shadowType, m_shadowType);
  WriteIfWanted(opacity, m_opacity);
  WriteIfWanted(blur, m_blur);
  WriteIfWanted(offset, m_offset);
  WriteIfWanted(angle, m_angle);
  WriteIfWanted(scale, m_scale);
}

void STDMETHODCALLTYPE CComUmbracast::GetBaseline(float* baseline) { WriteIfWanted(baseline, m_baseline); }

void STDMETHODCALLTYPE CComUmbracast::GetOpacityRange(float* min, float* max) {
  WriteIfWanted(min, OPACITY_MIN);
  WriteIfWanted(max, OPACITY_MAX);
}

void STDMETHODCALLTYPE CComUmbracast::GetBlurRange(int* min, int* max) {
  WriteIfWanted(min, BLUR_MIN);
  WriteIfWanted(max, BLUR_MAX);
}

void STDMETHODCALLTYPE CComUmbracast::GetOffsetRange(CIntPair* min, CIntPair* max) {
  WriteIfWanted(min, OFFSET_MIN);
  WriteIfWanted(max, OFFSET_MAX);
}

void STDMETHODCALLTYPE CComUmbracast::GetAngleAndScaleRanges(int* angleMin, int* angleMax, float* scaleMin,
                                                             float* scaleMax) {
  WriteIfWanted(angleMin, ANGLE_MIN);
  WriteIfWanted(angleMax, ANGLE_MAX);
  WriteIfWanted(scaleMin, SCALE_MIN);
  WriteIfWanted(scaleMax, SCALE_MAX);
}

HRESULT STDMETHODCALLTYPE CComUmbracast::SetAlphaInverted(int inverted) {
  m_alphaInverted = inverted;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CComUmbracast::SetBottomUp(int bottomUp) {
  m_bottomUp = bottomUp;
  return S_OK;
}
