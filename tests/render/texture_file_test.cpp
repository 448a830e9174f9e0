// Textures read from image files under assets/textures/: pixels as the file has them, rows
// bottom to top as the renderer uploads them; a file that is no image is a logged error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "support/harness.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace aero::test {
namespace {

class TextureFiles : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    saved_ = dataDir();
    dir_ = std::filesystem::temp_directory_path() / ("aero-textures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "assets" / "textures");
    setDataDir(dir_);
  }
  void TearDown() override {
    setDataDir(saved_);
    std::filesystem::remove_all(dir_);
    EngineTest::TearDown();
  }
  std::filesystem::path file(const std::string& name) const { return dir_ / "assets" / "textures" / name; }
  std::filesystem::path saved_, dir_;
};

TEST_F(TextureFiles, KeepTheFilesPixelsWithTheBottomRowFirst) {
  // Two columns, three rows top to bottom: red green / blue white / black grey.
  const unsigned char rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
  ASSERT_TRUE(stbi_write_png(file("sampler_rows.png").string().c_str(), 2, 3, 3, rgb, 6));
  Texture* t = Texture::findAsset("sampler_rows");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->width, 2);
  ASSERT_EQ(t->height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(t->rgba[(y * 2 + x) * 4 + c], rgb[((2 - y) * 2 + x) * 3 + c]) << x << ", " << y << " channel " << c;
  EXPECT_EQ(t->rgba[3], 255) << "opaque where the file has no alpha";
}

TEST_F(TextureFiles, AFileThatIsNoImageIsALoggedError) {
  std::ofstream(file("sampler_broken.png"), std::ios::binary) << "not an image";
  EXPECT_EQ(Texture::findAsset("sampler_broken"), nullptr);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("texture \"sampler_broken\""), std::string::npos) << loggedErrors()[0];
}

}  // namespace
}  // namespace aero::test
