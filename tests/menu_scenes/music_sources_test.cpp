// Every music source of the built scenes is marked as music, so the player's music volume
// reaches it and the effects volume does not.
#include <filesystem>
#include <set>
#include <string>

#include "menu_scenes/real_scenes.h"
#include "platform/audio/audio.h"
#include "platform/scene/scene_manager.h"
#include "shell/play_sound.h"

namespace aero::test {
namespace {

using MusicSources = RealScenesTest;

TEST_F(MusicSources, EveryBuiltScenesMusicIsInTheMusicGroupAndNothingElseIs) {
  std::size_t scenesWithMusic = 0;
  for (const std::string& name : SceneManager::get().buildList()) {
    if (!std::filesystem::exists(SceneManager::get().sceneFile(name))) continue;
    SCOPED_TRACE(name);
    open(name);
    // Music is what a scene's sound manager starts as music, or a looping clip named so.
    std::set<const AudioSource*> music;
    std::vector<AudioSource*> sources;
    for (const auto& root : eng().activeScene().roots()) {
      for (PlaySound* ps : root->getComponentsInChildren<PlaySound>(true))
        for (const auto& s : ps->awakeAudioSources)
          if (s) music.insert(s.get());
      for (AudioSource* s : root->getComponentsInChildren<AudioSource>(true)) sources.push_back(s);
    }
    for (AudioSource* s : sources)
      if (s->loop && s->clip.name.ends_with("_music")) music.insert(s);
    for (AudioSource* s : sources)
      EXPECT_EQ(s->music, music.contains(s)) << s->object()->name() << " playing \"" << s->clip.name << "\"";
    scenesWithMusic += !music.empty();
  }
  EXPECT_GT(scenesWithMusic, 0u);
}

}  // namespace
}  // namespace aero::test
