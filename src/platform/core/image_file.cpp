#include "platform/core/image_file.h"

// The one place the image decoder is compiled; static so no other module's copy can clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

namespace aero {

bool readImage(const std::filesystem::path& file, int channels, ImageFile& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  std::uint8_t* data = stbi_load(file.string().c_str(), &w, &h, &n, channels);
  if (!data) {
    error = stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  out.channels = channels;
  out.pixels.assign(data, data + static_cast<std::size_t>(w) * h * channels);
  stbi_image_free(data);
  return true;
}

}  // namespace aero
