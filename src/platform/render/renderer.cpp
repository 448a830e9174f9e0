#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/render/gpu.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/render/window.h"
#include "platform/ui/graphic.h"

namespace aero {

namespace {

// ---- shaders ------------------------------------------------------------------------------------

const char* kFogGLSL = R"(
uniform vec3 uCamPos;
uniform vec4 uFog;  // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
uniform vec3 uFogColor;
// How much of the surface's own colour is left at that point (1: no fog).
float fogFactor(vec3 pos) {
  if (uFog.x < 0.5) return 1.0;
  float d = length(pos - uCamPos);
  if (uFog.x < 1.5) return clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-3), 0.0, 1.0);
  if (uFog.x < 2.5) return exp(-uFog.y * d);
  float e = uFog.y * d;
  return exp(-e * e);
}
vec3 applyFog(vec3 col, vec3 pos) { return mix(uFogColor, col, fogFactor(pos)); }
)";

// Ambient, the sun and fog per vertex (the low-poly faces are flat, so nothing is lost and the
// software rasteriser saves the work per pixel); point and spot lights per pixel, as they vary
// across large faces.
const char* kMeshVSBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUv;
layout(location = 10) in vec4 iParams;  // unlit, then 1 / scale^2 per axis
uniform mat4 uViewProj;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out float vFog;
flat out float vUnlit;
void main() {
  vec4 w = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
  vPos = w.xyz;
  // The inverse transpose of rotation x scale is rotation x scale^-1 = M x scale^-2.
  vNormal = normalize(mat3(iM0.xyz, iM1.xyz, iM2.xyz) * (aNormal * iParams.yzw));
  vUv = aUv * iUv.xy + iUv.zw;
  vColor = aColor * iColor;
  vUnlit = iParams.x;
  // Both sides of a two-sided face take the sun as its front does.
  vLight = vUnlit > 0.5 ? vec3(1.0) : uAmbient + uSunColor * max(dot(vNormal, -uSunDir), 0.0);
  vFog = fogFactor(vPos);
  gl_Position = uViewProj * w;
}
)";

const char* kMeshFSBody = R"(
in vec3 vPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in float vFog;
flat in float vUnlit;
uniform sampler2D uTex;
uniform int uTextured;
uniform int uLightCount;
uniform vec4 uLightPos[4];    // xyz, range
uniform vec4 uLightColor[4];  // rgb * intensity
uniform vec4 uLightDir[4];    // spot axis, cosine of the half-angle (-2: a point light)
out vec4 outColor;
void main() {
  vec4 base = uTextured == 1 ? texture(uTex, vUv) * vColor : vColor;
  vec3 light = vLight;
  if (uLightCount > 0 && vUnlit < 0.5) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    for (int i = 0; i < uLightCount; ++i) {
      vec3 d = uLightPos[i].xyz - vPos;
      float dist = length(d);
      vec3 l = d / max(dist, 1e-4);
      float att = clamp(1.0 - dist / max(uLightPos[i].w, 1e-3), 0.0, 1.0);
      att *= att;
      if (uLightDir[i].w > -1.5) att *= smoothstep(uLightDir[i].w, min(uLightDir[i].w + 0.05, 1.0), dot(-l, uLightDir[i].xyz));
      light += uLightColor[i].rgb * att * max(dot(n, l), 0.0);
    }
  }
  outColor = vec4(mix(uFogColor, base.rgb * light, vFog), base.a);
}
)";

const char* kSkyVS = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFS = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec4 uTint;
uniform float uRotation;  // degrees about y
uniform int uHasTex;
uniform sampler2D uTex;
uniform int uClouds;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 outColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float r = radians(uRotation);
  vec3 rd = vec3(cos(r) * dir.x + sin(r) * dir.z, dir.y, -sin(r) * dir.x + cos(r) * dir.z);
  vec3 col;
  if (uHasTex == 1) {
    vec2 uv = vec2(atan(rd.x, rd.z) / 6.2831853 + 0.5, asin(clamp(rd.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    col = texture(uTex, uv).rgb;
  } else {
    float y = dir.y;
    col = y > 0.0 ? mix(uHorizon, uTop, pow(y, 0.55)) : mix(uHorizon, uGround, clamp(-y * 6.0, 0.0, 1.0));
    if (uClouds == 1 && rd.y > 0.03) {
      vec2 p = rd.xz / (rd.y + 0.12) * 1.6;
      float n = 0.65 * noise(p) + 0.35 * noise(p * 2.7 + 5.0);
      float c = smoothstep(0.55, 0.8, n) * smoothstep(0.03, 0.25, rd.y);
      col = mix(col, vec3(1.0), c * 0.8);
    }
    float s = max(dot(dir, -uSunDir), 0.0);
    col += uSunColor * (pow(s, 900.0) * 1.5 + pow(s, 24.0) * 0.12);
  }
  outColor = vec4(col * uTint.rgb, 1.0);
}
)";

const char* kBatchVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vPos;
out vec2 vUv;
out vec4 vColor;
void main() {
  vPos = aPos;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kBatchFSBody = R"(
in vec3 vPos;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaTex;
out vec4 outColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (uAlphaTex == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  vec4 c = t * vColor;
  if (c.a < 0.003) discard;
  outColor = vec4(applyFog(c.rgb, vPos), c.a);
}
)";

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
  enum Kind { MeshItem, SpriteItem, ParticleItem, TextItem } kind;
  const void* what;
  Mat4 model;
};

}  // namespace

// ---- GPU state ----------------------------------------------------------------------------------

struct Renderer::Gpu {
  GLuint meshProgram = 0, skyProgram = 0, batchProgram = 0, uiProgram = 0;
  GLuint instanceVbo = 0;
  GLuint emptyVao = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  gpu::TextureCache textures;
  gpu::Batch batch;
  std::vector<MeshInstance> instances;
  bool ok = false;

  bool init() {
    std::string fog = kFogGLSL;
    std::string meshVs = std::string("#version 330 core\n") + fog + kMeshVSBody;
    std::string meshFs = std::string("#version 330 core\n") + fog + kMeshFSBody;
    std::string batchFs = std::string("#version 330 core\n") + fog + kBatchFSBody;
    meshProgram = gpu::program(meshVs.c_str(), meshFs.c_str(), "mesh");
    skyProgram = gpu::program(kSkyVS, kSkyFS, "sky");
    batchProgram = gpu::program(kBatchVS, batchFs.c_str(), "sprites");
    uiProgram = overlay::createProgram();
    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &emptyVao);
    batch.init();
    ok = meshProgram && skyProgram && batchProgram && uiProgram;
    return ok;
  }

  void release() {
    for (auto& [m, g] : meshes) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
    meshes.clear();
    textures.release();
    batch.release();
    for (GLuint p : {meshProgram, skyProgram, batchProgram, uiProgram})
      if (p) glDeleteProgram(p);
    if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    meshProgram = skyProgram = batchProgram = uiProgram = instanceVbo = emptyVao = 0;
    ok = false;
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
  if (!gpu_) {
    gpu_ = std::make_unique<Gpu>();
    if (!gpu_->init()) logError("the renderer's shaders did not build; frames will stay black");
  }
  Engine::get().addService(this, ServiceSlot::Render);
}

void Renderer::detach() {
  if (gpu_) gpu_->release();
  gpu_.reset();
  window_ = nullptr;
  Engine::get().removeService(this);
}

namespace {

struct CameraPass {
  Mat4 view, proj, viewProj;
  Vec3 position, right, up, forward;
  Planes planes;
  int cullingMask;
  bool orthographic;
  float pixelScale;  // pixels per metre: at 1 m of depth (perspective) or anywhere (orthographic)

  // Things under about a pixel across are dropped: far props cost vertices and show nothing.
  bool tooSmall(const Vec3& center, float radius) const {
    float depth = orthographic ? 1.0f : std::max(glm::dot(center - position, forward), 1e-3f);
    return radius * pixelScale / depth < kMinPixelRadius;
  }
  static constexpr float kMinPixelRadius = 0.75f;
};

// The brightest directional light, or nullptr.
const Light* mainSun() {
  const Light* sun = nullptr;
  for (const Light* l : Light::all())
    if (l->type == Light::Type::Directional && (!sun || l->intensity > sun->intensity)) sun = l;
  return sun;
}

void setLightUniforms(GLuint prog, const SceneLighting& s, const CameraPass& cam) {
  glUniform3fv(glGetUniformLocation(prog, "uAmbient"), 1, &rgbOf(s.ambientColor)[0]);
  const Light* sun = mainSun();
  Vec3 sunDir = sun ? glm::normalize(sun->transform()->forward()) : Vec3(0, -1, 0);
  Vec3 sunColor = sun ? rgbOf(sun->color, sun->intensity) : Vec3(0);
  glUniform3fv(glGetUniformLocation(prog, "uSunDir"), 1, &sunDir[0]);
  glUniform3fv(glGetUniformLocation(prog, "uSunColor"), 1, &sunColor[0]);

  // The four point or spot lights nearest the camera's reach.
  std::vector<std::pair<float, const Light*>> near;
  for (const Light* l : Light::all())
    if (l->type != Light::Type::Directional && l->range > 0 && l->intensity > 0)
      near.push_back({glm::length(l->transform()->position() - cam.position) - l->range, l});
  std::sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
  if (near.size() > 4) near.resize(4);
  Vec4 pos[4], col[4], dir[4];
  for (std::size_t i = 0; i < near.size(); ++i) {
    const Light* l = near[i].second;
    pos[i] = Vec4(l->transform()->position(), l->range);
    col[i] = Vec4(rgbOf(l->color, l->intensity), 1);
    dir[i] = l->type == Light::Type::Spot
                 ? Vec4(glm::normalize(l->transform()->forward()), std::cos(math::clamp(l->spotAngle, 1, 179) * 0.5f * math::kDeg2Rad))
                 : Vec4(0, 0, 1, -2);
  }
  glUniform1i(glGetUniformLocation(prog, "uLightCount"), static_cast<GLint>(near.size()));
  glUniform4fv(glGetUniformLocation(prog, "uLightPos"), 4, &pos[0][0]);
  glUniform4fv(glGetUniformLocation(prog, "uLightColor"), 4, &col[0][0]);
  glUniform4fv(glGetUniformLocation(prog, "uLightDir"), 4, &dir[0][0]);
}

void setFogUniforms(GLuint prog, const SceneLighting& s, const CameraPass& cam) {
  Vec4 fog{fogMode(s), s.fogDensity, s.fogStart, s.fogEnd};
  glUniform3fv(glGetUniformLocation(prog, "uCamPos"), 1, &cam.position[0]);
  glUniform4fv(glGetUniformLocation(prog, "uFog"), 1, &fog[0]);
  glUniform3fv(glGetUniformLocation(prog, "uFogColor"), 1, &rgbOf(s.fogColor)[0]);
}

bool layerVisible(const Object& o, int mask) { return ((mask >> (o.layer() & 31)) & 1) != 0; }

// Every TextMesh on an active object.
void collectTextMeshes(Object* o, std::vector<TextMesh*>& out) {
  if (!o->activeInHierarchy()) return;
  for (TextMesh* t : o->getComponents<TextMesh>()) out.push_back(t);
  for (std::size_t i = 0; i < o->childCount(); ++i) collectTextMeshes(o->child(i), out);
}

}  // namespace

// One camera's view: clear, opaque meshes, sky, shadows, then the blended things far to near.
void Renderer::drawCamera(const Camera& camera, int W, int H, const SceneLighting& lighting,
                          const std::vector<TextMesh*>& textMeshes) {
  Gpu& g = *gpu_;
  // The viewport in framebuffer pixels.
  Vec4 r = camera.rect;
  int vx = static_cast<int>(std::lround(math::clamp01(r.x) * W)), vy = static_cast<int>(std::lround(math::clamp01(r.y) * H));
  int vw = static_cast<int>(std::lround(math::clamp(r.z, 0, 1 - math::clamp01(r.x)) * W));
  int vh = static_cast<int>(std::lround(math::clamp(r.w, 0, 1 - math::clamp01(r.y)) * H));
  if (vw <= 0 || vh <= 0) return;
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);

  CameraPass cam;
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

  // Clear.
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case Camera::ClearFlags::SolidColor:
      glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case Camera::ClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
  }

  // Opaque meshes, instanced by mesh and texture.
  struct Group {
    const Mesh* mesh;
    const Texture* texture;
    bool doubleSided;
    std::vector<std::pair<float, MeshInstance>> items;  // by depth in view
  };
  std::map<std::pair<const Mesh*, const Texture*>, Group> groups;
  std::vector<Blended> blended;
  std::vector<std::pair<const MeshRenderer*, Mat4>> casters;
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
    if (mr->castShadow) casters.push_back({mr, m});
    const float radius = mesh->bounds.radius() * scale;
    if (!cam.planes.sphereVisible(c, radius) || cam.tooSmall(c, radius)) {
      ++stats_.culled;
      continue;
    }
    if (mr->color.a < 0.999f) {
      blended.push_back({glm::length(c - cam.position), 0, Blended::MeshItem, mr, m});
      continue;
    }
    const Texture* tex = mr->texture.get();
    Group& grp = groups[{mesh, tex}];
    grp.mesh = mesh;
    grp.texture = tex;
    grp.doubleSided = mesh->doubleSided;
    grp.items.push_back({glm::dot(c - cam.position, cam.forward) - radius, makeInstance(m, *mr)});
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glUseProgram(g.meshProgram);
  glUniformMatrix4fv(glGetUniformLocation(g.meshProgram, "uViewProj"), 1, GL_FALSE, &cam.viewProj[0][0]);
  glUniform1i(glGetUniformLocation(g.meshProgram, "uTex"), 0);
  setLightUniforms(g.meshProgram, lighting, cam);
  setFogUniforms(g.meshProgram, lighting, cam);
  const GLint texturedLoc = glGetUniformLocation(g.meshProgram, "uTextured");
  // Near to far, so the depth test spares the shading of what is hidden behind.
  std::vector<Group*> order;
  for (auto& [key, grp] : groups) {
    std::sort(grp.items.begin(), grp.items.end(), [](auto& a, auto& b) { return a.first < b.first; });
    order.push_back(&grp);
  }
  std::sort(order.begin(), order.end(), [](Group* a, Group* b) { return a->items.front().first < b->items.front().first; });
  g.instances.clear();
  std::vector<std::pair<const Group*, std::size_t>> firsts;
  for (Group* grp : order) {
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
    glUniform1i(texturedLoc, grp->texture ? 1 : 0);
    g.drawInstances(*gm, first, grp->items.size());
    ++stats_.drawCalls;
    stats_.meshInstances += static_cast<int>(grp->items.size());
    stats_.triangles += gm->triangles * grp->items.size();
  }
  glDisable(GL_CULL_FACE);

  // The sky after the opaque meshes, only where they left the far plane: no shading of
  // pixels that something covers.
  if (camera.clearFlags == Camera::ClearFlags::Skybox) {
    glDepthMask(GL_FALSE);
    glUseProgram(g.skyProgram);
    Mat4 inv = glm::inverse(cam.viewProj);
    glUniformMatrix4fv(glGetUniformLocation(g.skyProgram, "uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(glGetUniformLocation(g.skyProgram, "uTop"), 1, &rgbOf(lighting.skyTopColor)[0]);
    glUniform3fv(glGetUniformLocation(g.skyProgram, "uHorizon"), 1, &rgbOf(lighting.skyHorizonColor)[0]);
    glUniform3fv(glGetUniformLocation(g.skyProgram, "uGround"), 1, &rgbOf(lighting.skyGroundColor)[0]);
    const Material& sky = lighting.skybox;
    Vec4 tint{sky.color.r, sky.color.g, sky.color.b, sky.color.a};
    glUniform4fv(glGetUniformLocation(g.skyProgram, "uTint"), 1, &tint[0]);
    glUniform1f(glGetUniformLocation(g.skyProgram, "uRotation"), sky.getFloat("_Rotation"));
    const Texture* skyTex = sky.texture.get();
    glUniform1i(glGetUniformLocation(g.skyProgram, "uHasTex"), skyTex ? 1 : 0);
    glUniform1i(glGetUniformLocation(g.skyProgram, "uClouds"), lighting.clouds ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.textures.get(skyTex));
    glUniform1i(glGetUniformLocation(g.skyProgram, "uTex"), 0);
    const Light* sun = mainSun();
    Vec3 sunDir = sun ? glm::normalize(sun->transform()->forward()) : Vec3(0, -1, 0);
    Vec3 sunColor = sun ? rgbOf(sun->color, sun->intensity) : Vec3(0);
    glUniform3fv(glGetUniformLocation(g.skyProgram, "uSunDir"), 1, &sunDir[0]);
    glUniform3fv(glGetUniformLocation(g.skyProgram, "uSunColor"), 1, &sunColor[0]);
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
  }

  // Blob shadows: discs on the ground, over the opaque pass.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -2);
  gpu::Batch& batch = g.batch;
  batch.begin(g.batchProgram);
  glUniformMatrix4fv(glGetUniformLocation(g.batchProgram, "uViewProj"), 1, GL_FALSE, &cam.viewProj[0][0]);
  setFogUniforms(g.batchProgram, lighting, cam);
  batch.setTexture(g.textures.get(Texture::findAsset("soft")));
  auto disc = [&](const Vec3& from, float radius, float opacity, float maxDistance) {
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
  };
  for (auto& [mr, m] : casters) {
    Bounds wb = mr->worldBounds();
    float radius = 0.5f * std::max(wb.size().x, wb.size().z) * 0.8f;
    disc(wb.center(), radius, 0.45f, 60);
  }
  for (const BlobShadow* s : BlobShadow::all())
    if (layerVisible(*s->object(), cam.cullingMask)) disc(s->transform()->position() + s->offset, s->radius, s->opacity, s->maxDistance);
  batch.end();
  glDisable(GL_POLYGON_OFFSET_FILL);

  // Blended things from far to near.
  for (const SpriteRenderer* sr : SpriteRenderer::all())
    if (layerVisible(*sr->object(), cam.cullingMask))
      blended.push_back({glm::length(sr->transform()->position() - cam.position), sr->sortingOrder,
                         Blended::SpriteItem, sr, sr->transform()->localToWorld()});
  for (const ParticleSystem* ps : ParticleSystem::all())
    if (!ps->particles().empty() && layerVisible(*ps->object(), cam.cullingMask))
      blended.push_back({glm::length(ps->transform()->position() - cam.position), 0, Blended::ParticleItem, ps,
                         Mat4(1)});
  for (const TextMesh* tm : textMeshes)
    if (layerVisible(*tm->object(), cam.cullingMask))
      blended.push_back({glm::length(tm->transform()->position() - cam.position), 0, Blended::TextItem, tm,
                         tm->transform()->localToWorld()});
  std::stable_sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) {
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.order < b.order;
  });

  bool batchOpen = false;
  auto openBatch = [&] {
    if (batchOpen) return;
    batch.begin(g.batchProgram);
    glUniformMatrix4fv(glGetUniformLocation(g.batchProgram, "uViewProj"), 1, GL_FALSE, &cam.viewProj[0][0]);
    setFogUniforms(g.batchProgram, lighting, cam);
    batchOpen = true;
  };
  auto closeBatch = [&] {
    if (!batchOpen) return;
    batch.end();
    batchOpen = false;
  };
  for (const Blended& item : blended) {
    switch (item.kind) {
      case Blended::MeshItem: {
        closeBatch();
        auto* mr = static_cast<const MeshRenderer*>(item.what);
        const GpuMesh* gm = g.mesh(mr->mesh.get());
        if (!gm) break;
        glUseProgram(g.meshProgram);
        glUniform1i(glGetUniformLocation(g.meshProgram, "uTextured"), mr->texture.get() ? 1 : 0);
        MeshInstance in = makeInstance(item.model, *mr);
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(MeshInstance), &in, GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.textures.get(mr->texture.get()));
        g.drawInstances(*gm, 0, 1);
        ++stats_.drawCalls;
        ++stats_.meshInstances;
        stats_.triangles += gm->triangles;
        break;
      }
      case Blended::SpriteItem: {
        openBatch();
        auto* sr = static_cast<const SpriteRenderer*>(item.what);
        SpriteLook look = spriteLook(sr->sprite);
        batch.setTexture(g.textures.get(look.texture));
        Color c{sr->color.r * look.tint.r, sr->color.g * look.tint.g, sr->color.b * look.tint.b, sr->color.a * look.tint.a};
        float u0 = sr->flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = sr->flipY ? 1.0f : 0.0f, v1 = 1 - v0;
        Vec2 h = sr->size * 0.5f;
        Vec3 p[4];
        if (sr->billboard) {
          Vec3 center(item.model[3]);
          Vec3 s = sr->transform()->lossyScale();
          Vec3 rx = cam.right * h.x * s.x, uy = cam.up * h.y * s.y;
          p[0] = center - rx - uy, p[1] = center - rx + uy, p[2] = center + rx + uy, p[3] = center + rx - uy;
        } else {
          p[0] = Vec3(item.model * Vec4(-h.x, -h.y, 0, 1));
          p[1] = Vec3(item.model * Vec4(-h.x, h.y, 0, 1));
          p[2] = Vec3(item.model * Vec4(h.x, h.y, 0, 1));
          p[3] = Vec3(item.model * Vec4(h.x, -h.y, 0, 1));
        }
        batch.quad(gpu::vertex(p[0], {u0, v0}, c), gpu::vertex(p[1], {u0, v1}, c), gpu::vertex(p[2], {u1, v1}, c),
                   gpu::vertex(p[3], {u1, v0}, c));
        break;
      }
      case Blended::ParticleItem: {
        openBatch();
        auto* ps = static_cast<const ParticleSystem*>(item.what);
        const ParticleSystem::Params params = ps->params();
        batch.setTexture(g.textures.get(Texture::findAsset(params.texture)));
        // Far particles first within the system too.
        std::vector<std::pair<float, const ParticleSystem::Particle*>> order;
        order.reserve(ps->particles().size());
        for (const auto& part : ps->particles())
          order.push_back({glm::dot(ps->worldPosition(part) - cam.position, cam.forward), &part});
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& [d, part] : order) {
          Vec3 pos = ps->worldPosition(*part);
          float size = ps->currentSize(*part) * 0.5f;
          Color c = ps->currentColor(*part);
          Vec3 a, b;
          if (params.stretch) {
            Vec3 v = ps->worldVelocity(*part);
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
          batch.quad(gpu::vertex(pos - a - b, {0, 0}, c), gpu::vertex(pos - a + b, {0, 1}, c),
                     gpu::vertex(pos + a + b, {1, 1}, c), gpu::vertex(pos + a - b, {1, 0}, c));
          ++stats_.particles;
        }
        break;
      }
      case Blended::TextItem: {
        auto* tm = static_cast<const TextMesh*>(item.what);
        Font* font = Font::get(tm->font);
        if (!font || tm->text.empty()) break;
        openBatch();
        const float px = 32;
        TextLayout layout = layoutText(*font, tm->text, px, Rect{0, 0, 0, 0}, tm->anchor, 1, false);
        if (!layout.atlas) break;
        // One line is characterSize x (fontSize, or 10) tenths of a metre.
        float lineWorld = tm->characterSize * static_cast<float>(tm->fontSize > 0 ? tm->fontSize : 10) * 0.1f;
        float k = lineWorld / (layout.atlas->ascent - layout.atlas->descent + layout.atlas->lineGap);
        batch.setTexture(g.textures.font(*layout.atlas), true);
        for (const PlacedGlyph& pg : layout.glyphs) {
          auto w = [&](float x, float y) { return Vec3(item.model * Vec4(x * k, y * k, 0, 1)); };
          Vec2 lo = pg.quad.min(), hi = pg.quad.max();
          batch.quad(gpu::vertex(w(lo.x, lo.y), pg.uv0, tm->color), gpu::vertex(w(lo.x, hi.y), {pg.uv0.x, pg.uv1.y}, tm->color),
                     gpu::vertex(w(hi.x, hi.y), pg.uv1, tm->color), gpu::vertex(w(hi.x, lo.y), {pg.uv1.x, pg.uv0.y}, tm->color));
        }
        break;
      }
    }
  }
  closeBatch();
  glDepthMask(GL_TRUE);
}

void Renderer::render() {
  if (!window_ || !window_->isOpen() || !gpu_ || !gpu_->ok) return;
  Gpu& g = *gpu_;
  stats_ = {};
  g.batch.resetStats();
  const int W = window_->drawableWidth(), H = window_->drawableHeight();
  if (W <= 0 || H <= 0) return;

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, W, H);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CW);  // left-handed world: outward faces wind clockwise on screen

  const SceneLighting lighting = RenderSettings::effective();
  std::vector<TextMesh*> textMeshes;
  for (Scene* s : {&Engine::get().activeScene(), &Engine::get().persistentScene()})
    for (auto& root : s->roots()) collectTextMeshes(root.get(), textMeshes);

  for (Camera* camera : Camera::allCameras()) {
    ++stats_.cameras;
    drawCamera(*camera, W, H, lighting, textMeshes);
  }

  // Over the 3D view, in the UI's pixels (Input's screen size) stretched over the framebuffer.
  glViewport(0, 0, W, H);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  stats_.uiQuads = overlay::drawOverlay(g.batch, g.textures, g.uiProgram, W, H);
  stats_.drawCalls += g.batch.drawCalls();
  glUseProgram(0);
  glBindVertexArray(0);
}

}  // namespace aero
