// The render's cost per frame: 1,000 meshes (aircraft, vehicles, buildings, trees, props) on
// terrain, lit with fog, plus a flight HUD (texts, gauges, buttons, the stick, a banner), at
// 1280 x 720 under Mesa's llvmpipe in a private Xvfb. The clock runs over the renderer's phase
// and a glFinish, not over presenting the frame. Reported: the median and the 99th percentile
// of the frame time against the 16.7 ms budget of 60 frames per second ("vs_budget" below 1
// meets it), at full render scale: the figure is what the full-size view costs, not what the
// automatic render scale would make of it. A summary at the end says "goal met" or "MISSED".
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "../tests/render/xvfb.h"
#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"

namespace {

// Keeps part of the scene moving, as aircraft and vehicles do.
class RenderBenchSpin : public aero::Behaviour {
 public:
  void update() override { transform()->rotate({0, 30 * aero::Time::deltaTime(), 0}); }
};

}  // namespace
AERO_REGISTER(RenderBenchSpin, Behaviour) {}

namespace {

using namespace aero;

constexpr double kBudgetMs = 1000.0 / 60.0;

struct Display {
  test::Xvfb xvfb;
  Window window;
  std::string error;
  bool ok = false;
  Display() {
    if (!xvfb.start(1920, 1080)) {
      error = "no X server: " + xvfb.failure();
      return;
    }
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    ok = window.open(o, &error);
  }
};

Display& display() {
  static Display* d = new Display();
  return *d;
}

void buildScene() {
  Engine& e = Engine::get();
  Object* cam = e.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->transform()->setPosition({0, 60, -260});
  cam->transform()->lookAt({0, 0, 80});
  cam->addComponent<Camera>()->farClip = 3000;
  Object* sun = e.createObject("Sun");
  sun->transform()->setEulerAngles({45, -30, 0});
  sun->addComponent<Light>();
  auto* rs = e.createObject("Settings")->addComponent<RenderSettings>();
  rs->fog = true;

  auto place = [&](const std::string& mesh, Vec3 p, float yaw, bool spin = false) {
    Object* o = e.createObject(mesh);
    o->transform()->setPosition(p);
    o->transform()->setEulerAngles({0, yaw, 0});
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh.name = mesh;
    if (spin) o->addComponent<RenderBenchSpin>();
    return r;
  };
  place("terrain", {0, 0, 0}, 0);
  place("runway", {0, 0.02f, 0}, 0);
  place("hangar", {-70, 0, 40}, 90);
  place("terminal", {-90, 0, -120}, 90);
  place("control_tower", {-60, 0, -20}, 0);
  const char* props[] = {"tree", "car", "bus", "fuel_truck", "tow_truck", "cube", "sphere", "cylinder", "marker", "ring"};
  int placed = 5;
  for (int i = 0; placed < 990; ++i, ++placed) {
    float x = static_cast<float>((i * 37) % 61) * 12.0f - 360;
    float z = static_cast<float>((i * 53) % 67) * 12.0f - 400;
    if (std::abs(x) < 25) x += 60;
    place(props[i % 10], {x, 0, z}, static_cast<float>(i * 17 % 360), i % 4 == 0);
  }
  for (int i = 0; i < 10; ++i, ++placed) {
    std::string name = i < 6 ? "aircraft_" + std::to_string(i + 1) : "store_aircraft_" + std::to_string(i - 5);
    place(name, {static_cast<float>(i) * 14.0f - 60, 1.5f + static_cast<float>(i % 3) * 8, static_cast<float>(i % 4) * 20.0f - 150},
          static_cast<float>(i) * 20, true)
        ->castShadow = true;
  }
  Object* smoke = e.createObject("Smoke");
  smoke->transform()->setPosition({20, 2, -100});
  smoke->addComponent<ParticleSystem>()->preset = ParticleSystem::Preset::Smoke;

  // The HUD: texts, a fuel bar, a radial gauge, buttons, the throttle, the stick and a banner.
  Object* canvas = e.createObject("HUD");
  canvas->addComponent<Canvas>();
  auto box = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Object* o = e.createObject(name, canvas);
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
  };
  for (int i = 0; i < 6; ++i) {
    Object* t = box("Label", {0, 1}, {160, -30.0f - 36 * i}, {280, 32});
    auto* text = t->addComponent<Text>();
    text->text = i == 0 ? "CASH: 125000" : i == 1 ? "SPEED 142 km/h" : i == 2 ? "ALT 350 m" : "Checkpoint " + std::to_string(i);
    text->fontSize = 24;
  }
  Object* fuel = box("Fuel", {1, 1}, {-160, -40}, {260, 26});
  auto* fi = fuel->addComponent<Image>();
  fi->sprite = "rounded";
  fi->color = {1, 0.6f, 0.1f, 1};
  fi->fillAmount = 0.65f;
  Object* gauge = box("Gauge", {1, 0}, {-120, 120}, {160, 160});
  auto* gi = gauge->addComponent<Image>();
  gi->sprite = "ring";
  gi->fillMethod = Image::FillMethod::Radial360;
  gi->fillAmount = 0.4f;
  for (int i = 0; i < 5; ++i) {
    Object* b = box("Button", {0.5f, 0}, {-240.0f + 120 * i, 60}, {100, 60});
    auto* img = b->addComponent<Image>();
    img->sprite = "button";
    img->color = {0.2f, 0.6f, 0.9f, 1};
    b->addComponent<Button>();
    Object* t = e.createObject("Caption", b);
    auto* r = t->addComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    auto* text = t->addComponent<Text>();
    text->text = "GEAR";
    text->fontSize = 20;
    text->alignment = TextAnchor::MiddleCenter;
  }
  Object* throttle = box("Throttle", {0, 0}, {60, 200}, {40, 300});
  throttle->addComponent<Slider>()->direction = Slider::Direction::BottomToTop;
  Object* stick = e.createObject("Stick");
  auto* sr = stick->addComponent<ScreenRect>();
  sr->texture = "handle";
  sr->setRect({1000, 80, 190, 190});
  AdsService::setInstance(std::make_unique<HouseAds>());
  HouseAds::current()->showBanner(BannerPosition::Top);
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

void BM_RenderFrame(benchmark::State& state) {
  setLogVerbose(false);
  Display& d = display();
  if (!d.ok) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  Engine& e = Engine::get();
  e.reset();
  Prefs::global().setInt(kRenderScaleKey, 100);
  d.window.syncScreenSize();
  Renderer& renderer = Renderer::get();
  renderer.attach(d.window);
  e.removeService(&renderer);  // the frames below update the scene; the clock times render() alone
  buildScene();
  for (int i = 0; i < 5; ++i) {  // uploads and first-frame calls out of the way
    e.frame(1.0 / 60);
    renderer.render();
    d.window.swap();
  }
  std::vector<double> ms;
  for (auto _ : state) {
    e.frame(1.0 / 60);
    auto t0 = std::chrono::steady_clock::now();
    renderer.render();
    glFinish();
    auto t1 = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1000);
    d.window.pollEvents();
    d.window.swap();
  }
  const RenderStats st = renderer.stats();
  double median = percentile(ms, 0.5), p99 = percentile(ms, 0.99);
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  state.counters["vs_budget"] = p99 / kBudgetMs;
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["meshes"] = st.meshInstances;
  std::printf("render_frame: %d meshes drawn (%d culled), %llu triangles, %d UI quads, %d draw calls\n",
              st.meshInstances, st.culled, static_cast<unsigned long long>(st.triangles), st.uiQuads, st.drawCalls);
  std::printf("render_frame: median %.2f ms, p99 %.2f ms; budget %.1f ms: median/budget %.2f, p99/budget %.2f\n",
              median, p99, kBudgetMs, median / kBudgetMs, p99 / kBudgetMs);
  std::printf("render_frame: at render scale %.2f, p99 %.2f ms against %.1f ms: %s\n", st.renderScale, p99, kBudgetMs,
              p99 <= kBudgetMs ? "goal met" : "MISSED");
  renderer.detach();
  Prefs::global().reset();
  e.reset();
}
BENCHMARK(BM_RenderFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
