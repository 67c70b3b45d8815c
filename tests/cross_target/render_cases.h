// The fixed set of shadow computations that both builds run and dump, so
// that their bytes can be compared: both kernels, both pixmap flags, a
// spread of blurs, angles, scales, baselines, opacities and offsets, shadow
// pixmaps that cut the shadow, and the fit computation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shadow/component/icomumbracast.h"

struct RenderCase {
  std::string name;
  int object;  // index into the test objects
  int shadowType;
  float opacity;
  int blur;
  int offsetX;
  int offsetY;
  int angle;
  float scale;
  float baseline;
  int inverted;
  int bottomUp;
  int placement;  // 0: the shadow rectangle; 1: moved and cut; 2: beside the shadow; 3: FitObject only
};

std::vector<RenderCase> MakeRenderCases();

// Runs one case through a shadower: the results and every shadow byte, in a
// fixed little-endian layout. The case sets every parameter and both flags,
// but callers pass a new object so that no earlier case can leave a trace.
std::vector<std::uint8_t> RunRenderCase(const RenderCase& renderCase, IComUmbracast& shadower);
