#include "tools/umbracast/shadower.h"

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "shadow/component/comumbracast.h"
#include "tools/umbracast/component_pixmap.h"

ShadowerReference::ShadowerReference() {
  // The object starts with no reference; QueryInterface takes the first,
  // exactly as the class factory hands it to a client.
  CComUmbracast* object = new CComUmbracast();
  void* shadower = nullptr;
  if (object->QueryInterface(IID_IComUmbracast, &shadower) == S_OK && shadower != nullptr) {
    m_shadower = static_cast<IComUmbracast*>(shadower);
  } else {
    delete object;
  }
}

ShadowerReference::~ShadowerReference() {
  if (m_shadower != nullptr) m_shadower->Release();
}

ShadowParameters ReadParameters(IComUmbracast& shadower) {
  ShadowParameters p;
  shadower.GetParameters(&p.shadowType, &p.opacity, &p.blur, &p.offset, &p.angle, &p.scale);
  shadower.GetBaseline(&p.baseline);
  return p;
}

ParameterRanges ReadRanges(IComUmbracast& shadower) {
  ParameterRanges r;
  shadower.GetOpacityRange(&r.opacityMin, &r.opacityMax);
  shadower.GetBlurRange(&r.blurMin, &r.blurMax);
  shadower.GetOffsetRange(&r.offsetMin, &r.offsetMax);
  shadower.GetAngleAndScaleRanges(&r.angleMin, &r.angleMax, &r.scaleMin, &r.scaleMax);
  // No method reports the baseline range, so ask the clamp itself: the most
  // extreme values come back as the range's ends. The current baseline lies
  // inside the range and is put back unchanged.
  float saved = 0;
  shadower.GetBaseline(&saved);
  const float lowest = -FLT_MAX;
  const float highest = FLT_MAX;
  shadower.SetBaseline(&lowest);
  shadower.GetBaseline(&r.baselineMin);
  shadower.SetBaseline(&highest);
  shadower.GetBaseline(&r.baselineMax);
  shadower.SetBaseline(&saved);
  return r;
}

std::string FormatFloat(float value) {
  char text[32];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

namespace {

std::string Format(int value) { return std::to_string(value); }
std::string Format(float value) { return FormatFloat(value); }
std::string Format(const CIntPair& value) { return std::to_string(value.x) + "," + std::to_string(value.y); }

template <typename T>
void NoteIfClamped(std::vector<std::string>& notes, const char* name, const std::optional<T>& requested,
                   const T& stored) {
  if (requested && !(*requested == stored))
    notes.push_back(std::string(name) + " " + Format(*requested) + " clamped to " + Format(stored));
}

const int* OrNull(const std::optional<int>& value) { return value ? &*value : nullptr; }
const float* OrNull(const std::optional<float>& value) { return value ? &*value : nullptr; }
const CIntPair* OrNull(const std::optional<CIntPair>& value) { return value ? &*value : nullptr; }

}  // namespace

std::vector<std::string> ApplyParameters(IComUmbracast& shadower, const RequestedParameters& requested) {
  // A null argument leaves the object's own default in place.
  shadower.SetParameters(OrNull(requested.shadowType), OrNull(requested.opacity), OrNull(requested.blur),
                         OrNull(requested.offset), OrNull(requested.angle), OrNull(requested.scale));
  shadower.SetBaseline(OrNull(requested.baseline));

  ShadowParameters stored = ReadParameters(shadower);
  std::vector<std::string> notes;
  NoteIfClamped(notes, "type", requested.shadowType, stored.shadowType);
  NoteIfClamped(notes, "opacity", requested.opacity, stored.opacity);
  NoteIfClamped(notes, "blur", requested.blur, stored.blur);
  NoteIfClamped(notes, "offset", requested.offset, stored.offset);
  NoteIfClamped(notes, "angle", requested.angle, stored.angle);
  NoteIfClamped(notes, "scale", requested.scale, stored.scale);
  NoteIfClamped(notes, "baseline", requested.baseline, stored.baseline);
  return notes;
}

namespace {

std::string HresultText(HRESULT hr) {
  std::ostringstream text;
  text << "HRESULT 0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
       << static_cast<unsigned long>(static_cast<std::uint32_t>(hr));
  return text.str();
}

// The shadow pixmap is allocated from what GetShadowRect answered; refuse a
// size that is negative or beyond what 32-bit pixmap sizes can address.
bool ShadowSizeUsable(const CIntPair& widHei) {
  if (widHei.x < 0 || widHei.y < 0) return false;
  return static_cast<long long>(widHei.x) * widHei.y <= INT_MAX / 4;
}

}  // namespace

bool RenderShadowOf(IComUmbracast& shadower, const RgbaImage& object, const CIntPair& objectPosition,
                    const PixmapLayout& layout, RenderedShadow& shadow, std::string& error) {
  shadower.SetAlphaInverted(layout.inverted ? 1 : 0);
  shadower.SetBottomUp(layout.bottomUp ? 1 : 0);

  std::vector<unsigned char> objectPixmap = ToComponentPixmap(object, layout);
  CIntPair objectWidHei(object.width, object.height);
  CIntPair objectPos = objectPosition;
  // The computations take each input as the address of a variable that
  // holds the pointer to the data.
  unsigned char* objectPixels = objectPixmap.data();
  CIntPair* objectWidHeiPtr = &objectWidHei;
  CIntPair* objectPositionPtr = &objectPos;

  CIntPair shadowWidHei;
  CIntPair shadowPosition;
  HRESULT hr = shadower.GetShadowRect(&shadowWidHei, &shadowPosition, &objectPixels, &objectWidHeiPtr,
                                      &objectPositionPtr);
  if (hr != S_OK) {
    error = "GetShadowRect failed (" + HresultText(hr) + ")";
    return false;
  }
  if (!ShadowSizeUsable(shadowWidHei)) {
    error = "GetShadowRect answered an unusable shadow size " + Format(shadowWidHei);
    return false;
  }

  // At least one pixel's worth of memory, so that an empty shadow still has
  // a pixel pointer to hand over.
  std::size_t shadowBytes = static_cast<std::size_t>(shadowWidHei.x) * shadowWidHei.y * 4;
  std::vector<unsigned char> shadowPixmap(shadowBytes > 0 ? shadowBytes : 4, 0);
  unsigned char* shadowPixels = shadowPixmap.data();
  CIntPair* shadowWidHeiPtr = &shadowWidHei;
  CIntPair* shadowPositionPtr = &shadowPosition;
  hr = shadower.RenderShadow(&shadowPixels, &shadowWidHeiPtr, &shadowPositionPtr, &objectPixels, &objectWidHeiPtr,
                             &objectPositionPtr);
  if (hr != S_OK) {
    error = "RenderShadow failed (" + HresultText(hr) + ")";
    return false;
  }

  shadow.widHei = shadowWidHei;
  shadow.position = shadowPosition;
  shadow.alpha = AlphaFromComponentPixmap(shadowPixmap, shadowWidHei.x, shadowWidHei.y, layout);
  return true;
}
