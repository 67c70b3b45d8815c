// The three computations of the shadower object and their internal
// operations. Not yet implemented: every computation answers E_NOTIMPL.
#include "shadow/component/comumbracast.h"

HRESULT STDMETHODCALLTYPE CComUmbracast::FitObject(CIntPair* /*objectWidHei*/, CIntPair* /*objectOffset*/,
                                                   CIntPair** /*areaWidHei*/, int /*ignored*/) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CComUmbracast::GetShadowRect(CIntPair* /*shadowWidHei*/, CIntPair* /*shadowPosition*/,
                                                       unsigned char** /*objectPixels*/,
                                                       CIntPair** /*objectWidHei*/,
                                                       CIntPair** /*objectPosition*/) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CComUmbracast::RenderShadow(unsigned char** /*shadowPixels*/, CIntPair** /*shadowWidHei*/,
                                                      CIntPair** /*shadowPosition*/,
                                                      unsigned char** /*objectPixels*/,
                                                      CIntPair** /*objectWidHei*/,
                                                      CIntPair** /*objectPosition*/) {
  return E_NOTIMPL;
}
