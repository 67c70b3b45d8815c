// Calls the object the way a COM client compiled elsewhere does: through raw
// virtual-table slots, with the interface pointer as first argument and the
// platform's COM calling convention (__stdcall on the 32-bit target, where
// the callee pops its arguments). A wrong slot order or convention shows up
// here as wrong values or a corrupted stack.
#include <type_traits>

#include <gtest/gtest.h>

#include "shadow/component/component_guids.h"
#include "shadow/component/comumbracast.h"
#include "shadow/component/server_lock.h"

namespace {

template <typename Fn>
Fn Slot(IComUmbracast* object, int index) {
  void** table = *reinterpret_cast<void***>(object);
  return reinterpret_cast<Fn>(table[index]);
}

typedef HRESULT(STDMETHODCALLTYPE* QueryInterfaceFn)(IComUmbracast*, const IID*, void**);
typedef ULONG(STDMETHODCALLTYPE* CountFn)(IComUmbracast*);
typedef void(STDMETHODCALLTYPE* SetDefaultParametersFn)(IComUmbracast*);
typedef void(STDMETHODCALLTYPE* SetParametersFn)(IComUmbracast*, const int*, const float*, const int*,
                                                 const CIntPair*, const int*, const float*);
typedef void(STDMETHODCALLTYPE* SetBaselineFn)(IComUmbracast*, const float*);
typedef void(STDMETHODCALLTYPE* GetParametersFn)(IComUmbracast*, int*, float*, int*, CIntPair*, int*, float*);
typedef void(STDMETHODCALLTYPE* GetBaselineFn)(IComUmbracast*, float*);
typedef void(STDMETHODCALLTYPE* FloatRangeFn)(IComUmbracast*, float*, float*);
typedef void(STDMETHODCALLTYPE* IntRangeFn)(IComUmbracast*, int*, int*);
typedef void(STDMETHODCALLTYPE* PairRangeFn)(IComUmbracast*, CIntPair*, CIntPair*);
typedef void(STDMETHODCALLTYPE* AngleScaleRangesFn)(IComUmbracast*, int*, int*, float*, float*);
typedef HRESULT(STDMETHODCALLTYPE* FlagFn)(IComUmbracast*, int);
typedef HRESULT(STDMETHODCALLTYPE* FitObjectFn)(IComUmbracast*, CIntPair*, CIntPair*, CIntPair**, int);
typedef HRESULT(STDMETHODCALLTYPE* GetShadowRectFn)(IComUmbracast*, CIntPair*, CIntPair*, unsigned char**,
                                                    CIntPair**, CIntPair**);
typedef HRESULT(STDMETHODCALLTYPE* RenderShadowFn)(IComUmbracast*, unsigned char**, CIntPair**, CIntPair**,
                                                   unsigned char**, CIntPair**, CIntPair**);

// Every method has exactly its published signature and calling convention
// (the compiler keeps __stdcall in the member pointer's type).
#define PAGEMINT_EXPECT_METHOD(name, result, ...) \
  static_assert(std::is_same<decltype(&IComUmbracast::name), result (STDMETHODCALLTYPE IComUmbracast::*)(__VA_ARGS__)>::value, \
                #name " has the wrong signature or calling convention")
PAGEMINT_EXPECT_METHOD(SetDefaultParameters, void);
PAGEMINT_EXPECT_METHOD(SetParameters, void, const int*, const float*, const int*, const CIntPair*, const int*, const float*);
PAGEMINT_EXPECT_METHOD(SetBaseline, void, const float*);
PAGEMINT_EXPECT_METHOD(GetParameters, void, int*, float*, int*, CIntPair*, int*, float*);
PAGEMINT_EXPECT_METHOD(GetBaseline, void, float*);
PAGEMINT_EXPECT_METHOD(GetOpacityRange, void, float*, float*);
PAGEMINT_EXPECT_METHOD(GetBlurRange, void, int*, int*);
PAGEMINT_EXPECT_METHOD(GetOffsetRange, void, CIntPair*, CIntPair*);
PAGEMINT_EXPECT_METHOD(GetAngleAndScaleRanges, void, int*, int*, float*, float*);
PAGEMINT_EXPECT_METHOD(SetAlphaInverted, HRESULT, int);
PAGEMINT_EXPECT_METHOD(SetBottomUp, HRESULT, int);
PAGEMINT_EXPECT_METHOD(FitObject, HRESULT, CIntPair*, CIntPair*, CIntPair**, int);
PAGEMINT_EXPECT_METHOD(GetShadowRect, HRESULT, CIntPair*, CIntPair*, unsigned char**, CIntPair**, CIntPair**);
PAGEMINT_EXPECT_METHOD(RenderShadow, HRESULT, unsigned char**, CIntPair**, CIntPair**, unsigned char**, CIntPair**, CIntPair**);
#undef PAGEMINT_EXPECT_METHOD

}  // namespace

TEST(ComUmbracastAbi, MethodsSitInTheirSlotsWithTheComCallingConvention) {
  CComUmbracast* created = new CComUmbracast;
  ServerLock();  // as the class factory does
  IComUmbracast* object = created;

  EXPECT_EQ(Slot<CountFn>(object, 1)(object), 1u);  // AddRef
  void* out = nullptr;
  EXPECT_EQ(Slot<QueryInterfaceFn>(object, 0)(object, &IID_IComUmbracast, &out), S_OK);
  EXPECT_EQ(out, object);
  EXPECT_EQ(Slot<CountFn>(object, 2)(object), 1u);  // Release

  const int type = 0, blur = 40, angle = 12;
  const float opacity = 0.25f, scale = 0.5f, baseline = 0.75f;
  const CIntPair offset(-3, 5);
  Slot<SetParametersFn>(object, 4)(object, &type, &opacity, &blur, &offset, &angle, &scale);
  Slot<SetBaselineFn>(object, 5)(object, &baseline);
  int gotType = -1, gotBlur = -1, gotAngle = -1;
  float gotOpacity = -1, gotScale = -1, gotBaseline = -1;
  CIntPair gotOffset(-1, -1);
  Slot<GetParametersFn>(object, 6)(object, &gotType, &gotOpacity, &gotBlur, &gotOffset, &gotAngle, &gotScale);
  Slot<GetBaselineFn>(object, 7)(object, &gotBaseline);
  EXPECT_EQ(gotType, 0);
  EXPECT_EQ(gotOpacity, 0.25f);
  EXPECT_EQ(gotBlur, 31);
  EXPECT_EQ(gotOffset, CIntPair(-3, 5));
  EXPECT_EQ(gotAngle, 12);
  EXPECT_EQ(gotScale, 0.5f);
  EXPECT_EQ(gotBaseline, 0.75f);

  Slot<SetDefaultParametersFn>(object, 3)(object);
  Slot<GetParametersFn>(object, 6)(object, &gotType, nullptr, &gotBlur, nullptr, nullptr, nullptr);
  EXPECT_EQ(gotType, 1);
  EXPECT_EQ(gotBlur, 7);

  float fMin = -1, fMax = -1;
  Slot<FloatRangeFn>(object, 8)(object, &fMin, &fMax);
  EXPECT_EQ(fMin, 0.0f);
  EXPECT_EQ(fMax, 1.0f);
  int iMin = -1, iMax = -1;
  Slot<IntRangeFn>(object, 9)(object, &iMin, &iMax);
  EXPECT_EQ(iMin, 0);
  EXPECT_EQ(iMax, 31);
  CIntPair pMin, pMax;
  Slot<PairRangeFn>(object, 10)(object, &pMin, &pMax);
  EXPECT_EQ(pMin, CIntPair(-32, -32));
  EXPECT_EQ(pMax, CIntPair(32, 32));
  float sMin = -1, sMax = -1;
  Slot<AngleScaleRangesFn>(object, 11)(object, &iMin, &iMax, &sMin, &sMax);
  EXPECT_EQ(iMin, -45);
  EXPECT_EQ(iMax, 45);
  EXPECT_EQ(sMin, 0.1f);
  EXPECT_EQ(sMax, 1.0f);

  EXPECT_EQ(Slot<FlagFn>(object, 12)(object, 1), S_OK);
  EXPECT_EQ(Slot<FlagFn>(object, 13)(object, 1), S_OK);
  EXPECT_EQ(created->GetAlphaInverted(), 1);
  EXPECT_EQ(created->GetBottomUp(), 1);

  // The computations refuse null arguments; what matters here is that the
  // calls return through the right slot with the stack intact.
  EXPECT_TRUE(FAILED(Slot<FitObjectFn>(object, 14)(object, nullptr, nullptr, nullptr, 0)));
  EXPECT_TRUE(FAILED(Slot<GetShadowRectFn>(object, 15)(object, nullptr, nullptr, nullptr, nullptr, nullptr)));
  EXPECT_TRUE(
      FAILED(Slot<RenderShadowFn>(object, 16)(object, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)));

  const std::int32_t locks = ServerLockCount();
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(ServerLockCount(), locks - 1);
}
