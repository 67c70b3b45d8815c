// The SIMD variants' searches over a row of 32-bit pixels against the
// portable ones: where a run of equal alpha ends and where covered pixels
// begin and end, with the change at every position around the 8- and
// 16-pixel steps and colour bytes that must not count.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "shadow/kernels/fast/span_ops.h"
#include "shadow/kernels/fast/span_ops_scalar.h"

namespace {

TEST(SpanSearchTest, RunEndsAndCoveredPixelsAreFoundWhereThePortableSearchFindsThem) {
  const CSpanOpsScalar portable;
  std::mt19937 random(1219u);
  for (ShadowPath path : {SHADOW_PATH_FAST_MMX, SHADOW_PATH_FAST_SSE2, SHADOW_PATH_FAST_AVX2}) {
    if (!IsShadowPathAvailable(path)) continue;
    const CSpanOps& ops = *GetSpanOps(path);
    for (int count = 1; count <= 70; ++count)
      for (int change = 0; change <= count; ++change) {
        // Pixels 0 .. change - 1 carry one alpha, the rest another (or the
        // same alpha with change == count); colour bytes are random.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(count) * 4);
        for (unsigned char& byte : pixels) byte = static_cast<unsigned char>(random());
        const unsigned char before = static_cast<unsigned char>(random());
        const unsigned char after = static_cast<unsigned char>(before ^ (1u + random() % 255u));
        for (int k = 0; k < count; ++k)
          pixels[static_cast<std::size_t>(k) * 4 + SPAN_ALPHA_BYTE] = k < change ? before : after;
        const unsigned char* row = pixels.data();
        ASSERT_EQ(ops.FindRunEnd(row, count), portable.FindRunEnd(row, count))
            << ops.GetName() << " count " << count << " change " << change;
        for (unsigned char mask : {before, after})
          ASSERT_EQ(ops.FindFirstCovered(row, count, mask), portable.FindFirstCovered(row, count, mask))
              << ops.GetName() << " count " << count << " change " << change;
        for (unsigned char mask : {before, after})
          ASSERT_EQ(ops.FindLastCovered(row, count, mask), portable.FindLastCovered(row, count, mask))
              << ops.GetName() << " count " << count << " change " << change;
      }
  }
}

}  // namespace
