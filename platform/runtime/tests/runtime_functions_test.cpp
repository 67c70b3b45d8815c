// The shipped files' runtime functions give the C library's results on the
// inputs the code gives them: the formatter's conversions and its bound,
// the string functions' edge cases, 64-bit division and the x87 roundings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
// Runs the runtime's functions beside the host's C library, or the processor's own operators, on
// the same inputs and expects equal results. The runtime_ names keep both sets apart in one
// program. Formatter cases go through a pair of variadic helpers and a macro that compares text
// and length; the string, division and x87 cases call the functions directly.
int runtime_vsnprintf(char* buffer, size_t size, const char* format, va_list args);
void* runtime_memmove(void* target, const void* source, size_t count);
char* runtime_strncpy(char* target, const char* source, size_t count);
int runtime_strcmp(const char* left, const char* right);
int runtime_strncmp(const char* left, const char* right, size_t count);
char* runtime_strrchr(const char* text, int value);
char* runtime_strpbrk(const char* text, const char* set);
char* runtime_strstr(const char* text, const char* part);
const void* runtime_memchr(const void* block, int value, size_t count);
unsigned long long runtime___udivdi3(unsigned long long a, unsigned long long b);
unsigned long long runtime___umoddi3(unsigned long long a, unsigned long long b);
long long runtime___divdi3(long long a, long long b);
long long runtime___moddi3(long long a, long long b);
long long runtime___divmoddi4(long long a, long long b, long long* rest);
double runtime_sqrt(double value);
double runtime_ceil(double value);
double runtime_floor(double value);
}

namespace {

// Both formatters into buffers of the given size: the texts and the lengths.
struct Formatted {
  std::string text;
  int length;
};

// The size must not exceed the 64 bytes of the local buffer. The '#' fill makes any byte the
// formatter leaves alone visible.
Formatted Runtime(size_t size, const char* format, ...) {
  char buffer[64];
  std::memset(buffer, '#', sizeof buffer);
  va_list args;
  va_start(args, format);
  const int length = runtime_vsnprintf(buffer, size, format, args);
  va_end(args);
  // At size 0 no terminator is written, so only the first byte is taken; it is still '#' if the
  // formatter kept its hands off the buffer.
  return {size == 0 ? std::string(buffer, 1) : std::string(buffer), length};
}

Formatted Library(size_t size, const char* format, ...) {
  char buffer[64];
  std::memset(buffer, '#', sizeof buffer);
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  return {size == 0 ? std::string(buffer, 1) : std::string(buffer), length};
}

// The arguments are expanded twice, once for each formatter, so they must have no side effects.
// Their source text is printed when a comparison fails.
#define EXPECT_FORMATS_AS_LIBRARY(size, ...)                \
  do {                                                      \
    const Formatted ours = Runtime(size, __VA_ARGS__);      \
    const Formatted theirs = Library(size, __VA_ARGS__);    \
    EXPECT_EQ(ours.text, theirs.text) << #__VA_ARGS__;      \
    EXPECT_EQ(ours.length, theirs.length) << #__VA_ARGS__;  \
  } while (false)

TEST(RuntimeFormatter, ConversionsGiveTheLibrarysText) {
  EXPECT_FORMATS_AS_LIBRARY(64, "%d%%", 57);
  // The smallest int is written as a subtraction because 2147483648 does not fit in an int. Its
  // magnitude is the case that plain signed negation would overflow.
  EXPECT_FORMATS_AS_LIBRARY(64, "%d %i %d", -1, 0, -2147483647 - 1);
  EXPECT_FORMATS_AS_LIBRARY(64, "%s%d %s\r\n", "+", 3, "C:\\PM\\A.DLL");
  EXPECT_FORMATS_AS_LIBRARY(64, "{%08lX-%04X-%04X-%02X%02X}", 0x1A2B3C4DUL, 0xBEEFu, 0x12u, 0xABu, 0x0u);
  // The zero pad goes after the sign, so -42 in width 5 gives -0042; with '-' the zero flag is
  // dropped and 7 is followed by four spaces.
  EXPECT_FORMATS_AS_LIBRARY(64, "[%5d|%-5d|%05d|%-05d]", 42, 42, -42, 7);
  EXPECT_FORMATS_AS_LIBRARY(64, "[%u %x %X %c]", 4294967295u, 255u, 48879u, 'Q');
  // A precision cuts the text: %.3s gives abc, and %.*s takes the 2 from the arguments and gives
  // xy.
  EXPECT_FORMATS_AS_LIBRARY(64, "[%.3s|%8s|%-8s|%.*s]", "abcdef", "ab", "ab", 2, "xyz");
  EXPECT_FORMATS_AS_LIBRARY(64, "[%lld %llu]", -9000000000LL, 18446744073709551615ULL);
}

TEST(RuntimeFormatter, StopsAtTheBoundAndCountsTheWholeText) {
  // Size 5 leaves room for "trun" and the terminator, while the returned length is still 9.
  EXPECT_FORMATS_AS_LIBRARY(5, "%s", "truncated");
  EXPECT_FORMATS_AS_LIBRARY(1, "%d", 12345);
  // The bound falls inside the second conversion: the text is ABC and the length 4.
  EXPECT_FORMATS_AS_LIBRARY(4, "%02X%02X", 0xABu, 0xCDu);
  // A size of 0 writes nothing at all.
  EXPECT_FORMATS_AS_LIBRARY(0, "%s", "nothing");
}

TEST(RuntimeStrings, EdgeCasesGiveTheLibrarysResults) {
  char ours[] = "0123456789";
  char theirs[] = "0123456789";
  // The blocks overlap with the target above the source, which needs the downward copy; the second
  // move, with the target below, needs the upward one.
  runtime_memmove(ours + 2, ours, 6);
  std::memmove(theirs + 2, theirs, 6);
  EXPECT_STREQ(ours, theirs);
  runtime_memmove(ours, ours + 3, 6);
  std::memmove(theirs, theirs + 3, 6);
  EXPECT_STREQ(ours, theirs);

  char padded[6];
  std::memset(padded, 'x', sizeof padded);
  runtime_strncpy(padded, "ab", sizeof padded);
  // The explicit length of 6 compares the zeros after "ab" too; a byte left unpadded would still
  // be 'x'.
  EXPECT_EQ(std::string(padded, sizeof padded), std::string("ab\0\0\0\0", 6));

  EXPECT_GT(runtime_strcmp("b", "a"), 0);
  EXPECT_LT(runtime_strcmp("a", "ab"), 0);
  EXPECT_LT(runtime_strcmp("\x01", "\xFF"), 0);  // compared as unsigned chars
  EXPECT_EQ(runtime_strncmp("abcX", "abcY", 3), 0);
  const char* path = "C:\\PM\\SUB\\FILE.TXT";
  // The returned pointers are compared, not the texts, so the position found must be the same.
  EXPECT_EQ(runtime_strrchr(path, '\\'), std::strrchr(path, '\\'));
  EXPECT_EQ(runtime_strrchr(path, '\0'), path + std::strlen(path));
  EXPECT_EQ(runtime_strpbrk(path, "*?\\"), std::strpbrk(path, "*?\\"));
  EXPECT_EQ(runtime_strpbrk(path, "*?"), nullptr);
  EXPECT_EQ(runtime_strstr(path, "SUB"), std::strstr(path, "SUB"));
  EXPECT_EQ(runtime_strstr(path, ""), path);
  EXPECT_EQ(runtime_strstr(path, "SUBX"), nullptr);
  // The 'P' stands at index 3, beyond the two bytes searched.
  EXPECT_EQ(runtime_memchr(path, 'P', 2), nullptr);
}

TEST(RuntimeDivision, GivesTheProcessorsQuotientsAndRemainders) {
  // The divisors lie on both sides of 2^32, where the division changes from DIV instructions to
  // shifting and subtracting: 0xFFFFFFFF is the last for the first way, 0x100000000 the first for
  // the second. A divisor one above the dividend must give quotient 0 and the whole dividend as
  // remainder.
  const std::uint64_t unsignedCases[][2] = {
      {0, 1}, {7, 7}, {0xFFFFFFFFFFFFFFFFull, 1}, {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFull},
      {0x123456789ABCDEF0ull, 10}, {0x123456789ABCDEF0ull, 0x100000000ull},
      {0x123456789ABCDEF0ull, 0x123456789ABCDEF1ull}, {0x8000000000000000ull, 0x7FFFFFFFFFFFFFFFull},
      {1000000000000ull, 0x1FFFFFFFFull}};
  for (const auto& c : unsignedCases) {
    EXPECT_EQ(runtime___udivdi3(c[0], c[1]), c[0] / c[1]) << c[0] << " / " << c[1];
    EXPECT_EQ(runtime___umoddi3(c[0], c[1]), c[0] % c[1]) << c[0] << " % " << c[1];
  }
  // Quotients round towards zero and remainders take the dividend's sign: -7 / 2 gives -3 and -1,
  // 7 / -2 gives -3 and 1.
  const std::int64_t signedCases[][2] = {
      {-7, 2}, {7, -2}, {-7, -2}, {-9000000000LL, 7}, {9000000000LL, -4294967297LL}, {-1, 9000000000LL}};
  for (const auto& c : signedCases) {
    EXPECT_EQ(runtime___divdi3(c[0], c[1]), c[0] / c[1]) << c[0] << " / " << c[1];
    EXPECT_EQ(runtime___moddi3(c[0], c[1]), c[0] % c[1]) << c[0] << " % " << c[1];
    long long rest = 0;
    EXPECT_EQ(runtime___divmoddi4(c[0], c[1], &rest), c[0] / c[1]);
    EXPECT_EQ(rest, c[0] % c[1]);
  }
}

// Reads the x87 control word, which holds the rounding mode, the precision and the exception
// masks.
unsigned short X87ControlWord() {
  unsigned short word = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
  return word;
}

TEST(RuntimeX87Math, RoundsAsTheLibraryAndKeepsTheControlWord) {
  // The last value is 2^52 - 0.5, the largest double that still has a fraction.
  const double values[] = {-2.5, -0.5, -0.0, 0.25, 2.5, 3.0, 1e300, -1e-300, 4503599627370495.5};
  const unsigned short before = X87ControlWord();
  for (double v : values) {
    EXPECT_EQ(runtime_ceil(v), std::ceil(v)) << v;
    EXPECT_EQ(runtime_floor(v), std::floor(v)) << v;
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign is checked apart; the ceiling of -0.5 is
    // -0.0.
    EXPECT_EQ(std::signbit(runtime_ceil(v)), std::signbit(std::ceil(v))) << v;
  }
  // A rounding mode left changed would alter later x87 arithmetic in the same thread.
  EXPECT_EQ(X87ControlWord(), before);
  EXPECT_EQ(runtime_sqrt(2.25), 1.5);
  EXPECT_EQ(runtime_sqrt(1e300 * 1e-290), std::sqrt(1e300 * 1e-290));
  // NaN is unequal even to itself, so it cannot be checked with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(runtime_sqrt(-1.0)));
}

}  // namespace
