// CFloatPair: two single-precision floats (x, y). The floor kernel keeps a
// row's exact and rounded shadow position, its sub-pixel remainder and the
// size of its blur kernel in it; each component is held as a float.
#pragma once
#include <cmath>

class CFloatPair {
 public:
  CFloatPair() : x(0.0f), y(0.0f) {}
  CFloatPair(float px, float py) : x(px), y(py) {}
  CFloatPair(const CFloatPair&) = default;
  CFloatPair& operator=(const CFloatPair&) = default;
  virtual ~CFloatPair() = default;

  // Component-wise, each result rounded to single precision.
  virtual CFloatPair operator-(const CFloatPair& other) const { return CFloatPair(x - other.x, y - other.y); }
  virtual CFloatPair Abs() const { return CFloatPair(std::fabs(x), std::fabs(y)); }

  float x;
  float y;
};
