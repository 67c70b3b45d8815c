// PNG files in and out, through libpng's simplified API. Every failure comes
// back as a one-line message that names the file.
#pragma once
#include <string>

#include "tools/umbracast/rgba_image.h"

// Larger pictures are refused before anything is allocated: the shadow adds
// a margin on every side and the component addresses pixmaps with 32-bit
// sizes, so this keeps every buffer size well inside that range.
inline constexpr int PNG_MAX_SIDE = 16384;

// Reads any PNG (grey, palette, 16-bit...) as 8-bit RGBA.
bool ReadPng(const std::string& path, RgbaImage& image, std::string& error);
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);
