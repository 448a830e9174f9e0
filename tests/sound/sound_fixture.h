#pragma once
// Shared pieces of the sound tests: a level-like scene with a sound manager, its three loop
// groups and a camera, and readers for what the audio layer is doing.

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "shell/my_audio_settings.h"
#include "shell/play_sound.h"
#include "support/harness.h"

namespace aero::test {

// Every clip field of the manager; each names the built-in clip of the same name, so the clip
// of a one-shot tells which field it came from.
inline const std::vector<std::string>& clipFields() {
  static const std::vector<std::string> fields = {
      "buttonClickSound", "typing_Sound", "explosionSound", "splashSound", "collectSound",
      "star_Sound", "landing_in", "landing_out", "LandedSuccessfully", "mission_complete",
      "mission_failed", "follow_route_line", "out_of_route", "pass_through_squares",
      "slow_speed_down", "increase_speed", "Welldone", "brake", "lovely_seaside", "dont_worry",
      "oh_my_gosh", "the_engine_is_almost_to_blow", "thunder_audio"};
  return fields;
}

struct SoundScene {
  bool clips = true;     // every clip field set
  bool camera = true;    // main_camera set
  bool settings = false; // a MyAudioSettings object ahead of the manager
  // Source lists as JSON arrays of paths.
  std::string music = R"(["Music"])";
  std::string plane = R"(["Engine"])";
  std::string fly = R"(["Wind"])";
};

inline const Vec3 kCameraAt{1, 2, 3};

inline std::string loopSource(const std::string& name, const std::string& clip) {
  return R"({"name": ")" + name + R"(", "components": [{"class": "AudioSource", "clip": ")" + clip +
         R"(", "loop": true, "playOnAwake": false}]})";
}

inline std::string soundSceneJson(const SoundScene& o, const std::string& managerName = "Sound") {
  std::string objects;
  if (o.settings) objects += R"({"name": "Settings", "components": [{"class": "MyAudioSettings"}]},)";
  objects += R"({"name": "Camera", "position": [1, 2, 3]},)";
  objects += loopSource("Music", "background_music") + ",";
  objects += loopSource("Engine", "engine_loop") + ",";
  objects += loopSource("Wind", "fly_wind_loop") + ",";
  std::string fields = R"("awakeAudioSources": )" + o.music + R"(, "PlaneAudioSources": )" + o.plane +
                       R"(, "FlyAudioSources": )" + o.fly;
  if (o.camera) fields += R"(, "main_camera": "Camera")";
  if (o.clips)
    for (const auto& f : clipFields()) fields += R"(, ")" + f + R"(": ")" + f + R"(")";
  objects += R"({"name": ")" + managerName + R"(", "components": [{"class": "PlaySound", )" + fields + "}]}";
  return R"({"objects": [)" + objects + "]}";
}

class SoundTest : public EngineTest {
 protected:
  // Frame time of the start-up cases: 0.04 s keeps every due time clear of a frame boundary.
  static constexpr double kFrame = 0.04;

  Prefs& prefs() { return Prefs::global(); }
  void load(const SoundScene& options = {}) { loadScene(soundSceneJson(options)); }
  PlaySound* manager() { return find<PlaySound>(); }
  AudioSource* source(const std::string& root) {
    Object* o = eng().activeScene().root(root);
    return o ? o->getComponent<AudioSource>() : nullptr;
  }
  bool playing(const std::string& root) { return source(root)->isPlaying(); }
  audio::PlayState state(const std::string& root) { return source(root)->voice().state(); }

  // Calls a method as a button or animation event does: through the registry, by name.
  void call(Component& target, const std::string& method) {
    const MethodInfo* m = target.classInfo().findMethod(method);
    ASSERT_NE(m, nullptr) << target.className() << " has no method " << method;
    EXPECT_TRUE(m->invoke(target, Value{})) << method;
  }

  // The temporary sources of playClipAtPoint that are still there.
  std::vector<AudioSource*> oneShots() {
    std::vector<AudioSource*> out;
    for (auto& root : eng().activeScene().roots())
      if (root->name() == "One shot audio" && !root->destroyRequested())
        if (auto* s = root->getComponent<AudioSource>()) out.push_back(s);
    return out;
  }
};

}  // namespace aero::test
