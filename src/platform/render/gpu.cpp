#include "platform/render/gpu.h"

#include <cmath>
#include <cstddef>

#include "platform/core/log.h"

namespace aero::gpu {

namespace {

GLuint compile(GLenum kind, const char* source, const char* name) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    logError(std::string("shader ") + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
             " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(math::clamp01(v) * 255.0f)); }

}  // namespace

GLuint program(const char* vs, const char* fs, const char* name) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, name);
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    logError(std::string("shader ") + name + " does not link: " + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// ---- textures ---------------------------------------------------------------------------------

GLuint TextureCache::white() {
  if (!white_) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

GLuint TextureCache::get(const Texture* t) {
  if (!t || t->width <= 0 || t->height <= 0) return white();
  Entry& e = textures_[t];
  if (e.id && e.version == t->version()) return e.id;
  if (!e.id) glGenTextures(1, &e.id);
  e.version = t->version();
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return e.id;
}

GLuint TextureCache::font(const FontAtlas& atlas) {
  auto it = fonts_.find(atlas.id);
  if (it != fonts_.end()) return it->second;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.alpha.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  fonts_[atlas.id] = id;
  return id;
}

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

void Batch::begin(GLuint program, Vec2 scissorScale) {
  program_ = program;
  alphaLoc_ = glGetUniformLocation(program, "uAlphaTex");
  scissorScale_ = scissorScale;
  texture_ = 0;
  alpha_ = false;
  clip_.reset();
  verts_.clear();
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "uTex"), 0);
  glUniform1i(alphaLoc_, 0);
  glDisable(GL_SCISSOR_TEST);
}

void Batch::setTexture(GLuint texture, bool alphaTexture) {
  if (texture == texture_ && alphaTexture == alpha_) return;
  flush();
  texture_ = texture;
  alpha_ = alphaTexture;
}

void Batch::setClip(const std::optional<Rect>& clip) {
  if (clip == clip_) return;
  flush();
  clip_ = clip;
}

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
    float x0 = std::floor(clip_->x * scissorScale_.x + 0.5f), y0 = std::floor(clip_->y * scissorScale_.y + 0.5f);
    float x1 = std::floor((clip_->x + clip_->width) * scissorScale_.x + 0.5f);
    float y1 = std::floor((clip_->y + clip_->height) * scissorScale_.y + 0.5f);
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
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(BatchVertex)), verts_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size()));
  ++drawCalls_;
  vertsDrawn_ += verts_.size();
  verts_.clear();
}

void Batch::end() {
  flush();
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace aero::gpu
