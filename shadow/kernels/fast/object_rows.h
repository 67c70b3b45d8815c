// The object's alpha bytes row by row, top row first, as the render loop
// reads them, and the coverage that each alpha byte gives.
#pragma once
#include <cstddef>
#include <cstdint>

#include "shadow/raster/alpha_channel.h"
#include "shadow/raster/int_pair.h"

class CObjectRows {
 public:
  explicit CObjectRows(const CAlphaChannel& object)
      : m_first(object.GetFirstAlpha()),
        m_widHei(object.GetDimensions()),
        m_steps(object.GetSteps()),
        m_mask(object.IsInverted() ? 0xFF : 0) {}
  virtual ~CObjectRows() {}

  virtual int GetWidth() const { return m_widHei.x; }
  virtual int GetHeight() const { return m_widHei.y; }
  // The alpha byte of pixel 0 of picture row y; pixel x is at 4 x x bytes
  // further (ALPHA_BYTES_PER_PIXEL).
  virtual const unsigned char* GetRow(int y) const { return m_first + static_cast<std::ptrdiff_t>(y) * m_steps.y; }
  // The alpha byte as the kernel sees it: 0 is always transparent.
  virtual unsigned char GetMask() const { return m_mask; }
  // The coverage that the render loop passes to AddCoverage for alpha byte a.
  virtual unsigned short GetCoverage(unsigned char alpha) const {
    return static_cast<unsigned short>(CAlphaChannel::AlphaToCoverage(static_cast<unsigned char>(alpha ^ m_mask)));
  }

 private:
  const unsigned char* m_first;
  CIntPair m_widHei;
  CIntPair m_steps;
  unsigned char m_mask;
};

// Four bytes per pixel: alpha bytes of one row are this far apart.
inline constexpr int OBJECT_PIXEL_STEP = CAlphaChannel::ALPHA_BYTES_PER_PIXEL;
