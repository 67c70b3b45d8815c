/* A small DLL on which the instruction check must fail: the same SSE2 loop
   once under a fast-path name, which the check allows, and once under a
   plain name, which it must report; the same for an MMX loop; pmovmskb (an
   SSE addition to MMX) under an MMX name, which it must report; and XGETBV
   under a plain name, which it must report too. The rest is x87 code. */
#include <emmintrin.h>
#include <mmintrin.h>
#include <xmmintrin.h>

#define FIXTURE_SSE2 __attribute__((target("sse2")))

FIXTURE_SSE2 static inline __attribute__((always_inline)) void AddRowsOf(short* row, const short* values,
                                                                          int count) {
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    const __m128i r = _mm_loadu_si128((const __m128i*)(row + k));
    const __m128i v = _mm_loadu_si128((const __m128i*)(values + k));
    _mm_storeu_si128((__m128i*)(row + k), _mm_add_epi16(r, v));
  }
  for (; k < count; ++k) row[k] = (short)(row[k] + values[k]);
}

FIXTURE_SSE2 __declspec(dllexport) void AddRowsSse2(short* row, const short* values, int count) {
  AddRowsOf(row, values, count);
}

FIXTURE_SSE2 __declspec(dllexport) void AddRows(short* row, const short* values, int count) {
  AddRowsOf(row, values, count);
}

#define FIXTURE_MMX __attribute__((target("mmx")))

FIXTURE_MMX static inline __attribute__((always_inline)) void AddWordsOf(short* row, const short* values,
                                                                         int count) {
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    __m64* r = (__m64*)(row + k);
    *r = _mm_add_pi16(*r, *(const __m64*)(values + k));
  }
  _mm_empty();
  for (; k < count; ++k) row[k] = (short)(row[k] + values[k]);
}

FIXTURE_MMX __declspec(dllexport) void AddWordsMmx(short* row, const short* values, int count) {
  AddWordsOf(row, values, count);
}

FIXTURE_MMX __declspec(dllexport) void AddWords(short* row, const short* values, int count) {
  AddWordsOf(row, values, count);
}

__attribute__((target("sse"))) __declspec(dllexport) int ByteSignsMmx(const __m64* bytes) {
  const int signs = _mm_movemask_pi8(*bytes);
  _mm_empty();
  return signs;
}

__declspec(dllexport) double HalfOf(double value) { return value * 0.5; }

__declspec(dllexport) unsigned ReadStates(void) {
  unsigned low, high;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return low ^ high;
}

/* The library's entry: the fixtures link no C runtime (CMakeLists.txt), so
   that the check sees only their own functions. */
int __stdcall FixtureEntry(void* instance, unsigned reason, void* reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return 1;
}
