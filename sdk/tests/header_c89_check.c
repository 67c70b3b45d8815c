/* ComUmbracast.h compiles as C89 with nothing but the Windows headers, and
 * a C client reaches every method through lpVtbl and through the call
 * macros of COBJMACROS (each macro is expanded once here, so that a macro
 * with a wrong argument list or a wrong method fails the build). */
#define COBJMACROS
#include <initguid.h>
#include "ComUmbracast.h"

HRESULT UmbracastC89Check(IComUmbracast* shadower);

HRESULT UmbracastC89Check(IComUmbracast* shadower) {
  int shadowType = SHADOW_FLOOR;
  int blur = 0;
  int angle = 0;
  int low = 0;
  int high = 0;
  float opacity = UMBRACAST_OPACITY_DEFAULT;
  float scale = 0.0f;
  float baseline = 0.0f;
  float lowFloat = 0.0f;
  float highFloat = 0.0f;
  CIntPair area;
  CIntPair size;
  CIntPair offset;
  CIntPair position;
  CIntPair* areaPointer = &area;
  CIntPair* sizePointer = &size;
  CIntPair* positionPointer = &position;
  unsigned char pixel[4] = {0, 0, 0, 255};
  unsigned char* pixels = pixel;
  void* unknown = NULL;
  HRESULT hr;
  area.x = 100;
  area.y = 50;
  shadower->lpVtbl->SetParameters(shadower, &shadowType, &opacity, NULL, NULL, NULL, NULL);
  hr = shadower->lpVtbl->FitObject(shadower, &size, &offset, &areaPointer, 0);

  hr |= IComUmbracast_QueryInterface(shadower, &IID_IComUmbracast, &unknown);
  IComUmbracast_AddRef(shadower);
  IComUmbracast_Release(shadower);
  IComUmbracast_SetDefaultParameters(shadower);
  IComUmbracast_SetParameters(shadower, &shadowType, &opacity, &blur, &offset, &angle, &scale);
  IComUmbracast_SetBaseline(shadower, &baseline);
  IComUmbracast_GetParameters(shadower, &shadowType, &opacity, &blur, &offset, &angle, &scale);
  IComUmbracast_GetBaseline(shadower, &baseline);
  IComUmbracast_GetOpacityRange(shadower, &lowFloat, &highFloat);
  IComUmbracast_GetBlurRange(shadower, &low, &high);
  IComUmbracast_GetOffsetRange(shadower, &size, &offset);
  IComUmbracast_GetAngleAndScaleRanges(shadower, &low, &high, &lowFloat, &highFloat);
  hr |= IComUmbracast_SetAlphaInverted(shadower, UMBRACAST_ALPHA_NORMAL);
  hr |= IComUmbracast_SetBottomUp(shadower, UMBRACAST_TOP_DOWN);
  hr |= IComUmbracast_FitObject(shadower, &size, &offset, &areaPointer, 0);
  hr |= IComUmbracast_GetShadowRect(shadower, &size, &position, &pixels, &sizePointer, &positionPointer);
  hr |= IComUmbracast_RenderShadow(shadower, &pixels, &sizePointer, &positionPointer, &pixels, &sizePointer,
                                   &positionPointer);
  return hr;
}
