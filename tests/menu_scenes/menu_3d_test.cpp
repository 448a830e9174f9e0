// The main menu's 3D on the real scene, headless: the aircraft circling the airfield behind the
// title panel, the hangar camera that keeps each aircraft whole as the turntable turns, and the
// stages that draw the buttons' icons, the promotion slides and the house ads' picture.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "menu_scenes/real_scenes.h"
#include "menus/static_ads.h"
#include "platform/ads/house_ads.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace aero::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Menu3dTest : public RealScenesTest {
 protected:
  void SetUp() override {
    RealScenesTest::SetUp();
    open("MainMenu");
    step(1, kFrame);
  }
  template <class T>
  std::vector<T*> everywhere() {
    std::vector<T*> out;
    for (auto& root : eng().activeScene().roots())
      for (T* t : root->getComponentsInChildren<T>(true)) out.push_back(t);
    return out;
  }
  // The corners of the renderer's mesh box, turned and placed with its object.
  static std::vector<Vec3> corners(const MeshRenderer& mr) {
    const Bounds b = mr.mesh.get()->bounds;
    const Mat4 m = mr.transform()->localToWorld();
    std::vector<Vec3> out;
    for (int c = 0; c < 8; ++c)
      out.push_back(Vec3(m * Vec4(c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z, 1)));
    return out;
  }
};

TEST_F(Menu3dTest, TheBackdropAircraftCirclesTheFieldInTheMenuCameraSView) {
  ASSERT_TRUE(reachable("Canvas/MainMenuPnl/StartBtn")) << "the backdrop covers the title panel's buttons";
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  Transform* aircraft = at("Backdrop/Circuit/Aircraft")->transform();
  const Vec3 pivot = at("Backdrop/Circuit")->transform()->position();
  const Vec3 first = aircraft->position();
  const float radius = glm::length(Vec3(first.x - pivot.x, 0, first.z - pivot.z));
  ASSERT_GT(radius, 20) << "the circuit is a circle round the field, not a spin on the spot";
  float travelled = 0;
  Vec3 last = first;
  for (int i = 0; i < 10; ++i) {
    step(30, kFrame);
    const Vec3 p = aircraft->position();
    SCOPED_TRACE(i);
    EXPECT_NEAR(glm::length(Vec3(p.x - pivot.x, 0, p.z - pivot.z)), radius, 1e-2f * radius);
    EXPECT_NEAR(p.y, first.y, 1e-3f);
    travelled += glm::length(p - last);
    last = p;
    // Nose along the circle, and in the camera's view.
    const Vec3 along = glm::normalize(aircraft->forward());
    const Vec3 out = glm::normalize(Vec3(p.x - pivot.x, 0, p.z - pivot.z));
    EXPECT_LT(std::abs(glm::dot(along, out)), 0.2f) << "the aircraft flies sideways";
    const Vec3 vp = cam->worldToViewportPoint(p);
    EXPECT_GT(vp.z, 0);
    EXPECT_TRUE(vp.x > 0 && vp.x < 1 && vp.y > 0 && vp.y < 1) << vp.x << ", " << vp.y;
  }
  EXPECT_GT(travelled, 0.5f * radius) << "five seconds of the circuit";
}

TEST_F(Menu3dTest, TheHangarCameraKeepsEachAircraftWholeAsTheTurntableTurns) {
  tap("Canvas/MainMenuPnl/StartBtn");
  tap("Canvas/Mode_selection/Training");
  ASSERT_TRUE(shown("HeliEnvoirment"));
  Camera& cam = the<Camera>("HeliEnvoirment/HangarCamera");
  const Vec4 area{0.04f, 0.2f, 0.64f, 0.6f};  // what the hangar's cards, thumbnails and banner leave free
  Transform* display = at("HeliEnvoirment/Display")->transform();
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE("aircraft " + std::to_string(n));
    tap("Canvas/HeliSelection/Thumbnails/Airplane" + std::to_string(n));
    step(120, kFrame);  // the camera's glide to the new aircraft
    const MeshRenderer& mr = the<MeshRenderer>("HeliEnvoirment/Display/Heli" + std::to_string(n));
    ASSERT_TRUE(mr.isActiveAndEnabled());
    const Quat before = display->rotation();
    for (int k = 0; k < 4; ++k) {
      step(45, kFrame);
      Vec2 lo{1, 1}, hi{0, 0};
      for (const Vec3& c : corners(mr)) {
        Vec3 vp = cam.worldToViewportPoint(c);
        ASSERT_GT(vp.z, cam.nearClip);
        lo = glm::min(lo, Vec2(vp)), hi = glm::max(hi, Vec2(vp));
      }
      const float tol = 0.01f;
      EXPECT_GE(lo.x, area.x - tol);
      EXPECT_GE(lo.y, area.y - tol);
      EXPECT_LE(hi.x, area.x + area.z + tol);
      EXPECT_LE(hi.y, area.y + area.w + tol);
      // Whole, and not lost in the distance either.
      EXPECT_GT(std::max((hi.x - lo.x) / area.z, (hi.y - lo.y) / area.w), 0.6f);
    }
    EXPECT_LT(std::abs(glm::dot(before, display->rotation())), 0.9999f) << "the turntable stands still";
  }
}

TEST_F(Menu3dTest, IconsSlidesAndTheHouseAdShowWhatTheStagesDraw) {
  std::set<std::string> drawn;
  for (RenderTarget* t : everywhere<RenderTarget>()) {
    ASSERT_NE(t->camera(), nullptr) << t->object()->path();
    EXPECT_TRUE(drawn.insert(t->texture).second) << "two stages draw " << t->texture;
  }
  EXPECT_TRUE(drawn.count(HouseAds::kArtwork));
  auto sprite = [&](const std::string& path) { return the<Image>(path).sprite; };

  // Every mode button carries an icon that a stage draws.
  for (const char* mode : {"Training", "Classic", "Rescue", "Modern", "TowChain", "TowChainNight", "Stunt", "AirPortJam"}) {
    SCOPED_TRACE(mode);
    EXPECT_TRUE(drawn.count(sprite(std::string("Canvas/Mode_selection/") + mode + "/Icon")));
  }
  // Each slide shows the artwork of the game that its button opens.
  struct Panel {
    std::string path;
    const PromoPanelRow& row;
  };
  for (const Panel& p : {Panel{"Canvas/MainMenuPnl/Promo", the<StaticAds>("Canvas/MainMenuPnl/Promo").row()},
                         Panel{"Canvas/Mode_selection/Promo", the<StaticAdsModes>("Canvas/Mode_selection/Promo").row()}}) {
    for (int k = 1; k <= p.row.slides; ++k) {
      SCOPED_TRACE(p.path + " slide " + std::to_string(k));
      const std::string art = sprite(p.path + "/AD" + std::to_string(k));
      EXPECT_EQ(art, "promo_art_" + std::to_string(p.row.links[k - 1]));
      EXPECT_TRUE(drawn.count(art));
    }
  }

  // The stages stay off the world's cameras, and their cameras see nothing of the world.
  std::vector<Camera*> world, stage;
  for (Camera* c : everywhere<Camera>()) (c->getComponent<RenderTarget>() ? stage : world).push_back(c);
  ASSERT_FALSE(world.empty());
  for (MeshRenderer* mr : everywhere<MeshRenderer>()) {
    const bool onStage = mr->object()->path().rfind("Stages/", 0) == 0;
    for (Camera* c : onStage ? world : stage)
      EXPECT_EQ((c->cullingMask >> mr->object()->layer()) & 1, 0) << c->object()->path() << " sees " << mr->object()->path();
  }
}

// Headless there is no renderer: a target draws nothing and leaves a clear placeholder for the
// images that name its texture.
TEST_F(Menu3dTest, HeadlessTargetsDrawNothing) {
  const std::vector<RenderTarget*> targets = everywhere<RenderTarget>();
  ASSERT_FALSE(targets.empty());
  step(10, kFrame);
  for (RenderTarget* t : targets) {
    SCOPED_TRACE(t->texture);
    EXPECT_EQ(t->draws(), 0);
    Texture* tex = Texture::findAsset(t->texture);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, 1);
    EXPECT_EQ(tex->at(0, 0).a, 0);
  }
}

}  // namespace
}  // namespace aero::test
