#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <unordered_map>
#include <variant>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/render/gpu.h"
#include "platform/render/light.h"
#include "platform/render/mesh_chunks.h"
#include "platform/render/mesh_lod.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_target.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/render/window.h"
#include "platform/ui/graphic.h"

namespace aero {

namespace {

// ---- programs -----------------------------------------------------------------------------------
// Each program's uniforms are looked up once, after linking (assets/shaders/ has the sources).

// fog.glsl's uniforms, in every program that includes it.
struct FogUniforms {
  GLint camPos = -1, fog = -1, fogColor = -1;
  static FogUniforms find(GLuint p) {
    return {glGetUniformLocation(p, "uCamPos"), glGetUniformLocation(p, "uFog"), glGetUniformLocation(p, "uFogColor")};
  }
};

// Lit, instanced meshes (mesh.vert, mesh.frag).
struct MeshProgram {
  GLuint id = 0;
  GLint viewProj = -1, tex = -1, textured = -1, ambient = -1, sunDir = -1, sunColor = -1;
  GLint lightCount = -1, lightPos = -1, lightColor = -1, lightDir = -1;
  FogUniforms fog;

  static MeshProgram link(const std::vector<std::string>& defines = {}) {
    MeshProgram p;
    p.id = gpu::loadProgram("mesh.vert", "mesh.frag", defines);
    if (!p.id) return p;
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProj = at("uViewProj"), p.tex = at("uTex"), p.textured = at("uTextured");
    p.ambient = at("uAmbient"), p.sunDir = at("uSunDir"), p.sunColor = at("uSunColor");
    p.lightCount = at("uLightCount"), p.lightPos = at("uLightPos"), p.lightColor = at("uLightColor"), p.lightDir = at("uLightDir");
    p.fog = FogUniforms::find(p.id);
    return p;
  }
};

// The sky behind what the opaque meshes left empty (sky.vert, sky.frag).
struct SkyProgram {
  GLuint id = 0;
  GLint invViewProj = -1, top = -1, horizon = -1, ground = -1, tint = -1, rotation = -1;
  GLint hasTex = -1, tex = -1, clouds = -1, sunDir = -1, sunColor = -1;

  static SkyProgram link() {
    SkyProgram p;
    p.id = gpu::loadProgram("sky.vert", "sky.frag");
    if (!p.id) return p;
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.invViewProj = at("uInvViewProj"), p.top = at("uTop"), p.horizon = at("uHorizon"), p.ground = at("uGround");
    p.tint = at("uTint"), p.rotation = at("uRotation"), p.hasTex = at("uHasTex"), p.tex = at("uTex");
    p.clouds = at("uClouds"), p.sunDir = at("uSunDir"), p.sunColor = at("uSunColor");
    return p;
  }
};

// The quad batch in the world: shadows, sprites, particles, world text (batch.vert, batch.frag).
struct WorldBatchProgram {
  gpu::BatchProgram batch;
  GLint viewProj = -1;
  FogUniforms fog;

  static WorldBatchProgram link() {
    WorldBatchProgram p;
    GLuint id = gpu::loadProgram("batch.vert", "batch.frag");
    if (!id) return p;
    p.batch = gpu::batchProgram(id);
    p.viewProj = glGetUniformLocation(id, "uViewProj");
    p.fog = FogUniforms::find(id);
    return p;
  }
};

// ---- per-frame data -----------------------------------------------------------------------------

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  std::uint64_t version = 0;
  std::uint64_t triangles = 0;
};

// One instance: model matrix, colour, uv scale and offset, flags and the inverse squared scale
// that turns the model matrix into the normal matrix.
struct MeshInstance {
  float model[16];
  float color[4];
  float uv[4];
  float params[4];
};
static_assert(sizeof(MeshInstance) == 28 * sizeof(float));

struct Planes {
  Vec4 p[6];
  bool sphereVisible(const Vec3& c, float r) const {
    for (const Vec4& pl : p)
      if (pl.x * c.x + pl.y * c.y + pl.z * c.z + pl.w < -r) return false;
    return true;
  }
};

Planes frustum(const Mat4& m) {
  // Rows of the view-projection matrix (glm is column-major).
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Planes f;
  f.p[0] = row(3) + row(0);
  f.p[1] = row(3) - row(0);
  f.p[2] = row(3) + row(1);
  f.p[3] = row(3) - row(1);
  f.p[4] = row(3) + row(2);
  f.p[5] = row(3) - row(2);
  for (Vec4& pl : f.p) pl /= std::max(1e-6f, glm::length(Vec3(pl)));
  return f;
}

MeshInstance makeInstance(const Mat4& m, const MeshRenderer& r) {
  MeshInstance in{};
  std::copy_n(&m[0][0], 16, in.model);
  for (int axis = 0; axis < 3; ++axis) {
    float s2 = glm::dot(Vec3(m[axis]), Vec3(m[axis]));
    in.params[1 + axis] = s2 > 1e-20f ? 1 / s2 : 0;
  }
  in.color[0] = r.color.r, in.color[1] = r.color.g, in.color[2] = r.color.b, in.color[3] = r.color.a;
  in.uv[0] = r.textureScale.x, in.uv[1] = r.textureScale.y, in.uv[2] = r.textureOffset.x, in.uv[3] = r.textureOffset.y;
  in.params[0] = r.unlit ? 1.0f : 0.0f;
  return in;
}

float fogMode(const SceneLighting& s) {
  if (!s.fog) return 0;
  switch (s.fogMode) {
    case FogMode::Linear: return 1;
    case FogMode::Exponential: return 2;
    case FogMode::ExponentialSquared: return 3;
  }
  return 0;
}

Vec3 rgbOf(const Color& c, float k = 1) { return {c.r * k, c.g * k, c.b * k}; }

// A depth-sorted item of the blended pass.
struct Blended {
  float distance;
  int order;
  std::variant<const MeshRenderer*, const SpriteRenderer*, const ParticleSystem*, const TextMesh*> what;
  Mat4 model;
};

// ---- the scaled 3D view -------------------------------------------------------------------------

// Where the cameras draw at a render scale under 1: colour and depth at the scaled size, then
// stretched over the back buffer before the UI is drawn at full resolution. The target is as
// large as the window and the view takes its lower left corner, so a change of scale costs no
// new target (only a change of the window's size does).
struct ScaledTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;  // of the target
  int viewWidth = 0, viewHeight = 0;

  // Binds the target for a window of `W` x `H` (made or resized as needed) with its view of
  // `w` x `h` cleared black.
  void begin(int W, int H, int w, int h) {
    if (!fbo || W != width || H != height) {
      release();
      glGenFramebuffers(1, &fbo);
      glGenTextures(1, &color);
      glBindTexture(GL_TEXTURE_2D, color);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, W, H);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
      width = W, height = H;
    }
    viewWidth = w, viewHeight = h;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glEnable(GL_SCISSOR_TEST);  // only the view's corner is cleared
    glScissor(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  // Stretches the target over the back buffer's `W` x `H` and binds the back buffer again.
  void end(int W, int H) {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, viewWidth, viewHeight, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    width = height = viewWidth = viewHeight = 0;
  }
};

// ---- GPU state ----------------------------------------------------------------------------------

struct GpuState {
  MeshProgram meshProgram;     // ambient, sun and fog, all per vertex
  MeshProgram meshLitProgram;  // and the point and spot lights per pixel
  SkyProgram skyProgram;
  WorldBatchProgram batchProgram;
  overlay::Program uiProgram;
  GLuint instanceVbo = 0;
  GLuint emptyVao = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Mesh*, std::unique_ptr<MeshLods>> lods;
  struct Parts {
    std::uint64_t version = 0;
    std::vector<Mesh> meshes;
  };
  std::unordered_map<const Mesh*, std::unique_ptr<Parts>> parts;  // of meshes drawn in parts
  gpu::TextureCache textures;
  gpu::Batch batch;
  RenderTargetBuffer targets;
  ScaledTarget scaled;
  std::vector<MeshInstance> instances;
  bool ok = false;

  bool init() {
    meshProgram = MeshProgram::link();
    if (meshProgram.id) meshLitProgram = MeshProgram::link({"POINT_LIGHTS"});  // one error for one broken file
    skyProgram = SkyProgram::link();
    batchProgram = WorldBatchProgram::link();
    uiProgram = overlay::createProgram();
    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &emptyVao);
    batch.init();
    ok = meshProgram.id && meshLitProgram.id && skyProgram.id && batchProgram.batch.id && uiProgram.batch.id;
    return ok;
  }

  void release() {
    for (auto& [m, g] : meshes) deleteBuffers(g);
    meshes.clear();
    lods.clear();
    parts.clear();
    textures.release();
    batch.release();
    targets.release();
    scaled.release();
    for (GLuint p : {meshProgram.id, meshLitProgram.id, skyProgram.id, batchProgram.batch.id, uiProgram.batch.id})
      if (p) glDeleteProgram(p);
    if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    meshProgram = {}, meshLitProgram = {}, skyProgram = {}, batchProgram = {}, uiProgram = {};
    instanceVbo = emptyVao = 0;
    ok = false;
  }

  static void deleteBuffers(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }

  // What to draw of `mesh` when it covers `radiusPixels` on screen: a coarser copy when far,
  // made the first time it is seen that far (and again when the mesh changed).
  const Mesh& levelOfDetail(const Mesh& mesh, float radiusPixels) {
    if (!MeshLods::mayCoarsen(mesh, radiusPixels)) return mesh;
    std::unique_ptr<MeshLods>& l = lods[&mesh];
    if (!l || l->version() != mesh.version()) {
      // The old copies' buffers go with them: a new copy may get the freed one's address.
      for (std::size_t i = 0; l && i < l->levels(); ++i) forget(&l->level(i));
      l = std::make_unique<MeshLods>(mesh);
    }
    return l->pick(radiusPixels);
  }

  // A large mesh's parts, made on first use (and again when the mesh changed).
  const std::vector<Mesh>& partsOf(const Mesh& mesh) {
    std::unique_ptr<Parts>& p = parts[&mesh];
    if (!p || p->version != mesh.version()) {
      for (std::size_t i = 0; p && i < p->meshes.size(); ++i) forget(&p->meshes[i]);
      p = std::make_unique<Parts>(Parts{mesh.version(), meshChunks(mesh)});
    }
    return p->meshes;
  }

  void forget(const Mesh* m) {
    auto it = meshes.find(m);
    if (it == meshes.end()) return;
    deleteBuffers(it->second);
    meshes.erase(it);
  }

  const GpuMesh* mesh(const Mesh* m) {
    if (!m || m->indices.empty()) return nullptr;
    GpuMesh& g = meshes[m];
    if (g.vao && g.version == m->version()) return &g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      const GLsizei stride = sizeof(Vertex);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      for (GLuint a = 4; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)), m->vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(std::uint32_t)),
                 m->indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(m->indices.size());
    g.triangles = m->triangleCount();
    g.version = m->version();
    return &g;
  }

  // Points the mesh's instance attributes at `first` in the instance buffer and draws `count`.
  void drawInstances(const GpuMesh& g, std::size_t first, std::size_t count) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(MeshInstance);
    auto at = [&](std::size_t floatOffset) {
      return reinterpret_cast<void*>(first * sizeof(MeshInstance) + floatOffset * sizeof(float));
    };
    for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(16));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(20));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(24));
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  }
};

// ---- a camera's view ----------------------------------------------------------------------------

struct CameraPass {
  Mat4 view, proj, viewProj;
  Vec3 position, right, up, forward;
  Planes planes;
  int cullingMask;
  bool orthographic;
  float pixelScale;  // pixels per metre: at 1 m of depth (perspective) or anywhere (orthographic)

  // The radius on screen, in pixels, of a sphere at `center`.
  float pixelRadius(const Vec3& center, float radius) const {
    float depth = orthographic ? 1.0f : std::max(glm::dot(center - position, forward), 1e-3f);
    return radius * pixelScale / depth;
  }
  // Things under about a pixel across are dropped: far props cost vertices and show nothing.
  static constexpr float kMinPixelRadius = 0.75f;
};

// Opaque meshes of one mesh and texture, drawn as one instanced call.
struct OpaqueGroup {
  const Mesh* mesh;
  const Texture* texture;
  bool doubleSided;
  // Near to far by depth in view; a large mesh's parts all take the whole mesh's place in that
  // order (so what wins a tie of depths stays the same) and go near to far among themselves.
  using Order = std::pair<float, float>;
  std::vector<std::pair<Order, MeshInstance>> items;
};

// What one camera sees, sorted into its passes.
struct CameraItems {
  std::map<std::pair<const Mesh*, const Texture*>, OpaqueGroup> opaque;
  std::vector<Blended> blended;             // far to near after collect()
  std::vector<const MeshRenderer*> casters;  // seen or not: their shadows may be
};

// What every pass of one camera reads, and the batch that the blended pass keeps open across
// consecutive sprites, particles and texts.
struct PassContext {
  GpuState& g;
  const CameraPass& cam;
  const SceneLighting& lighting;
  RenderStats& stats;
  std::vector<const Light*> pointLights;  // the four nearest the camera's reach, nearest first
  const MeshProgram* meshProgram = nullptr;  // the lit build only when there are point lights
  bool batchOpen = false;

  void openBatch();
  void closeBatch() {
    if (!batchOpen) return;
    g.batch.end();
    batchOpen = false;
  }
};

// The brightest directional light, or nullptr.
const Light* mainSun() {
  const Light* sun = nullptr;
  for (const Light* l : Light::all())
    if (l->type == Light::Type::Directional && (!sun || l->intensity > sun->intensity)) sun = l;
  return sun;
}

struct Sun {
  Vec3 direction, color;
};
Sun sunLight() {
  const Light* sun = mainSun();
  return {sun ? glm::normalize(sun->transform()->forward()) : Vec3(0, -1, 0), sun ? rgbOf(sun->color, sun->intensity) : Vec3(0)};
}

// The four point or spot lights nearest the camera's reach.
std::vector<const Light*> nearestPointLights(const CameraPass& cam) {
  std::vector<std::pair<float, const Light*>> near;
  for (const Light* l : Light::all())
    if (l->type != Light::Type::Directional && l->range > 0 && l->intensity > 0)
      near.push_back({glm::length(l->transform()->position() - cam.position) - l->range, l});
  std::sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
  if (near.size() > 4) near.resize(4);
  std::vector<const Light*> out;
  for (auto& [reach, l] : near) out.push_back(l);
  return out;
}

void setLightUniforms(const MeshProgram& p, const SceneLighting& s, const std::vector<const Light*>& near) {
  glUniform3fv(p.ambient, 1, &rgbOf(s.ambientColor)[0]);
  const Sun sun = sunLight();
  glUniform3fv(p.sunDir, 1, &sun.direction[0]);
  glUniform3fv(p.sunColor, 1, &sun.color[0]);
  if (p.lightCount < 0) return;  // the build without point lights

  Vec4 pos[4], col[4], dir[4];
  for (std::size_t i = 0; i < near.size(); ++i) {
    const Light* l = near[i];
    pos[i] = Vec4(l->transform()->position(), l->range);
    col[i] = Vec4(rgbOf(l->color, l->intensity), 1);
    dir[i] = l->type == Light::Type::Spot
                 ? Vec4(glm::normalize(l->transform()->forward()), std::cos(math::clamp(l->spotAngle, 1, 179) * 0.5f * math::kDeg2Rad))
                 : Vec4(0, 0, 1, -2);
  }
  glUniform1i(p.lightCount, static_cast<GLint>(near.size()));
  glUniform4fv(p.lightPos, 4, &pos[0][0]);
  glUniform4fv(p.lightColor, 4, &col[0][0]);
  glUniform4fv(p.lightDir, 4, &dir[0][0]);
}

void setFogUniforms(const FogUniforms& u, const SceneLighting& s, const CameraPass& cam) {
  Vec4 fog{fogMode(s), s.fogDensity, s.fogStart, s.fogEnd};
  glUniform3fv(u.camPos, 1, &cam.position[0]);
  glUniform4fv(u.fog, 1, &fog[0]);
  glUniform3fv(u.fogColor, 1, &rgbOf(s.fogColor)[0]);
}

// The world batch with this camera's matrix and fog; its texture is set per item.
void beginWorldBatch(PassContext& px) {
  const WorldBatchProgram& p = px.g.batchProgram;
  px.g.batch.begin(p.batch);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &px.cam.viewProj[0][0]);
  setFogUniforms(p.fog, px.lighting, px.cam);
}

void PassContext::openBatch() {
  if (batchOpen) return;
  beginWorldBatch(*this);
  batchOpen = true;
}

bool layerVisible(const Object& o, int mask) { return ((mask >> (o.layer() & 31)) & 1) != 0; }

// Every TextMesh on an active object.
void collectTextMeshes(Object* o, std::vector<TextMesh*>& out) {
  if (!o->activeInHierarchy()) return;
  for (TextMesh* t : o->getComponents<TextMesh>()) out.push_back(t);
  for (std::size_t i = 0; i < o->childCount(); ++i) collectTextMeshes(o->child(i), out);
}

// ---- the passes of a camera ---------------------------------------------------------------------

// Sets the camera's viewport (and scissor) in framebuffer pixels and its matrices; false when its
// rectangle is empty.
bool beginView(const Camera& camera, int W, int H, CameraPass& cam) {
  Vec4 r = camera.rect;
  int vx = static_cast<int>(std::lround(math::clamp01(r.x) * W)), vy = static_cast<int>(std::lround(math::clamp01(r.y) * H));
  int vw = static_cast<int>(std::lround(math::clamp(r.z, 0, 1 - math::clamp01(r.x)) * W));
  int vh = static_cast<int>(std::lround(math::clamp(r.w, 0, 1 - math::clamp01(r.y)) * H));
  if (vw <= 0 || vh <= 0) return false;
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);

  cam.view = camera.viewMatrix();
  cam.proj = camera.projectionMatrix(static_cast<float>(vw) / static_cast<float>(vh));
  cam.viewProj = cam.proj * cam.view;
  cam.position = camera.transform()->position();
  Quat rot = camera.transform()->rotation();
  cam.right = rot * Vec3(1, 0, 0);
  cam.up = rot * Vec3(0, 1, 0);
  cam.forward = rot * Vec3(0, 0, 1);
  cam.planes = frustum(cam.viewProj);
  cam.cullingMask = camera.cullingMask;
  cam.orthographic = camera.orthographic;
  cam.pixelScale = camera.orthographic
                       ? static_cast<float>(vh) * 0.5f / std::max(camera.orthographicSize, 1e-4f)
                       : static_cast<float>(vh) * 0.5f / std::tan(math::clamp(camera.fieldOfView, 1e-3f, 179.9f) * 0.5f * math::kDeg2Rad);
  return true;
}

void clearView(const Camera& camera) {
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case Camera::ClearFlags::SolidColor:
      glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case Camera::ClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
  }
}

// Culls the meshes and sorts what the camera sees into opaque groups and blended items.
CameraItems collect(GpuState& g, const CameraPass& cam, const std::vector<TextMesh*>& textMeshes, RenderStats& stats) {
  CameraItems items;
  for (const MeshRenderer* mr : MeshRenderer::all()) {
    if (!layerVisible(*mr->object(), cam.cullingMask)) continue;
    const Mesh* mesh = mr->mesh.get();
    if (!mesh && !mr->mesh.name.empty())
      logErrorOnce("MeshRenderer on " + mr->object()->path() + ": no mesh named \"" + mr->mesh.name + "\"");
    if (!mr->texture.name.empty() && !mr->texture.get())
      logErrorOnce("MeshRenderer on " + mr->object()->path() + ": no texture named \"" + mr->texture.name + "\"");
    if (!mesh || mesh->indices.empty()) continue;
    Mat4 m = mr->transform()->localToWorld();
    Vec3 c(m * Vec4(mesh->bounds.center(), 1));
    float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    if (mr->castShadow) items.casters.push_back(mr);
    const float radius = mesh->bounds.radius() * scale;
    const float pixels = cam.pixelRadius(c, radius);
    if (!cam.planes.sphereVisible(c, radius) || pixels < CameraPass::kMinPixelRadius) {
      ++stats.culled;
      continue;
    }
    if (mr->color.a < 0.999f) {
      items.blended.push_back({glm::length(c - cam.position), 0, mr, m});
      continue;
    }
    const Texture* tex = mr->texture.get();
    const float order = glm::dot(c - cam.position, cam.forward) - radius;
    auto add = [&](const Mesh* drawn, float within) {
      OpaqueGroup& grp = items.opaque[{drawn, tex}];
      grp.mesh = drawn;
      grp.texture = tex;
      grp.doubleSided = mesh->doubleSided;
      grp.items.push_back({{order, within}, makeInstance(m, *mr)});
    };
    if (mesh->triangleCount() < kChunkedMeshTriangles) {
      add(&g.levelOfDetail(*mesh, pixels), 0);
      continue;
    }
    for (const Mesh& part : g.partsOf(*mesh)) {
      const Vec3 pc(m * Vec4(part.bounds.center(), 1));
      const float pr = part.bounds.radius() * scale;
      if (cam.planes.sphereVisible(pc, pr) && cam.pixelRadius(pc, pr) >= CameraPass::kMinPixelRadius)
        add(&part, glm::dot(pc - cam.position, cam.forward) - pr);
    }
  }

  for (const SpriteRenderer* sr : SpriteRenderer::all())
    if (layerVisible(*sr->object(), cam.cullingMask))
      items.blended.push_back({glm::length(sr->transform()->position() - cam.position), sr->sortingOrder, sr,
                               sr->transform()->localToWorld()});
  for (const ParticleSystem* ps : ParticleSystem::all())
    if (!ps->particles().empty() && layerVisible(*ps->object(), cam.cullingMask))
      items.blended.push_back({glm::length(ps->transform()->position() - cam.position), 0, ps, Mat4(1)});
  for (const TextMesh* tm : textMeshes)
    if (layerVisible(*tm->object(), cam.cullingMask))
      items.blended.push_back({glm::length(tm->transform()->position() - cam.position), 0, tm,
                               tm->transform()->localToWorld()});
  std::stable_sort(items.blended.begin(), items.blended.end(), [](const Blended& a, const Blended& b) {
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.order < b.order;
  });
  return items;
}

// Opaque meshes, one instanced call per mesh and texture.
void drawOpaque(PassContext& px, std::map<std::pair<const Mesh*, const Texture*>, OpaqueGroup>& groups) {
  GpuState& g = px.g;
  const MeshProgram& p = *px.meshProgram;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &px.cam.viewProj[0][0]);
  glUniform1i(p.tex, 0);
  setLightUniforms(p, px.lighting, px.pointLights);
  setFogUniforms(p.fog, px.lighting, px.cam);
  // Near to far, so the depth test spares the shading of what is hidden behind.
  std::vector<OpaqueGroup*> order;
  for (auto& [key, grp] : groups) {
    std::sort(grp.items.begin(), grp.items.end(), [](auto& a, auto& b) { return a.first < b.first; });
    order.push_back(&grp);
  }
  std::sort(order.begin(), order.end(),
            [](OpaqueGroup* a, OpaqueGroup* b) { return a->items.front().first < b->items.front().first; });
  g.instances.clear();
  std::vector<std::pair<const OpaqueGroup*, std::size_t>> firsts;
  for (OpaqueGroup* grp : order) {
    firsts.push_back({grp, g.instances.size()});
    for (auto& item : grp->items) g.instances.push_back(item.second);
  }
  glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instances.size() * sizeof(MeshInstance)),
               g.instances.empty() ? nullptr : g.instances.data(), GL_STREAM_DRAW);
  for (auto& [grp, first] : firsts) {
    const GpuMesh* gm = g.mesh(grp->mesh);
    if (!gm) continue;
    if (grp->doubleSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.textures.get(grp->texture));
    glUniform1i(p.textured, grp->texture ? 1 : 0);
    g.drawInstances(*gm, first, grp->items.size());
    ++px.stats.drawCalls;
    px.stats.meshInstances += static_cast<int>(grp->items.size());
    px.stats.triangles += gm->triangles * grp->items.size();
  }
  glDisable(GL_CULL_FACE);
}

// The sky after the opaque meshes, only where they left the far plane: no shading of pixels that
// something covers.
void drawSky(PassContext& px) {
  GpuState& g = px.g;
  const SkyProgram& p = g.skyProgram;
  const SceneLighting& lighting = px.lighting;
  glDepthMask(GL_FALSE);
  glUseProgram(p.id);
  Mat4 inv = glm::inverse(px.cam.viewProj);
  glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, &inv[0][0]);
  glUniform3fv(p.top, 1, &rgbOf(lighting.skyTopColor)[0]);
  glUniform3fv(p.horizon, 1, &rgbOf(lighting.skyHorizonColor)[0]);
  glUniform3fv(p.ground, 1, &rgbOf(lighting.skyGroundColor)[0]);
  const Material& sky = lighting.skybox;
  Vec4 tint{sky.color.r, sky.color.g, sky.color.b, sky.color.a};
  glUniform4fv(p.tint, 1, &tint[0]);
  glUniform1f(p.rotation, sky.getFloat("_Rotation"));
  const Texture* skyTex = sky.texture.get();
  glUniform1i(p.hasTex, skyTex ? 1 : 0);
  glUniform1i(p.clouds, lighting.clouds ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.textures.get(skyTex));
  glUniform1i(p.tex, 0);
  const Sun sun = sunLight();
  glUniform3fv(p.sunDir, 1, &sun.direction[0]);
  glUniform3fv(p.sunColor, 1, &sun.color[0]);
  glBindVertexArray(g.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++px.stats.drawCalls;
}

// A soft dark disc on the ground below `from`, fading and widening with the height.
void shadowDisc(gpu::Batch& batch, const Vec3& from, float radius, float opacity, float maxDistance) {
  auto spot = findShadowSpot(from, maxDistance);
  if (!spot) return;
  float fade = 1 - spot->height / maxDistance;
  if (fade <= 0) return;
  Vec3 n = glm::normalize(spot->normal);
  Vec3 t = std::abs(n.z) < 0.9f ? glm::normalize(glm::cross(n, Vec3(0, 0, 1))) : Vec3(1, 0, 0);
  Vec3 b = glm::cross(t, n);
  float rr = radius * (1 + 0.4f * (1 - fade));
  Vec3 c = spot->point + n * 0.02f;
  Color col{0, 0, 0, math::clamp01(opacity * fade)};
  batch.quad(gpu::vertex(c - t * rr - b * rr, {0, 0}, col), gpu::vertex(c - t * rr + b * rr, {0, 1}, col),
             gpu::vertex(c + t * rr + b * rr, {1, 1}, col), gpu::vertex(c + t * rr - b * rr, {1, 0}, col));
}

// Blob shadows over the opaque pass: under the meshes that cast one and the BlobShadows.
void drawBlobShadows(PassContext& px, const std::vector<const MeshRenderer*>& casters) {
  gpu::Batch& batch = px.g.batch;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -2);
  beginWorldBatch(px);
  batch.setTexture(px.g.textures.get(Texture::findAsset("soft")));
  for (const MeshRenderer* mr : casters) {
    Bounds wb = mr->worldBounds();
    float radius = 0.5f * std::max(wb.size().x, wb.size().z) * 0.8f;
    shadowDisc(batch, wb.center(), radius, 0.45f, 60);
  }
  for (const BlobShadow* s : BlobShadow::all())
    if (layerVisible(*s->object(), px.cam.cullingMask))
      shadowDisc(batch, s->transform()->position() + s->offset, s->radius, s->opacity, s->maxDistance);
  batch.end();
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// ---- blended items, one kind each ---------------------------------------------------------------

// A translucent mesh: one instance of its own, between the batched items around it.
void drawBlendedItem(PassContext& px, const MeshRenderer& mr, const Mat4& model) {
  px.closeBatch();
  GpuState& g = px.g;
  const GpuMesh* gm = g.mesh(mr.mesh.get());
  if (!gm) return;
  glUseProgram(px.meshProgram->id);
  glUniform1i(px.meshProgram->textured, mr.texture.get() ? 1 : 0);
  MeshInstance in = makeInstance(model, mr);
  glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(MeshInstance), &in, GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.textures.get(mr.texture.get()));
  g.drawInstances(*gm, 0, 1);
  ++px.stats.drawCalls;
  ++px.stats.meshInstances;
  px.stats.triangles += gm->triangles;
}

// A sprite in its object's plane, or facing the camera when it is a billboard.
void drawBlendedItem(PassContext& px, const SpriteRenderer& sr, const Mat4& model) {
  px.openBatch();
  gpu::Batch& batch = px.g.batch;
  const CameraPass& cam = px.cam;
  SpriteLook look = spriteLook(sr.sprite);
  batch.setTexture(px.g.textures.get(look.texture));
  Color c{sr.color.r * look.tint.r, sr.color.g * look.tint.g, sr.color.b * look.tint.b, sr.color.a * look.tint.a};
  float u0 = sr.flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = sr.flipY ? 1.0f : 0.0f, v1 = 1 - v0;
  Vec2 h = sr.size * 0.5f;
  Vec3 p[4];
  if (sr.billboard) {
    Vec3 center(model[3]);
    Vec3 s = sr.transform()->lossyScale();
    Vec3 rx = cam.right * h.x * s.x, uy = cam.up * h.y * s.y;
    p[0] = center - rx - uy, p[1] = center - rx + uy, p[2] = center + rx + uy, p[3] = center + rx - uy;
  } else {
    p[0] = Vec3(model * Vec4(-h.x, -h.y, 0, 1));
    p[1] = Vec3(model * Vec4(-h.x, h.y, 0, 1));
    p[2] = Vec3(model * Vec4(h.x, h.y, 0, 1));
    p[3] = Vec3(model * Vec4(h.x, -h.y, 0, 1));
  }
  batch.quad(gpu::vertex(p[0], {u0, v0}, c), gpu::vertex(p[1], {u0, v1}, c), gpu::vertex(p[2], {u1, v1}, c),
             gpu::vertex(p[3], {u1, v0}, c));
}

// A particle system's particles, far ones first, turned or stretched along their motion.
void drawBlendedItem(PassContext& px, const ParticleSystem& ps, const Mat4&) {
  px.openBatch();
  gpu::Batch& batch = px.g.batch;
  const CameraPass& cam = px.cam;
  const ParticleSystem::Params params = ps.params();
  batch.setTexture(px.g.textures.get(Texture::findAsset(params.texture)));
  std::vector<std::pair<float, const ParticleSystem::Particle*>> order;
  order.reserve(ps.particles().size());
  for (const auto& part : ps.particles()) order.push_back({glm::dot(ps.worldPosition(part) - cam.position, cam.forward), &part});
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& [d, part] : order) {
    Vec3 pos = ps.worldPosition(*part);
    float size = ps.currentSize(*part) * 0.5f;
    Color c = ps.currentColor(*part);
    Vec3 a, b;
    if (params.stretch) {
      Vec3 v = ps.worldVelocity(*part);
      Vec3 along = v - cam.forward * glm::dot(v, cam.forward);
      float len = glm::length(along);
      Vec3 dir = len > 1e-4f ? along / len : cam.up;
      a = dir * (size + glm::length(v) * 0.03f);
      b = glm::normalize(glm::cross(dir, cam.forward)) * size;
    } else {
      float rad = part->rotation * math::kDeg2Rad;
      a = (cam.right * std::cos(rad) + cam.up * std::sin(rad)) * size;
      b = (cam.up * std::cos(rad) - cam.right * std::sin(rad)) * size;
    }
    batch.quad(gpu::vertex(pos - a - b, {0, 0}, c), gpu::vertex(pos - a + b, {0, 1}, c), gpu::vertex(pos + a + b, {1, 1}, c),
               gpu::vertex(pos + a - b, {1, 0}, c));
    ++px.stats.particles;
  }
}

// World text: the glyphs laid out as on screen, scaled to metres in the object's plane.
void drawBlendedItem(PassContext& px, const TextMesh& tm, const Mat4& model) {
  Font* font = Font::get(tm.font);
  if (!font || tm.text.empty()) return;
  px.openBatch();
  gpu::Batch& batch = px.g.batch;
  const float pixels = 32;
  TextLayout layout = layoutText(*font, tm.text, pixels, Rect{0, 0, 0, 0}, tm.anchor, 1, false);
  if (!layout.atlas) return;
  // One line is characterSize x (fontSize, or 10) tenths of a metre.
  float lineWorld = tm.characterSize * static_cast<float>(tm.fontSize > 0 ? tm.fontSize : 10) * 0.1f;
  float k = lineWorld / (layout.atlas->ascent - layout.atlas->descent + layout.atlas->lineGap);
  batch.setTexture(px.g.textures.font(*layout.atlas), true);
  auto w = [&](float x, float y) { return Vec3(model * Vec4(x * k, y * k, 0, 1)); };
  for (const PlacedGlyph& pg : layout.glyphs) {
    Vec2 lo = pg.quad.min(), hi = pg.quad.max();
    batch.quad(gpu::vertex(w(lo.x, lo.y), pg.uv0, tm.color), gpu::vertex(w(lo.x, hi.y), {pg.uv0.x, pg.uv1.y}, tm.color),
               gpu::vertex(w(hi.x, hi.y), pg.uv1, tm.color), gpu::vertex(w(hi.x, lo.y), {pg.uv1.x, pg.uv0.y}, tm.color));
  }
}

// The blended items from far to near, each kind by its own drawing.
void drawBlended(PassContext& px, const std::vector<Blended>& items) {
  for (const Blended& item : items) std::visit([&](const auto* what) { drawBlendedItem(px, *what, item.model); }, item.what);
  px.closeBatch();
  glDepthMask(GL_TRUE);
}

// One camera's view: clear, opaque meshes, sky, shadows, then the blended things far to near.
void drawCamera(GpuState& g, const Camera& camera, int W, int H, const SceneLighting& lighting,
                const std::vector<TextMesh*>& textMeshes, RenderStats& stats) {
  CameraPass cam;
  if (!beginView(camera, W, H, cam)) return;
  clearView(camera);
  CameraItems items = collect(g, cam, textMeshes, stats);
  PassContext px{g, cam, lighting, stats, nearestPointLights(cam)};
  px.meshProgram = px.pointLights.empty() ? &g.meshProgram : &g.meshLitProgram;
  drawOpaque(px, items.opaque);
  if (camera.clearFlags == Camera::ClearFlags::Skybox) drawSky(px);
  drawBlobShadows(px, items.casters);
  drawBlended(px, items.blended);
}

// ---- the frame ----------------------------------------------------------------------------------

// The back buffer cleared black, alpha blending and the world's winding.
void clearBackBuffer(int W, int H) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, W, H);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CW);  // left-handed world: outward faces wind clockwise on screen
}

// Every TextMesh of the active and the persistent scene.
std::vector<TextMesh*> worldTexts() {
  std::vector<TextMesh*> out;
  for (Scene* s : {&Engine::get().activeScene(), &Engine::get().persistentScene()})
    for (auto& root : s->roots()) collectTextMeshes(root.get(), out);
  return out;
}

// Over the 3D view, in the UI's pixels (Input's screen size) stretched over the framebuffer.
void drawOverlayPass(GpuState& g, int W, int H, RenderStats& stats) {
  glViewport(0, 0, W, H);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  stats.uiQuads = overlay::drawOverlay(g.batch, g.textures, g.uiProgram, W, H);
  stats.drawCalls += g.batch.drawCalls();
}

}  // namespace

// The header keeps the GL state opaque; the passes above take it as a GpuState.
struct Renderer::Gpu : GpuState {};

// ---- the renderer -------------------------------------------------------------------------------

Renderer& Renderer::get() {
  static auto* r = new Renderer();  // outlives the engine's services at exit
  return *r;
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::attach(Window& window) {
  if (window_ && window_ != &window) detach();
  window_ = &window;
  scaleController_.reset();
  if (!gpu_) {
    gpu_ = std::make_unique<Gpu>();
    if (!gpu_->init()) logWarning("the renderer draws nothing: a shader of " + gpu::shaderDir().string() + " did not build");
  }
  Engine::get().addService(this, ServiceSlot::Render);
}

void Renderer::detach() {
  if (gpu_) gpu_->release();
  gpu_.reset();
  window_ = nullptr;
  Engine::get().removeService(this);
}

float Renderer::chooseScale() {
  const float fixed = fixedRenderScale(Prefs::global().getInt(kRenderScaleKey));
  if (fixed > 0 || !automaticScale_) {
    scaleController_.reset();  // the automatic choice starts again from full size
    return fixed > 0 ? fixed : 1.0f;
  }
  const int fps = device::targetFrameRate() > 0 ? device::targetFrameRate() : Window::kUnrequestedFrameRate;
  return scaleController_.update(window_->lastFrameWork(), 1.0 / fps);
}

void Renderer::render() {
  if (!window_ || !window_->isOpen() || !gpu_ || !gpu_->ok) return;
  Gpu& g = *gpu_;
  stats_ = {};
  g.batch.resetStats();
  const int W = window_->drawableWidth(), H = window_->drawableHeight();
  if (W <= 0 || H <= 0) return;

  clearBackBuffer(W, H);
  const SceneLighting lighting = RenderSettings::effective();
  const std::vector<TextMesh*> textMeshes = worldTexts();
  // Render targets before the scaled view: each binds its own buffer and keeps its own size.
  g.targets.drawDue([&](const Camera& camera, int tw, int th) {
    drawCamera(g, camera, tw, th, lighting, textMeshes, stats_);
  });
  const float scale = stats_.renderScale = chooseScale();
  const bool scaled = scale < 1;
  const int w = scaled ? std::max(1, static_cast<int>(std::lround(W * scale))) : W;
  const int h = scaled ? std::max(1, static_cast<int>(std::lround(H * scale))) : H;
  if (scaled) g.scaled.begin(W, H, w, h);
  for (Camera* camera : Camera::screenCameras()) {
    ++stats_.cameras;
    drawCamera(g, *camera, w, h, lighting, textMeshes, stats_);
  }
  if (scaled) g.scaled.end(W, H);
  drawOverlayPass(g, W, H, stats_);
  glUseProgram(0);
  glBindVertexArray(0);
}

}  // namespace aero
