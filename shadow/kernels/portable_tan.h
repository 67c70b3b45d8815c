// A tangent built from IEEE additions, multiplications and divisions only,
// so that the host and the 32-bit Windows build give the same bits. The two
// C libraries differ in the last bit of tan() for some kernel angles.
#pragma once

// Accurate to a few units in the last place for |x| below 2^20 radians.
double PortableTan(double x);
