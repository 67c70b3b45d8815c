#include "tools/umbracast/png_io.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// png_image owns libpng state until png_image_free, also after an error.
struct PngImageGuard {
  png_image image;
  PngImageGuard() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngImageGuard() { png_image_free(&image); }
};

constexpr std::size_t PNG_SIGNATURE_SIZE = 8;

}  // namespace

bool ReadPng(const std::string& path, RgbaImage& image, std::string& error) {
  UniqueFile file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot open '" + path + "': " + std::strerror(errno);
    return false;
  }
  // libpng's own message for a foreign file is terse; checking the signature
  // first lets the tool say plainly what is wrong.
  png_byte signature[PNG_SIGNATURE_SIZE] = {};
  std::size_t got = std::fread(signature, 1, PNG_SIGNATURE_SIZE, file.get());
  if (got != PNG_SIGNATURE_SIZE && std::ferror(file.get())) {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    return false;
  }
  if (got != PNG_SIGNATURE_SIZE || png_sig_cmp(signature, 0, PNG_SIGNATURE_SIZE) != 0) {
    error = "'" + path + "' is not a PNG file";
    return false;
  }
  std::rewind(file.get());

  PngImageGuard png;
  if (!png_image_begin_read_from_stdio(&png.image, file.get())) {
    error = "cannot read PNG '" + path + "': " + png.image.message;
    return false;
  }
  if (png.image.width == 0 || png.image.height == 0 || png.image.width > PNG_MAX_SIDE ||
      png.image.height > PNG_MAX_SIDE) {
    error = "'" + path + "' is " + std::to_string(png.image.width) + " x " + std::to_string(png.image.height) +
            " pixels; each side must be 1 to " + std::to_string(PNG_MAX_SIDE);
    return false;
  }
  png.image.format = PNG_FORMAT_RGBA;
  RgbaImage result(static_cast<int>(png.image.width), static_cast<int>(png.image.height));
  if (!png_image_finish_read(&png.image, nullptr, result.rgba.data(), 0, nullptr)) {
    error = "cannot read PNG '" + path + "': " + png.image.message;
    return false;
  }
  image = std::move(result);
  return true;
}

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = "cannot write '" + path + "': the picture is empty";
    return false;
  }
  UniqueFile file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  PngImageGuard png;
  png.image.width = static_cast<png_uint_32>(image.width);
  png.image.height = static_cast<png_uint_32>(image.height);
  png.image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_stdio(&png.image, file.get(), 0, image.rgba.data(), 0, nullptr)) {
    error = "cannot write '" + path + "': " + png.image.message;
    return false;
  }
  if (std::fclose(file.release()) != 0) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}
