// CSpanOps in MMX: four 16-bit lanes, for the processors that have MMX and
// no usable SSE2 (Pentium MMX, Pentium II, and any processor under a system
// that does not run SSE). Only the first MMX processors' instructions: none
// of those that came with SSE (pshufw, pmovmskb, pminub, ...). The functions
// are compiled for MMX one by one and run only after the processor has been
// asked (GetSpanOps); the row operations are span_ops_rows.inc's.
//
// MMX works on the x87 unit's registers. Every function that uses them ends
// with EMMS (CLanesMmx::Session) before any x87 code can run, and none does
// floating point while it holds them: the floor's amounts are made by the
// portable x87 code first (ScaleWeightRows) and then added in MMX.
#include <mmintrin.h>

#include <algorithm>
#include <cstddef>

#include "shadow/kernels/fast/span_ops_scalar.h"

#define PAGEMINT_SPAN_TARGET __attribute__((target("mmx")))

namespace {

// An __m64 that may sit at any address and alias the buffers it is read
// from; GCC names one __m64_u, clang (the fuzzing build) has none.
typedef __m64 UnalignedM64 __attribute__((__aligned__(1), __may_alias__));

struct CLanesMmx {
  static constexpr const char* NAME = "mmx";
  using Vector = __m64;
  static constexpr int LANES = 4;
  // EMMS at the end: the x87 unit's registers free again.
  struct Session {
    PAGEMINT_SPAN_TARGET Session() {}
    PAGEMINT_SPAN_TARGET ~Session() { _mm_empty(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
  };

  PAGEMINT_SPAN_TARGET static Vector Load(const std::uint16_t* p) { return *reinterpret_cast<const UnalignedM64*>(p); }
  PAGEMINT_SPAN_TARGET static void Store(std::uint16_t* p, Vector v) { *reinterpret_cast<UnalignedM64*>(p) = v; }
  PAGEMINT_SPAN_TARGET static Vector Add(Vector a, Vector b) { return _mm_add_pi16(a, b); }
  PAGEMINT_SPAN_TARGET static Vector Subtract(Vector a, Vector b) { return _mm_sub_pi16(a, b); }
  PAGEMINT_SPAN_TARGET static Vector Splat(std::uint16_t value) { return _mm_set1_pi16(static_cast<short>(value)); }
  PAGEMINT_SPAN_TARGET static Vector SplatWord(std::uint32_t value) { return _mm_set1_pi32(static_cast<int>(value)); }

  PAGEMINT_SPAN_TARGET static void ConvertBlock(unsigned char* pixels, const std::uint16_t* elements, Vector flip) {
    // e >> 7 is 0..511; the unsigned saturating pack limits it to 255. Two
    // unpacks with zeros move each byte to the top of a 32-bit lane.
    const __m64 zero = _mm_setzero_si64();
    const __m64 shifted = _mm_srli_pi16(Load(elements), 7);
    const __m64 alpha = _mm_unpacklo_pi8(zero, _mm_packs_pu16(shifted, shifted));
    *reinterpret_cast<UnalignedM64*>(pixels) = _mm_xor_si64(_mm_unpacklo_pi16(zero, alpha), flip);
    *reinterpret_cast<UnalignedM64*>(pixels + 8) = _mm_xor_si64(_mm_unpackhi_pi16(zero, alpha), flip);
  }
};

#include "shadow/kernels/fast/span_ops_rows.inc"

class CSpanOpsMmx : public CSpanRowOps<CLanesMmx> {
  using Session = CLanesMmx::Session;

 public:
  // The searches take eight pixels (32 bytes) a step, and the pixel they
  // look for is the lowest or highest bit of the step's mask. A row that is
  // not a multiple of eight ends with one step overlapping the last: the
  // pixels it takes again are known not to be the one looked for.
  PAGEMINT_SPAN_TARGET int FindFirstCovered(const unsigned char* pixels, int count, unsigned char mask) const override {
    if (count < 8) return CSpanOpsScalar::FindFirstCovered(pixels, count, mask);
    const Session session;
    const __m64 empty = AlphaInEvery(mask);
    for (int k = 0; k + 8 < count; k += 8) {
      const unsigned uncovered = EightOfAlpha(pixels + static_cast<std::ptrdiff_t>(k) * 4, empty);
      if (uncovered != 0xFFu) return k + __builtin_ctz(~uncovered);
    }
    const int last = count - 8;
    const unsigned uncovered = EightOfAlpha(pixels + static_cast<std::ptrdiff_t>(last) * 4, empty);
    return uncovered != 0xFFu ? last + __builtin_ctz(~uncovered) : count;
  }

  PAGEMINT_SPAN_TARGET int FindLastCovered(const unsigned char* pixels, int count, unsigned char mask) const override {
    if (count < 8) return CSpanOpsScalar::FindLastCovered(pixels, count, mask);
    const Session session;
    const __m64 empty = AlphaInEvery(mask);
    for (int end = count; end > 8; end -= 8) {
      const unsigned uncovered = EightOfAlpha(pixels + static_cast<std::ptrdiff_t>(end - 8) * 4, empty);
      if (uncovered != 0xFFu) return end - 8 + (31 - __builtin_clz(~uncovered & 0xFFu));
    }
    const unsigned uncovered = EightOfAlpha(pixels, empty);
    return uncovered != 0xFFu ? 31 - __builtin_clz(~uncovered & 0xFFu) : -1;
  }

  PAGEMINT_SPAN_TARGET int FindRunEnd(const unsigned char* pixels, int count) const override {
    // Most runs in an antialiased edge are one pixel long: no MMX for them.
    if (count < 2 || pixels[4 + SPAN_ALPHA_BYTE] != pixels[SPAN_ALPHA_BYTE]) return 1;
    if (count < 10) return CSpanOpsScalar::FindRunEnd(pixels, count);
    const Session session;
    const __m64 same = AlphaInEvery(pixels[SPAN_ALPHA_BYTE]);
    for (int k = 2; k + 8 < count; k += 8) {
      const unsigned equal = EightOfAlpha(pixels + static_cast<std::ptrdiff_t>(k) * 4, same);
      if (equal != 0xFFu) return k + __builtin_ctz(~equal);
    }
    const int last = count - 8;
    const unsigned equal = EightOfAlpha(pixels + static_cast<std::ptrdiff_t>(last) * 4, same);
    return equal != 0xFFu ? last + __builtin_ctz(~equal) : count;
  }

  PAGEMINT_SPAN_TARGET void LookUpAlpha(std::uint16_t* values, const unsigned char* pixels, int count,
                                        const std::uint16_t* table) const override {
    if (count < 8) {
      CSpanOpsScalar::LookUpAlpha(values, pixels, count, table);
      return;
    }
    const Session session;
    // Inside a shape eight pixels in a row mostly share one alpha: then one
    // value fills them all.
    int k = 0;
    for (; k + 8 <= count; k += 8) {
      const unsigned char* block = pixels + static_cast<std::ptrdiff_t>(k) * 4;
      const unsigned char alpha = block[SPAN_ALPHA_BYTE];
      if (EightOfAlpha(block, AlphaInEvery(alpha)) == 0xFFu) {
        const __m64 value = _mm_set1_pi16(static_cast<short>(table[alpha]));
        CLanesMmx::Store(values + k, value);
        CLanesMmx::Store(values + k + 4, value);
      } else {
        CSpanOpsScalar::LookUpAlpha(values + k, block, 8, table);
      }
    }
    CSpanOpsScalar::LookUpAlpha(values + k, pixels + static_cast<std::ptrdiff_t>(k) * 4, count - k, table);
  }

  PAGEMINT_SPAN_TARGET std::uint16_t PrefixSum(std::uint16_t* values, int count, std::uint16_t carry) const override {
    if (count < 8) return CSpanOpsScalar::PrefixSum(values, count, carry);
    std::uint16_t last;
    int k = 0;
    {
      const Session session;
      // Eight running sums at a time, in two vectors: each one's own sums
      // first, the low one's last lane added to the high one, then the carry
      // (the previous block's last lane in every lane) to both, so that only
      // that addition and the broadcast wait for the block before.
      __m64 running = _mm_set1_pi16(static_cast<short>(carry));
      for (; k + 8 <= count; k += 8) {
        const __m64 low = RunningSumsOfFour(CLanesMmx::Load(values + k));
        const __m64 high = _mm_add_pi16(RunningSumsOfFour(CLanesMmx::Load(values + k + 4)), LastLaneInEvery(low));
        const __m64 highWithCarry = _mm_add_pi16(high, running);
        CLanesMmx::Store(values + k, _mm_add_pi16(low, running));
        CLanesMmx::Store(values + k + 4, highWithCarry);
        running = LastLaneInEvery(highWithCarry);
      }
      last = static_cast<std::uint16_t>(_mm_cvtsi64_si32(running));
    }
    return CSpanOpsScalar::PrefixSum(values + k, count - k, last);
  }

  // The amounts of as many weight rows as the scratch holds, made by the
  // portable x87 code (the rounding control set once), then added in MMX:
  // a run of up to AMOUNT_PAD pixels in one pass per row, cell c getting
  // amount c minus amount c - length; a longer one in a pass that adds and
  // one that subtracts.
  PAGEMINT_SPAN_TARGET void AddRunDifferences(std::uint16_t* target, std::ptrdiff_t targetStride,
                                              const float* weights, int weightStride, int rows, float weight,
                                              int count, int length) const override {
    const int stride = count + AMOUNT_PAD;
    if (count < 4 || stride > AMOUNT_SCRATCH - AMOUNT_PAD) {
      CSpanOpsScalar::AddRunDifferences(target, targetStride, weights, weightStride, rows, weight, count, length);
      return;
    }
    // Each row's amounts with AMOUNT_PAD zeros on either side, shared with
    // the rows beside it; 8-byte aligned.
    alignas(8) std::uint16_t scratch[AMOUNT_SCRATCH];
    const int rowsPerPass = (AMOUNT_SCRATCH - AMOUNT_PAD) / stride;
    std::fill(scratch, scratch + AMOUNT_PAD, static_cast<std::uint16_t>(0));
    std::uint16_t* amounts = scratch + AMOUNT_PAD;
    for (int j = 0; j < rows; j += rowsPerPass) {
      const int passRows = std::min(rowsPerPass, rows - j);
      ScaleWeightRows(amounts, stride, weights + static_cast<std::ptrdiff_t>(j) * weightStride, weightStride,
                      passRows, weight, count);
      // The zeros after each row, which the amounts' stores reach into.
      for (int i = 0; i < passRows; ++i) {
        std::uint16_t* pad = amounts + i * stride + count;
        std::fill(pad, pad + AMOUNT_PAD, static_cast<std::uint16_t>(0));
      }
      AddAmountRows(target + j * targetStride, targetStride, amounts, stride, passRows, count, length);
    }
  }

 private:
  static constexpr int AMOUNT_PAD = 8;
  static constexpr int AMOUNT_SCRATCH = 4096;  // 8 KB of stack

  // The MMX pass of AddRunDifferences over rows rows of count amounts,
  // stride apart, each with AMOUNT_PAD zeros on either side.
  PAGEMINT_SPAN_TARGET __attribute__((noinline)) static void AddAmountRows(std::uint16_t* target,
                                                                             std::ptrdiff_t targetStride,
                                                                             const std::uint16_t* amounts, int stride,
                                                                             int rows, int count, int length) {
    const Session session;
    // Each pass ends with its last four cells made from the row before the
    // pass changes them and stored after it, as AddRow's tail (count is at
    // least 4).
    for (int j = 0; j < rows; ++j) {
      std::uint16_t* row = target + j * targetStride;
      const std::uint16_t* a = amounts + static_cast<std::ptrdiff_t>(j) * stride;
      if (length <= AMOUNT_PAD) {
        const std::uint16_t* before = a - length;  // the zeros come in from the left
        const int last = count + length - 4;
        const __m64 tail = DifferenceAdded(row + last, a + last, before + last);
        for (int c = 0; c < last; c += 4) CLanesMmx::Store(row + c, DifferenceAdded(row + c, a + c, before + c));
        CLanesMmx::Store(row + last, tail);
        continue;
      }
      // Two passes, one after the other: they may share cells.
      const int last = count - 4;
      std::uint16_t* shifted = row + length;
      const __m64 plusTail = _mm_add_pi16(CLanesMmx::Load(row + last), CLanesMmx::Load(a + last));
      for (int k = 0; k < last; k += 4)
        CLanesMmx::Store(row + k, _mm_add_pi16(CLanesMmx::Load(row + k), CLanesMmx::Load(a + k)));
      CLanesMmx::Store(row + last, plusTail);
      const __m64 minusTail = _mm_sub_pi16(CLanesMmx::Load(shifted + last), CLanesMmx::Load(a + last));
      for (int k = 0; k < last; k += 4)
        CLanesMmx::Store(shifted + k, _mm_sub_pi16(CLanesMmx::Load(shifted + k), CLanesMmx::Load(a + k)));
      CLanesMmx::Store(shifted + last, minusTail);
    }
  }

  // Four cells of row plus amounts minus the amounts before them.
  PAGEMINT_SPAN_TARGET static __m64 DifferenceAdded(const std::uint16_t* row, const std::uint16_t* amounts,
                                                    const std::uint16_t* before) {
    return _mm_add_pi16(CLanesMmx::Load(row), _mm_sub_pi16(CLanesMmx::Load(amounts), CLanesMmx::Load(before)));
  }

  // Each lane the sum of the lanes up to it: two shifted additions.
  PAGEMINT_SPAN_TARGET static __m64 RunningSumsOfFour(__m64 v) {
    v = _mm_add_pi16(v, _mm_slli_si64(v, 16));
    return _mm_add_pi16(v, _mm_slli_si64(v, 32));
  }

  // The fourth 16-bit lane of v in all four, without pshufw.
  PAGEMINT_SPAN_TARGET static __m64 LastLaneInEvery(__m64 v) {
    const __m64 high = _mm_unpackhi_pi16(v, v);  // lanes 2, 2, 3, 3
    return _mm_unpackhi_pi32(high, high);
  }

  // alpha in the top byte of every 32-bit lane, as the pixels hold it.
  PAGEMINT_SPAN_TARGET static __m64 AlphaInEvery(unsigned char alpha) {
    return _mm_set1_pi32(static_cast<int>(static_cast<unsigned>(alpha) << 24));
  }

  // Bit i set where pixel i of the eight at block has the alpha of
  // alphaInTop (AlphaInEvery). Without pmovmskb (an SSE instruction): the
  // comparisons are packed to one byte per pixel, 0xFF or 0, and each
  // half's four bytes are gathered into four bits by a multiplication.
  PAGEMINT_SPAN_TARGET static unsigned EightOfAlpha(const unsigned char* block, __m64 alphaInTop) {
    const __m64 alphaBits = _mm_set1_pi32(static_cast<int>(0xFF000000u));
    const UnalignedM64* p = reinterpret_cast<const UnalignedM64*>(block);
    const __m64 e0 = _mm_cmpeq_pi32(_mm_and_si64(p[0], alphaBits), alphaInTop);
    const __m64 e1 = _mm_cmpeq_pi32(_mm_and_si64(p[1], alphaBits), alphaInTop);
    const __m64 e2 = _mm_cmpeq_pi32(_mm_and_si64(p[2], alphaBits), alphaInTop);
    const __m64 e3 = _mm_cmpeq_pi32(_mm_and_si64(p[3], alphaBits), alphaInTop);
    const __m64 bytes = _mm_packs_pi16(_mm_packs_pi32(e0, e1), _mm_packs_pi32(e2, e3));
    const unsigned low = static_cast<unsigned>(_mm_cvtsi64_si32(bytes));
    const unsigned high = static_cast<unsigned>(_mm_cvtsi64_si32(_mm_srli_si64(bytes, 32)));
    return GatherBytes(low) | GatherBytes(high) << 4;
  }

  // Bit i of the result is bit 0 of byte i of word: the multiplication
  // moves bit 8i to bit 24 + i, and no two partial products meet there.
  static unsigned GatherBytes(unsigned word) { return ((word & 0x01010101u) * 0x01020408u) >> 24 & 0xFu; }
};

// Made while the file loads, so that no thread races its construction.
const CSpanOpsMmx g_ops;

}  // namespace

const CSpanOps& GetSpanOpsMmx() { return g_ops; }
