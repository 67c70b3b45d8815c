// The kept row kernels: found only for the inputs they were built from, in
// scan order, and never more of them than the bound allows.
#include "shadow/kernels/row_kernel_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Weights of one row, each cell marked with the row it belongs to.
std::vector<float> RowCells(int row, int count) { return std::vector<float>(static_cast<size_t>(count), row + 0.25f); }

CRowWeights View(const std::vector<float>& cells, int width, int height) {
  return CRowWeights{cells.data(), width, height};
}

TEST(RowKernelStore, FindsARowOnlyForItsOwnInputsAndScan) {
  CRowKernelStore store;
  store.BeginScan(0.5f, 0.75f);
  const std::vector<float> row0 = RowCells(0, 15), row1 = RowCells(1, 15), row2 = RowCells(2, 21);
  store.Keep(0, CFloatPair(9.0f, 6.0f), CFloatPair(0.25f, 0.0f), View(row0, 5, 3));
  store.Keep(1, CFloatPair(8.5f, 6.0f), CFloatPair(-0.25f, 0.5f), View(row1, 5, 3));
  store.Keep(2, CFloatPair(8.0f, 6.0f), CFloatPair(0.0f, 0.0f), View(row2, 7, 3));

  CRowWeights found{};
  ASSERT_TRUE(store.Find(1, CFloatPair(8.5f, 6.0f), CFloatPair(-0.25f, 0.5f), found));
  EXPECT_EQ(found.width, 5);
  EXPECT_EQ(found.height, 3);
  EXPECT_EQ(std::vector<float>(found.elements, found.elements + 15), row1);
  // Any input off by a bit, or the row asked for under another number, is
  // not the kept row; 0 and -0 differ in their bits.
  const struct {
    int row;
    CFloatPair size, subPixel;
  } misses[] = {{1, {8.5f, 6.0f}, {-0.25f, 0.50000006f}}, {1, {8.500001f, 6.0f}, {-0.25f, 0.5f}},
                {0, {8.5f, 6.0f}, {-0.25f, 0.5f}},        {2, {8.0f, 6.0f}, {-0.0f, 0.0f}},
                {3, {8.0f, 6.0f}, {0.0f, 0.0f}},          {-1, {9.0f, 6.0f}, {0.25f, 0.0f}}};
  for (const auto& miss : misses) EXPECT_FALSE(store.Find(miss.row, miss.size, miss.subPixel, found)) << miss.row;

  // A row built anew replaces the kept ones from there on.
  const std::vector<float> other = RowCells(7, 9);
  store.Keep(1, CFloatPair(4.0f, 3.0f), CFloatPair(0.0f, 0.0f), View(other, 3, 3));
  EXPECT_EQ(store.GetKeptRows(), 2);
  EXPECT_TRUE(store.Find(0, CFloatPair(9.0f, 6.0f), CFloatPair(0.25f, 0.0f), found));
  EXPECT_EQ(std::vector<float>(found.elements, found.elements + 15), row0);
  EXPECT_FALSE(store.Find(2, CFloatPair(8.0f, 6.0f), CFloatPair(0.0f, 0.0f), found));
  ASSERT_TRUE(store.Find(1, CFloatPair(4.0f, 3.0f), CFloatPair(0.0f, 0.0f), found));
  EXPECT_EQ(std::vector<float>(found.elements, found.elements + 9), other);

  // The same scan keeps them; another angle or scale drops them all.
  store.BeginScan(0.5f, 0.75f);
  EXPECT_EQ(store.GetKeptRows(), 2);
  store.BeginScan(0.5f, 0.7500001f);
  EXPECT_EQ(store.GetKeptRows(), 0);
  EXPECT_FALSE(store.Find(0, CFloatPair(9.0f, 6.0f), CFloatPair(0.25f, 0.0f), found));
  // Rows are kept in order only: a row after a gap is not kept.
  store.Keep(1, CFloatPair(4.0f, 3.0f), CFloatPair(0.0f, 0.0f), View(other, 3, 3));
  EXPECT_EQ(store.GetKeptRows(), 0);
}

TEST(RowKernelStore, KeepsRowsOnlyWithinItsBound) {
  CRowKernelStore store;
  store.BeginScan(0.0f, 1.0f);
  const int cells = 40 * 40;
  const std::vector<float> weights = RowCells(0, cells);
  int row = 0;
  // Every row its own inputs, so none shares another's weights.
  for (; row < 4000; ++row)
    store.Keep(row, CFloatPair(40.0f + row, 40.0f), CFloatPair(0.0f, 0.0f), View(weights, 40, 40));
  EXPECT_LE(store.GetHeldBytes(), CRowKernelStore::ROW_KERNEL_STORE_MAX_BYTES);
  const int kept = store.GetKeptRows();
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 4000);
  // Nearly all of the bound goes to weights before the store refuses.
  EXPECT_GT(static_cast<double>(kept) * cells * sizeof(float), 0.9 * CRowKernelStore::ROW_KERNEL_STORE_MAX_BYTES);
  CRowWeights found{};
  EXPECT_TRUE(store.Find(kept - 1, CFloatPair(40.0f + (kept - 1), 40.0f), CFloatPair(0.0f, 0.0f), found));
  EXPECT_FALSE(store.Find(kept, CFloatPair(40.0f + kept, 40.0f), CFloatPair(0.0f, 0.0f), found));

  // Rows that repeat the row one or two before share its weights: a scan
  // whose rows alternate between two kernels holds two.
  CRowKernelStore alternating;
  alternating.BeginScan(1.0f, 1.0f);
  for (row = 0; row < 4000; ++row)
    alternating.Keep(row, CFloatPair(40.0f, 40.0f), CFloatPair(row % 2 ? 0.5f : 0.0f, 0.0f), View(weights, 40, 40));
  EXPECT_EQ(alternating.GetKeptRows(), 4000);
  EXPECT_LT(alternating.GetHeldBytes(), 4000 * 64 + 2u * cells * sizeof(float) * 2);
  EXPECT_TRUE(alternating.Find(3999, CFloatPair(40.0f, 40.0f), CFloatPair(0.5f, 0.0f), found));

  // A scan after a long one keeps its rows in the memory already held;
  // Clear gives it back.
  const std::size_t held = store.GetHeldBytes();
  store.BeginScan(2.0f, 1.0f);
  store.Keep(0, CFloatPair(40.0f, 40.0f), CFloatPair(0.0f, 0.0f), View(weights, 40, 40));
  EXPECT_EQ(store.GetKeptRows(), 1);
  EXPECT_EQ(store.GetHeldBytes(), held);
  store.Clear();
  EXPECT_EQ(store.GetKeptRows(), 0);
  EXPECT_EQ(store.GetHeldBytes(), 0u);
}

}  // namespace
