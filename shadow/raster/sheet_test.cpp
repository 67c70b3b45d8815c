#include "shadow/raster/sheet.h"

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

const char* const kBadWidHei = "CSheet::AcquireMemoryAndSetDimensions()\n\nWidHei too large or too small\n";
const char* const kNewFailed = "CSheet::AcquireMemoryAndSetDimensions()\n\nCall to 'new' failed\n";

// Runs f, which must raise a CComponentError, and returns its message.
template <typename F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const CComponentError& error) {
    EXPECT_STREQ(error.Message(), error.what());
    return error.Message();
  }
  ADD_FAILURE() << "no error raised";
  return std::string();
}

// A 3 x 2 sheet holding 10, 11, 12 / 20, 21, 22.
CSheet<short> MakeSheet3x2() {
  CSheet<short> sheet;
  sheet.SetDimensions(3, 2);
  short* e = sheet.GetElements();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) e[y * 3 + x] = static_cast<short>(10 * (y + 1) + x);
  return sheet;
}

void ExpectSheet3x2(const CSheet<short>& sheet) {
  ASSERT_EQ(sheet.GetWidth(), 3);
  ASSERT_EQ(sheet.GetHeight(), 2);
  ASSERT_EQ(sheet.GetNumElements(), 6);
  const short expected[6] = {10, 11, 12, 20, 21, 22};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sheet.GetElements()[i], expected[i]) << "element " << i;
}

}  // namespace

TEST(Sheet, CheckDimensionsAllowsExactlyThe32BitElementCounts) {
  struct Row {
    int width, height;
    bool ok;
  };
  const Row rows[] = {
      {65535, 32768, true},  // 2147450880 elements
      {65536, 32768, false},
      {46340, 46340, true},
      {46341, 46341, false},
      {2147483647, 1, true},
      {1, 2147483647, true},
      {2147483647, 2, false},
      {5, 0, true},
      {0, 5, true},
      {0, 0, true},
      {-1, 0, false},
      {0, -1, false},
      {-3, 4, false},
  };
  CSheet<short> sheet;
  EXPECT_EQ(sheet.GetMaxNumElements(), 2147483647);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
    EXPECT_EQ(sheet.CheckDimensions(row.width, row.height), row.ok);
  }
}

TEST(Sheet, NewSheetIsEmptyAndZeroSizeAllocatesNothing) {
  CSheet<short> sheet;
  EXPECT_EQ(sheet.GetElements(), nullptr);
  sheet.AcquireMemoryAndSetDimensions(0, 0);
  EXPECT_EQ(sheet.GetElements(), nullptr);
  int w = -1, h = -1;
  sheet.GetDimensions(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(sheet.GetNumElements(), 0);
}

TEST(Sheet, SameSizeKeepsElementsOtherSizeReplacesThem) {
  CSheet<short> sheet = MakeSheet3x2();
  const short* before = sheet.GetElements();
  sheet.AcquireMemoryAndSetDimensions(3, 2);
  EXPECT_EQ(sheet.GetElements(), before);
  ExpectSheet3x2(sheet);

  sheet.SetDimensions(2, 5);
  int w = 0, h = 0;
  sheet.GetDimensions(w, h);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(sheet.GetNumElements(), 10);
  ASSERT_NE(sheet.GetElements(), nullptr);

  // One dimension 0 with a new other dimension still gets an (empty) array.
  sheet.SetDimensions(0, 7);
  EXPECT_EQ(sheet.GetWidth(), 0);
  EXPECT_EQ(sheet.GetHeight(), 7);
  EXPECT_EQ(sheet.GetNumElements(), 0);
}

TEST(Sheet, InvalidSizeRaisesAndLeavesSheetUnchanged) {
  const int bad[][2] = {{-3, 4}, {4, -3}, {65536, 32768}};
  for (const auto& size : bad) {
    SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
    CSheet<short> sheet = MakeSheet3x2();
    const short* before = sheet.GetElements();
    EXPECT_EQ(ErrorOf([&] { sheet.AcquireMemoryAndSetDimensions(size[0], size[1]); }), kBadWidHei);
    EXPECT_EQ(sheet.GetElements(), before);
    ExpectSheet3x2(sheet);
  }
}

// An element so large that no array of 2147483647 of them exists on either
// target: a size in bytes the 32-bit target cannot even represent, and on the
// 64-bit host one beyond any address space.
struct HugeElement {
  unsigned char bytes[1 << 30];
};

TEST(Sheet, AllocationFailureRaisesAndLeavesSheetUnchanged) {
  CSheet<HugeElement> sheet;
  EXPECT_EQ(ErrorOf([&] { sheet.AcquireMemoryAndSetDimensions(2147483647, 1); }), kNewFailed);
  EXPECT_EQ(sheet.GetElements(), nullptr);
  EXPECT_EQ(sheet.GetWidth(), 0);
  EXPECT_EQ(sheet.GetHeight(), 0);
  EXPECT_EQ(sheet.GetNumElements(), 0);
}

// 65535 x 32768 floats is a valid element count but 8 GiB, which overflows
// the 32-bit size_t; the request must fail, not allocate a wrapped size.
TEST(Sheet, ByteSizeBeyondSizeTIsAFailedAllocation) {
  if (sizeof(std::size_t) > 4) GTEST_SKIP() << "the byte size fits this target's size_t";
  CSheet<float> sheet;
  sheet.SetDimensions(2, 2);
  const float* before = sheet.GetElements();
  EXPECT_EQ(ErrorOf([&] { sheet.AcquireMemoryAndSetDimensions(65535, 32768); }), kNewFailed);
  EXPECT_EQ(sheet.GetElements(), before);
  EXPECT_EQ(sheet.GetWidth(), 2);
  EXPECT_EQ(sheet.GetHeight(), 2);
}

TEST(Sheet, CloneIsAnIndependentCopy) {
  CSheet<short> empty;
  std::unique_ptr<CSheet<short>> emptyClone(empty.Clone());
  EXPECT_EQ(emptyClone->GetWidth(), 0);
  EXPECT_EQ(emptyClone->GetHeight(), 0);
  EXPECT_EQ(emptyClone->GetElements(), nullptr);

  CSheet<short> sheet = MakeSheet3x2();
  std::unique_ptr<CSheet<short>> clone(sheet.Clone());
  ExpectSheet3x2(*clone);
  EXPECT_NE(clone->GetElements(), sheet.GetElements());
  clone->GetElements()[0] = 99;
  EXPECT_EQ(sheet.GetElements()[0], 10);
}

TEST(Sheet, CopyConstructionAndAssignmentCopyElements) {
  const CSheet<short> source = MakeSheet3x2();
  CSheet<short> copied(source);
  ExpectSheet3x2(copied);
  EXPECT_NE(copied.GetElements(), source.GetElements());

  CSheet<short> assigned;
  assigned.SetDimensions(1, 1);
  assigned = source;
  ExpectSheet3x2(assigned);

  CSheet<short>& self = assigned;
  assigned = self;
  ExpectSheet3x2(assigned);

  CSheet<float> weights;
  weights.SetDimensions(2, 1);
  weights.GetElements()[0] = 0.25f;
  weights.GetElements()[1] = -1.5f;
  CSheet<float> weightsCopy;
  weightsCopy.CopyFrom(weights);
  EXPECT_EQ(weightsCopy.GetElements()[0], 0.25f);
  EXPECT_EQ(weightsCopy.GetElements()[1], -1.5f);
}

TEST(Sheet, CopyElementsLastFirstHandlesDestinationAboveSource) {
  short e[6] = {1, 2, 3, 4, 5, 6};
  CSheet<short> sheet;
  sheet.CopyElements(e + 1, e, 5);
  const short expected[6] = {1, 1, 2, 3, 4, 5};
  EXPECT_EQ(std::memcmp(e, expected, sizeof e), 0);

  short untouched[2] = {7, 8};
  sheet.CopyElements(untouched, e, 0);
  EXPECT_EQ(untouched[0], 7);
  EXPECT_EQ(untouched[1], 8);
}

// SetDimensions and CopyFrom reach the allocation through the virtual table.
namespace {
class CCountingSheet : public CSheet<short> {
 public:
  void AcquireMemoryAndSetDimensions(int width, int height) override {
    ++m_calls;
    CSheet<short>::AcquireMemoryAndSetDimensions(width, height);
  }
  int m_calls = 0;
};
}  // namespace

TEST(Sheet, SetDimensionsAndCopyFromCallAcquireThroughVirtualTable) {
  CCountingSheet sheet;
  sheet.SetDimensions(4, 4);
  EXPECT_EQ(sheet.m_calls, 1);
  sheet.CopyFrom(MakeSheet3x2());
  EXPECT_EQ(sheet.m_calls, 2);
  ExpectSheet3x2(sheet);
}
