/*
 * typelib_check TLB: loads the type library as a client's tool does
 * (oleaut32's LoadTypeLibEx, nothing registered) and checks that it
 * describes IComUmbracast as ComUmbracast.h declares it: the library under
 * the header's LIBID_ComUmbracastLib, every method under its name, in its
 * virtual-table slot, with its number of arguments and a help string, and
 * the class CComUmbracast offering the interface. Prints what it found.
 */
#include <stddef.h>
#include <stdio.h>
#include <wchar.h>

#include <initguid.h>
#include "ComUmbracast.h"

#include <oleauto.h>

struct ExpectedMethod {
  const wchar_t* name;
  size_t slotOffset;
  int arguments;
};

#define UMBRACAST_METHOD(name, arguments) {L## #name, offsetof(IComUmbracastVtbl, name), arguments}
static const struct ExpectedMethod kMethods[] = {
    UMBRACAST_METHOD(SetDefaultParameters, 0), UMBRACAST_METHOD(SetParameters, 6),
    UMBRACAST_METHOD(SetBaseline, 1),          UMBRACAST_METHOD(GetParameters, 6),
    UMBRACAST_METHOD(GetBaseline, 1),          UMBRACAST_METHOD(GetOpacityRange, 2),
    UMBRACAST_METHOD(GetBlurRange, 2),         UMBRACAST_METHOD(GetOffsetRange, 2),
    UMBRACAST_METHOD(GetAngleAndScaleRanges, 4), UMBRACAST_METHOD(SetAlphaInverted, 1),
    UMBRACAST_METHOD(SetBottomUp, 1),          UMBRACAST_METHOD(FitObject, 4),
    UMBRACAST_METHOD(GetShadowRect, 5),        UMBRACAST_METHOD(RenderShadow, 6),
};
#undef UMBRACAST_METHOD
#define METHOD_COUNT ((int)(sizeof kMethods / sizeof kMethods[0]))

/* A type-library browser shows each member's help string. */
static int CheckHelpString(ITypeInfo* info, MEMBERID member, const wchar_t* what) {
  BSTR help = NULL;
  int failures = 0;
  if (FAILED(info->lpVtbl->GetDocumentation(info, member, NULL, &help, NULL, NULL)) || help == NULL ||
      SysStringLen(help) == 0) {
    printf("FAILED: %ls has no help string\n", what);
    failures = 1;
  }
  SysFreeString(help);
  return failures;
}

static int CheckLibrary(ITypeLib* library) {
  TLIBATTR* attr = NULL;
  int failures = 0;
  library->lpVtbl->GetLibAttr(library, &attr);
  if (!IsEqualGUID(&attr->guid, &LIBID_ComUmbracastLib) || attr->wMajorVerNum != 1 || attr->wMinorVerNum != 0) {
    printf("FAILED: the library is not LIBID_ComUmbracastLib 1.0 of ComUmbracast.h\n");
    failures = 1;
  }
  library->lpVtbl->ReleaseTLibAttr(library, attr);
  return failures;
}

static int CheckInterface(ITypeLib* library) {
  ITypeInfo* info = NULL;
  TYPEATTR* attr = NULL;
  int failures = 0;
  int i;
  if (FAILED(library->lpVtbl->GetTypeInfoOfGuid(library, &IID_IComUmbracast, &info))) {
    printf("FAILED: no type information for IID_IComUmbracast\n");
    return 1;
  }
  info->lpVtbl->GetTypeAttr(info, &attr);
  if (attr->typekind != TKIND_INTERFACE || attr->cFuncs != METHOD_COUNT ||
      attr->cbSizeVft != sizeof(IComUmbracastVtbl)) {
    printf("FAILED: IComUmbracast: kind %d, %d methods, table of %d bytes (expected %d, %d, %d)\n",
           (int)attr->typekind, (int)attr->cFuncs, (int)attr->cbSizeVft, (int)TKIND_INTERFACE, METHOD_COUNT,
           (int)sizeof(IComUmbracastVtbl));
    ++failures;
  }
  failures += CheckHelpString(info, MEMBERID_NIL, L"IComUmbracast");
  for (i = 0; i < METHOD_COUNT && i < attr->cFuncs; ++i) {
    FUNCDESC* function = NULL;
    BSTR name = NULL;
    UINT names = 0;
    info->lpVtbl->GetFuncDesc(info, (UINT)i, &function);
    info->lpVtbl->GetNames(info, function->memid, &name, 1, &names);
    if (names != 1 || wcscmp(name, kMethods[i].name) != 0 || (size_t)function->oVft != kMethods[i].slotOffset ||
        function->cParams != kMethods[i].arguments) {
      printf("FAILED: method %d is %ls at byte %d with %d arguments; expected %ls at %d with %d\n", i,
             names == 1 ? name : L"(no name)", (int)function->oVft, (int)function->cParams, kMethods[i].name,
             (int)kMethods[i].slotOffset, kMethods[i].arguments);
      ++failures;
    }
    SysFreeString(name);
    failures += CheckHelpString(info, function->memid, kMethods[i].name);
    info->lpVtbl->ReleaseFuncDesc(info, function);
  }
  info->lpVtbl->ReleaseTypeAttr(info, attr);
  info->lpVtbl->Release(info);
  return failures;
}

static int CheckClass(ITypeLib* library) {
  ITypeInfo* info = NULL;
  ITypeInfo* offered = NULL;
  TYPEATTR* attr = NULL;
  TYPEATTR* offeredAttr = NULL;
  HREFTYPE reference = 0;
  int failures = 0;
  if (FAILED(library->lpVtbl->GetTypeInfoOfGuid(library, &CLSID_CComUmbracast, &info))) {
    printf("FAILED: no type information for CLSID_CComUmbracast\n");
    return 1;
  }
  info->lpVtbl->GetTypeAttr(info, &attr);
  if (attr->typekind != TKIND_COCLASS || attr->cImplTypes != 1 ||
      FAILED(info->lpVtbl->GetRefTypeOfImplType(info, 0, &reference)) ||
      FAILED(info->lpVtbl->GetRefTypeInfo(info, reference, &offered))) {
    printf("FAILED: CComUmbracast is not a class offering one interface\n");
    ++failures;
  } else {
    offered->lpVtbl->GetTypeAttr(offered, &offeredAttr);
    if (!IsEqualGUID(&offeredAttr->guid, &IID_IComUmbracast)) {
      printf("FAILED: CComUmbracast offers another interface than IComUmbracast\n");
      ++failures;
    }
    offered->lpVtbl->ReleaseTypeAttr(offered, offeredAttr);
    offered->lpVtbl->Release(offered);
  }
  info->lpVtbl->ReleaseTypeAttr(info, attr);
  info->lpVtbl->Release(info);
  return failures;
}

int main(int argc, char** argv) {
  wchar_t path[MAX_PATH];
  ITypeLib* library = NULL;
  HRESULT hr;
  int failures;
  if (argc != 2 || MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, MAX_PATH) == 0) {
    printf("usage: typelib_check ComUmbracast.tlb\n");
    return 2;
  }
  hr = LoadTypeLibEx(path, REGKIND_NONE, &library);
  if (FAILED(hr)) {
    printf("FAILED: LoadTypeLibEx(%s) gave 0x%08lX\n", argv[1], (unsigned long)hr);
    return 1;
  }
  failures = CheckLibrary(library) + CheckInterface(library) + CheckClass(library);
  library->lpVtbl->Release(library);
  if (failures != 0) return 1;
  printf("%s: LIBID_ComUmbracastLib 1.0, IComUmbracast with its %d methods in their slots and their help "
         "strings, and the class CComUmbracast\n",
         argv[1], METHOD_COUNT);
  return 0;
}
