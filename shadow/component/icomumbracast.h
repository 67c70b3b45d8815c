// IComUmbracast: the shadower's custom COM interface. Clients rely on the
// order of the methods in the virtual table and on the __stdcall convention
// of the 32-bit target; never reorder, insert or change a signature.
//
// The inputs of the three computations arrive through double indirection:
// each is the address of a client variable that holds the pointer to the
// data (a pixmap's first byte, or a CIntPair).
#pragma once
#include "platform/com_types.h"
#include "shadow/component/component_guids.h"
#include "shadow/raster/int_pair.h"

struct IComUmbracast : public IUnknown {
  // 4
  virtual void STDMETHODCALLTYPE SetDefaultParameters() = 0;
  // 5: a null argument leaves its parameter unchanged; values are clamped.
  virtual void STDMETHODCALLTYPE SetParameters(const int* shadowType, const float* opacity, const int* blur,
                                               const CIntPair* offset, const int* angle, const float* scale) = 0;
  // 6
  virtual void STDMETHODCALLTYPE SetBaseline(const float* baseline) = 0;
  // 7: writes only to the arguments that are not null.
  virtual void STDMETHODCALLTYPE GetParameters(int* shadowType, float* opacity, int* blur, CIntPair* offset,
                                               int* angle, float* scale) = 0;
  // 8
  virtual void STDMETHODCALLTYPE GetBaseline(float* baseline) = 0;
  // 9
  virtual void STDMETHODCALLTYPE GetOpacityRange(float* min, float* max) = 0;
  // 10
  virtual void STDMETHODCALLTYPE GetBlurRange(int* min, int* max) = 0;
  // 11
  virtual void STDMETHODCALLTYPE GetOffsetRange(CIntPair* min, CIntPair* max) = 0;
  // 12
  virtual void STDMETHODCALLTYPE GetAngleAndScaleRanges(int* angleMin, int* angleMax, float* scaleMin,
                                                        float* scaleMax) = 0;
  // 13: always S_OK.
  virtual HRESULT STDMETHODCALLTYPE SetAlphaInverted(int inverted) = 0;
  // 14: always S_OK.
  virtual HRESULT STDMETHODCALLTYPE SetBottomUp(int bottomUp) = 0;
  // 15: S_OK or E_FAIL; the fourth argument is ignored.
  virtual HRESULT STDMETHODCALLTYPE FitObject(CIntPair* objectWidHei, CIntPair* objectOffset, CIntPair** areaWidHei,
                                              int ignored) = 0;
  // 16: S_OK or E_FAIL.
  virtual HRESULT STDMETHODCALLTYPE GetShadowRect(CIntPair* shadowWidHei, CIntPair* shadowPosition,
                                                  unsigned char** objectPixels, CIntPair** objectWidHei,
                                                  CIntPair** objectPosition) = 0;
  // 17: S_OK or E_FAIL.
  virtual HRESULT STDMETHODCALLTYPE RenderShadow(unsigned char** shadowPixels, CIntPair** shadowWidHei,
                                                 CIntPair** shadowPosition, unsigned char** objectPixels,
                                                 CIntPair** objectWidHei, CIntPair** objectPosition) = 0;
};
