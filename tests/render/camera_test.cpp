// Camera maths without a window: screen and world points, the viewport rectangle, projection,
// and which cameras count. Input's screen is 1280 x 720 after the engine reset.

#include <cmath>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_target.h"
#include "platform/scene/scene_file.h"
#include "support/harness.h"

namespace aero::test {
namespace {

class CameraMath : public EngineTest {
 protected:
  // Each call makes a new object without the MainCamera tag, so Camera::main() stays null until a
  // test sets the tag itself.
  Camera* camera(const Vec3& position, const Vec3& euler, bool ortho = false) {
    Object* o = make("Camera");
    o->transform()->setPosition(position);
    o->transform()->setEulerAngles(euler);
    auto* c = o->addComponent<Camera>();
    c->orthographic = ortho;
    return c;
  }
};

void expectNear(const Vec3& a, const Vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraMath, ScreenPointsGoToTheWorldAndBack) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera* c = camera({3, 4, -10}, {20, 30, 5}, ortho);
    c->fieldOfView = 50;
    c->orthographicSize = 7;
    // Two opposite corners, the centre, a point inside and one beyond the screen's edges, which is
    // mapped like the others and not clamped. The third number is the depth along the camera's
    // forward axis.
    for (Vec3 p : {Vec3(0, 0, 5), Vec3(640, 360, 10), Vec3(1280, 720, 2), Vec3(100, 600, 50), Vec3(1500, -20, 3)}) {
      Vec3 w = c->screenToWorldPoint(p);
      // The allowed error grows with the depth, from 0.002 up to depth 1 to 0.1 at depth 50,
      // because float rounding in the world point grows with its distance.
      expectNear(c->worldToScreenPoint(w), p, 2e-3f * std::max(1.0f, p.z));
    }
    // The screen's centre at distance d is d metres along the camera's forward axis.
    expectNear(c->screenToWorldPoint({640, 360, 12}), c->transform()->position() + c->transform()->forward() * 12.0f,
               1e-3f);
    engine().destroyNow(c->object());
  }
}

// The field of view is the vertical angle, so 60 degrees put the top edge 30 degrees above the
// axis: at depth 10 that is y = 10 * tan 30, about 5.77. The right edge lies at about 10.26, wider
// by the aspect.
TEST_F(CameraMath, PerspectiveEdgesLieHalfTheFieldOfViewOffTheAxis) {
  Camera* c = camera({0, 0, 0}, {0, 0, 0});
  c->fieldOfView = 60;
  Vec3 top = c->screenToWorldPoint({640, 720, 10});
  EXPECT_NEAR(std::atan2(top.y, top.z) * math::kRad2Deg, 30, 1e-3f);
  Vec3 right = c->screenToWorldPoint({1280, 360, 10});
  // Horizontally the half-angle follows the 16:9 aspect.
  EXPECT_NEAR(right.x / right.z, std::tan(30 * math::kDeg2Rad) * 1280.0f / 720.0f, 1e-4f);
  EXPECT_GT(right.x, 0) << "screen right is world +x for an unturned camera";
}

TEST_F(CameraMath, OrthographicMapsTheScreenOntoTheViewRectangle) {
  Camera* c = camera({0, 0, -10}, {0, 0, 0}, true);
  c->orthographicSize = 5;
  // The size is half the height of the view, and the aspect gives the half width: 5 * 16 / 9,
  // about 8.89.
  const float halfW = 5 * 1280.0f / 720.0f;
  // Depth 0 lies in the camera's own plane, here z = -10, and depth 7 below reaches z = -3.
  expectNear(c->screenToWorldPoint({0, 0, 0}), {-halfW, -5, -10}, 1e-4f);
  expectNear(c->screenToWorldPoint({1280, 720, 0}), {halfW, 5, -10}, 1e-4f);
  expectNear(c->screenToWorldPoint({640, 360, 7}), {0, 0, -3}, 1e-4f);
  // A touch converted at depth 0 keeps the touch's place on the puzzle board.
  Vec3 w = c->screenToWorldPoint({320, 540, 0});
  // Pixel 320 is a quarter of the width, halfway from the centre to the left edge; pixel 540 is
  // three quarters of the height, halfway up to the top edge at 5.
  EXPECT_NEAR(w.x, -halfW / 2, 1e-4f);
  EXPECT_NEAR(w.y, 2.5f, 1e-4f);
}

TEST_F(CameraMath, TheViewportRectangleLimitsTheMapping) {
  Camera* c = camera({0, 0, 0}, {0, 0, 0});
  // Fractions of the screen as x, y, width and height: the right half starts at 0.5 * 1280 = 640
  // and is 640 wide.
  c->rect = {0.5f, 0, 0.5f, 1};
  Rect r = c->pixelRect();
  EXPECT_EQ(r, (Rect{640, 0, 640, 720}));
  EXPECT_NEAR(c->aspect(), 640.0f / 720.0f, 1e-6f);
  // Pixel 960 is the middle of the right half, so it lies on the camera's axis although it is off
  // the screen's centre.
  expectNear(c->screenToWorldPoint({960, 360, 4}), {0, 0, 4}, 1e-4f);
  // The pixel rectangle follows a later change of the screen size; it is not fixed when rect is
  // set.
  Input::get().setScreenSize(800, 800);
  EXPECT_EQ(c->pixelRect(), (Rect{400, 0, 400, 800}));
}

TEST_F(CameraMath, TheProjectionDrawsWorldPointsWhereTheScreenMappingPutsThem) {
  Camera* c = camera({-2, 5, -20}, {15, -25, 0});
  c->fieldOfView = 45;
  Mat4 vp = c->projectionMatrix() * c->viewMatrix();
  for (Vec3 w : {Vec3(0, 0, 0), Vec3(4, 1, 3), Vec3(-6, 2, 10)}) {
    Vec4 clip = vp * Vec4(w, 1);
    // Dividing by w gives coordinates from -1 to 1 across the view. The checks below shift and
    // scale them to pixels: 0 becomes 640 across and 360 up. The y axis needs no flip, as screen
    // points count from the bottom.
    Vec2 ndc = Vec2(clip) / clip.w;
    Vec3 s = c->worldToScreenPoint(w);
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 1280, s.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 720, s.y, 0.05f);
    EXPECT_GT(clip.w, 0) << "in front of the camera";
  }
}

TEST_F(CameraMath, RaysLeaveFromTheCameraThroughTheScreenPoint) {
  Camera* c = camera({1, 2, 3}, {0, 90, 0});
  Ray centre = c->screenPointToRay({640, 360});
  expectNear(centre.origin, {1, 2, 3}, 1e-5f);
  expectNear(centre.direction, {1, 0, 0}, 1e-5f);  // turned 90 degrees: forward is +x
  Ray corner = c->screenPointToRay({0, 0});
  // In a perspective view all points behind one pixel lie on a single line through the camera, so
  // the depth of 10 is arbitrary: any positive depth gives the same direction.
  Vec3 onScreen = c->screenToWorldPoint({0, 0, 10});
  Vec3 towards = glm::normalize(onScreen - corner.origin);
  expectNear(corner.direction, towards, 1e-4f);
}

TEST_F(CameraMath, AllCamerasAreTheLiveOnesByDepthAndMainIsTaggedMainCamera) {
  Camera* a = camera({0, 0, 0}, {0, 0, 0});
  Camera* b = camera({0, 0, 0}, {0, 0, 0});
  Camera* c = camera({0, 0, 0}, {0, 0, 0});
  // The depths run against the order of creation, so a list in creation order would fail.
  a->depth = 5, b->depth = -1, c->depth = 2;
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, c, a}));
  EXPECT_EQ(Camera::main(), nullptr);
  c->object()->setTag("MainCamera");
  EXPECT_EQ(Camera::main(), c);
  // Cameras drop out in three ways, tried in turn: a disabled component, an inactive object and a
  // destroyed one. The tag alone does not make a main camera, so disabling the tagged one leaves
  // none.
  c->setEnabled(false);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a}));
  EXPECT_EQ(Camera::main(), nullptr);
  c->setEnabled(true);
  b->object()->setActive(false);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{c, a}));
  engine().destroyNow(a->object());
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{c}));
}

// A camera on the whole screen that clears its colour hides everything drawn before it, so those
// cameras are not drawn at all; cameras drawing into a texture never draw on the screen.
TEST_F(CameraMath, ScreenCamerasSkipTheHiddenOnesAndThoseDrawingIntoATexture) {
  using CF = Camera::ClearFlags;
  struct Cam {
    float depth;
    CF clear;
    Vec4 rect;
    bool target;
  };
  const Vec4 full{0, 0, 1, 1}, half{0.5f, 0, 0.5f, 1};
  struct Case {
    const char* what;
    std::vector<Cam> cams;  // by depth
    std::vector<int> drawn;  // indexes into cams
  };
  // The rows vary what the upper camera does. In the second row the camera at index 2 fills the
  // screen and clears its colour, so 0 and 1 are dropped and {2} remains. In the last row camera 1
  // would hide camera 0 in the same way, but it draws into a texture.
  const Case cases[] = {
      {"a full sky camera over another hides it", {{0, CF::SolidColor, full, false}, {1, CF::Skybox, full, false}}, {1}},
      {"a full solid camera hides both below", {{0, CF::Skybox, full, false}, {1, CF::Skybox, half, false}, {2, CF::SolidColor, full, false}}, {2}},
      {"depth only over it hides nothing", {{0, CF::Skybox, full, false}, {1, CF::DepthOnly, full, false}}, {0, 1}},
      {"half the screen hides nothing", {{0, CF::Skybox, full, false}, {1, CF::SolidColor, half, false}}, {0, 1}},
      {"a target camera neither draws nor hides", {{0, CF::Skybox, full, false}, {1, CF::SolidColor, full, true}}, {0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<Camera*> made;
    for (const Cam& m : k.cams) {
      Camera* c = camera({0, 0, 0}, {0, 0, 0});
      c->depth = m.depth, c->clearFlags = m.clear, c->rect = m.rect;
      // A RenderTarget with a texture on the camera's own object is what takes the camera off the
      // screen.
      if (m.target) c->object()->addComponent<RenderTarget>()->texture = "camera_test_target";
      made.push_back(c);
    }
    std::vector<Camera*> expected;
    // The rows hold indexes because the cameras exist only once the loop above has made them. The
    // comparison below covers the order too.
    for (int i : k.drawn) expected.push_back(made[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Camera::screenCameras(), expected);
    // Cameras left alive would turn up in the next row's list.
    for (Camera* c : made) engine().destroyNow(c->object());
  }
}

TEST_F(CameraMath, SceneDataSetsCameraFieldsAndRejectsUnknownClearFlags) {
  loadScene(R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [{"class": "Camera",
      "fieldOfView": 40, "nearClip": 0.5, "farClip": 3000, "depth": 3, "clearColor": [0, 0, 0],
      "clearFlags": "DepthOnly", "orthographic": true, "orthographicSize": 9, "rect": [0, 0, 0.5, 1],
      "cullingMask": 5}]}]})");
  Camera* c = Camera::main();
  // Stops the test here, since every line below reads through the pointer.
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->fieldOfView, 40);
  EXPECT_EQ(c->farClip, 3000);
  EXPECT_EQ(c->clearFlags, Camera::ClearFlags::DepthOnly);
  EXPECT_TRUE(c->orthographic);
  EXPECT_EQ(c->orthographicSize, 9);
  EXPECT_EQ(c->rect, Vec4(0, 0, 0.5f, 1));
  EXPECT_EQ(c->cullingMask, 5);
  // An unknown name is reported as an error in the result, and the message has to mention an
  // accepted value, SolidColor.
  auto bad = buildSceneText(R"({"objects": [{"name": "Cam", "components": [{"class": "Camera",
      "clearFlags": "Sky"}]}]})", "bad.json", "Bad", 0);
  // Must end the test if the build succeeded, because front() on an empty error list is undefined.
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.errors.front().find("SolidColor"), std::string::npos) << bad.errors.front();
}

}  // namespace
}  // namespace aero::test
