/*
 * ComUmbracast.h: the client interface of ComUmbracast.dll, the in-process
 * COM server that renders the soft shadow of a flat object from the alpha
 * of a 32-bit pixmap. C and C++; include it after <windows.h> or on its own.
 *
 * Identifiers (define them in one source file of the client by including
 * <initguid.h> before this header, as for any DEFINE_GUID header):
 *   CLSID_CComUmbracast    {326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}
 *   IID_IComUmbracast      {326F6DB0-7B82-11D1-ACBF-0020AFE14B7D}
 *   LIBID_ComUmbracastLib  {0220442D-3E94-456D-B507-350FF86FAB2F}
 *   ProgIDs "CComUmbracast.1" and "CComUmbracast", threading model "both".
 * In C++ __uuidof(IComUmbracast), __uuidof(CComUmbracast) and
 * IID_PPV_ARGS work as well; in C, define COBJMACROS for the call macros
 * IComUmbracast_Method(This, ...).
 *
 * Pixmaps are the client's own memory: 4 bytes per pixel, the alpha in the
 * fourth byte of each pixel (the high byte of a little-endian 32-bit word),
 * rows of exactly 4 x width bytes without padding, the top row first unless
 * SetBottomUp(1), alpha 255 = opaque unless SetAlphaInverted(1). Only the
 * alpha of the object pixmap is read; every byte of the shadow pixmap is
 * written (colour bytes 0, the shadow in the alpha). Positions place both
 * pixmaps in one pixel coordinate system, x to the right, y downward.
 *
 * The three computations take their inputs through double indirection:
 * each such argument is the address of a variable of the caller that holds
 * a pointer to the data (a pixmap's first byte, or a CIntPair). They return
 * S_OK or E_FAIL (a null pointer, a pixmap size whose width or height is
 * negative or whose width x height exceeds 2147483647, a result outside the
 * int range (a coordinate, or a rectangle's far edge, position + size), or
 * no memory); on E_FAIL no out-argument has been written and the shadow pixmap
 * is unchanged. Each runs wholly inside the call and keeps no pointer after
 * it returns. The object is not marshalled to other apartments: create one
 * per apartment (docs/component.md).
 *
 * Precision far from the origin: the floor shadow holds each row's shadow
 * position in single precision, so its bytes depend on where the object
 * lies. Moved by 10^4 in x and y, an opaque 10 x 20 floor object at angle 30
 * renders the origin's bytes; by 10^5 4 of its 945 shadow bytes change (by
 * 1), by 10^6 18, by 1.6 x 10^7 212; by 10^9 614 bytes change and the alpha
 * sum drops from 24542 to 21442; at angle 0 and scale 0.5 the shadow is gone
 * entirely at 10^9. Keep floor objects within about 10^4 of the origin for
 * position-independent results. The wall shadow is integer arithmetic and
 * exact at every position.
 *
 * The method order below is the virtual table's and never changes.
 */
#ifndef COMUMBRACAST_H
#define COMUMBRACAST_H

#if defined(_WIN32) && !defined(COM_NO_WINDOWS_H)
#include <windows.h>
#include <objbase.h>
#endif

/* Shadow types (SetParameters' shadowType). Any value but SHADOW_FLOOR
 * gives the wall shadow. */
enum {
  SHADOW_FLOOR = 0, /* thrown on the floor behind an upright object */
  SHADOW_WALL = 1   /* thrown on a wall behind the object; the default */
};

/* Pixmap-format flags (SetAlphaInverted, SetBottomUp). Any non-zero value
 * sets the flag; both are 0 in a new object. */
#define UMBRACAST_ALPHA_NORMAL 0   /* alpha 255 is opaque */
#define UMBRACAST_ALPHA_INVERTED 1 /* alpha 255 is transparent */
#define UMBRACAST_TOP_DOWN 0       /* the top row comes first in memory */
#define UMBRACAST_BOTTOM_UP 1      /* the bottom row comes first, as in a BMP */

/* Parameter ranges and defaults. Setters clamp into the range (not a number
 * becomes the minimum). The floats are single precision. */
#define UMBRACAST_OPACITY_MIN 0.0f
#define UMBRACAST_OPACITY_MAX 1.0f
#define UMBRACAST_OPACITY_DEFAULT 0.5f
#define UMBRACAST_BLUR_MIN 0
#define UMBRACAST_BLUR_MAX 31
#define UMBRACAST_BLUR_DEFAULT 7
#define UMBRACAST_OFFSET_MIN (-32) /* x and y alike */
#define UMBRACAST_OFFSET_MAX 32
#define UMBRACAST_OFFSET_DEFAULT 10
#define UMBRACAST_ANGLE_MIN (-45)
#define UMBRACAST_ANGLE_MAX 45
#define UMBRACAST_ANGLE_DEFAULT 0
#define UMBRACAST_SCALE_MIN 0.1f
#define UMBRACAST_SCALE_MAX 1.0f
#define UMBRACAST_SCALE_DEFAULT 1.0f
#define UMBRACAST_BASELINE_MIN 0.0f
#define UMBRACAST_BASELINE_MAX 1.0f
#define UMBRACAST_BASELINE_DEFAULT 1.0f

/* A width and height (x, y), a position, or the wall shadow's offset: two
 * 32-bit integers, x first. */
#ifndef UMBRACAST_INTPAIR_DEFINED
#define UMBRACAST_INTPAIR_DEFINED
typedef struct CIntPair {
  int x;
  int y;
} CIntPair;
#endif

DEFINE_GUID(IID_IComUmbracast, 0x326F6DB0, 0x7B82, 0x11D1, 0xAC, 0xBF, 0x00, 0x20, 0xAF, 0xE1, 0x4B, 0x7D);
DEFINE_GUID(CLSID_CComUmbracast, 0x326F6DB1, 0x7B82, 0x11D1, 0xAC, 0xBF, 0x00, 0x20, 0xAF, 0xE1, 0x4B, 0x7D);
/* The type library ComUmbracast.tlb (ComUmbracastLib, version 1.0). */
DEFINE_GUID(LIBID_ComUmbracastLib, 0x0220442D, 0x3E94, 0x456D, 0xB5, 0x07, 0x35, 0x0F, 0xF8, 0x6F, 0xAB, 0x2F);

/* In C++ the interface carries its uuid, as the Windows headers' do, so
 * that __uuidof(IComUmbracast) and IID_PPV_ARGS(&shadower) work with MSVC
 * (DECLSPEC_UUID) and with mingw-w64 (__CRT_UUID_DECL, below). */
#ifndef DECLARE_INTERFACE_IID_
#define DECLARE_INTERFACE_IID_(iface, baseiface, iid) DECLARE_INTERFACE_(iface, baseiface)
#endif

#undef INTERFACE
#define INTERFACE IComUmbracast
DECLARE_INTERFACE_IID_(IComUmbracast, IUnknown, "326F6DB0-7B82-11D1-ACBF-0020AFE14B7D") {
  /* IUnknown: IID_IUnknown and IID_IComUmbracast only. */
  STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
  STDMETHOD_(ULONG, AddRef)(THIS) PURE;
  STDMETHOD_(ULONG, Release)(THIS) PURE;

  /* Shadow type SHADOW_WALL, opacity, blur, offset (10, 10), angle, scale and
   * baseline to their defaults; the two format flags stay as they are. */
  STDMETHOD_(void, SetDefaultParameters)(THIS) PURE;
  /* Each non-null argument is read, stored and clamped into its range; a
   * null one leaves its parameter unchanged. opacity: both shadows; blur:
   * both (wall: diameter of the blur disc, floor: extra kernel width at the
   * object's top); offset: wall only, the shadow's displacement; angle and
   * scale: floor only, the slant in degrees and the vertical squash. */
  STDMETHOD_(void, SetParameters)(THIS_ const int* shadowType, const float* opacity, const int* blur,
                                  const CIntPair* offset, const int* angle, const float* scale) PURE;
  /* Floor only: where the floor line lies, as a fraction of the object's
   * height from its top (1 = its bottom edge). Null leaves it unchanged. */
  STDMETHOD_(void, SetBaseline)(THIS_ const float* baseline) PURE;
  /* Writes the current values to the non-null arguments only. */
  STDMETHOD_(void, GetParameters)(THIS_ int* shadowType, float* opacity, int* blur, CIntPair* offset, int* angle,
                                  float* scale) PURE;
  STDMETHOD_(void, GetBaseline)(THIS_ float* baseline) PURE;
  /* The ranges above, written to the non-null arguments. No method reports
   * the baseline's range (0 to 1). */
  STDMETHOD_(void, GetOpacityRange)(THIS_ float* min, float* max) PURE;
  STDMETHOD_(void, GetBlurRange)(THIS_ int* min, int* max) PURE;
  STDMETHOD_(void, GetOffsetRange)(THIS_ CIntPair* min, CIntPair* max) PURE;
  STDMETHOD_(void, GetAngleAndScaleRanges)(THIS_ int* angleMin, int* angleMax, float* scaleMin, float* scaleMax)
      PURE;
  /* The pixmap-format flags of every later computation, for the object and
   * the shadow pixmap alike; stored as given. Always S_OK. */
  STDMETHOD(SetAlphaInverted)(THIS_ int inverted) PURE;
  STDMETHOD(SetBottomUp)(THIS_ int bottomUp) PURE;

  /* How large an object may be, and where it must sit, so that it and its
   * shadow fit into the area *(*areaWidHei): writes the object's size (at
   * least 1 x 1) to objectWidHei and its offset inside the area to
   * objectOffset. The wall fit takes the blur margins and the offset off the
   * area; the floor fit keeps the area's proportions and makes room for the
   * shadow's lean (docs/component.md gives both formulas). The area is not
   * checked (a negative one gives size 1 and a negative offset). The fourth
   * argument is ignored. S_OK, or E_FAIL with nothing written. */
  STDMETHOD(FitObject)(THIS_ CIntPair* objectWidHei, CIntPair* objectOffset, CIntPair** areaWidHei, int ignored)
      PURE;
  /* The size and position of the shadow pixmap for the object pixmap
   * *objectPixels of size *(*objectWidHei) at *(*objectPosition), written to
   * shadowWidHei and shadowPosition. The floor shadow reads the object's
   * alpha (a slanted shadow's overhang follows its pixels); the wall shadow
   * needs only the size. S_OK, or E_FAIL with nothing written. */
  STDMETHOD(GetShadowRect)(THIS_ CIntPair* shadowWidHei, CIntPair* shadowPosition, unsigned char** objectPixels,
                           CIntPair** objectWidHei, CIntPair** objectPosition) PURE;
  /* Renders the shadow of the object pixmap (as for GetShadowRect) into the
   * shadow pixmap *shadowPixels of size *(*shadowWidHei) at
   * *(*shadowPosition): every shadow pixel is rewritten, the parts of the
   * shadow outside it are cut off. Any size and position may be given; the
   * rectangle GetShadowRect answered holds the whole shadow. The object
   * pixmap is only read. S_OK, or E_FAIL with the shadow pixmap unchanged. */
  STDMETHOD(RenderShadow)(THIS_ unsigned char** shadowPixels, CIntPair** shadowWidHei, CIntPair** shadowPosition,
                          unsigned char** objectPixels, CIntPair** objectWidHei, CIntPair** objectPosition) PURE;
};
#undef INTERFACE

#if defined(__cplusplus) && !defined(CINTERFACE)
#ifdef __CRT_UUID_DECL
__CRT_UUID_DECL(IComUmbracast, 0x326F6DB0, 0x7B82, 0x11D1, 0xAC, 0xBF, 0x00, 0x20, 0xAF, 0xE1, 0x4B, 0x7D)
#endif
/* The class, for __uuidof(CComUmbracast) in CoCreateInstance. */
#ifdef DECLSPEC_UUID
class DECLSPEC_UUID("326F6DB1-7B82-11D1-ACBF-0020AFE14B7D") CComUmbracast;
#else
class CComUmbracast;
#endif
#ifdef __CRT_UUID_DECL
__CRT_UUID_DECL(CComUmbracast, 0x326F6DB1, 0x7B82, 0x11D1, 0xAC, 0xBF, 0x00, 0x20, 0xAF, 0xE1, 0x4B, 0x7D)
#endif
#endif

/* The C call macros, as every COM header has them: define COBJMACROS
 * before including this header, then IComUmbracast_RenderShadow(shadower,
 * ...) stands for shadower->lpVtbl->RenderShadow(shadower, ...). */
#if defined(COBJMACROS) && (!defined(__cplusplus) || defined(CINTERFACE))
#define IComUmbracast_QueryInterface(This, riid, object) (This)->lpVtbl->QueryInterface(This, riid, object)
#define IComUmbracast_AddRef(This) (This)->lpVtbl->AddRef(This)
#define IComUmbracast_Release(This) (This)->lpVtbl->Release(This)
#define IComUmbracast_SetDefaultParameters(This) (This)->lpVtbl->SetDefaultParameters(This)
#define IComUmbracast_SetParameters(This, shadowType, opacity, blur, offset, angle, scale) \
  (This)->lpVtbl->SetParameters(This, shadowType, opacity, blur, offset, angle, scale)
#define IComUmbracast_SetBaseline(This, baseline) (This)->lpVtbl->SetBaseline(This, baseline)
#define IComUmbracast_GetParameters(This, shadowType, opacity, blur, offset, angle, scale) \
  (This)->lpVtbl->GetParameters(This, shadowType, opacity, blur, offset, angle, scale)
#define IComUmbracast_GetBaseline(This, baseline) (This)->lpVtbl->GetBaseline(This, baseline)
#define IComUmbracast_GetOpacityRange(This, min, max) (This)->lpVtbl->GetOpacityRange(This, min, max)
#define IComUmbracast_GetBlurRange(This, min, max) (This)->lpVtbl->GetBlurRange(This, min, max)
#define IComUmbracast_GetOffsetRange(This, min, max) (This)->lpVtbl->GetOffsetRange(This, min, max)
#define IComUmbracast_GetAngleAndScaleRanges(This, angleMin, angleMax, scaleMin, scaleMax) \
  (This)->lpVtbl->GetAngleAndScaleRanges(This, angleMin, angleMax, scaleMin, scaleMax)
#define IComUmbracast_SetAlphaInverted(This, inverted) (This)->lpVtbl->SetAlphaInverted(This, inverted)
#define IComUmbracast_SetBottomUp(This, bottomUp) (This)->lpVtbl->SetBottomUp(This, bottomUp)
#define IComUmbracast_FitObject(This, objectWidHei, objectOffset, areaWidHei, ignored) \
  (This)->lpVtbl->FitObject(This, objectWidHei, objectOffset, areaWidHei, ignored)
#define IComUmbracast_GetShadowRect(This, shadowWidHei, shadowPosition, objectPixels, objectWidHei, objectPosition) \
  (This)->lpVtbl->GetShadowRect(This, shadowWidHei, shadowPosition, objectPixels, objectWidHei, objectPosition)
#define IComUmbracast_RenderShadow(This, shadowPixels, shadowWidHei, shadowPosition, objectPixels, objectWidHei, \
                                   objectPosition)                                                           \
  (This)->lpVtbl->RenderShadow(This, shadowPixels, shadowWidHei, shadowPosition, objectPixels, objectWidHei,   \
                               objectPosition)
#endif

#endif /* COMUMBRACAST_H */
