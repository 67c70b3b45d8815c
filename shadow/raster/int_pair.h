// CIntPair: two signed 32-bit integers (x, y) copied by value. It stands for
// a WidHei (x = width, y = height), a position, byte steps through a pixmap
// and the wall shadow's offset.
//
// Unlike the component's other classes it has no virtual operations: clients
// pass CIntPair pointers through the COM interface and rely on it being
// exactly two 32-bit integers, x first.
#pragma once
#include <cstdint>

class CIntPair {
 public:
  constexpr CIntPair() : x(0), y(0) {}
  constexpr CIntPair(std::int32_t px, std::int32_t py) : x(px), y(py) {}

  constexpr CIntPair operator-(const CIntPair& other) const { return CIntPair(x - other.x, y - other.y); }
  constexpr CIntPair operator*(std::int32_t factor) const { return CIntPair(x * factor, y * factor); }
  // Truncates toward zero, as C++ integer division does.
  constexpr CIntPair operator/(std::int32_t divisor) const { return CIntPair(x / divisor, y / divisor); }
  constexpr CIntPair Abs() const { return CIntPair(x < 0 ? -x : x, y < 0 ? -y : y); }

  constexpr bool operator==(const CIntPair& other) const { return x == other.x && y == other.y; }
  constexpr bool operator!=(const CIntPair& other) const { return !(*this == other); }

  std::int32_t x;
  std::int32_t y;
};

static_assert(sizeof(CIntPair) == 8, "CIntPair crosses the COM interface as two 32-bit integers");

// Size and position of an empty view, and the lower bound of clipping.
inline constexpr CIntPair INTPAIR_ZERO(0, 0);
// The smallest object size that the fit computations return.
inline constexpr CIntPair INTPAIR_UNIT(1, 1);
