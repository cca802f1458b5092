// Reading a PNG picture (as rsvg-convert writes them) into plain pixels, for tests
// that check what a picture of ours looks like once rendered.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row after row, alpha composed over black
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The picture of the PNG file at path; false when it cannot be read.
bool ReadPng(const std::string& path, Image& image);

}  // namespace test_support
