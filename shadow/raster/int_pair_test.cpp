#include "shadow/raster/int_pair.h"

#include <cstring>

#include <gtest/gtest.h>

TEST(IntPair, ComponentWiseOperations) {
  const CIntPair a(7, -9);
  EXPECT_EQ(a - CIntPair(2, -4), CIntPair(5, -5));
  EXPECT_EQ(a * 3, CIntPair(21, -27));
  EXPECT_EQ(a * -2, CIntPair(-14, 18));
  EXPECT_EQ(a.Abs(), CIntPair(7, 9));
  EXPECT_EQ(CIntPair(-3, 0).Abs(), CIntPair(3, 0));
}

TEST(IntPair, DivisionTruncatesTowardZero) {
  EXPECT_EQ(CIntPair(7, -7) / 2, CIntPair(3, -3));
  EXPECT_EQ(CIntPair(-1, 1) / 2, CIntPair(0, 0));
  EXPECT_EQ(CIntPair(9, -9) / -4, CIntPair(-2, 2));
}

TEST(IntPair, SharedConstantsAndDefault) {
  EXPECT_EQ(INTPAIR_ZERO, CIntPair(0, 0));
  EXPECT_EQ(INTPAIR_UNIT, CIntPair(1, 1));
  EXPECT_EQ(CIntPair(), INTPAIR_ZERO);
  EXPECT_NE(CIntPair(1, 0), CIntPair(0, 1));
}

// Clients hand pairs over as two consecutive 32-bit integers, x first.
TEST(IntPair, LayoutIsTwoInt32XFirst) {
  const std::int32_t raw[2] = {-5, 123456};
  CIntPair pair;
  std::memcpy(&pair, raw, sizeof pair);
  EXPECT_EQ(pair, CIntPair(-5, 123456));
}
