#include "tests/wine_com_client/object_check.h"

#include <cmath>
#include <vector>

#include "platform/threads.h"
#include "shadow/component/component_guids.h"
#include "shadow/component/icomumbracast.h"
#include "tests/wine_com_client/com_pointer.h"
#include "tests/wine_com_client/misaligned_call.h"

namespace {

bool SameId(const GUID& a, const GUID& b) { return platform::SameGuid(a, b); }

std::string PairText(const CIntPair& pair) {
  return "(" + std::to_string(pair.x) + ", " + std::to_string(pair.y) + ")";
}

void CheckParameters(CClientChecks& checks, IComUmbracast& object) {
  int type = -1, blur = -1, angle = -1;
  float opacity = -1, scale = -1, baseline = -1;
  CIntPair offset(-1, -1);
  object.GetParameters(&type, &opacity, &blur, &offset, &angle, &scale);
  object.GetBaseline(&baseline);
  checks.Check(type == 1 && opacity == 0.5f && blur == 7 && offset == CIntPair(10, 10) && angle == 0 &&
                   scale == 1.0f && baseline == 1.0f,
               "defaults of a new object");

  // Out-of-range values are clamped, shadow type is kept as given.
  const int newType = 7, newBlur = 32, newAngle = 46;
  const float newOpacity = 1.5f, newScale = 0.05f, newBaseline = 2.0f;
  const CIntPair newOffset(40, -50);
  object.SetParameters(&newType, &newOpacity, &newBlur, &newOffset, &newAngle, &newScale);
  object.SetBaseline(&newBaseline);
  object.GetParameters(&type, &opacity, &blur, &offset, &angle, &scale);
  object.GetBaseline(&baseline);
  checks.Check(type == 7, "shadow type 7 kept, got " + std::to_string(type));
  checks.Check(opacity == 1.0f, "opacity 1.5 clamped to 1.0");
  checks.Check(blur == 31, "blur 32 clamped to 31, got " + std::to_string(blur));
  checks.Check(offset == CIntPair(32, -32), "offset (40, -50) clamped, got " + PairText(offset));
  checks.Check(angle == 45, "angle 46 clamped to 45");
  checks.Check(scale == 0.1f, "scale 0.05 clamped to 0.1");
  checks.Check(baseline == 1.0f, "baseline 2.0 clamped to 1.0");

  const float nan = std::nanf("");
  object.SetParameters(nullptr, &nan, nullptr, nullptr, nullptr, &nan);
  object.GetParameters(&type, &opacity, &blur, &offset, &angle, &scale);
  checks.Check(opacity == 0.0f && scale == 0.1f && blur == 31 && type == 7, "not-a-number opacity and scale");

  float opacityMin = -1, opacityMax = -1, scaleMin = -1, scaleMax = -1;
  int blurMin = -1, blurMax = -1, angleMin = 0, angleMax = 0;
  CIntPair offsetMin, offsetMax;
  object.GetOpacityRange(&opacityMin, &opacityMax);
  object.GetBlurRange(&blurMin, &blurMax);
  object.GetOffsetRange(&offsetMin, &offsetMax);
  object.GetAngleAndScaleRanges(&angleMin, &angleMax, &scaleMin, &scaleMax);
  checks.Check(opacityMin == 0.0f && opacityMax == 1.0f, "opacity range");
  checks.Check(blurMin == 0 && blurMax == 31, "blur range");
  checks.Check(offsetMin == CIntPair(-32, -32) && offsetMax == CIntPair(32, 32), "offset range");
  checks.Check(angleMin == -45 && angleMax == 45 && scaleMin == 0.1f && scaleMax == 1.0f, "angle and scale ranges");

  checks.CheckHresult(S_OK, object.SetAlphaInverted(1), "SetAlphaInverted");
  checks.CheckHresult(S_OK, object.SetBottomUp(1), "SetBottomUp");
  object.SetDefaultParameters();
  object.GetParameters(&type, &opacity, &blur, &offset, &angle, &scale);
  checks.Check(type == 1 && opacity == 0.5f && blur == 7 && offset == CIntPair(10, 10), "SetDefaultParameters");
  checks.CheckHresult(S_OK, object.SetAlphaInverted(0), "SetAlphaInverted(0)");
  checks.CheckHresult(S_OK, object.SetBottomUp(0), "SetBottomUp(0)");
}

// One shadow of a 6 x 6 opaque square at (0, 0) with the current parameters.
// The alpha-weighted centre of the shadow, in the shared pixel coordinates,
// goes to *centreX, *centreY.
void RenderOne(CClientChecks& checks, IComUmbracast& object, const char* kind, double* centreX, double* centreY) {
  const std::string what = std::string(kind) + " shadow: ";
  std::vector<unsigned char> pixels(6 * 6 * 4, 0xFF);
  CIntPair objectWidHei(6, 6), objectPosition(0, 0);
  unsigned char* objectPixels = pixels.data();
  CIntPair* objectWidHeiPtr = &objectWidHei;
  CIntPair* objectPositionPtr = &objectPosition;

  CIntPair shadowWidHei(-1, -1), shadowPosition;
  const HRESULT rect = object.GetShadowRect(&shadowWidHei, &shadowPosition, &objectPixels, &objectWidHeiPtr,
                                            &objectPositionPtr);
  if (!checks.CheckHresult(S_OK, rect, what + "GetShadowRect")) return;
  if (!checks.Check(shadowWidHei.x > 0 && shadowWidHei.y > 0 && shadowWidHei.x < 200 && shadowWidHei.y < 200,
                    what + "shadow size " + PairText(shadowWidHei)))
    return;

  std::vector<unsigned char> shadow(static_cast<size_t>(shadowWidHei.x) * shadowWidHei.y * 4, 0xAB);
  unsigned char* shadowPixels = shadow.data();
  CIntPair* shadowWidHeiPtr = &shadowWidHei;
  CIntPair* shadowPositionPtr = &shadowPosition;
  checks.CheckHresult(S_OK,
                      object.RenderShadow(&shadowPixels, &shadowWidHeiPtr, &shadowPositionPtr, &objectPixels,
                                          &objectWidHeiPtr, &objectPositionPtr),
                      what + "RenderShadow");
  int maxAlpha = 0;
  bool coloursZero = true;
  double weight = 0, sumX = 0, sumY = 0;
  for (size_t i = 0; i < shadow.size(); i += 4) {
    coloursZero = coloursZero && shadow[i] == 0 && shadow[i + 1] == 0 && shadow[i + 2] == 0;
    const int alpha = shadow[i + 3];
    maxAlpha = std::max(maxAlpha, alpha);
    const size_t pixel = i / 4;
    weight += alpha;
    sumX += alpha * (shadowPosition.x + static_cast<double>(pixel % shadowWidHei.x));
    sumY += alpha * (shadowPosition.y + static_cast<double>(pixel / shadowWidHei.x));
  }
  *centreX = weight > 0 ? sumX / weight : -1000;
  *centreY = weight > 0 ? sumY / weight : -1000;
  std::printf("%s%dx%d at %s, peak alpha %d, centre (%.2f, %.2f)\n", what.c_str(), shadowWidHei.x,
              shadowWidHei.y, PairText(shadowPosition).c_str(), maxAlpha, *centreX, *centreY);
  checks.Check(coloursZero, what + "colour bytes are 0");
  // Opacity 0.5 of full coverage is alpha 127 at most.
  checks.Check(maxAlpha > 0 && maxAlpha <= 128, what + "peak alpha " + std::to_string(maxAlpha));

  CIntPair* missing = nullptr;
  checks.CheckHresult(E_FAIL,
                      object.RenderShadow(&shadowPixels, &shadowWidHeiPtr, &missing, &objectPixels,
                                          &objectWidHeiPtr, &objectPositionPtr),
                      what + "RenderShadow with a null position");

  CIntPair area(100, 100), fitWidHei, fitOffset;
  CIntPair* areaPtr = &area;
  checks.CheckHresult(S_OK, object.FitObject(&fitWidHei, &fitOffset, &areaPtr, 0), what + "FitObject");
  checks.Check(fitWidHei.x >= 1 && fitWidHei.y >= 1 && fitWidHei.x <= 100 && fitWidHei.y <= 100,
               what + "fitted size " + PairText(fitWidHei));
}

void CheckRendering(CClientChecks& checks, IComUmbracast& object) {
  double x = 0, y = 0;
  // The default wall shadow is the square moved by (10, 10) and blurred by
  // a disc, so its centre lies at the square's centre (2.5, 2.5) moved.
  RenderOne(checks, object, "wall", &x, &y);
  checks.Check(std::fabs(x - 12.5) < 1.0 && std::fabs(y - 12.5) < 1.0, "wall shadow centred on the moved square");
  const int floor = 0;
  object.SetParameters(&floor, nullptr, nullptr, nullptr, nullptr, nullptr);
  RenderOne(checks, object, "floor", &x, &y);
  object.SetDefaultParameters();
}

// One rendering of a 64 x 48 object with graded alpha (enough pixels for the
// wide span operations); the shadow's bytes, or an empty vector on failure.
struct CRendering {
  IComUmbracast* object;
  std::vector<unsigned char> shadow;
  HRESULT result = E_UNEXPECTED;
};

void RenderGraded(void* context) {
  CRendering& r = *static_cast<CRendering*>(context);
  std::vector<unsigned char> pixels(64 * 48 * 4, 0);
  for (size_t i = 0; i < pixels.size() / 4; ++i) pixels[i * 4 + 3] = static_cast<unsigned char>((i * 7) % 256);
  CIntPair objectWidHei(64, 48), objectPosition(3, -5), shadowWidHei, shadowPosition;
  unsigned char* objectPixels = pixels.data();
  CIntPair* objectWidHeiPtr = &objectWidHei;
  CIntPair* objectPositionPtr = &objectPosition;
  r.result = r.object->GetShadowRect(&shadowWidHei, &shadowPosition, &objectPixels, &objectWidHeiPtr,
                                     &objectPositionPtr);
  if (FAILED(r.result)) return;
  r.shadow.assign(static_cast<size_t>(shadowWidHei.x) * shadowWidHei.y * 4, 0xAB);
  unsigned char* shadowPixels = r.shadow.data();
  CIntPair* shadowWidHeiPtr = &shadowWidHei;
  CIntPair* shadowPositionPtr = &shadowPosition;
  r.result = r.object->RenderShadow(&shadowPixels, &shadowWidHeiPtr, &shadowPositionPtr, &objectPixels,
                                    &objectWidHeiPtr, &objectPositionPtr);
}

// A client may call with a stack aligned to 4 bytes only: both shadows come
// out the same as from an aligned call.
void CheckMisalignedCallers(CClientChecks& checks, IComUmbracast& object) {
  const int blur = 31;
  for (int type : {1, 0}) {
    object.SetParameters(&type, nullptr, &blur, nullptr, nullptr, nullptr);
    const std::string kind = type == 0 ? "floor" : "wall";
    CRendering aligned{&object, {}};
    CallWithStackOffBy(0, RenderGraded, &aligned);
    if (!checks.CheckHresult(S_OK, aligned.result, kind + " shadow from an aligned call")) continue;
    for (unsigned offset : {4u, 8u, 12u}) {
      CRendering off{&object, {}};
      CallWithStackOffBy(offset, RenderGraded, &off);
      checks.CheckHresult(S_OK, off.result, kind + " shadow with the stack " + std::to_string(offset) + " bytes off");
      checks.Check(off.shadow == aligned.shadow,
                   kind + " shadow with the stack " + std::to_string(offset) + " bytes off has the aligned bytes");
    }
  }
  object.SetDefaultParameters();
}

// The documented limit: the object gives out IUnknown and IComUmbracast
// only (no IMarshal) and the interface has no proxy, so a pointer cannot be
// passed to another apartment; a client creates one object per apartment.
void CheckNotMarshalled(CClientChecks& checks, IComUmbracast& object, const char* apartment) {
  CComPointer<IUnknown> marshal;
  checks.CheckHresult(E_NOINTERFACE, object.QueryInterface(IID_IMarshal, marshal.Out()),
                      std::string("no IMarshal in the ") + apartment);
  IStream* stream = nullptr;
  checks.CheckHresult(E_NOINTERFACE, CoMarshalInterThreadInterfaceInStream(IID_IComUmbracast, &object, &stream),
                      std::string("CoMarshalInterThreadInterfaceInStream from the ") + apartment);
  checks.Check(stream == nullptr, "a failed marshal gives no stream");
  if (stream != nullptr) stream->Release();
}

void CheckCreation(CClientChecks& checks, DWORD model, const char* apartment) {
  CComApartment com(model);
  if (!checks.Check(SUCCEEDED(com.Result()), std::string("CoInitializeEx ") + apartment)) return;

  CComPointer<IComUmbracast> object;
  checks.CheckHresult(S_OK,
                      CoCreateInstance(CLSID_CComUmbracast, nullptr, CLSCTX_INPROC_SERVER, IID_IComUmbracast,
                                       object.Out()),
                      std::string("CoCreateInstance by class id in the ") + apartment);
  if (object.Get() == nullptr) return;
  CheckParameters(checks, *object.Get());
  CheckRendering(checks, *object.Get());
  CheckMisalignedCallers(checks, *object.Get());

  CComPointer<IUnknown> unknown;
  checks.CheckHresult(E_NOINTERFACE, object->QueryInterface(IID_IClassFactory, unknown.Out()),
                      "the object offers no IClassFactory");
  CheckNotMarshalled(checks, *object.Get(), apartment);
}

}  // namespace

void CheckObject(CClientChecks& checks) {
  CheckCreation(checks, COINIT_APARTMENTTHREADED, "single-threaded apartment");
  // Threading model "both": a multithreaded apartment gets the object directly too.
  auto inMultithreadedApartment = [&] { CheckCreation(checks, COINIT_MULTITHREADED, "multithreaded apartment"); };
  platform::ThreadHandle worker = platform::StartThreadRunning(inMultithreadedApartment);
  checks.Check(worker != nullptr, "a thread for the multithreaded apartment starts");
  platform::JoinThread(worker);

  CComApartment com(COINIT_APARTMENTTHREADED);
  for (const wchar_t* progId : {L"CComUmbracast.1", L"CComUmbracast"}) {
    const std::string name = progId[13] == L'.' ? "CComUmbracast.1" : "CComUmbracast";
    CLSID classId{};
    checks.CheckHresult(S_OK, CLSIDFromProgID(progId, &classId), "CLSIDFromProgID " + name);
    checks.Check(SameId(classId, CLSID_CComUmbracast), name + " names the class");
    CComPointer<IComUmbracast> object;
    checks.CheckHresult(S_OK,
                        CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IComUmbracast, object.Out()),
                        "CoCreateInstance through " + name);
    if (object.Get() != nullptr) {
      int blur = -1;
      object->GetParameters(nullptr, nullptr, &blur, nullptr, nullptr, nullptr);
      checks.Check(blur == 7, name + ": a working object");
    }
  }
}
