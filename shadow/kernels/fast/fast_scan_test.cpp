// The fast scans against the kernels' direct splat, bit for bit, over
// thousands of generated objects, parameters, flags and target placements,
// for every SIMD variant this processor runs.
#include "shadow/kernels/fast/fast_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "shadow/component/shadow_pixmap_rows.h"
#include "shadow/kernels/fast/shadow_path.h"
#include "shadow/kernels/kernel_floor.h"
#include "shadow/kernels/kernel_wall.h"
#include "shadow/kernels/row_kernel_store.h"

namespace {

enum ObjectShape {
  SHAPE_DISC,          // antialiased disc
  SHAPE_ROUNDED_RECT,  // antialiased rounded rectangle
  SHAPE_NOISE,         // every byte random, a third of them 0
  SHAPE_SPECKS,        // a few single pixels
  SHAPE_SOLID,         // every pixel opaque
  SHAPE_RUNS,          // runs of 1..12 pixels over four alpha levels
  SHAPE_EMPTY,         // every pixel transparent
  SHAPE_COUNT
};

const char* const SHAPE_NAMES[SHAPE_COUNT] = {"disc", "rounded-rect", "noise", "specks", "solid", "runs", "empty"};

enum TargetFill { FILL_ZERO, FILL_RANDOM, FILL_NEAR_WRAP, FILL_COUNT };
const char* const FILL_NAMES[FILL_COUNT] = {"zero", "random", "near-32767"};

// One generated rendering: the kernel's parameters, the object, and the
// target sheet's size, position and initial contents.
struct ShadowCase {
  int index = 0;
  bool floor = false;
  float opacity = 0.5f;
  int blur = 0;
  CIntPair offset;
  int angle = 0;
  float scale = 1.0f;
  float baseline = 1.0f;
  int inverted = 0;
  int bottomUp = 0;
  ObjectShape shape = SHAPE_DISC;
  CIntPair objectWidHei;
  CIntPair objectPosition;
  CIntPair targetWidHei;
  CIntPair shadowPosition;
  TargetFill fill = FILL_ZERO;
  std::uint32_t seed = 0;

  std::string Describe() const {
    std::ostringstream s;
    s.precision(9);
    s << "case " << index << ": " << (floor ? "floor" : "wall") << " opacity " << opacity << " blur " << blur;
    if (floor)
      s << " angle " << angle << " scale " << scale << " baseline " << baseline;
    else
      s << " offset (" << offset.x << ", " << offset.y << ")";
    s << " inverted " << inverted << " bottomUp " << bottomUp << " shape " << SHAPE_NAMES[shape] << " object "
      << objectWidHei.x << "x" << objectWidHei.y << " at (" << objectPosition.x << ", " << objectPosition.y
      << ") target " << targetWidHei.x << "x" << targetWidHei.y << " at (" << shadowPosition.x << ", "
      << shadowPosition.y << ") fill " << FILL_NAMES[fill] << " seed " << seed;
    return s.str();
  }
};

// The object's coverage in 0..255 before any inversion.
std::vector<unsigned char> MakeShape(const ShadowCase& c, std::mt19937& random) {
  const int w = c.objectWidHei.x;
  const int h = c.objectWidHei.y;
  std::vector<unsigned char> level(static_cast<size_t>(w) * h, 0);
  auto uniform = [&random](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  auto ramp = [](double inside) {  // inside: signed distance into the shape, in pixels
    const double a = std::min(1.0, std::max(0.0, inside + 0.5));
    return static_cast<unsigned char>(std::lround(a * 255.0));
  };
  switch (c.shape) {
    case SHAPE_DISC: {
      const double cx = uniform(-0.2, 1.2) * w, cy = uniform(-0.2, 1.2) * h;
      const double r = uniform(0.5, 0.7 * std::max(w, h) + 1.0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) level[y * w + x] = ramp(r - std::hypot(x + 0.5 - cx, y + 0.5 - cy));
      break;
    }
    case SHAPE_ROUNDED_RECT: {
      const double x0 = uniform(-2, 0.5 * w), x1 = uniform(0.5 * w, w + 2.0);
      const double y0 = uniform(-2, 0.5 * h), y1 = uniform(0.5 * h, h + 2.0);
      const double radius = uniform(0.0, 0.5 * std::min(x1 - x0, y1 - y0));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const double px = x + 0.5, py = y + 0.5;
          const double dx = std::max(std::max(x0 + radius - px, px - (x1 - radius)), 0.0);
          const double dy = std::max(std::max(y0 + radius - py, py - (y1 - radius)), 0.0);
          const double inside = std::min(std::min(px - x0, x1 - px), std::min(py - y0, y1 - py));
          level[y * w + x] = ramp((dx > 0 && dy > 0) ? radius - std::hypot(dx, dy) : inside);
        }
      break;
    }
    case SHAPE_NOISE:
      for (auto& v : level) v = pick(0, 2) == 0 ? 0 : static_cast<unsigned char>(pick(0, 255));
      break;
    case SHAPE_SPECKS:
      for (int n = pick(1, 4); n > 0 && !level.empty(); --n)
        level[static_cast<size_t>(pick(0, static_cast<int>(level.size()) - 1))] =
            static_cast<unsigned char>(pick(1, 255));
      break;
    case SHAPE_SOLID:
      for (auto& v : level) v = 255;
      break;
    case SHAPE_RUNS: {
      const unsigned char levels[4] = {0, 255, static_cast<unsigned char>(pick(1, 254)),
                                       static_cast<unsigned char>(pick(1, 254))};
      size_t i = 0;
      while (i < level.size()) {
        const unsigned char v = levels[pick(0, 3)];
        for (int n = pick(1, 12); n > 0 && i < level.size(); --n) level[i++] = v;
      }
      break;
    }
    case SHAPE_EMPTY:
    case SHAPE_COUNT:
      break;
  }
  return level;
}

// A 32-bit pixmap in memory order from the picture rows, inverted and
// bottom-up as the case asks; colour bytes are noise that must not count.
std::vector<unsigned char> MakePixmap(const ShadowCase& c, const std::vector<unsigned char>& level,
                                      std::mt19937& random) {
  const int w = c.objectWidHei.x;
  const int h = c.objectWidHei.y;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4 + 4);
  for (auto& b : pixels) b = static_cast<unsigned char>(random());
  for (int y = 0; y < h; ++y) {
    const int memoryRow = c.bottomUp ? h - 1 - y : y;
    for (int x = 0; x < w; ++x) {
      const unsigned char v = level[static_cast<size_t>(y) * w + x];
      pixels[(static_cast<size_t>(memoryRow) * w + x) * 4 + 3] = c.inverted ? static_cast<unsigned char>(v ^ 0xFF) : v;
    }
  }
  return pixels;
}

// The generated cases: every blur for both kernels, the other parameters
// drawn, the targets mostly the shadow's own rectangle and otherwise moved
// and resized to clip at every edge.
ShadowCase DrawCase(int index, std::mt19937& random) {
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  ShadowCase c;
  c.index = index;
  c.seed = static_cast<std::uint32_t>(random());
  c.floor = (index % 2) == 1;
  c.blur = (index / 2) % 32;
  const int opacityKind = pick(0, 9);
  c.opacity = opacityKind == 0 ? 1.0f : opacityKind == 1 ? 0.0f : uniform(0.0f, 1.0f);
  c.offset = CIntPair(pick(-32, 32), pick(-32, 32));
  c.angle = pick(0, 5) == 0 ? (pick(0, 1) ? 45 : -45) : pick(-45, 45);
  c.scale = pick(0, 5) == 0 ? (pick(0, 1) ? 1.0f : 0.1f) : uniform(0.1f, 1.0f);
  const int baselineKind = pick(0, 7);
  c.baseline = baselineKind == 0 ? 0.0f : baselineKind <= 3 ? 1.0f : uniform(0.0f, 1.0f);
  c.inverted = pick(0, 1);
  c.bottomUp = pick(0, 1);
  c.shape = static_cast<ObjectShape>(pick(0, SHAPE_COUNT - 1));
  const int sizeKind = pick(0, 9);
  if (sizeKind == 0)
    c.objectWidHei = CIntPair(pick(60, 180), pick(1, 6));  // long rows
  else if (sizeKind == 1)
    c.objectWidHei = CIntPair(pick(0, 3), pick(0, 3));  // tiny and empty
  else
    c.objectWidHei = CIntPair(pick(1, 40), pick(1, 40));
  c.objectPosition = CIntPair(pick(-1000, 1000), pick(-1000, 1000));
  c.fill = static_cast<TargetFill>(pick(0, FILL_COUNT - 1));
  return c;
}

// A kernel for the case; for the floor kernel object must be the case's.
std::unique_ptr<CKernel> MakeKernel(const ShadowCase& c, CSheet<short>* target, const CAlphaChannel& object) {
  if (c.floor)
    return std::unique_ptr<CKernel>(new CKernelFloor(c.opacity, c.blur, c.angle, c.scale, target, object, c.baseline));
  return std::unique_ptr<CKernel>(new CKernelWall(c.opacity, c.blur, c.offset, target));
}

// The direct splat: the scan protocol with every pixel's coverage.
void ReferenceScan(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernel& kernel) {
  const unsigned char mask = object.IsInverted() ? 0xFF : 0;
  const CIntPair widHei = object.GetDimensions();
  const CIntPair steps = object.GetSteps();
  const unsigned char* row = object.GetFirstAlpha();
  kernel.Begin(shadowPosition, object.GetPosition());
  for (int y = 0; y < widHei.y; ++y, row += steps.y) {
    for (int x = 0; x < widHei.x; ++x) {
      kernel.AddCoverage(static_cast<unsigned short>(CAlphaChannel::AlphaToCoverage(row[x * steps.x] ^ mask)));
      kernel.NextPixel();
    }
    kernel.NextRow();
  }
}

void FillTarget(CSheet<short>& sheet, TargetFill fill, std::mt19937& random) {
  short* e = sheet.GetElements();
  for (int i = 0; i < sheet.GetNumElements(); ++i) {
    const std::uint16_t v = fill == FILL_ZERO     ? 0
                            : fill == FILL_RANDOM ? static_cast<std::uint16_t>(random())
                                                  : static_cast<std::uint16_t>(32767 - (random() % 64));
    std::memcpy(&e[i], &v, sizeof v);
  }
}

// A rendered case: the object and both sheets.
struct Rendering {
  std::vector<unsigned char> pixels;
  CAlphaChannel object;
  CSheet<short> initial;
};

// Builds the case's object and target; the target rectangle follows the
// kernel's own shadow rectangle, moved and resized for a third of the cases.
void PrepareCase(ShadowCase& c, Rendering& r) {
  std::mt19937 random(c.seed);
  const std::vector<unsigned char> level = MakeShape(c, random);
  r.pixels = MakePixmap(c, level, random);
  r.object.SetReference(r.pixels.data(), c.objectWidHei, c.objectPosition, c.inverted, c.bottomUp);
  CSheet<short> none;
  std::unique_ptr<CKernel> measure = MakeKernel(c, &none, r.object);
  measure->GetShadowRect(c.targetWidHei, c.shadowPosition, r.object);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  if (pick(0, 2) == 0) {
    const int reach = 40;  // beyond the largest kernel, so every edge clips
    c.shadowPosition = CIntPair(c.shadowPosition.x + pick(-reach, reach), c.shadowPosition.y + pick(-reach, reach));
    c.targetWidHei = CIntPair(std::max(0, c.targetWidHei.x + pick(-reach, reach)),
                              std::max(0, c.targetWidHei.y + pick(-reach, reach)));
  }
  r.initial.SetDimensions(c.targetWidHei.x, c.targetWidHei.y);
  FillTarget(r.initial, c.fill, random);
}

// The first differing cell, or an empty text.
std::string FirstDifference(const CSheet<short>& expected, const CSheet<short>& actual) {
  const int n = expected.GetNumElements();
  const short* e = expected.GetElements();
  const short* a = actual.GetElements();
  for (int i = 0; i < n; ++i)
    if (e[i] != a[i]) {
      std::ostringstream s;
      s << "cell (" << i % expected.GetWidth() << ", " << i / expected.GetWidth() << "): reference " << e[i]
        << ", fast " << a[i];
      return s.str();
    }
  return std::string();
}

// Where the scan protocol left the case's kernel.
CIntPair PlacementOf(const ShadowCase& c, const CKernel& kernel) {
  return c.floor ? static_cast<const CKernelFloor&>(kernel).GetPlacement()
                 : static_cast<const CKernelWall&>(kernel).GetPlacement();
}

std::vector<ShadowPath> FastPathsToTest() {
  std::vector<ShadowPath> paths;
  for (ShadowPath p : {SHADOW_PATH_FAST_SCALAR, SHADOW_PATH_FAST_MMX, SHADOW_PATH_FAST_SSE2, SHADOW_PATH_FAST_AVX2})
    if (IsShadowPathAvailable(p)) paths.push_back(p);
  return paths;
}

// Restores the process-wide default after each test.
class FastScanTest : public ::testing::Test {
 protected:
  void TearDown() override { SetShadowPathForTesting(SHADOW_PATH_FAST); }
};

// The fixed seed keeps the cases the same from run to run; a failure
// prints the whole case so that it can be turned into a regression row.
const std::uint32_t FAST_SCAN_TEST_SEED = 20261218u;
const int FAST_SCAN_TEST_CASES = 4096;  // 64 per blur and kernel

TEST_F(FastScanTest, EveryFastVariantDepositsTheReferenceBits) {
  const std::vector<ShadowPath> paths = FastPathsToTest();
  std::mt19937 random(FAST_SCAN_TEST_SEED);
  for (int index = 0; index < FAST_SCAN_TEST_CASES; ++index) {
    ShadowCase c = DrawCase(index, random);
    Rendering r;
    PrepareCase(c, r);

    CSheet<short> expected(r.initial);
    std::unique_ptr<CKernel> reference = MakeKernel(c, &expected, r.object);
    ReferenceScan(c.shadowPosition, r.object, *reference);

    for (ShadowPath path : paths) {
      SetShadowPathForTesting(path);
      CSheet<short> actual(r.initial);
      std::unique_ptr<CKernel> fast = MakeKernel(c, &actual, r.object);
      ASSERT_TRUE(ScanObjectFast(c.shadowPosition, r.object, *fast))
          << GetShadowPathName(path) << " declined " << c.Describe();
      const std::string difference = FirstDifference(expected, actual);
      ASSERT_EQ(difference, "") << GetShadowPathName(path) << " " << c.Describe();
      // Both scans leave the kernel where the protocol leaves it.
      ASSERT_EQ(PlacementOf(c, *fast), PlacementOf(c, *reference)) << c.Describe();
    }
  }
}

// Keeps the rows a scan hands over, and whether each came once, in order.
class CRecordedRows : public CShadowRows {
 public:
  explicit CRecordedRows(const CIntPair& widHei)
      : m_widHei(widHei), m_elements(static_cast<size_t>(widHei.x) * widHei.y, 0x5A5A) {}
  int GetWidth() const override { return m_widHei.x; }
  int GetHeight() const override { return m_widHei.y; }
  void TakeRow(int y, const short* elements) override {
    if (y != m_taken) m_inOrder = false;
    if (y >= 0 && y < m_widHei.y && m_widHei.x > 0)
      std::memcpy(m_elements.data() + static_cast<size_t>(y) * m_widHei.x, elements, sizeof(short) * m_widHei.x);
    ++m_taken;
  }
  CIntPair m_widHei;
  std::vector<short> m_elements;
  int m_taken = 0;
  bool m_inOrder = true;
};

// The fast scans' rows, handed over one by one (the wall's as they are
// finished, the floor's at the end from a target that was not cleared),
// are the rows of the cleared sheet that the direct scan accumulates;
// written into the shadow pixmap as they come they give
// SetElementsFromSheet's bytes of that sheet, for both alpha senses and
// both row orders, with the target clipping the shadow at every edge or
// missing it. Each kernel's scan declines the other entry point and hands
// nothing over.
TEST_F(FastScanTest, RowsHandedOverAsTheyAreFinishedEqualTheWholeSheet) {
  std::mt19937 random(FAST_SCAN_TEST_SEED + 2);
  for (int index = 0; index < FAST_SCAN_TEST_CASES / 4; ++index) {
    ShadowCase c = DrawCase(index, random);
    c.fill = FILL_ZERO;
    Rendering r;
    PrepareCase(c, r);
    CSheet<short> expected(r.initial);
    std::unique_ptr<CKernel> reference = MakeKernel(c, &expected, r.object);
    ReferenceScan(c.shadowPosition, r.object, *reference);
    // The pixmap bytes of the whole sheet, over a pattern that every byte
    // must replace.
    const size_t pixmapBytes = static_cast<size_t>(c.targetWidHei.x) * c.targetWidHei.y * 4 + 4;
    std::vector<unsigned char> wholeSheet(pixmapBytes, 0xA7);
    const CAlphaChannel wholeView(wholeSheet.data(), c.targetWidHei, c.shadowPosition, c.inverted, c.bottomUp);
    wholeView.SetElementsFromSheet(expected);
    // The floor's scan works in a target of the shadow's size that holds
    // anything; the wall's touches none.
    CSheet<short> scratch;
    scratch.SetDimensions(c.targetWidHei.x, c.targetWidHei.y);
    auto handOver = [&](CKernel& kernel, CShadowRows& rows) {
      if (!c.floor) return ScanObjectFastToRows(c.shadowPosition, r.object, kernel, rows);
      for (int i = 0; i < scratch.GetNumElements(); ++i) scratch.GetElements()[i] = static_cast<short>(random());
      return ScanObjectFastThroughTarget(c.shadowPosition, r.object, kernel, nullptr, rows);
    };

    for (ShadowPath path : FastPathsToTest()) {
      SetShadowPathForTesting(path);
      CSheet<short> untouched;
      CSheet<short>* target = c.floor ? &scratch : &untouched;
      {
        CRecordedRows declined(c.targetWidHei);
        std::unique_ptr<CKernel> other = MakeKernel(c, target, r.object);
        ASSERT_FALSE(c.floor ? ScanObjectFastToRows(c.shadowPosition, r.object, *other, declined)
                             : ScanObjectFastThroughTarget(c.shadowPosition, r.object, *other, nullptr, declined))
            << c.Describe();
        ASSERT_EQ(declined.m_taken, 0) << c.Describe();
      }
      CRecordedRows rows(c.targetWidHei);
      std::unique_ptr<CKernel> fast = MakeKernel(c, target, r.object);
      ASSERT_TRUE(handOver(*fast, rows)) << GetShadowPathName(path) << " declined " << c.Describe();
      ASSERT_TRUE(rows.m_inOrder) << GetShadowPathName(path) << " " << c.Describe();
      ASSERT_EQ(rows.m_taken, c.targetWidHei.y) << GetShadowPathName(path) << " " << c.Describe();
      ASSERT_EQ(untouched.GetNumElements(), 0) << c.Describe();
      const std::vector<short> sheet(expected.GetElements(), expected.GetElements() + expected.GetNumElements());
      ASSERT_EQ(rows.m_elements, sheet) << GetShadowPathName(path) << " " << c.Describe();

      std::vector<unsigned char> rowByRow(pixmapBytes, 0xA7);
      const CAlphaChannel rowView(rowByRow.data(), c.targetWidHei, c.shadowPosition, c.inverted, c.bottomUp);
      CShadowPixmapRows pixmapRows(rowView, GetSpanOps(path));
      std::unique_ptr<CKernel> again = MakeKernel(c, target, r.object);
      ASSERT_TRUE(handOver(*again, pixmapRows)) << c.Describe();
      ASSERT_EQ(rowByRow, wholeSheet) << GetShadowPathName(path) << " " << c.Describe();
      ASSERT_EQ(PlacementOf(c, *again), PlacementOf(c, *reference)) << c.Describe();
    }
  }
}

// Every variant's conversion of finished rows gives the view's own bytes
// for every element value (wrapped sums included), both alpha senses, and
// rows of every length around the vector widths.
TEST_F(FastScanTest, EveryVariantConvertsRowsAsTheViewDoes) {
  std::vector<short> elements(65536 + 40);
  for (size_t i = 0; i < elements.size(); ++i) elements[i] = static_cast<short>(static_cast<std::uint16_t>(i * 7 + 3));
  for (ShadowPath path : FastPathsToTest()) {
    const CSpanOps* ops = GetSpanOps(path);
    ASSERT_NE(ops, nullptr);
    for (int inverted : {0, 1})
      for (int width : {0, 1, 7, 8, 15, 16, 17, 31, 33, 65536 + 37}) {
        std::vector<unsigned char> expected(static_cast<size_t>(width) * 4 + 8, 0xA7);
        std::vector<unsigned char> actual(expected);
        const CAlphaChannel view(expected.data(), CIntPair(width, 1), CIntPair(0, 0), inverted, 0);
        if (width > 0) view.SetRowFromElements(0, elements.data());
        ops->ConvertRow(actual.data(), reinterpret_cast<const std::uint16_t*>(elements.data()), width,
                        inverted ? CAlphaChannel::ALPHA_MASK : 0u);
        ASSERT_EQ(actual, expected) << GetShadowPathName(path) << " width " << width << " inverted " << inverted;
      }
  }
}

// Large objects with long runs and wide kernels, where the running sums and
// the ramps carry the most; also a sum that wraps past 32767 many times.
TEST_F(FastScanTest, LargeObjectsAndWrappingSumsMatchTheReference) {
  struct Row {
    bool floor;
    int blur;
    float opacity;
    ObjectShape shape;
    TargetFill fill;
  };
  const Row rows[] = {
      {false, 31, 1.0f, SHAPE_SOLID, FILL_NEAR_WRAP}, {true, 31, 1.0f, SHAPE_SOLID, FILL_NEAR_WRAP},
      {false, 31, 0.7f, SHAPE_DISC, FILL_RANDOM},     {true, 31, 0.7f, SHAPE_ROUNDED_RECT, FILL_RANDOM},
      {false, 15, 0.5f, SHAPE_NOISE, FILL_ZERO},      {true, 15, 0.5f, SHAPE_RUNS, FILL_ZERO},
      {false, 0, 1.0f, SHAPE_RUNS, FILL_NEAR_WRAP},   {true, 0, 1.0f, SHAPE_NOISE, FILL_NEAR_WRAP},
  };
  std::mt19937 random(FAST_SCAN_TEST_SEED + 1);
  int index = 0;
  for (const Row& row : rows) {
    ShadowCase c;
    c.index = index++;
    c.floor = row.floor;
    c.blur = row.blur;
    c.opacity = row.opacity;
    c.angle = 30;
    c.scale = 0.5f;
    c.offset = CIntPair(10, -7);
    c.shape = row.shape;
    c.fill = row.fill;
    c.objectWidHei = CIntPair(300, 120);
    c.objectPosition = CIntPair(-20, 35);
    c.seed = static_cast<std::uint32_t>(random());
    Rendering r;
    PrepareCase(c, r);
    CSheet<short> expected(r.initial);
    std::unique_ptr<CKernel> reference = MakeKernel(c, &expected, r.object);
    ReferenceScan(c.shadowPosition, r.object, *reference);
    for (ShadowPath path : FastPathsToTest()) {
      SetShadowPathForTesting(path);
      CSheet<short> actual(r.initial);
      std::unique_ptr<CKernel> fast = MakeKernel(c, &actual, r.object);
      ASSERT_TRUE(ScanObjectFast(c.shadowPosition, r.object, *fast)) << c.Describe();
      ASSERT_EQ(FirstDifference(expected, actual), "") << GetShadowPathName(path) << " " << c.Describe();
    }
  }
}

// Counts the row kernels that scans take from the store instead of
// building them.
class CCountingRowKernelStore : public CRowKernelStore {
 public:
  bool Find(int row, const CFloatPair& size, const CFloatPair& subPixel, CRowWeights& weights) const override {
    const bool found = CRowKernelStore::Find(row, size, subPixel, weights);
    if (found) ++m_found;
    return found;
  }
  mutable int m_found = 0;
};

// One store over a sequence of floor shadows, as a shadower object keeps
// it: each case, then the same geometry over other pixels and another
// target (every kept row must be taken: a row kernel depends on the
// geometry only), the object moved a column and a row, the next drawn
// case, and the first case again. Every scan deposits the reference's bits
// whether its rows were kept or built.
TEST_F(FastScanTest, KeptRowKernelsDepositTheBitsOfBuiltOnes) {
  std::mt19937 random(FAST_SCAN_TEST_SEED + 2);
  CCountingRowKernelStore store;
  int rowsTaken = 0;
  ShadowCase previous = DrawCase(1, random);
  for (int n = 1; n <= 300; ++n) {
    const ShadowCase first = DrawCase(2 * n + 1, random);  // odd indices: floor cases
    ShadowCase otherPixels = first;
    otherPixels.seed ^= 0x9E3779B9u;
    otherPixels.shape = static_cast<ObjectShape>((first.shape + 1) % SHAPE_COUNT);
    ShadowCase movedColumn = first;
    movedColumn.objectPosition.x += 1;
    ShadowCase movedRow = first;
    movedRow.objectPosition.y -= 1;
    struct Step {
      ShadowCase c;
      bool takesEveryKeptRow;
    };
    const Step steps[] = {{first, false},    {otherPixels, true}, {movedColumn, false},
                          {movedRow, false}, {previous, false},   {first, false}};
    for (const Step& step : steps) {
      ShadowCase c = step.c;
      Rendering r;
      PrepareCase(c, r);
      CSheet<short> expected(r.initial);
      std::unique_ptr<CKernel> reference = MakeKernel(c, &expected, r.object);
      ReferenceScan(c.shadowPosition, r.object, *reference);

      CSheet<short> actual(r.initial);
      std::unique_ptr<CKernel> fast = MakeKernel(c, &actual, r.object);
      const int kept = store.GetKeptRows();
      const int foundBefore = store.m_found;
      ASSERT_TRUE(ScanObjectFast(c.shadowPosition, r.object, *fast, &store)) << c.Describe();
      ASSERT_EQ(FirstDifference(expected, actual), "") << "with kept rows: " << c.Describe();
      if (step.takesEveryKeptRow) {
        ASSERT_EQ(store.m_found - foundBefore, kept) << c.Describe();
      }
      rowsTaken += store.m_found - foundBefore;
      // The store is for the scan only: the kernel reads its own weights
      // afterwards.
      ASSERT_EQ(static_cast<CKernelFloor&>(*fast).GetRowWeights().elements,
                static_cast<CKernelFloor&>(*fast).GetWeights().GetElements());
    }
    previous = first;
  }
  // The sequence has to have reused rows at all for the bits to say
  // anything about them.
  EXPECT_GT(rowsTaken, 1000) << rowsTaken;
}

// The switch: pinned to the reference, the fast entry declines and leaves
// the target alone, so the render loop runs the direct splat.
TEST_F(FastScanTest, ThePinnedReferencePathDeclinesAndDepositsNothing) {
  std::vector<unsigned char> pixels(8 * 8 * 4, 0xFF);
  const CAlphaChannel object(pixels.data(), CIntPair(8, 8), CIntPair(0, 0));
  for (bool floor : {false, true}) {
    CSheet<short> target;
    target.SetDimensions(40, 40);
    for (int i = 0; i < target.GetNumElements(); ++i) target.GetElements()[i] = 0;
    std::unique_ptr<CKernel> kernel;
    if (floor)
      kernel.reset(new CKernelFloor(1.0f, 7, 0, 1.0f, &target, object, 1.0f));
    else
      kernel.reset(new CKernelWall(1.0f, 7, CIntPair(0, 0), &target));
    SetShadowPathForTesting(SHADOW_PATH_REFERENCE);
    EXPECT_FALSE(ScanObjectFast(CIntPair(-10, -10), object, *kernel));
    CRecordedRows rows(CIntPair(40, 40));
    EXPECT_FALSE(ScanObjectFastToRows(CIntPair(-10, -10), object, *kernel, rows));
    EXPECT_FALSE(ScanObjectFastThroughTarget(CIntPair(-10, -10), object, *kernel, nullptr, rows));
    EXPECT_EQ(rows.m_taken, 0);
    for (int i = 0; i < target.GetNumElements(); ++i) ASSERT_EQ(target.GetElements()[i], 0) << "cell " << i;
    SetShadowPathForTesting(SHADOW_PATH_FAST);
    // Rows of another size than the target's: the floor's scan declines too.
    CRecordedRows narrower(CIntPair(39, 40));
    EXPECT_FALSE(ScanObjectFastThroughTarget(CIntPair(-10, -10), object, *kernel, nullptr, narrower));
    EXPECT_EQ(narrower.m_taken, 0);
    for (int i = 0; i < target.GetNumElements(); ++i) ASSERT_EQ(target.GetElements()[i], 0) << "cell " << i;
    EXPECT_TRUE(ScanObjectFast(CIntPair(-10, -10), object, *kernel));
  }
}

// A kernel class derived from a wall kernel may deposit differently; only
// the exact classes get a fast path.
class CDoubledWall : public CKernelWall {
 public:
  using CKernelWall::CKernelWall;
  void AddCoverage(unsigned short coverage) override {
    CKernelWall::AddCoverage(coverage);
    CKernelWall::AddCoverage(coverage);
  }
};

TEST_F(FastScanTest, DerivedKernelClassesAreLeftToTheReference) {
  std::vector<unsigned char> pixels(4 * 4 * 4, 0xFF);
  const CAlphaChannel object(pixels.data(), CIntPair(4, 4), CIntPair(0, 0));
  CSheet<short> target;
  target.SetDimensions(20, 20);
  for (int i = 0; i < target.GetNumElements(); ++i) target.GetElements()[i] = 0;
  CDoubledWall kernel(1.0f, 3, CIntPair(0, 0), &target);
  EXPECT_FALSE(ScanObjectFast(CIntPair(0, 0), object, kernel));
  CRecordedRows rows(CIntPair(20, 20));
  EXPECT_FALSE(ScanObjectFastToRows(CIntPair(0, 0), object, kernel, rows));
  EXPECT_FALSE(ScanObjectFastThroughTarget(CIntPair(0, 0), object, kernel, nullptr, rows));
  EXPECT_EQ(rows.m_taken, 0);
  for (int i = 0; i < target.GetNumElements(); ++i) ASSERT_EQ(target.GetElements()[i], 0) << "cell " << i;
}

}  // namespace
