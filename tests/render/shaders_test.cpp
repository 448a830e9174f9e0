// The renderer's shader files: includes put in place with each file's own line numbers, a file
// that cannot be read named in the error, and a broken or missing shader logged once with GL's
// message while the game runs on drawing nothing.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/render/gpu.h"
#include "render/render_fixture.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;

// A data folder of its own for each test, with assets/shaders/ in it.
class ShaderFolder {
 public:
  // Naming the folder by process id and running test keeps runs side by side, and the tests within
  // one run, out of each other's files. Construction only records the current data folder and
  // builds an empty one; nothing reads from it until use().
  ShaderFolder() : saved_(dataDir()) {
    dir_ = fs::temp_directory_path() / ("aero-shaders-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A missing folder is no error here; a leftover one with the same name would otherwise add its
    // files to this test.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "assets" / "shaders");
  }
  // The data folder is put back before the deletion, so dataDir() does not point at a removed
  // folder.
  ~ShaderFolder() {
    setDataDir(saved_);
    fs::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk on return. An
  // existing file is replaced, which is how a shipped copy gets broken.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "assets" / "shaders" / name, std::ios::binary) << text;
  }
  // The shipped shaders, to break one at a time.
  void copyShipped() {
    // Reads from saved_, so it works before or after use(). It must come before write() of a
    // shipped name, because copy_file throws when the destination exists.
    for (const auto& e : fs::directory_iterator(saved_ / "assets" / "shaders"))
      fs::copy_file(e.path(), dir_ / "assets" / "shaders" / e.path().filename());
  }
  void use() { setDataDir(dir_); }
  std::string path(const std::string& name) const { return (dir_ / "assets" / "shaders" / name).string(); }

 private:
  fs::path saved_, dir_;
};

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

TEST(ShaderSource, AnIncludeTakesItsLineWithEachFileKeepingItsLineNumbers) {
  ShaderFolder folder;
  folder.write("piece.glsl", "float piece;\nfloat more;");  // no newline at the end
  // The include is indented on purpose: spaces before the directive must not hide it.
  folder.write("main.frag", "#version 330 core\n  #include \"piece.glsl\"\nvoid main() {}\n");
  folder.use();
  std::string error;
  auto source = gpu::shaderSource("main.frag", error);
  ASSERT_TRUE(source) << error;
  EXPECT_EQ(source->text,
            "#version 330 core\n"
            "#line 1 1\nfloat piece;\nfloat more;\n"
            "#line 3 0\nvoid main() {}\n");
  EXPECT_EQ(source->includes, std::vector<std::string>{"piece.glsl at line 2"});
}

TEST(ShaderSource, WhatCannotBeReadIsNamed) {
  ShaderFolder folder;
  folder.write("lost_include.frag", "#version 330 core\n\n#include \"gone.glsl\"\n");
  folder.write("bad_include.frag", "#version 330 core\n#include \"../outside.glsl\"\n");
  folder.use();
  // Every string in `said` must appear in the error. For a failed include that means the including
  // file and its line as well as the file that was asked for.
  struct Case {
    const char* file;
    std::vector<std::string> said;
  } cases[] = {
      {"missing.vert", {folder.path("missing.vert"), "cannot be read"}},
      {"lost_include.frag", {folder.path("lost_include.frag"), "line 3", folder.path("gone.glsl"), "cannot be read"}},
      {"bad_include.frag", {folder.path("bad_include.frag"), "line 2", "outside.glsl", "cannot be read"}},
      {"../escape.vert", {"escape.vert", "cannot be read"}},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so text left by an earlier failure cannot satisfy a later one.
    std::string error;
    EXPECT_FALSE(gpu::shaderSource(c.file, error)) << c.file;
    for (const std::string& part : c.said) EXPECT_TRUE(contains(error, part)) << c.file << ": " << error;
  }
}

using Shaders = RenderTest;

TEST_F(Shaders, ABrokenOrMissingShaderIsOneErrorEachAndNothingIsDrawn) {
  const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};
  orthoCamera({0, 0, 1, 1});
  meshObject("Quad", "quad", {0, 0, 0}, kRed);
  {
    // Lives in an inner block so that its destructor brings the shipped shaders back before the
    // second attach below.
    ShaderFolder folder;
    folder.copyShipped();
    folder.write("sky.frag", "#version 330 core\nout vec4 outColor;\nvoid main() { outColor = nothing; }\n");
    folder.write("fog.glsl", "this is not glsl\n");
    fs::remove(folder.path("ui.vert"));
    folder.use();
    // The fixture's renderer is already attached with the shipped shaders; only a new attach reads
    // the broken ones. Clearing the log in between makes the count below cover that attach alone.
    Renderer::get().detach();
    clearLoggedErrors();
    Renderer::get().attach(window());

    // sky.frag; mesh.vert and batch.frag through fog.glsl; ui.vert.
    const std::vector<std::string>& errors = loggedErrors();
    // Stops the test on a wrong count, since the checks below index up to errors[3]. They also fix
    // the order in which the failures are reported.
    ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
    EXPECT_TRUE(contains(errors[0], folder.path("mesh.vert")) && contains(errors[0], "(with fog.glsl at line 2)") &&
                contains(errors[0], "error"))
        << errors[0];
    // "nothing" is the undeclared name in the sky.frag written above, so finding it shows that
    // GL's own message reached the log.
    EXPECT_TRUE(contains(errors[1], folder.path("sky.frag")) && contains(errors[1], "nothing")) << errors[1];
    EXPECT_TRUE(contains(errors[2], folder.path("batch.frag")) && contains(errors[2], "does not compile")) << errors[2];
    EXPECT_TRUE(contains(errors[3], folder.path("ui.vert")) && contains(errors[3], "cannot be read")) << errors[3];

    // Green is neither the camera's blue clear nor the red quad, so a centre still green after the
    // steps shows that neither was drawn.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    step(3);
    EXPECT_LT(colorDistance(window().readPixels().at(160, 120), kGreen), 0.02f) << "frames draw nothing";
  }
  // The shipped shaders again: the same scene draws.
  clearLoggedErrors();
  Renderer::get().detach();
  Renderer::get().attach(window());
  EXPECT_TRUE(loggedErrors().empty());
  // The camera and quad made before the broken round are still there, so red at the centre shows
  // the renderer recovers without rebuilding the scene.
  EXPECT_LT(colorDistance(frame().at(160, 120), kRed), 0.02f);
}

}  // namespace
}  // namespace aero::test
