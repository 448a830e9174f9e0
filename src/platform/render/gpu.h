#pragma once
// Internal to the renderer: GL programs, the texture cache and the quad batch shared by the
// world's sprites and the UI. Only used while a window's context is current.

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font.h"
#include "platform/render/texture.h"
#include "platform/ui/rect.h"

namespace aero::gpu {

// Shader sources are files of assets/shaders/ under the data folder, read when a renderer is
// attached. A line `#include "name"` stands for that file of the same folder (one level deep), so
// shared pieces such as the fog are written once; #line directives keep the line numbers in GL's
// messages those of each file.
std::filesystem::path shaderDir();
struct ShaderSource {
  std::string text;                   // with the includes in place
  std::vector<std::string> includes;  // "fog.glsl at line 2", to read GL's line numbers by
};
// The source of `file`; nullopt with `error` naming the file that could not be read.
std::optional<ShaderSource> shaderSource(const std::string& file, std::string& error);
// Reads, compiles and links the two files, each with `#define NAME` for every one of `defines`.
// On failure logs one error naming the file with GL's message and returns 0: the caller then
// draws nothing with it.
GLuint loadProgram(const std::string& vertexFile, const std::string& fragmentFile,
                   const std::vector<std::string>& defines = {});

// A program the batch draws with and its texture uniforms, looked up once after linking.
struct BatchProgram {
  GLuint id = 0;
  GLint tex = -1, alphaTex = -1;
};
// `id` must have uTex and uAlphaTex; 0 gives a program that is not there.
BatchProgram batchProgram(GLuint id);

// GL textures for Texture assets and font atlases, uploaded on first use and again when the
// texture's version changes.
class TextureCache {
 public:
  GLuint get(const Texture* texture);  // nullptr: plain white
  GLuint font(const FontAtlas& atlas);
  GLuint white();
  void release();

 private:
  struct Entry {
    GLuint id = 0;
    std::uint64_t version = 0;
  };
  std::unordered_map<const Texture*, Entry> textures_;
  std::unordered_map<std::uint64_t, GLuint> fonts_;
  GLuint white_ = 0;
};

struct BatchVertex {
  float x, y, z;
  float u, v;
  std::uint8_t c[4];
};

BatchVertex vertex(Vec3 p, Vec2 uv, const Color& c);

// Triangles with one texture at a time; a change of texture, mode or clip flushes.
class Batch {
 public:
  void init();
  void release();
  // `scissorScale` maps clip rectangles to framebuffer pixels.
  void begin(const BatchProgram& program, Vec2 scissorScale = {1, 1});
  void setTexture(GLuint texture, bool alphaTexture = false);
  void setClip(const std::optional<Rect>& clip);
  void quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);
  void triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
  void flush();
  void end();
  int drawCalls() const { return drawCalls_; }
  int quadsDrawn() const { return static_cast<int>(vertsDrawn_ / 6); }
  void resetStats() { drawCalls_ = 0, vertsDrawn_ = 0; }

 private:
  GLuint vao_ = 0, vbo_ = 0;
  GLint alphaLoc_ = -1;
  GLuint texture_ = 0;
  bool alpha_ = false;
  std::optional<Rect> clip_;
  Vec2 scissorScale_{1, 1};
  std::vector<BatchVertex> verts_;
  int drawCalls_ = 0;
  std::size_t vertsDrawn_ = 0;
};

}  // namespace aero::gpu
