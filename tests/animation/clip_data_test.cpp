// Clip data: the scene-data form, curve evaluation, and bad data failing with clear messages,
// on their own and through the scene loader.
#include "anim_fixture.h"
#include "platform/scene/scene_file.h"

namespace aero::test {
namespace {

using ClipData = AnimTest;

TEST_F(ClipData, ReadsTheSceneFormAndDerivesTheLengthFromTheLastKey) {
  // The third curve leaves out its path and uses localRotation, which must read as the same Euler
  // target as localEulerAngles. An empty path means the object that holds the animation.
  AnimationClipData c = clipFrom(R"({"name": "GearRaise", "wrap": "ping-pong", "curves": [
    {"path": "Gear", "property": "localEulerAngles.x", "keys": [[0, 0], [1.5, 90]]},
    {"path": "Lamp", "property": "active", "keys": [[0, 1], [0.5, 0]]},
    {"property": "localRotation.y", "keys": [[0, 5]]}],
    "events": [{"time": 1, "method": "Ping", "arg": 2}]})");
  EXPECT_EQ(c.name, "GearRaise");
  // The length is the latest last key over all curves: 1.5 from Gear, not 0.5 from Lamp or 0 from
  // the third curve.
  EXPECT_FLOAT_EQ(c.length, 1.5f);
  EXPECT_EQ(c.wrap, WrapMode::PingPong);
  ASSERT_EQ(c.curves.size(), 3u);
  EXPECT_EQ(c.curves[0].path, "Gear");
  EXPECT_EQ(c.curves[0].target.kind, CurveProperty::Kind::Euler);
  // Channels are indices in x, y, z order, so .x is 0 and the .y below is 1.
  EXPECT_EQ(c.curves[0].target.channel, 0);
  EXPECT_EQ(c.curves[1].target.kind, CurveProperty::Kind::Active);
  EXPECT_EQ(c.curves[2].path, "");
  EXPECT_EQ(c.curves[2].target.kind, CurveProperty::Kind::Euler);
  EXPECT_EQ(c.curves[2].target.channel, 1);
  ASSERT_EQ(c.events.size(), 1u);
  // The argument keeps its JSON type; std::get throws if the 2 was stored as anything but an int.
  EXPECT_EQ(std::get<int>(c.events[0].arg), 2);

  // A stated length wins over the last key, which is at 1 s here.
  EXPECT_FLOAT_EQ(clipFrom(R"({"name": "Long", "length": 4, "curves": [
    {"property": "localScale.z", "keys": [[0, 1], [1, 2]]}]})").length, 4);
  // Without curves there is no key to derive a length from, so it is 0; a missing wrap reads as
  // once.
  EXPECT_FLOAT_EQ(clipFrom(R"({"name": "Empty"})").length, 0);
  EXPECT_EQ(clipFrom(R"({"name": "Empty"})").wrap, WrapMode::Once);
}

TEST_F(ClipData, WritesWhatItReads) {
  AnimationClipData c = clipFrom(R"({"name": "Fade", "length": 2, "wrap": "clamp-forever", "curves": [
    {"path": "Panel", "property": "AnimTint.color.a", "keys": [[0, 1], [2, 0]]}],
    "events": [{"time": 0.5, "method": "Ping", "arg": "x"}, {"time": 1, "method": "Ping"}]})");
  // Reads, writes and reads again, then compares the two written forms. A value lost on the first
  // read would be missing from both, so the checks below also look at single values.
  AnimationClipData back = AnimationClipData::fromJson(c.toJson());
  EXPECT_EQ(back.toJson(), c.toJson());
  EXPECT_EQ(back.wrap, WrapMode::ClampForever);
  EXPECT_EQ(back.curves[0].target.kind, CurveProperty::Kind::ColorChannel);
  // Colour channels count r, g, b, a from 0, which makes alpha 3.
  EXPECT_EQ(back.curves[0].target.channel, 3);
  EXPECT_EQ(std::get<std::string>(back.events[0].arg), "x");
  // An event without an argument stays distinct from one with an empty text.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(back.events[1].arg));
}

TEST_F(ClipData, CurvesInterpolateLinearlyAndOnOffPropertiesStep) {
  // The first curve has two keys at time 1, which is allowed and makes a jump; only a key earlier
  // than the one before it is refused.
  AnimationClipData c = clipFrom(R"({"name": "C", "curves": [
    {"property": "localPosition.x", "keys": [[0.5, 2], [1, 4], [1, 10], [2, 0]]},
    {"property": "active", "keys": [[0.5, 0], [1, 1], [1.5, 0]]}]})");
  const AnimationCurve& linear = c.curves[0];
  const AnimationCurve& stepped = c.curves[1];
  struct Row {
    float time, linear, stepped;
  };
  // Worked values for the first curve: at 0.75 it is halfway from 2 to 4, so 3; at 1.5 it is
  // halfway from 10 to 0, so 5. The on/off curve holds the last key reached, so it is still 0 at
  // 0.999 and becomes 1 exactly at 1.
  const Row rows[] = {
      {0, 2, 0},         // before the first key: held
      {0.75f, 3, 0},     // between keys
      {0.999f, 3.996f, 0},
      {1, 10, 1},        // two keys at one time: a jump, the later wins
      {1.5f, 5, 0},
      {2, 0, 0},
      {9, 0, 0},         // after the last key: held
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(linear.evaluate(r.time), r.linear, 1e-4) << r.time;
    EXPECT_FLOAT_EQ(stepped.evaluate(r.time), r.stepped) << r.time;
  }
}

TEST_F(ClipData, BadDataFailsWithAClearMessage) {
  struct Row {
    const char* json;
    // Only a part of the thrown text, so a row can leave out the clip and curve prefix or the tail
    // of a long message.
    const char* message;
  };
  // Indices in the messages count from 0: in the out-of-order row the keys are at 0, 0.8 and 0.5,
  // and the one reported is key 2. The "count" row relies on AnimTint registering an int field, a
  // type that exists but cannot be animated.
  const Row rows[] = {
      {R"({"curves": []})", "animation clip needs a \"name\" that is not empty"},
      {R"({"name": ""})", "animation clip needs a \"name\" that is not empty"},
      {R"("GearRaise")", "expected an animation clip {name, curves, ...}, got \"GearRaise\""},
      {R"({"name": "A", "speed": 2})", "unknown animation clip key \"speed\""},
      {R"({"name": "A", "wrap": "bounce"})",
       "clip \"A\": unknown wrap \"bounce\": expected \"once\", \"loop\", \"ping-pong\" or \"clamp-forever\""},
      {R"({"name": "A", "length": -1})", "clip \"A\": \"length\" must not be negative, got -1"},
      {R"({"name": "A", "curves": [{"property": "localPosition.w", "keys": [[0, 1]]}]})",
       "clip \"A\": curves[0]: unknown property \"localPosition.w\": expected localPosition.x, .y or .z"},
      {R"({"name": "A", "curves": [{"property": "spin", "keys": [[0, 1]]}]})",
       "clip \"A\": curves[0]: unknown property \"spin\": expected localPosition.x"},
      {R"({"name": "A", "curves": [{"property": "Nothing.color.a", "keys": [[0, 1]]}]})",
       "unknown property \"Nothing.color.a\": no class named \"Nothing\""},
      {R"({"name": "A", "curves": [{"property": "AnimTint.colour.a", "keys": [[0, 1]]}]})",
       "unknown property \"AnimTint.colour.a\": AnimTint has no field \"colour\""},
      {R"({"name": "A", "curves": [{"property": "AnimTint.level.r", "keys": [[0, 1]]}]})",
       "only colour fields take a channel .r, .g, .b or .a"},
      {R"({"name": "A", "curves": [{"property": "AnimTint.color", "keys": [[0, 1]]}]})",
       "name one channel, e.g. \"AnimTint.color.a\""},
      {R"({"name": "A", "curves": [{"property": "AnimTint.count", "keys": [[0, 1]]}]})",
       "AnimTint.count has type int; only float, bool and colour fields animate"},
      {R"({"name": "A", "curves": [{"property": "Transform.enabled", "keys": [[0, 1]]}]})",
       "Transform is not a behaviour"},
      {R"({"name": "A", "curves": [{"property": "active"}]})",
       "curve \"active\" needs \"keys\": a list of [time, value] pairs"},
      {R"({"name": "A", "curves": [{"property": "active", "keys": [[0, 1], [0.8, 0], [0.5, 1]]}]})",
       "clip \"A\": curves[0]: curve \"active\" key 2 is out of order: time 0.5 comes after 0.8"},
      {R"({"name": "A", "curves": [{"property": "active", "keys": [[0, 1, 2]]}]})",
       "curve \"active\" key 0 must be [time, value], got [0,1,2]"},
      {R"({"name": "A", "curves": [{"property": "localScale.x", "keys": [[0, "big"]]}]})",
       "curve \"localScale.x\" key 0 value must be a number, got \"big\""},
      {R"({"name": "A", "curves": [{"property": "localScale.x", "keys": [[-1, 0]]}]})",
       "curve \"localScale.x\" key 0 has a negative time -1"},
      {R"({"name": "A", "curves": [{"property": "active", "keys": [[0, 1]], "target": "x"}]})",
       "unknown curve key \"target\""},
      {R"({"name": "A", "curves": [{"path": 3, "property": "active", "keys": [[0, 1]]}]})",
       "curve \"path\" must be a text, got 3"},
      {R"({"name": "A", "length": 1, "events": [{"time": 2, "method": "Ping"}]})",
       "clip \"A\": events[0]: event \"Ping\" at 2 s is past the clip's length 1 s"},
      {R"({"name": "A", "events": [{"time": 0}]})", "event needs \"method\": a method name"},
      {R"({"name": "A", "events": [{"time": 0, "method": "Ping", "arg": [1]}]})",
       "event \"Ping\" argument must be an int, float, bool or text, got [1]"},
  };
  for (const Row& r : rows) {
    // Returning normally is the failure here. It is recorded without ending the test, so the
    // remaining rows still run; an exception that is not a FieldError leaves the loop and fails
    // the test.
    try {
      clipFrom(r.json);
      ADD_FAILURE() << "accepted " << r.json;
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos)
          << r.json << "\n  got: " << e.what() << "\n  want: " << r.message;
    }
  }
}

// Automatic playing is off so that nothing moves until the test calls play. The clip name
// "ladingGear" is looked up below with exactly this spelling, so both places have to change
// together.
constexpr const char* kPlaneScene = R"({"objects": [
  {"name": "Plane", "components": [{"class": "Animation", "playAutomatically": false, "clips": [
     {"name": "GearRaise", "length": 1.0, "wrap": "once", "curves": [
        {"path": "Gear", "property": "localEulerAngles.x", "keys": [[0, 0], [1, 90]]},
        {"path": "Lamp", "property": "active", "keys": [[0, 1], [0.5, 0]]}]},
     {"name": "ladingGear", "curves": [
        {"path": "Gear", "property": "localEulerAngles.x", "keys": [[0, 90], [1, 0]]}]}]}],
   "children": [{"name": "Gear"}, {"name": "Lamp"}]}]})";

TEST_F(ClipData, SceneFilesCarryClipsAndTemplatesCopyThem) {
  SceneLoadResult r = buildSceneText(kPlaneScene, "test.json", "Test", 0);
  ASSERT_TRUE(r.ok()) << r.errors.front();
  // The scene is moved into the engine, so r.scene must not be used afterwards; objects are looked
  // up through eng() instead.
  eng().switchScene(std::move(r.scene));
  Object* plane = eng().find("Plane");
  ASSERT_NE(plane, nullptr);
  auto* a = plane->getComponent<Animation>();
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->isPlaying());  // playAutomatically off
  ASSERT_TRUE(a->findClip("ladingGear"));

  // A copy drives its own children, not the original's.
  Object* copy = eng().instantiate(*plane);
  auto* b = copy->getComponent<Animation>();
  // At speed 50 one frame of 0.05 s advances 2.5 s, past the 1 s length. That single frame
  // therefore has to land on the last keys, Gear at 90 degrees and Lamp off, and end the clip.
  b->state("GearRaise").setSpeed(50);
  b->play("GearRaise");
  step(1, 0.05);
  EXPECT_NEAR(copy->findChild("Gear")->transform()->localEulerAngles().x, 90, 1e-3);
  EXPECT_FALSE(copy->findChild("Lamp")->activeSelf());
  EXPECT_FALSE(b->isPlaying());
  // Curve paths are resolved below the object that owns the Animation. If the copy still pointed
  // at the original's children, this Gear would have turned and the Lamp would be off.
  EXPECT_NEAR(plane->findChild("Gear")->transform()->localEulerAngles().x, 0, 1e-3);
  EXPECT_TRUE(plane->findChild("Lamp")->activeSelf());
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(ClipData, SceneLoaderNamesTheObjectAndTheClip) {
  // The fault is in the second clip, and the first is valid with an empty curve list. The "[1]" in
  // the message therefore proves that the loader reports the clip's own index.
  SceneLoadResult r = buildSceneText(R"({"objects": [
    {"name": "Hud", "children": [{"name": "Panel", "components": [{"class": "Animation", "clips": [
       {"name": "In", "curves": []},
       {"name": "Out", "curves": [{"property": "localScale.q", "keys": [[0, 1]]}]}]}]}]}]})",
                                     "test.json", "Test", 0);
  ASSERT_FALSE(r.ok());
  ASSERT_FALSE(r.errors.empty());
  // The message has to lead from the file to the object's path and on to the clip, curve and
  // property, so a fault in a large scene can be found from the log alone.
  const std::string& e = r.errors.front();
  EXPECT_NE(e.find("test.json"), std::string::npos) << e;
  EXPECT_NE(e.find("Hud/Panel"), std::string::npos) << e;
  EXPECT_NE(e.find("[1]: clip \"Out\": curves[0]: unknown property \"localScale.q\""), std::string::npos) << e;
}

}  // namespace
}  // namespace aero::test
