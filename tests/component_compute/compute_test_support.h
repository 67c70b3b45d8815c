// Client-side pixmaps and argument variables for calling the computations
// the way a client does: every input through the address of a variable
// that holds a pointer to it.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "shadow/component/comumbracast.h"
#include "shadow/raster/int_pair.h"

// A client pixmap: 4 bytes per pixel, alpha in byte 3, and the variables
// whose addresses the computations take.
struct ClientPixmap {
  ClientPixmap(int width, int height, const CIntPair& at, unsigned char fill = 0x5A)
      : bytes(static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4 + 4, fill),
        widHei(width, height),
        position(at),
        pixels(bytes.data()),
        widHeiPointer(&widHei),
        positionPointer(&position) {}

  // Alpha bytes row by row, top row first, stored as the bottom-up flag
  // says.
  void SetAlphas(std::initializer_list<int> alphas, bool bottomUp = false) {
    int i = 0;
    for (int a : alphas) {
      const int row = i / widHei.x;
      const int storedRow = bottomUp ? widHei.y - 1 - row : row;
      bytes[(static_cast<size_t>(storedRow) * widHei.x + i % widHei.x) * 4 + 3] = static_cast<unsigned char>(a);
      ++i;
    }
  }
  void Fill(int alpha) {
    for (size_t i = 3; i + 1 < bytes.size(); i += 4) bytes[i] = static_cast<unsigned char>(alpha);
  }
  // Alpha of picture pixel (x, y).
  int AlphaAt(int x, int y, bool bottomUp = false) const {
    const int storedRow = bottomUp ? widHei.y - 1 - y : y;
    return bytes[(static_cast<size_t>(storedRow) * widHei.x + x) * 4 + 3];
  }

  std::vector<unsigned char> bytes;
  CIntPair widHei;
  CIntPair position;
  unsigned char* pixels;
  CIntPair* widHeiPointer;
  CIntPair* positionPointer;
};

inline HRESULT Render(CComUmbracast& shadower, ClientPixmap& shadow, ClientPixmap& object) {
  return shadower.RenderShadow(&shadow.pixels, &shadow.widHeiPointer, &shadow.positionPointer, &object.pixels,
                               &object.widHeiPointer, &object.positionPointer);
}

inline HRESULT ShadowRect(CComUmbracast& shadower, CIntPair& widHei, CIntPair& position, ClientPixmap& object) {
  return shadower.GetShadowRect(&widHei, &position, &object.pixels, &object.widHeiPointer,
                                &object.positionPointer);
}

// The shadow pixmap that GetShadowRect describes for object, rendered.
inline ClientPixmap RenderFitted(CComUmbracast& shadower, ClientPixmap& object, HRESULT* result = nullptr) {
  CIntPair widHei;
  CIntPair position;
  HRESULT hr = ShadowRect(shadower, widHei, position, object);
  ClientPixmap shadow(widHei.x, widHei.y, position);
  if (hr == S_OK) hr = Render(shadower, shadow, object);
  if (result != nullptr) *result = hr;
  return shadow;
}

inline void SetFloor(CComUmbracast& shadower, float opacity, int blur, int angle, float scale, float baseline) {
  const int type = CComUmbracast::SHADOW_FLOOR;
  shadower.SetParameters(&type, &opacity, &blur, nullptr, &angle, &scale);
  shadower.SetBaseline(&baseline);
}

inline void SetWall(CComUmbracast& shadower, int type, float opacity, int blur, const CIntPair& offset) {
  shadower.SetParameters(&type, &opacity, &blur, &offset, nullptr, nullptr);
}
