#pragma once
// Image files (PNG, JPEG) decoded to 8-bit pixels, for textures and height maps.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace aero {

struct ImageFile {
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> pixels;  // `channels` bytes a pixel, rows top to bottom
};

// Decodes `file` into `channels` (1 grey .. 4 RGBA) a pixel. False with the reason in `error`
// when the file is missing or not an image it reads.
bool readImage(const std::filesystem::path& file, int channels, ImageFile& out, std::string& error);

}  // namespace aero
