#include "shadow/kernels/portable_tan.h"

namespace {

// x = n * pi/2 + r with |r| <= pi/4. pi/2 in two parts: the first holds 33
// significant bits, so n * PIO2_HI is exact for |n| < 2^20.
const double PORTABLETAN_INV_PIO2 = 6.36619772367581382433e-01;
const double PORTABLETAN_PIO2_HI = 1.57079632673412561417e+00;
const double PORTABLETAN_PIO2_LO = 6.07710050650619224932e-11;

// Taylor series of sin and cos, in r squared; on |r| <= pi/4 the first
// omitted terms lie far below a unit in the last place.
double SinSeries(double r) {
  const double z = r * r;
  double p = -1.0 / 51090942171709440000.0;  // -1/21!
  p = p * z + 1.0 / 121645100408832000.0;     // 1/19!
  p = p * z - 1.0 / 355687428096000.0;        // 1/17!
  p = p * z + 1.0 / 1307674368000.0;          // 1/15!
  p = p * z - 1.0 / 6227020800.0;             // 1/13!
  p = p * z + 1.0 / 39916800.0;               // 1/11!
  p = p * z - 1.0 / 362880.0;                 // 1/9!
  p = p * z + 1.0 / 5040.0;                   // 1/7!
  p = p * z - 1.0 / 120.0;                    // 1/5!
  p = p * z + 1.0 / 6.0;                      // 1/3!
  return r - r * z * p;
}

double CosSeries(double r) {
  const double z = r * r;
  double p = 1.0 / 2432902008176640000.0;  // 1/20!
  p = p * z - 1.0 / 6402373705728000.0;     // 1/18!
  p = p * z + 1.0 / 20922789888000.0;       // 1/16!
  p = p * z - 1.0 / 87178291200.0;          // 1/14!
  p = p * z + 1.0 / 479001600.0;            // 1/12!
  p = p * z - 1.0 / 3628800.0;              // 1/10!
  p = p * z + 1.0 / 40320.0;                // 1/8!
  p = p * z - 1.0 / 720.0;                  // 1/6!
  p = p * z + 1.0 / 24.0;                   // 1/4!
  p = p * z - 1.0 / 2.0;                    // 1/2!
  return 1.0 + z * p;
}

}  // namespace

double PortableTan(double x) {
  const double q = x * PORTABLETAN_INV_PIO2;
  // Nearest integer, ties away from zero; no library rounding function.
  const long long n = static_cast<long long>(q < 0.0 ? q - 0.5 : q + 0.5);
  const double nd = static_cast<double>(n);
  const double r = (x - nd * PORTABLETAN_PIO2_HI) - nd * PORTABLETAN_PIO2_LO;
  const double s = SinSeries(r);
  const double c = CosSeries(r);
  // tan(r + pi/2) = -cos(r) / sin(r).
  return (n % 2 == 0) ? s / c : -c / s;
}
