// The three computations of CComUmbracast with arbitrary parameters, flags,
// sizes, positions and pixels. Sizes are small enough that the fuzzer can
// give every pixmap its memory; one mode passes sizes at the element bound
// (2147483647 elements and beyond, or negative) with no memory behind them.
// Rules checked on every call:
// - the result is S_OK or E_FAIL, and a size whose element count is negative
//   or beyond 2147483647 gives E_FAIL;
// - E_FAIL writes no out-argument and leaves the shadow pixmap untouched;
// - a fit or shadow rectangle answered with S_OK ends within the int range;
// - the object pixmap is only read; every shadow pixel written has colour
//   bytes 0;
// - the same call twice gives the same bytes.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "shadow/component/comumbracast.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  __builtin_printf("fuzz check failed: %s\n", what);
  __builtin_trap();
}
void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

class CInput {
 public:
  CInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  std::int32_t Int32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  float Float() {
    const std::uint32_t bits = static_cast<std::uint32_t>(Int32());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  std::size_t Left() const { return m_pos < m_size ? m_size - m_pos : 0; }
  const std::uint8_t* Rest() const { return m_data + m_pos; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// Sizes at and around the element bound, with no memory behind them: every
// one of them must be refused before a pixel is read.
const CIntPair kOversized[] = {
    {2147483647, 2}, {2, 2147483647}, {46341, 46341}, {65536, 32768}, {-1, 5}, {5, -1},
    {std::numeric_limits<std::int32_t>::min(), 1}, {1073741824, 2}, {715827883, 3},
};
// Sizes within the bound but far too large for the fuzzer's memory; only
// calls that read no pixel are made with them (a measurement of the wall
// shadow, a rendering of an object with no rows).
const CIntPair kHugeEmpty[] = {
    {2147483647, 0}, {0, 2147483647}, {2147483600, 0}, {0, 2147483600},
};
// Of those, the ones with no rows: a rendering of an object of 2^31 empty
// rows is correct but takes minutes, which would only measure patience.
const CIntPair kHugeNoRows[] = {{2147483647, 0}, {2147483600, 0}, {65536, 0}};

bool ElementCountValid(const CIntPair& widHei) {
  if (widHei.x < 0 || widHei.y < 0) return false;
  return widHei.y == 0 || widHei.x <= 2147483647 / widHei.y;
}

// A pixmap of the fuzzer's own, sized for its WidHei.
std::vector<std::uint8_t> Pixmap(CInput& input, const CIntPair& widHei) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(widHei.x) * widHei.y * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = input.Byte();
  return pixels;
}

void SetUp(CComUmbracast& object, CInput& input) {
  const int shadowType = input.Byte() % 3 == 0 ? 0 : input.Int32();
  const float opacity = input.Float();
  const int blur = input.Int32();
  const CIntPair offset(input.Int32(), input.Int32());
  const int angle = input.Int32();
  const float scale = input.Float();
  const float baseline = input.Float();
  object.SetParameters(&shadowType, &opacity, &blur, &offset, &angle, &scale);
  object.SetBaseline(&baseline);
  const std::uint8_t flags = input.Byte();
  object.SetAlphaInverted(flags & 1);
  object.SetBottomUp((flags >> 1) & 1);
}

CIntPair SmallSize(CInput& input) { return CIntPair(input.Byte() % 24, input.Byte() % 24); }

// Positions near zero, or anywhere a 32-bit integer reaches.
CIntPair Position(CInput& input, bool extreme) {
  if (extreme) return CIntPair(input.Int32(), input.Int32());
  return CIntPair(static_cast<std::int16_t>(input.Int32() & 0xFFFF) / 8,
                  static_cast<std::int16_t>(input.Int32() & 0xFFFF) / 8);
}

const CIntPair kSentinel(0x5A5A5A5A, -0x5A5A5A5A);

// A rectangle the client can be told of: its far edges, position + size,
// are ints like its position and size.
bool WithinIntRange(const CIntPair& position, const CIntPair& size) {
  const long long right = 0LL + position.x + size.x;
  const long long bottom = 0LL + position.y + size.y;
  return right >= INT_MIN && right <= INT_MAX && bottom >= INT_MIN && bottom <= INT_MAX;
}

void FuzzFit(CComUmbracast& object, CInput& input) {
  CIntPair area(input.Int32(), input.Int32());
  if (input.Byte() & 1) area = CIntPair(area.x % 4096, area.y % 4096);
  CIntPair* areaPointer = &area;
  CIntPair size = kSentinel, offset = kSentinel;
  const HRESULT hr = object.FitObject(&size, &offset, &areaPointer, input.Int32());
  Check(hr == S_OK || hr == E_FAIL, "FitObject: result is neither S_OK nor E_FAIL");
  if (hr == E_FAIL) {
    Check(size == kSentinel && offset == kSentinel, "FitObject: E_FAIL wrote an out-argument");
    return;
  }
  Check(size.x >= 1 && size.y >= 1, "FitObject: object size below (1, 1)");
  Check(WithinIntRange(offset, size), "FitObject: the object's far edge leaves the int range with S_OK");
  CIntPair again = kSentinel, againOffset = kSentinel;
  object.FitObject(&again, &againOffset, &areaPointer, 0);
  Check(again == size && againOffset == offset, "FitObject: the same call gave another fit");
}

void FuzzShadowRect(CComUmbracast& object, CInput& input, std::uint8_t mode) {
  CIntPair widHei = SmallSize(input);
  const bool extreme = (mode & 0x10) != 0;
  std::vector<std::uint8_t> pixels;
  if (mode & 0x20) {
    widHei = kOversized[input.Byte() % (sizeof kOversized / sizeof kOversized[0])];
  } else if (mode & 0x40) {
    int wall = 1;
    object.SetParameters(&wall, nullptr, nullptr, nullptr, nullptr, nullptr);
    widHei = kHugeEmpty[input.Byte() % (sizeof kHugeEmpty / sizeof kHugeEmpty[0])];
  } else {
    pixels = Pixmap(input, widHei);
  }
  std::uint8_t dummy[4] = {0, 0, 0, 0};
  unsigned char* pixelPointer = pixels.empty() ? dummy : pixels.data();
  CIntPair position = Position(input, extreme);
  CIntPair* widHeiPointer = &widHei;
  CIntPair* positionPointer = &position;
  CIntPair shadowWidHei = kSentinel, shadowPosition = kSentinel;
  const HRESULT hr = object.GetShadowRect(&shadowWidHei, &shadowPosition, &pixelPointer, &widHeiPointer,
                                          &positionPointer);
  Check(hr == S_OK || hr == E_FAIL, "GetShadowRect: result is neither S_OK nor E_FAIL");
  if (!ElementCountValid(widHei)) Check(hr == E_FAIL, "GetShadowRect: an invalid WidHei was accepted");
  if (hr == E_FAIL) {
    Check(shadowWidHei == kSentinel && shadowPosition == kSentinel,
          "GetShadowRect: E_FAIL wrote an out-argument");
    return;
  }
  Check(shadowWidHei.x >= 0 && shadowWidHei.y >= 0, "GetShadowRect: a negative shadow size with S_OK");
  Check(WithinIntRange(shadowPosition, shadowWidHei), "GetShadowRect: the far edge leaves the int range with S_OK");
}

void FuzzRender(CComUmbracast& object, CInput& input, std::uint8_t mode) {
  CIntPair objectWidHei = SmallSize(input);
  CIntPair shadowWidHei = SmallSize(input);
  const bool extreme = (mode & 0x10) != 0;
  bool objectOversized = false, shadowOversized = false;
  if (mode & 0x20) {
    const CIntPair big = kOversized[input.Byte() % (sizeof kOversized / sizeof kOversized[0])];
    if (input.Byte() & 1) {
      objectWidHei = big;
      objectOversized = true;
    } else {
      shadowWidHei = big;
      shadowOversized = true;
    }
  } else if (mode & 0x40) {
    // No object rows: nothing of the object is read, only the sheet made.
    objectWidHei = kHugeNoRows[input.Byte() % (sizeof kHugeNoRows / sizeof kHugeNoRows[0])];
  }
  const bool objectFits = !objectOversized && !(mode & 0x40);
  std::vector<std::uint8_t> objectPixels =
      objectFits ? Pixmap(input, objectWidHei) : std::vector<std::uint8_t>(4, 0xFF);
  std::vector<std::uint8_t> shadowPixels =
      shadowOversized ? std::vector<std::uint8_t>(4, 0xA5)
                      : std::vector<std::uint8_t>(static_cast<std::size_t>(shadowWidHei.x) * shadowWidHei.y * 4, 0xA5);
  if (objectPixels.empty()) objectPixels.resize(4, 0);
  if (shadowPixels.empty()) shadowPixels.resize(4, 0xA5);
  const std::vector<std::uint8_t> objectBefore = objectPixels;
  const std::vector<std::uint8_t> shadowBefore = shadowPixels;

  unsigned char* objectPointer = objectPixels.data();
  unsigned char* shadowPointer = shadowPixels.data();
  CIntPair objectPosition = Position(input, extreme);
  CIntPair shadowPosition = Position(input, extreme);
  CIntPair *ow = &objectWidHei, *op = &objectPosition, *sw = &shadowWidHei, *sp = &shadowPosition;
  const HRESULT hr = object.RenderShadow(&shadowPointer, &sw, &sp, &objectPointer, &ow, &op);
  Check(hr == S_OK || hr == E_FAIL, "RenderShadow: result is neither S_OK nor E_FAIL");
  if (!ElementCountValid(objectWidHei) || !ElementCountValid(shadowWidHei))
    Check(hr == E_FAIL, "RenderShadow: an invalid WidHei was accepted");
  Check(objectPixels == objectBefore, "RenderShadow: the object pixmap was changed");
  if (hr == E_FAIL) {
    Check(shadowPixels == shadowBefore, "RenderShadow: E_FAIL changed the shadow pixmap");
    return;
  }
  const std::size_t written = static_cast<std::size_t>(shadowWidHei.x) * shadowWidHei.y;
  for (std::size_t i = 0; i < written; ++i)
    Check(shadowPixels[4 * i] == 0 && shadowPixels[4 * i + 1] == 0 && shadowPixels[4 * i + 2] == 0,
          "RenderShadow: a colour byte of the shadow is not 0");
  // The same rendering again, into a pixmap of other contents.
  std::vector<std::uint8_t> again(shadowPixels.size(), 0x3C);
  unsigned char* againPointer = again.data();
  Check(object.RenderShadow(&againPointer, &sw, &sp, &objectPointer, &ow, &op) == S_OK,
        "RenderShadow: the same call failed the second time");
  Check(std::memcmp(again.data(), shadowPixels.data(), written * 4) == 0,
        "RenderShadow: the same call gave other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CInput input(data, size);
  const std::uint8_t mode = input.Byte();
  CComUmbracast object;
  SetUp(object, input);
  switch (mode & 3) {
    case 0:
      FuzzFit(object, input);
      break;
    case 1:
      FuzzShadowRect(object, input, mode);
      break;
    default:
      FuzzRender(object, input, mode);
      break;
  }
  return 0;
}
