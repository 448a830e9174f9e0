/*
 * Builds shader programs, keeps textures on the GPU and gathers vertices into as few draw calls as
 * their state allows. loadProgram compiles what shaderSource assembles, and batchProgram looks up
 * the uniforms that Batch::begin sets. Between begin and end, a Batch collects vertices under one
 * texture and clip, and draws them when either changes. TextureCache supplies the texture names,
 * uploading on first use. Apart from reading shader source, the work needs a current GL context,
 * and Batch::init must come before drawing.
 */
#include "platform/render/gpu.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/assets.h"
#include "platform/core/log.h"

namespace aero::gpu {

namespace {

// Clamps first, since a value outside 0..1 would wrap in the cast. 0.5 becomes 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(math::clamp01(v) * 255.0f)); }

std::optional<std::string> readFile(const std::string& name) {
  if (!usableAsFileName(name)) return std::nullopt;
  std::ifstream in(shaderDir() / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // Tests the file stream and not `text`: an empty file is read as an empty string, not as a
  // failure.
  if (in.bad()) return std::nullopt;
  return text.str();
}

// The file named by an `#include "name"` line, or nullopt for any other line.
std::optional<std::string> includedName(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line.compare(at, 8, "#include") != 0) return std::nullopt;
  std::size_t open = line.find('"', at + 8), close = line.rfind('"');
  // A malformed include gives an empty name instead of nullopt, so the line is still treated as an
  // include and not passed on as shader text.
  if (open == std::string::npos || close <= open) return std::string();
  return line.substr(open + 1, close - open - 1);
}

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports counts the closing zero, and is 0 when there is no log. One byte at
  // least keeps the buffer usable, and the resize below cuts it at the zero.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data()) : glGetShaderInfoLog(object, length, nullptr, log.data());
  log.resize(std::strlen(log.c_str()));
  while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
  return log;
}

// `defines` go after the #version line, which GLSL wants first; the line numbers stay the file's.
void addDefines(std::string& text, const std::vector<std::string>& defines) {
  if (defines.empty()) return;
  std::size_t firstLine = text.find('\n');
  if (firstLine == std::string::npos) return;
  std::string block;
  for (const std::string& d : defines) block += "#define " + d + "\n";
  block += "#line 2 0\n";
  text.insert(firstLine + 1, block);
}

// 0, with the error logged, when the file cannot be read or does not compile.
GLuint compile(GLenum kind, const std::string& file, const std::vector<std::string>& defines) {
  std::string error;
  std::optional<ShaderSource> source = shaderSource(file, error);
  if (!source) {
    logError(error);
    return 0;
  }
  addDefines(source->text, defines);
  GLuint s = glCreateShader(kind);
  const char* text = source->text.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string with;
    // Errors inside included text carry only the source number 1, so the message lists the
    // includes with their lines to show which file is meant.
    for (const std::string& in : source->includes) with += (with.empty() ? " (with " : ", ") + in;
    if (!with.empty()) with += ")";
    logError("shader " + (shaderDir() / file).string() + with + " does not compile: " + infoLog(s, false));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::filesystem::path shaderDir() { return dataDir() / "assets" / "shaders"; }

// Replaces each include line with the named file's text. `error` is written only when the result
// is nullopt.
std::optional<ShaderSource> shaderSource(const std::string& file, std::string& error) {
  std::optional<std::string> text = readFile(file);
  if (!text) {
    error = "shader " + (shaderDir() / file).string() + " cannot be read";
    return std::nullopt;
  }
  std::istringstream lines(*text);
  ShaderSource out;
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::optional<std::string> name = includedName(line);
    if (!name) {
      out.text += line + "\n";
      continue;
    }
    std::optional<std::string> included = readFile(*name);
    if (!included) {
      error = "shader " + (shaderDir() / file).string() + ", line " + std::to_string(number) + ": the included " +
              (shaderDir() / *name).string() + " cannot be read";
      return std::nullopt;
    }
    out.text += "#line 1 1\n" + *included;
    if (!included->empty() && included->back() != '\n') out.text += "\n";
    out.text += "#line " + std::to_string(number + 1) + " 0\n";
    out.includes.push_back(*name + " at line " + std::to_string(number));
  }
  return out;
}

GLuint loadProgram(const std::string& vertexFile, const std::string& fragmentFile, const std::vector<std::string>& defines) {
  GLuint v = compile(GL_VERTEX_SHADER, vertexFile, defines);
  // Not compiled once the vertex shader has failed, so just the first failure is logged.
  GLuint f = v ? compile(GL_FRAGMENT_SHADER, fragmentFile, defines) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // The shaders are still attached, so GL only marks them now and frees them along with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    logError("shaders " + (shaderDir() / vertexFile).string() + " and " + fragmentFile + " do not link: " +
             infoLog(p, true));
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// A uniform the program does not use gets location -1, which glUniform1i silently ignores.
BatchProgram batchProgram(GLuint id) {
  if (!id) return {};
  return {id, glGetUniformLocation(id, "uTex"), glGetUniformLocation(id, "uAlphaTex")};
}

// ---- textures ---------------------------------------------------------------------------------

GLuint TextureCache::white() {
  if (!white_) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter wants mipmaps, and without them this one-level texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

// Null or empty textures get the white texel, so callers always have something to bind. A changed
// version uploads again into the same GL name, so a name handed out earlier shows the new pixels.
GLuint TextureCache::get(const Texture* t) {
  if (!t || t->width <= 0 || t->height <= 0) return white();
  Entry& e = textures_[t];
  if (e.id && e.version == t->version()) return e.id;
  if (!e.id) glGenTextures(1, &e.id);
  e.version = t->version();
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
  // Level 0 is the texture itself, so mips[0] goes to level 1.
  const std::vector<MipLevel> mips = mipChain(*t);
  for (std::size_t i = 0; i < mips.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, mips[i].width, mips[i].height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, mips[i].rgba.data());
  // Tells GL where the chain stops. With three mips the levels are 0 to 3; without this GL would
  // expect levels down to 1x1 and treat a shorter chain as incomplete. With no mips the maximum is
  // 0, and the mipmapped filter still works.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(mips.size()));
  GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return e.id;
}

// Keyed by the atlas id and uploaded once, so an atlas must not change after its first use here.
// Coverage lands in the red channel, which is why Batch tells the shader when a texture is an
// alpha one.
GLuint TextureCache::font(const FontAtlas& atlas) {
  auto it = fonts_.find(atlas.id);
  if (it != fonts_.end()) return it->second;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are tightly packed single bytes; GL's default alignment of 4 suits only widths divisible
  // by 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.alpha.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  fonts_[atlas.id] = id;
  return id;
}

// Needs the context that made the textures. Everything is reset, so the cache can fill again
// afterwards.
void TextureCache::release() {
  for (auto& [t, e] : textures_) glDeleteTextures(1, &e.id);
  for (auto& [id, tex] : fonts_) glDeleteTextures(1, &tex);
  if (white_) glDeleteTextures(1, &white_);
  textures_.clear();
  fonts_.clear();
  white_ = 0;
}

// ---- batch ------------------------------------------------------------------------------------

BatchVertex vertex(Vec3 p, Vec2 uv, const Color& c) {
  return {p.x, p.y, p.z, uv.x, uv.y, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}};
}

// The vertex array remembers the buffer and layout, so flush only binds it. Locations 0, 1 and 2
// are position, uv and colour, and the shaders must agree. Colour bytes are normalised, so 255
// arrives as 1.0.
void Batch::init() {
  if (vao_) return;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(BatchVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, c)));
  glBindVertexArray(0);
}

void Batch::release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = 0;
}

// Vertices left from a batch that was not ended are discarded, not drawn. `scissorScale` turns
// clip units into framebuffer pixels.
void Batch::begin(const BatchProgram& program, Vec2 scissorScale) {
  alphaLoc_ = program.alphaTex;
  scissorScale_ = scissorScale;
  texture_ = 0;
  alpha_ = false;
  clip_.reset();
  verts_.clear();
  glUseProgram(program.id);
  glUniform1i(program.tex, 0);
  glUniform1i(alphaLoc_, 0);
  glDisable(GL_SCISSOR_TEST);
}

void Batch::setTexture(GLuint texture, bool alphaTexture) {
  if (texture == texture_ && alphaTexture == alpha_) return;
  // The waiting vertices belong to the old texture, so they must be drawn before it is replaced.
  // setClip follows the same order.
  flush();
  texture_ = texture;
  alpha_ = alphaTexture;
}

void Batch::setClip(const std::optional<Rect>& clip) {
  if (clip == clip_) return;
  flush();
  clip_ = clip;
}

// Corners go round the quad in order, because the two triangles share the diagonal from a to c.
void Batch::quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d) {
  verts_.insert(verts_.end(), {a, b, c, a, c, d});
}

void Batch::triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
  verts_.insert(verts_.end(), {a, b, c});
}

void Batch::flush() {
  if (verts_.empty()) return;
  if (clip_) {
    glEnable(GL_SCISSOR_TEST);
    // Rounds the edges, not the size, so neighbouring clips meet without overlap or gap. With x 3,
    // width 5 and scale 1.5, the edges are 5 and 12, so 7 pixels; rounding the width of 7.5 would
    // give 8.
    float x0 = std::floor(clip_->x * scissorScale_.x + 0.5f), y0 = std::floor(clip_->y * scissorScale_.y + 0.5f);
    float x1 = std::floor((clip_->x + clip_->width) * scissorScale_.x + 0.5f);
    float y1 = std::floor((clip_->y + clip_->height) * scissorScale_.y + 0.5f);
    // GL rejects a negative size, so an inverted clip becomes an empty one that hides everything.
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(std::max(0.0f, x1 - x0)),
              static_cast<GLsizei>(std::max(0.0f, y1 - y0)));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glUniform1i(alphaLoc_, alpha_ ? 1 : 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Asks for fresh storage each time, so the driver need not wait for an earlier draw still
  // reading the old data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(BatchVertex)), verts_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size()));
  ++drawCalls_;
  vertsDrawn_ += verts_.size();
  verts_.clear();
}

// The scissor test also limits glClear, so it is switched off for whatever draws next.
void Batch::end() {
  flush();
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace aero::gpu
