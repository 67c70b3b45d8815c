/* What the compiler calls for 64-bit division and for stack frames larger
 * than a page, written with 386 instructions only. */

typedef unsigned long long U64;

/* Divides with one or two 32-bit DIVs when the divisor fits in 32 bits, by
 * shifting and subtracting otherwise. A zero divisor faults as DIV does. */
static U64 DivideUnsigned(U64 dividend, U64 divisor, U64* remainder) {
  unsigned high = (unsigned)(dividend >> 32), low = (unsigned)dividend;
  if ((divisor >> 32) == 0) {
    unsigned d = (unsigned)divisor, quotientHigh, quotientLow, rest;
    quotientHigh = high / d; /* a zero d faults here */
    rest = high % d;
    __asm__("divl %4" : "=a"(quotientLow), "=d"(rest) : "a"(low), "d"(rest), "rm"(d));
    if (remainder) *remainder = rest;
    return ((U64)quotientHigh << 32) | quotientLow;
  } else {
    U64 quotient = 0, rest = 0;
    int bit;
    for (bit = 63; bit >= 0; --bit) {
      rest = (rest << 1) | ((dividend >> bit) & 1);
      if (rest >= divisor) {
        rest -= divisor;
        quotient |= (U64)1 << bit;
      }
    }
    if (remainder) *remainder = rest;
    return quotient;
  }
}

U64 __udivmoddi4(U64 a, U64 b, U64* rest) { return DivideUnsigned(a, b, rest); }

U64 __udivdi3(U64 a, U64 b) { return DivideUnsigned(a, b, 0); }

U64 __umoddi3(U64 a, U64 b) {
  U64 rest;
  DivideUnsigned(a, b, &rest);
  return rest;
}

static U64 Magnitude(long long value) { return value < 0 ? 0 - (U64)value : (U64)value; }

long long __divdi3(long long a, long long b) {
  const U64 q = DivideUnsigned(Magnitude(a), Magnitude(b), 0);
  return (a < 0) != (b < 0) ? (long long)(0 - q) : (long long)q;
}

long long __divmoddi4(long long a, long long b, long long* rest) {
  U64 magnitude;
  const U64 q = DivideUnsigned(Magnitude(a), Magnitude(b), &magnitude);
  *rest = a < 0 ? (long long)(0 - magnitude) : (long long)magnitude;
  return (a < 0) != (b < 0) ? (long long)(0 - q) : (long long)q;
}

long long __moddi3(long long a, long long b) {
  U64 rest;
  DivideUnsigned(Magnitude(a), Magnitude(b), &rest);
  return a < 0 ? (long long)(0 - rest) : (long long)rest;
}

#if defined(__i386__)
/* ___chkstk_ms: touches each page of the frame about to be made (EAX bytes
 * below the caller's stack pointer), from the top down, so that the guard
 * page moves ahead of it; the caller then moves the stack pointer itself. */
__asm__(
    ".globl ___chkstk_ms\n"
    "___chkstk_ms:\n"
    "  pushl %ecx\n"
    "  pushl %eax\n"
    "  cmpl $0x1000, %eax\n"
    "  leal 12(%esp), %ecx\n"
    "  jb 2f\n"
    "1:\n"
    "  subl $0x1000, %ecx\n"
    "  orl $0, (%ecx)\n"
    "  subl $0x1000, %eax\n"
    "  cmpl $0x1000, %eax\n"
    "  ja 1b\n"
    "2:\n"
    "  subl %eax, %ecx\n"
    "  orl $0, (%ecx)\n"
    "  popl %eax\n"
    "  popl %ecx\n"
    "  ret\n");
#endif
