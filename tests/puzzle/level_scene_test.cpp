// A whole puzzle level from scene data, played through the finger: the blocker is dragged out
// of the lane, the lights come on, a touch on the player's vehicle drives it out and the win
// panel shows. Every field and name the scenes use reaches its component.
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "puzzle/car_wining_animation.h"
#include "puzzle/puzzle_fixture.h"
#include "puzzle/raycast_checker.h"
#include "puzzle/touch_drag.h"
#include "puzzle/win_zone.h"

namespace aero::test {
namespace {

// The player's vehicle stands at the origin and its lane runs down through the truck at y -3 and
// the exit at -6 to the win zone at -9. Each vehicle can move along one axis only, the player's
// along y and the truck along x. CarWiningAnimation is stored disabled, since enabling it is what
// starts the drive. Both WinPanel and Done are stored active, so their components have to hide
// them.
const char* kLevel = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"class": "Camera", "orthographic": true, "orthographicSize": 10}]},
  {"name": "Level1", "children": [
    {"name": "Player", "components": [
       {"class": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true, "freezePositionX": true},
       {"class": "BoxCollider2D", "size": [1, 2]},
       {"class": "TouchDrag"},
       {"class": "RaycastChecker", "Headlights": "Level1/Player/Lights", "Arrows": "Level1/Player/Arrows",
        "FinishShine": "Level1/Player/Shine", "Playerlayer": 256},
       {"class": "CarWiningAnimation", "enabled": false, "Speed": 10, "HornSound": "Level1/Player/Horn",
        "CarCrossSound": "Level1/Player/Cross", "WinSound": "Level1/Player/Win",
        "WinParticle": "Level1/Player/Particles"}],
     "children": [
       {"name": "Lights", "active": false}, {"name": "Arrows", "active": false},
       {"name": "Shine", "active": false, "components": [{"class": "FinishShineRotate", "Speed": 90}]},
       {"name": "Horn", "components": [{"class": "AudioSource", "clip": "puzzle_test_tone", "playOnAwake": false}]},
       {"name": "Cross", "components": [{"class": "AudioSource", "clip": "puzzle_test_tone", "playOnAwake": false}]},
       {"name": "Win", "components": [{"class": "AudioSource", "clip": "puzzle_test_tone", "playOnAwake": false}]},
       {"name": "Particles", "components": [{"class": "ParticleSystem", "playOnAwake": false}]}]},
    {"name": "Truck", "position": [0, -3, 0], "components": [
       {"class": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true, "freezePositionY": true},
       {"class": "BoxCollider2D", "size": [2, 1]},
       {"class": "TouchDrag"}]},
    {"name": "Finish", "position": [0, -6, 0],
     "components": [{"class": "BoxCollider2D", "size": [4, 0.5], "isTrigger": true}]},
    {"name": "WinZone", "position": [0, -9, 0], "components": [
       {"class": "BoxCollider2D", "size": [4, 1], "isTrigger": true},
       {"class": "WinZone", "WinPanel": "UI/WinPanel"}]},
    {"name": "Rules", "components": [{"class": "OnClickWinPlayerAnimation", "rayCastChecker": "Level1/Player",
                                      "touchDrag": "Level1/Player", "Player": "Level1/Player"}]}]},
  {"name": "UI", "children": [
    {"name": "WinPanel"},
    {"name": "Effects", "children": [
      {"name": "Bar", "components": [{"class": "Image", "fillAmount": 0}, {"class": "Progressline", "Done": "UI/Effects/Done"}]},
      {"name": "Done"},
      {"name": "Rays", "components": [{"class": "ShineRotate", "Speed": 45}]}]},
    {"name": "Loading", "children": [
      {"name": "Fill", "components": [{"class": "Image", "fillAmount": 0}]},
      {"name": "Percent", "components": [{"class": "Text"}]}],
     "components": [{"class": "CarEscapeLoadingSplash", "loadingbar": "UI/Loading/Fill",
                     "textindicator": "UI/Loading/Percent", "currentamount": 10, "speed": 25}]},
    {"name": "Hint", "components": [{"class": "Animator"}, {"class": "ScrollAnimScript", "ScrollAnim": "UI/Hint"}]},
    {"name": "Orientation", "components": [{"class": "MainMenuManager"}]}]}
]})";

class LevelScene : public PuzzleTest {
 protected:
  // Splits off the root's name and hands the rest to findChild in one piece:
  // "Level1/Player/Lights" looks for "Player/Lights" beneath the root "Level1".
  Object* object(const std::string& path) {
    const auto slash = path.find('/');
    Object* root = eng().activeScene().root(path.substr(0, slash));
    return root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
  }
};

TEST_F(LevelScene, TheBlockerIsDraggedAsideAndThePlayersVehicleDrivesOutToTheWin) {
  loadScene(kLevel, "CarEscapeGamePlay", 2);
  frames();
  Object* player = object("Level1/Player");
  auto* checker = player->getComponent<RaycastChecker>();
  EXPECT_FALSE(checker->isFinish) << "the truck stands in the lane";
  EXPECT_FALSE(object("UI/WinPanel")->activeSelf());

  // The truck only slides sideways; the finger goes diagonally.
  press(Vec2(0, -3));
  // The finger moves 3.5 to the right and 0.4 up. The truck may follow only the first part, as its
  // y is frozen. It then covers x 2.5 to 4.5, well clear of the player's vehicle, which is 1 wide
  // around x 0.
  slideTo(Vec2(3.5f, -2.6f));
  frames(2);
  // The finger has to let go of the truck before the next press can take hold of the player's
  // vehicle.
  release();
  EXPECT_NEAR(object("Level1/Truck")->transform()->position().x, 3.5f, 1e-3f);
  EXPECT_EQ(object("Level1/Truck")->transform()->position().y, -3);
  // Gives the checker a frame to look down the lane again now that the truck has gone.
  frames();
  EXPECT_TRUE(checker->isFinish);
  EXPECT_TRUE(object("Level1/Player/Lights")->activeSelf());

  // The point lies inside the vehicle, which spans y -1 to 1. With the lane clear, this touch
  // starts the drive-out instead of a drag.
  press(Vec2(0, 0.5f));
  EXPECT_TRUE(player->getComponent<CarWiningAnimation>()->enabled());
  // At Speed 10 the vehicle moves 0.2 per frame. Its lower edge at -1 has 7.5 to go to the zone's
  // upper edge at -8.5, about 38 frames, so the bound of 100 only ends the loop when the win never
  // comes.
  for (int i = 0; i < 100 && !object("UI/WinPanel")->activeSelf(); ++i) frames();
  EXPECT_TRUE(object("Level1/WinZone")->getComponent<WinZone>()->IsWin);
  EXPECT_TRUE(object("UI/WinPanel")->activeSelf());
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
}

TEST_F(LevelScene, TheDecorationsRunFromTheirSceneFields) {
  loadScene(kLevel, "CarEscapeGamePlay", 2);
  frames(10);
  // Ten frames at 0.01 each, independent of the frame time.
  EXPECT_NEAR(object("UI/Effects/Bar")->getComponent<Image>()->fillAmount.value(), 0.1f, 1e-5f);
  EXPECT_FALSE(object("UI/Effects/Done")->activeSelf());
  EXPECT_NEAR(object("UI/Effects/Rays")->transform()->localEulerAngles().z, 45 * 10 * kFrame, 1e-3f);
  // The bar starts at 10 and gains 25 per second: after ten frames of 0.02 s that is 10 + 5 = 15.
  EXPECT_EQ(object("UI/Loading/Percent")->getComponent<Text>()->text, "15%");
  // Makes 130 frames in all, or 2.6 s, just past the 2.5 s after which the hint's animator is
  // switched off.
  frames(120);
  EXPECT_FALSE(object("UI/Hint")->getComponent<Animator>()->enabled());
}

}  // namespace
}  // namespace aero::test
