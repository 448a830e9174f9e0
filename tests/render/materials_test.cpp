// Render components as scene data, materials and their properties, textures and sprite names.
// CPU only.

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_file.h"
#include "support/harness.h"

namespace aero::test {
namespace {

using RenderData = EngineTest;

// Joins all load errors into one string, so that a test can look for a word without knowing which
// message holds it or how many there are.
std::string allErrors(const SceneLoadResult& r) {
  std::string s;
  for (auto& e : r.errors) s += e + "\n";
  return s;
}

// Loads one object per kind of component and reads the fields back, to show that each key reaches
// its member with the right type: names become assets, strings become enum values, and nested
// objects become materials.
TEST_F(RenderData, SceneDataFillsEveryRenderComponent) {
  loadScene(R"({"objects": [
    {"name": "Water", "components": [{"class": "MeshRenderer", "mesh": "water", "color": [0.5, 0.7, 1, 1],
        "texture": "water", "textureOffset": [0, 0.25], "textureScale": [8, 8], "floats": {"_Glossiness": 0.5},
        "unlit": true, "castShadow": true}]},
    {"name": "Sun", "components": [{"class": "Light", "type": "Spot", "color": [1, 0.9, 0.8], "intensity": 2,
        "range": 40, "spotAngle": 45}]},
    {"name": "Settings", "components": [{"class": "RenderSettings", "ambientColor": [0.1, 0.1, 0.2], "fog": true,
        "fogMode": "ExponentialSquared", "fogDensity": 0.02, "skybox": {"color": [1, 0.8, 0.8],
        "floats": {"_Rotation": 30}}}]},
    {"name": "Coin", "components": [{"class": "SpriteRenderer", "sprite": "star", "color": [1, 1, 0],
        "size": [2, 2], "billboard": true, "sortingOrder": 3}]},
    {"name": "Smoke", "components": [{"class": "ParticleSystem", "preset": "Smoke", "playOnAwake": false,
        "emissionRate": 4, "seed": 9, "simulationSpace": "Local"}]},
    {"name": "Car", "components": [{"class": "BlobShadow", "radius": 2.5, "opacity": 0.3, "maxDistance": 10}]},
    {"name": "Dancer", "components": [{"class": "SkinnedMeshRenderer", "mesh": "capsule"}]}
  ]})");
  auto* water = find<MeshRenderer>();
  ASSERT_NE(water, nullptr);
  // Compares addresses: the name in the scene must resolve to the catalogue's own mesh, not to a
  // copy of it.
  EXPECT_EQ(water->mesh.get(), Mesh::findAsset("water"));
  EXPECT_EQ(water->texture.get(), Texture::findAsset("water"));
  EXPECT_EQ(water->textureOffset, Vec2(0, 0.25f));
  EXPECT_EQ(water->textureScale, Vec2(8, 8));
  // Exact comparison is fine here, since 0.5 has an exact float value, as do the 0.25 and 2.5 used
  // in this test.
  EXPECT_EQ(water->getFloat("_Glossiness"), 0.5f);
  EXPECT_TRUE(water->unlit);
  EXPECT_TRUE(water->castShadow);
  auto* light = find<Light>();
  EXPECT_EQ(light->type, Light::Type::Spot);
  EXPECT_EQ(light->spotAngle, 45);
  auto* rs = RenderSettings::current();
  ASSERT_NE(rs, nullptr);
  // current() is the component itself, while effective() gives the values in force, so this checks
  // that the loaded component is the one that counts.
  EXPECT_EQ(RenderSettings::effective().fogMode, FogMode::ExponentialSquared);
  // The rotation was written inside the nested "skybox" object, so it must end up in the sky's
  // material.
  EXPECT_EQ(rs->skyMaterial().getFloat("_Rotation"), 30);
  auto* coin = find<SpriteRenderer>();
  EXPECT_EQ(coin->sprite, "star");
  EXPECT_TRUE(coin->billboard);
  auto* smoke = find<ParticleSystem>();
  EXPECT_EQ(smoke->preset, ParticleSystem::Preset::Smoke);
  // "playOnAwake" is false in the data, so loading the scene must not have started the particles.
  EXPECT_FALSE(smoke->isPlaying());
  EXPECT_FALSE(smoke->params().world);
  EXPECT_EQ(find<BlobShadow>()->radius, 2.5f);
  // Fetched by object name, because a skinned renderer also counts as a MeshRenderer and a search
  // by type could be mistaken for the water's. The count of two below relies on the same relation.
  auto* dancer = eng().find("Dancer")->getComponent<SkinnedMeshRenderer>();
  ASSERT_NE(dancer, nullptr);
  EXPECT_EQ(dancer->mesh.get(), Mesh::findAsset("capsule"));
  // Both mesh renderers are drawable.
  EXPECT_EQ(MeshRenderer::all().size(), 2u);
}

TEST_F(RenderData, BadRenderDataFailsToLoadWithTheReason) {
  struct Case {
    const char* component;
    const char* expect;
  };
  // `expect` is a piece of the message. For a wrong enum value it is one of the valid choices:
  // "Area" must be answered with a text that mentions "Directional", and "Hail" with one that
  // mentions "Confetti". The misspelt key "colour" must be refused rather than ignored.
  const Case cases[] = {
      {R"({"class": "MeshRenderer", "texture": "no_such_texture"})", "no_such_texture"},
      {R"({"class": "MeshRenderer", "floats": {"_Rotation": "fast"}})", "_Rotation"},
      {R"({"class": "MeshRenderer", "floats": [1, 2]})", "named numbers"},
      {R"({"class": "Light", "type": "Area"})", "Directional"},
      {R"({"class": "RenderSettings", "skybox": {"colour": [1, 1, 1]}})", "colour"},
      {R"({"class": "ParticleSystem", "preset": "Hail"})", "Confetti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // Wraps the component in a scene with a single object named "Thing", so each case differs only
    // in the component text.
    std::string json = std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
    auto r = buildSceneText(json, "bad.json", "Bad", 0);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(allErrors(r).find(c.expect), std::string::npos) << allErrors(r);
    // The message must name the object as well as the bad value, or it would be hard to find the
    // place in a large scene.
    EXPECT_NE(allErrors(r).find("Thing"), std::string::npos) << allErrors(r);
  }
}

TEST_F(RenderData, OnlyTheMainTextureHasAnOffset) {
  MeshRenderer* r = make("Belt")->addComponent<MeshRenderer>();
  r->setTextureOffset("_MainTex", {0, 0.75f});
  EXPECT_EQ(r->textureOffset, Vec2(0, 0.75f));
  EXPECT_EQ(r->getTextureOffset("_MainTex"), Vec2(0, 0.75f));
  // Checked before the bad call, so that the single error counted below can only come from
  // "_BumpMap".
  EXPECT_TRUE(loggedErrors().empty());
  r->setTextureOffset("_BumpMap", {1, 1});
  // The refused call must leave the main texture's offset as it was.
  EXPECT_EQ(r->textureOffset, Vec2(0, 0.75f));
  // An assertion that stops the test, because the next lines read element 0.
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("_BumpMap"), std::string::npos);
  EXPECT_NE(loggedErrors()[0].find("Belt"), std::string::npos);
}

// Sets each material field on one renderer to a value of its own, then moves the material in one
// step. Comparing whole materials covers the colour, texture, offset, scale, named numbers and
// unlit flag together.
TEST_F(RenderData, MaterialsMoveBetweenRenderersWhole) {
  MeshRenderer* a = make("A")->addComponent<MeshRenderer>();
  MeshRenderer* b = make("B")->addComponent<MeshRenderer>();
  a->color = {1, 0, 0, 1};
  a->texture.name = "checker";
  a->textureOffset = {0.5f, 0};
  a->textureScale = {2, 3};
  a->setFloat("_Rotation", 45);
  a->unlit = true;
  b->setMaterial(a->material());
  EXPECT_EQ(b->material(), a->material());
  EXPECT_EQ(b->getFloat("_Rotation"), 45);
  // A missing number gives the caller's fallback. The next check comes after this read on purpose:
  // asking for a number must not create it.
  EXPECT_EQ(b->getFloat("_Missing", -1), -1);
  EXPECT_FALSE(b->hasFloat("_Missing"));
  // Instantiating copies the material fields too.
  Object* copy = eng().instantiate(*a->object());
  EXPECT_EQ(copy->getComponent<MeshRenderer>()->material(), a->material());
}

TEST_F(RenderData, TheDefaultsApplyWithoutRenderSettingsAndTheFirstLiveOneWins) {
  // Without a component current() is null, but effective() still returns usable defaults, with fog
  // off.
  EXPECT_EQ(RenderSettings::current(), nullptr);
  EXPECT_FALSE(RenderSettings::effective().fog);
  auto* first = make("First")->addComponent<RenderSettings>();
  auto* second = make("Second")->addComponent<RenderSettings>();
  first->ambientColor = {0, 0, 1, 1};
  second->ambientColor = {1, 0, 0, 1};
  // Both components are live, and the one made first wins. Disabling it below hands over to the
  // second without removing anything.
  EXPECT_EQ(RenderSettings::current(), first);
  EXPECT_EQ(RenderSettings::effective().ambientColor, (Color{0, 0, 1, 1}));
  first->setEnabled(false);
  EXPECT_EQ(RenderSettings::current(), second);
  // A change made through the component has to show in the next effective() call, so the result
  // must not be an old copy.
  second->skyMaterial().setFloat("_Rotation", 12.5f);
  EXPECT_EQ(RenderSettings::effective().skybox.getFloat("_Rotation"), 12.5f);
}

TEST_F(RenderData, GeneratedTexturesHaveTheirShapes) {
  for (const std::string& name : Texture::generatedNames()) {
    SCOPED_TRACE(name);
    const Texture* t = Texture::findAsset(name);
    ASSERT_NE(t, nullptr);
    ASSERT_GT(t->width, 0);
    // Four bytes per pixel. The width is widened before multiplying, so the product is worked out
    // in size_t and not in int.
    ASSERT_EQ(t->rgba.size(), static_cast<std::size_t>(t->width) * t->height * 4);
    EXPECT_TRUE(Texture::exists(name));
  }
  // Shapes: opaque inside, clear outside.
  const Texture* circle = Texture::findAsset("circle");
  EXPECT_GT(circle->at(32, 32).a, 0.99f);
  EXPECT_LT(circle->at(1, 1).a, 0.01f);
  const Texture* star = Texture::findAsset("star");
  EXPECT_GT(star->at(32, 32).a, 0.99f);
  EXPECT_LT(star->at(4, 60).a, 0.01f);
  const Texture* arrow = Texture::findAsset("arrow");
  // Row numbers grow upwards in at(), so row 55 lies in the arrow's head and row 10 beside its
  // shaft.
  EXPECT_GT(arrow->at(32, 55).a, 0.9f) << "the head points up";
  EXPECT_LT(arrow->at(10, 10).a, 0.01f);
  // Panels and buttons keep their corners when stretched.
  EXPECT_TRUE(Texture::findAsset("panel")->sliced());
  EXPECT_TRUE(Texture::findAsset("button")->sliced());
  EXPECT_FALSE(Texture::findAsset("circle")->sliced());
  EXPECT_EQ(Texture::findAsset("no_such_texture"), nullptr);
  EXPECT_FALSE(Texture::exists("no_such_texture"));
  // A name written like a path is no texture either.
  EXPECT_FALSE(Texture::exists("../etc/passwd"));
}

TEST_F(RenderData, AddedTexturesReplaceInPlace) {
  // Bytes are red, green, blue, alpha, pixel after pixel: the first four make (0, 0) red and the
  // next four make (1, 0) green.
  Texture* t = Texture::add("test_pixels", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
  // Copied now, because the second add() changes this same object and the old number would be
  // gone.
  std::uint64_t v = t->version();
  EXPECT_EQ(t->at(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(t->at(1, 0), (Color{0, 1, 0, 1}));
  Texture* again = Texture::add("test_pixels", 1, 1, {0, 0, 255, 255});
  // The address must stay the same so that pointers taken earlier see the new pixels, and the
  // higher version tells their holders that something changed.
  EXPECT_EQ(again, t);
  EXPECT_GT(t->version(), v);
  EXPECT_EQ(t->at(0, 0), (Color{0, 0, 1, 1}));
  // Short data is padded, never read past.
  Texture* padded = Texture::add("test_short", 2, 2, {255, 255, 255, 255});
  // 2 * 2 pixels * 4 bytes = 16. Only the first pixel was given, so the other 12 bytes are zero
  // and the last pixel is transparent black.
  EXPECT_EQ(padded->rgba.size(), 16u);
  EXPECT_EQ(padded->at(1, 1), (Color{0, 0, 0, 0}));
}

TEST_F(RenderData, SpriteNamesDrawAsTexturesOrPlainColours) {
  struct Case {
    std::string name;
    bool textured;
    Color tint;
  };
  // Gives a name without a texture a colour of its own. Other such names fall back to white, as
  // the cases show.
  setSpriteColor("menu_background", {0.2f, 0.3f, 0.4f, 1});
  // Hex names give red, green, blue and optionally alpha: in "#ff8000" the 80 is 128, so green is
  // 128 / 255, and without an alpha pair the colour is opaque. "#12345" has five digits, is no
  // valid colour and falls back to white.
  const Case cases[] = {
      {"", false, {1, 1, 1, 1}},
      {"star", true, {1, 1, 1, 1}},
      {"#ff8000", false, {1, 128 / 255.0f, 0, 1}},
      {"#00ff0080", false, {0, 1, 0, 128 / 255.0f}},
      {"menu_background", false, {0.2f, 0.3f, 0.4f, 1}},
      {"button_blue_without_a_texture", false, {1, 1, 1, 1}},
      {"#12345", false, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteLook look = spriteLook(c.name);
    // A null texture means a plain rectangle in the tint. A textured sprite keeps a white tint, so
    // its own colours come through unchanged.
    EXPECT_EQ(look.texture != nullptr, c.textured);
    EXPECT_NEAR(look.tint.r, c.tint.r, 1e-6f);
    EXPECT_NEAR(look.tint.g, c.tint.g, 1e-6f);
    EXPECT_NEAR(look.tint.b, c.tint.b, 1e-6f);
    EXPECT_NEAR(look.tint.a, c.tint.a, 1e-6f);
  }
  EXPECT_TRUE(loggedErrors().empty()) << "a sprite name without a texture is not a fault";
}

}  // namespace
}  // namespace aero::test
