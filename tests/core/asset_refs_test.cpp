// Asset references resolve their name once and look again only when the name or what names
// resolve to has changed.
#include "platform/audio/audio_clip.h"
#include "platform/core/assets.h"
#include "support/harness.h"

namespace aero::test {
namespace {

using AssetRefs = EngineTest;

std::shared_ptr<AudioClip> clip(const std::string& name, std::int16_t level) {
  return AudioClip::fromSamples(name, 8000, 1, std::vector<std::int16_t>(80, level));
}

TEST_F(AssetRefs, SeeEveryLaterChangeOfWhatTheirNameResolvesTo) {
  AssetRef<AudioClip> ref{"asset_ref_tone"};
  EXPECT_EQ(ref.get(), nullptr);  // no file, no built-in default

  auto first = clip("asset_ref_tone", 1);
  audio::registerClip(first);
  EXPECT_EQ(ref.get(), first.get());
  EXPECT_EQ(ref.get(), first.get());

  auto second = clip("asset_ref_tone", 2);  // replaces the first under the same name
  audio::registerClip(second);
  EXPECT_EQ(ref.get(), second.get());

  auto other = clip("asset_ref_other", 3);
  audio::registerClip(other);
  ref.name = "asset_ref_other";  // scene data or code renames the reference
  EXPECT_EQ(ref.get(), other.get());
  ref.name = "asset_ref_tone";
  EXPECT_EQ(ref.get(), second.get());

  audio::unregisterClip("asset_ref_tone");
  EXPECT_EQ(ref.get(), nullptr);
  audio::registerClip(first);
  EXPECT_EQ(ref.get(), first.get());
  audio::resetClips();
  EXPECT_EQ(ref.get(), nullptr);

  // A copy made while resolved follows changes as well.
  audio::registerClip(second);
  AssetRef<AudioClip> copy = ref;
  EXPECT_EQ(copy.get(), second.get());
  audio::registerClip(first);
  EXPECT_EQ(copy.get(), first.get());
  ref.name.clear();
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace aero::test
