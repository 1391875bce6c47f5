/*
 * Loads text manifests into an AssetStore and checks what can be found in it afterwards. One test
 * reads the shipped folder, one feeds single faulty entries as text, one writes its own folder to
 * disk, and one fills the store from code. Faults show up as logged errors, which the headless
 * host captures. Shaders go into a registry outside the store, so a fresh store alone does not
 * isolate a test.
 */
#include "host/assets/asset_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/storage/resources.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

class AssetStoreTest : public ::testing::Test {
 protected:
  // The shader registry is static and outlives the fixture. Without clearing it on both sides, a
  // shader such as "Custom" from one test could still be found in another.
  void SetUp() override { Shader::ClearRegistry(); }
  void TearDown() override { Shader::ClearRegistry(); }
  HeadlessHost fx;
  AssetStore store;
};

TEST_F(AssetStoreTest, ShippedManifestsLoadWithoutErrors) {
  const size_t added = store.LoadFolder();
  EXPECT_EQ(fx.logs.Count(LogLevel::Error), 0u) << (fx.logs.Texts(LogLevel::Error).empty() ? "" : fx.logs.Texts(LogLevel::Error)[0]);
  // The store starts empty, so the number added must equal the number held.
  EXPECT_EQ(added, store.Count());

  auto sprite = store.Find<Sprite>("GameIcon");
  ASSERT_TRUE(sprite);
  // The stand-in sheet: a 48-pixel cell a sprite, sized on screen as the 16-pixel originals were.
  EXPECT_EQ(sprite->texture, store.Find<Texture>("UISprites"));
  EXPECT_EQ(sprite->texture->width(), 1008);
  EXPECT_EQ(sprite->rect, (Rect{0, 192, 48, 48}));
  // 48 pixels across 0.16 units is 300 pixels to the unit.
  EXPECT_NEAR(sprite->bounds().size().x, 0.16f, 1e-6f);
  // The cell covers rows 192 to 239, so (0, 239) is its outermost corner and (2, 237) lies two
  // pixels in from both edges. Comparing the channel sums tests which is darker without fixing
  // either colour.
  const Color32 border = sprite->texture->GetPixel(0, 239), inside = sprite->texture->GetPixel(2, 237);
  EXPECT_EQ(border.a, 255);
  EXPECT_LT(border.r + border.g + border.b, inside.r + inside.g + inside.b) << "a darker one-pixel border";
  // The UI's own sprites and the HUD's icons and button faces.
  EXPECT_EQ(store.Find<SpriteAtlas>("UISprites")->sprites.size(), 102u);
  // The HUD's bars keep their wide cells, so their lettering reads on screen.
  EXPECT_EQ(store.Find<Sprite>("HUDLevelBar")->rect, (Rect{0, 0, 160, 30}));
  EXPECT_EQ(store.Find<Sprite>("FillBarRare")->border, (SpriteBorder{12, 12, 12, 12}));

  // Loading a manifest also registers its shaders, which is why this looks in Shader and not in
  // the store.
  EXPECT_TRUE(Shader::Find("Mobile/Particles/Additive"));
  auto particlesMaterial = store.Find<Material>("ParticlesAdditive");
  ASSERT_TRUE(particlesMaterial);
  // The material must share the very texture the store holds, not one that merely looks alike.
  EXPECT_EQ(particlesMaterial->mainTexture(), store.Find<Texture>("StandIn"));
  for (const char* type : {"UITransparent", "UIClip", "UIClipGreyscale", "SpriteTransparent", "SpriteGreyScale",
                           "SpriteAddColor", "SpriteGreyscaleTint", "UITransparentGreyscale",
                           "SpriteTransparentTintLighten"})
    EXPECT_TRUE(store.Find<Material>(type)) << type;

  auto font = store.Find<Font>("DejaVu Sans");
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->HasBoldFace());
  EXPECT_GT(font->Glyph(U'A', 20, false).advance, 0);
  // The bold font is an entry of its own and has no further bold face, unlike the regular font
  // above.
  EXPECT_FALSE(store.Find<Font>("DejaVu Sans Bold")->HasBoldFace());
  EXPECT_GT(store.Find<SoundClip>("LevelUp")->length, 0);
  // An exact count, so adding or removing a shipped clip means changing it here.
  EXPECT_EQ(store.Names<SoundClip>().size(), 56u + 5u);
  EXPECT_EQ(store.Find<SoundMixer>("Master")->GetFloat("SFXVolume"), 0.0f);

  auto splash = store.Find<AnimatorController>("SplashScreen");
  ASSERT_TRUE(splash);
  // States are looked up by the hash of their name, not by the name itself.
  const auto* intro = splash->FindState(AnimatorController::StringToHash("IntroAnimation"));
  ASSERT_TRUE(intro);
  // Only the last event is checked, so an event added after it would fail this line.
  EXPECT_EQ(intro->events.back().functionName, "FinishedIntro");
  EXPECT_TRUE(store.Find<AnimatorController>("GiftBox")->HasTrigger("moveup"));

  auto burst = store.Find<ParticleSettings>("RewardBurst");
  ASSERT_TRUE(burst);
  EXPECT_FALSE(burst->main.loop);
  EXPECT_FLOAT_EQ(burst->main.startLifetime.Max(), 1.2f);
}

TEST_F(AssetStoreTest, BadEntriesAreLoggedWithTheirLineAndLeftOut) {
  // Each manifest holds one faulty entry and at least one good clip. The error is matched as a
  // substring, so a case may leave out the tail of a message, such as a column number.
  struct Case {
    const char* what;
    const char* manifest;
    const char* error;  // expected in the one error logged
    const char* survivor;  // a clip loaded despite it
    size_t count = 1;      // assets loaded
  };
  const Case cases[] = {
      {"does not parse", "sprite { name: \"S\" rect { x: } }\nclip { name: \"C\" length: 1 }\n",
       "bad.txtpb:1: entry left out: line 1, column 30", "C"},
      {"unknown field", "clip { name: \"C\" length: 1 }\n\n# a note\nclip {\n  name: \"D\"\n  lenght: 1\n}\n",
       "bad.txtpb:4: entry left out: line 6, column", "C"},
      {"unknown kind", "clip { name: \"C\" length: 1 }\nsound { name: \"D\" }\n", "bad.txtpb:2: entry left out", "C"},
      {"missing file", "clip { name: \"C\" length: 1 }\ntexture { name: \"T\" png: \"Assets/none.png\" }\n",
       "bad.txtpb:2: texture \"T\" left out: missing file \"Assets/none.png\"", "C"},
      {"path out of the data folder", "texture { name: \"T\" png: \"../README.md\" }\nclip { name: \"C\" }\n",
       "bad.txtpb:1: texture \"T\" left out: missing file", "C"},
      {"a file that is no image", "texture { name: \"T\" png: \"Assets/audio.txtpb\" }\nclip { name: \"C\" }\n",
       "does not decode", "C"},
      {"absent shader", "clip { name: \"C\" }\n\nmaterial { name: \"M\" shader: \"Nope\" }\n",
       "bad.txtpb:3: material \"M\" left out: no shader \"Nope\"", "C"},
      {"absent texture", "sprite { name: \"S\" texture: \"Absent\" }\nclip { name: \"C\" }\n",
       "bad.txtpb:1: sprite \"S\" left out: no texture \"Absent\"", "C"},
      {"rect outside its texture",
       "texture { name: \"T\" width: 8 height: 8 }\nsprite { name: \"S\" texture: \"T\" rect { x: 4 width: 8 height: 8 } }\n"
       "clip { name: \"C\" }\n",
       "bad.txtpb:2: sprite \"S\" left out: its rect lies outside", "C", 2},
      {"taken name", "clip { name: \"C\" length: 1 }\nclip { name: \"C\" length: 2 }\n",
       "bad.txtpb:2: clip \"C\" left out: the name is taken", "C"},
      {"transition to a missing state", "clip { name: \"C\" }\nanimator { name: \"A\" state { name: \"X\" } "
       "transition { trigger: \"go\" to: \"Y\" } }\n",
       "bad.txtpb:2: animator \"A\" left out", "C"},
      {"missing font", "font { name: \"F\" path: \"/nonexistent/font.ttf\" }\nclip { name: \"C\" }\n",
       "bad.txtpb:1: font \"F\" left out: missing file", "C"},
      {"a file that is no font", "font { name: \"F\" path: \"" FERNWAKE_SOURCE_DIR "/README.md\" }\nclip { name: \"C\" }\n",
       "bad.txtpb:1: font \"F\" left out:", "C"},
      {"unterminated entry", "clip { name: \"C\" }\nclip { name: \"D\"\n", "bad.txtpb:2: entry left out", "C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case reuses the clip name "C", which a shared store would refuse as taken from the
    // second case on.
    AssetStore s;
    fx.logs.Clear();
    s.LoadManifestText("bad.txtpb", c.manifest);
    std::vector<std::string> errors;
    // Only messages with the store's own prefix are counted, so an error logged by something else
    // does not upset the count.
    for (const auto& e : fx.logs.Texts(LogLevel::Error))
      if (e.starts_with("[AssetStore]")) errors.push_back(e);
    // Must be an ASSERT, since the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_TRUE(s.Find<SoundClip>(c.survivor));
    EXPECT_EQ(s.Count(), c.count);
  }
}

TEST_F(AssetStoreTest, ReferencesResolveAcrossFilesWhateverTheirOrder) {
  // The process id keeps test processes running side by side out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("asset_store_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Assets");
  // This file names a texture and a shader that only b.txtpb defines. The stream is a temporary,
  // so the file is flushed and closed by the end of the statement, before the folder is read.
  std::ofstream(root / "Assets" / "a.txtpb") << "sprite { name: \"S\" texture: \"T\" pivot { x: 0 y: 0 } }\n"
                                                "material { name: \"M\" shader: \"Custom\" texture { name: \"_MainTex\" "
                                                "texture: \"T\" offset { x: 0.5 } } }\n";
  std::ofstream(root / "Assets" / "b.txtpb") << "texture { name: \"T\" width: 32 height: 16 }\nshader { name: \"Custom\" }\n";
  std::ofstream(root / "Assets" / "notes.txt") << "not a manifest";
  // The resource root is global. It is put back straight after loading and before the first check,
  // so a failed ASSERT cannot leave later tests pointing at a deleted folder.
  const std::string oldRoot = Resources::Root();
  Resources::SetRoot(root.string());
  const size_t added = store.LoadFolder();
  Resources::SetRoot(oldRoot);
  std::filesystem::remove_all(root);

  // Sprite, material, texture and shader make four; notes.txt is passed over without an error.
  EXPECT_EQ(added, 4u);
  EXPECT_EQ(fx.logs.Count(LogLevel::Error), 0u);
  auto sprite = store.Find<Sprite>("S");
  ASSERT_TRUE(sprite);
  // The manifest gives no rect, so the sprite takes the whole 32 by 16 texture.
  EXPECT_EQ(sprite->rect, (Rect{0, 0, 32, 16}));
  EXPECT_FALSE(sprite->texture->isReadable());  // a size without pixels
  // The texture slot "_MainTex" is what the main texture accessors read, and the y left out of the
  // offset becomes 0.
  EXPECT_EQ(store.Find<Material>("M")->mainTextureOffset(), (Vector2{0.5f, 0}));
}

TEST_F(AssetStoreTest, AdditionsInMemoryAndTemplates) {
  store.Add("Click", SoundClip::Create("Click", 0.2f));
  EXPECT_EQ(store.Find<SoundClip>("Click")->length, 0.2f);
  EXPECT_FALSE(store.Find<Sprite>("Click"));  // kinds keep their own names

  int built = 0;
  // A template is a function that builds the object under the given parent. The counter shows that
  // registering and instantiating once run it once in all.
  store.RegisterTemplate("Confetti", [&](GameObject* parent) -> GameObject& {
    ++built;
    auto& root = GameObject::Create("Confetti", parent);
    root.Add<ParticleSystem>().Apply(*std::make_shared<ParticleSettings>());
    return root;
  });
  auto& parent = GameObject::Create("Popup");
  GameObject* copy = store.Instantiate("Confetti", &parent);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Parent(), &parent);
  EXPECT_TRUE(copy->Get<ParticleSystem>());
  EXPECT_EQ(built, 1);

  // An unknown template gives null and an error in the log, so callers have to check the result.
  EXPECT_EQ(store.Instantiate("Fireworks"), nullptr);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, "no template \"Fireworks\""));
  // Clear() drops the templates along with the assets.
  store.Clear();
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_FALSE(store.HasTemplate("Confetti"));
}

}  // namespace
}  // namespace host
