/*
 * Decodes a PNG through libpng's simplified API as 8-bit RGBA and packs each pixel as 0xRRGGBB
 * composed over black; image is left untouched when false is returned.
 */
#include "tests/support/png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace test_support {

bool ReadPng(const std::string& path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    // Each channel is multiplied by alpha over 255, rounded down: red 255 at alpha 128 gives 128.
    const auto over = [&](int c) { return static_cast<uint32_t>(p[c] * p[3] / 255); };
    image.pixels[i] = over(0) << 16 | over(1) << 8 | over(2);
  }
  return true;
}

}  // namespace test_support
