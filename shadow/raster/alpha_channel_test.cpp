#include "shadow/raster/alpha_channel.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const char* const kBadWidHei = "CAlphaChannel::SetReference()\n\nWidHei too large or too small\n";
const char* const kNotSame = "CAlphaChannel::SetElementsFromSheet()\n\nDimensions not the same\n";

template <typename F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const CComponentError& error) {
    return error.Message();
  }
  ADD_FAILURE() << "no error raised";
  return std::string();
}

// Every field a view exposes, compared at once.
void ExpectView(const CAlphaChannel& view, const unsigned char* firstAlpha, CIntPair widHei, CIntPair position,
                int inverted) {
  EXPECT_EQ(view.GetFirstAlpha(), firstAlpha);
  EXPECT_EQ(view.GetDimensions(), widHei);
  EXPECT_EQ(view.GetPosition(), position);
  EXPECT_EQ(view.GetNumElements(), widHei.x * widHei.y);
  EXPECT_EQ(view.IsInverted(), inverted);
}

CSheet<short> SheetOf(int width, int height, const std::vector<short>& values) {
  CSheet<short> sheet;
  sheet.SetDimensions(width, height);
  for (int i = 0; i < width * height; ++i) sheet.GetElements()[i] = values[static_cast<size_t>(i)];
  return sheet;
}

}  // namespace

TEST(AlphaChannel, NewViewIsEmpty) {
  CAlphaChannel view;
  ExpectView(view, nullptr, INTPAIR_ZERO, INTPAIR_ZERO, 0);
  EXPECT_EQ(view.GetMaxNumElements(), 2147483647);
}

TEST(AlphaChannel, FirstAlphaAndStepsFollowRowOrder) {
  unsigned char pixels[3 * 2 * 4] = {};
  struct Row {
    int bottomUp;
    int firstAlphaOffset;
    CIntPair steps;
  };
  const Row rows[] = {{0, 3, CIntPair(4, 12)}, {1, 15, CIntPair(4, -12)}};
  for (const Row& row : rows) {
    SCOPED_TRACE("bottomUp " + std::to_string(row.bottomUp));
    CAlphaChannel view(pixels, CIntPair(3, 2), CIntPair(5, -6), 0, row.bottomUp);
    EXPECT_EQ(view.GetFirstAlpha(), pixels + row.firstAlphaOffset);
    EXPECT_EQ(view.GetSteps(), row.steps);
  }
}

TEST(AlphaChannel, NullPixelsEmptyTheViewEvenWithInvalidWidHei) {
  unsigned char pixels[16] = {};
  CAlphaChannel view(pixels, CIntPair(2, 2), CIntPair(1, 1), 1, 1);
  view.SetReference(nullptr, CIntPair(-1, -1), CIntPair(3, 3), 1, 1);
  ExpectView(view, nullptr, INTPAIR_ZERO, INTPAIR_ZERO, 0);

  CAlphaChannel other(pixels, CIntPair(2, 2), CIntPair(1, 1), 1, 1);
  other.SetReference(nullptr, CIntPair(-1, 5), CIntPair(3, 3));
  ExpectView(other, nullptr, INTPAIR_ZERO, INTPAIR_ZERO, 0);
  EXPECT_EQ(other.GetSteps(), CIntPair(4, 0));  // the bottom-up flag went too
}

TEST(AlphaChannel, InvalidWidHeiRaisesAndKeepsTheView) {
  unsigned char pixels[3 * 2 * 4] = {};
  unsigned char other[4] = {};
  const CIntPair bad[] = {CIntPair(-1, 1), CIntPair(1, -1), CIntPair(65536, 32768)};
  for (const CIntPair& widHei : bad) {
    SCOPED_TRACE(std::to_string(widHei.x) + " x " + std::to_string(widHei.y));
    CAlphaChannel view(pixels, CIntPair(3, 2), CIntPair(7, 8), 1, 1);
    EXPECT_EQ(ErrorOf([&] { view.SetReference(other, widHei, CIntPair(0, 0), 0, 0); }), kBadWidHei);
    EXPECT_EQ(ErrorOf([&] { view.SetReference(other, widHei, CIntPair(0, 0)); }), kBadWidHei);
    ExpectView(view, pixels + 15, CIntPair(3, 2), CIntPair(7, 8), 1);
    EXPECT_EQ(view.GetSteps(), CIntPair(4, -12));
  }
}

TEST(AlphaChannel, CheckDimensionsMatchesTheSheetRule) {
  const CAlphaChannel view;
  const CSheet<short> sheet;
  const CIntPair sizes[] = {CIntPair(65535, 32768), CIntPair(65536, 32768), CIntPair(5, 0),   CIntPair(0, 0),
                            CIntPair(-1, 0),        CIntPair(0, -1),        CIntPair(46341, 46341)};
  for (const CIntPair& s : sizes) {
    SCOPED_TRACE(std::to_string(s.x) + " x " + std::to_string(s.y));
    EXPECT_EQ(view.CheckDimensions(s), sheet.CheckDimensions(s.x, s.y));
  }
  EXPECT_TRUE(view.CheckDimensions(CIntPair(65535, 32768)));
  EXPECT_FALSE(view.CheckDimensions(CIntPair(65536, 32768)));
}

TEST(AlphaChannel, ThreeArgumentSetReferenceKeepsFlags) {
  unsigned char a[2 * 2 * 4] = {};
  unsigned char b[3 * 1 * 4] = {};
  CAlphaChannel view(a, CIntPair(2, 2), CIntPair(0, 0), 1, 1);
  view.SetReference(b, CIntPair(3, 1), CIntPair(-4, 9));
  ExpectView(view, b + 3, CIntPair(3, 1), CIntPair(-4, 9), 1);
  EXPECT_EQ(view.GetSteps(), CIntPair(4, -12));

  view.SetPosition(CIntPair(2, 3));
  EXPECT_EQ(view.GetPosition(), CIntPair(2, 3));
}

TEST(AlphaChannel, SheetElementsMapToAlphaInBothSenses) {
  const std::vector<short> elements = {0, 127, 128, 32767, -1, 16448, -32768};
  struct Row {
    int inverted;
    std::vector<unsigned char> alpha;
  };
  const Row rows[] = {{0, {0, 0, 1, 255, 255, 128, 255}}, {1, {255, 255, 254, 0, 0, 127, 0}}};
  const int n = static_cast<int>(elements.size());
  for (const Row& row : rows) {
    SCOPED_TRACE("inverted " + std::to_string(row.inverted));
    std::vector<unsigned char> pixels(static_cast<size_t>(n) * 4, 0xAB);
    CAlphaChannel view(pixels.data(), CIntPair(n, 1), CIntPair(0, 0), row.inverted, 0);
    view.SetElementsFromSheet(SheetOf(n, 1, elements));
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE("element " + std::to_string(elements[static_cast<size_t>(i)]));
      const unsigned char* p = &pixels[static_cast<size_t>(i) * 4];
      EXPECT_EQ(p[0], 0);
      EXPECT_EQ(p[1], 0);
      EXPECT_EQ(p[2], 0);
      EXPECT_EQ(p[3], row.alpha[static_cast<size_t>(i)]);
    }
  }
}

TEST(AlphaChannel, SheetRowZeroLandsInPictureRowZero) {
  // A 2 x 3 sheet whose rows give alpha 1, 2, 3 (element = alpha << 7).
  const CSheet<short> sheet = SheetOf(2, 3, {128, 128, 256, 256, 384, 384});
  struct Row {
    int bottomUp;
    unsigned char memoryRowAlpha[3];
  };
  const Row rows[] = {{0, {1, 2, 3}}, {1, {3, 2, 1}}};
  for (const Row& row : rows) {
    SCOPED_TRACE("bottomUp " + std::to_string(row.bottomUp));
    unsigned char pixels[2 * 3 * 4];
    std::memset(pixels, 0xCD, sizeof pixels);
    CAlphaChannel view(pixels, CIntPair(2, 3), CIntPair(0, 0), 0, row.bottomUp);
    view.SetElementsFromSheet(sheet);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_EQ(pixels[(y * 2 + x) * 4 + 3], row.memoryRowAlpha[y]) << x << "," << y;
  }
}

TEST(AlphaChannel, SheetOfAnotherSizeRaisesAndWritesNothing) {
  unsigned char pixels[3 * 2 * 4];
  std::memset(pixels, 0x5A, sizeof pixels);
  unsigned char before[sizeof pixels];
  std::memcpy(before, pixels, sizeof pixels);
  const CAlphaChannel view(pixels, CIntPair(3, 2), CIntPair(0, 0));
  CSheet<short> sheet;
  sheet.SetDimensions(2, 3);
  EXPECT_EQ(ErrorOf([&] { view.SetElementsFromSheet(sheet); }), kNotSame);
  EXPECT_EQ(std::memcmp(pixels, before, sizeof pixels), 0);
}

TEST(AlphaChannel, ZeroSizedViewConvertsNothing) {
  unsigned char pixels[8];
  std::memset(pixels, 0x77, sizeof pixels);
  const CIntPair sizes[] = {CIntPair(0, 2), CIntPair(2, 0)};
  for (const CIntPair& s : sizes) {
    for (int bottomUp = 0; bottomUp < 2; ++bottomUp) {
      CAlphaChannel view(pixels, s, CIntPair(0, 0), 1, bottomUp);
      CSheet<short> sheet;
      view.PrepareSheet(sheet, *std::make_unique<CIntPair>());
      EXPECT_EQ(sheet.GetNumElements(), 0);
      view.SetElementsFromSheet(sheet);
    }
  }
  for (unsigned char b : pixels) EXPECT_EQ(b, 0x77);
}

TEST(AlphaChannel, PrepareSheetGivesAClearedSheetAndThePosition) {
  unsigned char pixels[4 * 3 * 4] = {};
  const CAlphaChannel view(pixels, CIntPair(4, 3), CIntPair(-2, 11));
  // A sheet of the right size already holding values: it must still be cleared.
  CSheet<short> sheet;
  sheet.SetDimensions(4, 3);
  for (int i = 0; i < 12; ++i) sheet.GetElements()[i] = static_cast<short>(i + 1);
  CIntPair position(99, 99);
  view.PrepareSheet(sheet, position);
  EXPECT_EQ(sheet.GetWidth(), 4);
  EXPECT_EQ(sheet.GetHeight(), 3);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(sheet.GetElements()[i], 0) << "element " << i;
  EXPECT_EQ(position, CIntPair(-2, 11));
}

TEST(AlphaChannel, CloneCopyAndAssignShareThePixels) {
  unsigned char pixels[2 * 2 * 4] = {};
  const CAlphaChannel view(pixels, CIntPair(2, 2), CIntPair(3, 4), 1, 1);

  std::unique_ptr<CAlphaChannel> clone(view.Clone());
  const CAlphaChannel copied(view);
  CAlphaChannel assigned;
  assigned = view;
  CAlphaChannel viaAssign;
  viaAssign.Assign(view);
  const CAlphaChannel* const views[] = {clone.get(), &copied, &assigned, &viaAssign};
  for (const CAlphaChannel* v : views) {
    ExpectView(*v, pixels + 11, CIntPair(2, 2), CIntPair(3, 4), 1);
    EXPECT_EQ(v->GetSteps(), CIntPair(4, -8));
  }

  assigned.Reset();
  ExpectView(assigned, nullptr, INTPAIR_ZERO, INTPAIR_ZERO, 0);
  ExpectView(view, pixels + 11, CIntPair(2, 2), CIntPair(3, 4), 1);
}

TEST(AlphaChannel, AlphaToCoverage) {
  const int rows[][2] = {{0, 0}, {1, 128}, {128, 16448}, {254, 32639}, {255, 32767}};
  for (const auto& row : rows)
    EXPECT_EQ(CAlphaChannel::AlphaToCoverage(static_cast<unsigned char>(row[0])), row[1]) << "alpha " << row[0];
}
