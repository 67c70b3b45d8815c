// Command-line options of umbracast: what the user asked for, before the
// shadower object has clamped anything. A parameter left out stays unset so
// that the object keeps its own default.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shadow/raster/int_pair.h"

struct RequestedParameters {
  std::optional<int> shadowType;
  std::optional<float> opacity;
  std::optional<int> blur;
  std::optional<CIntPair> offset;
  std::optional<int> angle;
  std::optional<float> scale;
  std::optional<float> baseline;
};

// How the pixmaps handed to the shadower object are laid out in memory.
struct PixmapLayout {
  bool inverted = false;  // alpha 255 means transparent
  bool bottomUp = false;  // rows stored last row first
};

struct UmbracastOptions {
  bool help = false;
  std::string input;
  std::string shadowOut;     // empty: derived from the input path
  std::string compositeOut;  // empty: derived from the input path
  std::uint32_t background = 0xFFFFFF;  // 0xRRGGBB
  RequestedParameters parameters;
  PixmapLayout layout;
};

// Parses the arguments after the program name. On failure returns false and
// sets error to a one-line message naming the offending argument.
bool ParseOptions(const std::vector<std::string>& args, UmbracastOptions& options, std::string& error);

// "dir/name.png" -> "dir/name-shadow.png" (suffix "-shadow"), keeping the
// folder so that the outputs land beside the input.
std::string DeriveOutputPath(const std::string& input, const std::string& suffix);
