// The tool's side of the shadower object: it creates a CComUmbracast and
// talks to it only through IComUmbracast, with the double indirection of the
// computations, as any COM client of the component does.
#pragma once
#include <string>
#include <vector>

#include "shadow/component/icomumbracast.h"
#include "tools/umbracast/options.h"
#include "tools/umbracast/rgba_image.h"

// Holds one reference to a new shadower object and releases it at the end.
class ShadowerReference {
 public:
  ShadowerReference();
  ~ShadowerReference();
  ShadowerReference(const ShadowerReference&) = delete;
  ShadowerReference& operator=(const ShadowerReference&) = delete;

  // Null when the object did not hand out IComUmbracast.
  IComUmbracast* get() const { return m_shadower; }
  IComUmbracast* operator->() const { return m_shadower; }

 private:
  IComUmbracast* m_shadower = nullptr;
};

struct ShadowParameters {
  int shadowType = 0;
  float opacity = 0;
  int blur = 0;
  CIntPair offset;
  int angle = 0;
  float scale = 0;
  float baseline = 0;
};

struct ParameterRanges {
  float opacityMin = 0, opacityMax = 0;
  int blurMin = 0, blurMax = 0;
  CIntPair offsetMin, offsetMax;
  int angleMin = 0, angleMax = 0;
  float scaleMin = 0, scaleMax = 0;
  float baselineMin = 0, baselineMax = 0;
};

ShadowParameters ReadParameters(IComUmbracast& shadower);
ParameterRanges ReadRanges(IComUmbracast& shadower);

// Hands every requested value to the object, lets it clamp, and returns one
// note per value that the object changed, e.g. "blur 40 clamped to 31".
std::vector<std::string> ApplyParameters(IComUmbracast& shadower, const RequestedParameters& requested);

// A shadow as the object rendered it: its pixmap's size and position in the
// object's coordinates, and its alpha top row first (255 = full shadow).
struct RenderedShadow {
  CIntPair widHei;
  CIntPair position;
  std::vector<std::uint8_t> alpha;
};

// Sizes the shadow with GetShadowRect and draws it with RenderShadow, both
// pixmaps in layout (the object's flags are set to match).
bool RenderShadowOf(IComUmbracast& shadower, const RgbaImage& object, const CIntPair& objectPosition,
                    const PixmapLayout& layout, RenderedShadow& shadow, std::string& error);

// A float as the tool prints it: the shortest text that reads back as it.
std::string FormatFloat(float value);
