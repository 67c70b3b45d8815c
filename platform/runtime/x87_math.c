/* The floating-point functions the code calls, on the x87 unit. FSQRT
 * rounds once under the caller's precision control, as the C runtime's sqrt
 * does; ceil and floor round with the rounding control set for the one
 * FRNDINT and give the control word back. */

double sqrt(double value) {
  double result;
  __asm__("fsqrt" : "=t"(result) : "0"(value));
  return result;
}

static double RoundWithControl(double value, unsigned short roundingBits) {
  unsigned short saved, rounding;
  double result;
  __asm__ __volatile__("fnstcw %0" : "=m"(saved));
  rounding = (unsigned short)((saved & ~0x0C00u) | roundingBits);
  __asm__ __volatile__("fldcw %0" : : "m"(rounding));
  __asm__ __volatile__("frndint" : "=t"(result) : "0"(value));
  __asm__ __volatile__("fldcw %0" : : "m"(saved));
  return result;
}

/* Rounding control 10b: towards +infinity; 01b: towards -infinity. */
double ceil(double value) { return RoundWithControl(value, 0x0800u); }

double floor(double value) { return RoundWithControl(value, 0x0400u); }

float ceilf(float value) { return (float)ceil(value); }

float floorf(float value) { return (float)floor(value); }

float sqrtf(float value) { return (float)sqrt(value); }
