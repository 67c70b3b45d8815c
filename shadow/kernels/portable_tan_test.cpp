// The portable tangent against the C library of the build it runs on.
#include <gtest/gtest.h>

#include <cmath>

#include "shadow/kernels/portable_tan.h"

namespace {

TEST(PortableTan, AgreesWithTheLibraryInSinglePrecisionAtEveryKernelAngle) {
  const float degree = 3.1415927f * (1.0f / 180.0f);
  EXPECT_EQ(degree, 0.017453294f);
  for (int angle = -45; angle <= 45; ++angle) {
    const double x = angle * static_cast<double>(degree);
    EXPECT_EQ(static_cast<float>(PortableTan(x)), static_cast<float>(std::tan(x))) << "angle " << angle;
  }
}

TEST(PortableTan, StaysWithinAFewUnitsInTheLastPlace) {
  // Across several periods, away from the poles where tan itself is
  // ill-conditioned.
  for (int k = -4000; k <= 4000; ++k) {
    const double x = k * 0.00357;
    const double expected = std::tan(x);
    if (std::fabs(std::cos(x)) < 0.01) continue;
    EXPECT_NEAR(PortableTan(x), expected, 8 * std::ldexp(std::fabs(expected), -52) + 1e-300) << "x " << x;
  }
  EXPECT_EQ(PortableTan(0.0), 0.0);
  EXPECT_EQ(PortableTan(-0.5), -PortableTan(0.5));
}

}  // namespace
