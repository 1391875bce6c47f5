/*
 * Checks how text manifests become asset collections: which entries load, what is logged for those
 * left out, and that parsing ahead on several threads changes neither. One fixture feeds short
 * manifests written in place to a store holding two sprites. The other loads the Assets folder,
 * builds the whole set of collections and asks through the static lookups. Logged errors are part
 * of the expected result, so both fixtures clear the log once their store is filled.
 */
#include "ui/collections/manifest_loader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/localization.h"
#include "host/assets/asset_store.h"
#include "host/storage/resources.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using foundation::CurrencyType;
using host::LogLevel;

class CollectionManifestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UISpriteAssetCollection::ResetForTesting();
    // Crane and Cross are the only sprites in this store, so any other sprite name in a manifest
    // below is a miss.
    store.LoadManifestText("art.txtpb", R"(
texture { name: "T" width: 64 height: 64 }
sprite { name: "Crane" texture: "T" }
sprite { name: "Cross" texture: "T" }
)");
    // The tests count errors exactly, so messages from loading the art must not be among them.
    ui.fx.logs.Clear();
  }

  testing::UiFixture ui;
  host::AssetStore store;
};

TEST_F(CollectionManifestTest, BadEntriesAreLoggedWithFileLineAndKeyAndSkipped) {
  UISpriteAssetCollection sprites;
  const size_t added = LoadCollectionManifest(sprites, "ui/test.txtpb", R"(# the good ones load
entry { key: "Crane" sprite: "Crane" }
entry { key: "NoSuchSprite" sprite: "Crane" }
entry { key: "RedCross" sprite: "Missing" }
entry { key: "GameIcon" material: "Crane" }
entry { key: "Alert" sprite: "Cross" }
log_missing_asset: false
entry { key: "WaitIcon" sprite: "Cross"
)",
                                              store);
  EXPECT_EQ(added, 2u);
  EXPECT_FALSE(sprites.LogMissingAsset());
  const struct {
    const char* fragment;
  } expected[] = {
      {"ui/test.txtpb:3: entry 'NoSuchSprite' left out: unknown key"},
      {"ui/test.txtpb:4: entry 'RedCross' left out: no sprite \"Missing\""},
      {"ui/test.txtpb:5: entry 'GameIcon' left out: it has no sprite"},
      {"ui/test.txtpb:8: entry left out: line 9"},  // an unclosed brace runs to the end
  };
  for (const auto& e : expected) EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, e.fragment)) << e.fragment;
  // Four bad entries, four errors: the exact count rules out extra messages that the fragments
  // alone would not show.
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 4u);

  sprites.Initialize();
  EXPECT_NE(UISpriteAssetCollection::GetAsset(UISpriteType::Crane), nullptr);
  // The key RedCross is valid, but its sprite was not found, so the collection has no entry for it
  // at all rather than one holding null.
  EXPECT_FALSE(UISpriteAssetCollection::ContainsAsset(UISpriteType::RedCross));
}

TEST_F(CollectionManifestTest, KeysAreExactEnumeratorNames) {
  UISpriteAssetCollection sprites;
  // A wrong case, a number and an empty string are each refused as a key. The sprite named is a
  // good one in all three, so only the key can be the cause of the errors.
  EXPECT_EQ(LoadCollectionManifest(sprites, "t.txtpb",
                                   "entry { key: \"crane\" sprite: \"Crane\" }\n"
                                   "entry { key: \"2\" sprite: \"Crane\" }\n"
                                   "entry { key: \"\" sprite: \"Crane\" }\n",
                                   store),
            0u);
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 3u);
}

TEST_F(CollectionManifestTest, StyleAndGradientValuesKeepTheirDefaultsAndRefuseBadNumbers) {
  TextStyleAssetCollection styles;
  EXPECT_EQ(LoadCollectionManifest(styles, "t.txtpb", R"(
entry { key: "RedDefault" text_style { text_color { r: 1 g: 0 b: 0 } has_outline: true } }
entry { key: "GoldSh" text_style { shadow_color { a: nan } } }
entry { key: "GoldGr" sprite: "Crane" }
)",
                                   store),
            1u);
  // Guards the access to the first element on the next line.
  ASSERT_EQ(styles.Assets().size(), 1u);
  const TextStyleSettings& red = *styles.Assets()[0].Value();
  EXPECT_EQ(red.textColor, (host::Color{1, 0, 0, 1}));  // an unset channel is 1
  EXPECT_TRUE(red.hasOutline);
  // Fields the manifest does not mention are compared with a freshly made TextStyleSettings, so
  // the test holds even if the defaults change.
  EXPECT_EQ(red.outlineColor, TextStyleSettings{}.outlineColor);
  EXPECT_EQ(red.shadowSize, TextStyleSettings{}.shadowSize);

  BannerGradientAssetCollection banners;
  EXPECT_EQ(LoadCollectionManifest(banners, "b.txtpb", R"(
entry { key: "Blue" banner_gradient { color_key { color { r: 0 } time: 1 } color_key { color { b: 0 } time: 0 } alpha_key { alpha: 0.5 time: 0.5 } } }
entry { key: "Green" banner_gradient { color_key { color { r: 0 } time: 1.5 } } }
)",
                                    store),
            1u);
  ASSERT_EQ(banners.Assets().size(), 1u);
  const BannerGradientSettings& blue = *banners.Assets()[0].Value();
  // The manifest gives no type inside the gradient; the loader fills it in from the entry's key.
  EXPECT_EQ(blue.bannerGradientType, BannerGradientType::Blue);
  // The colour keys are written with time 1 first and must still be evaluated by time. At 0 the
  // key { b: 0 } gives (1, 1, 0) and at 1 the key { r: 0 } gives (0, 1, 1), unset channels being
  // 1. The single alpha key at 0.5 holds over the whole range, hence 0.5 at both ends.
  EXPECT_EQ(blue.gradient.Evaluate(0), (host::Color{1, 1, 0, 0.5f}));
  EXPECT_EQ(blue.gradient.Evaluate(1), (host::Color{0, 1, 1, 0.5f}));

  FrameGradientAssetCollection frames;
  EXPECT_EQ(LoadCollectionManifest(frames, "f.txtpb", R"(
entry { key: "Generic" frame_gradient { top_color { g: 0 } color_fade_offset: 0.25 text_style: "GoldSp" } }
entry { key: "Green" frame_gradient { text_style: "Gold" } }
entry { key: "Blue" frame_gradient { color_fade_offset: inf } }
)",
                                   store),
            1u);
  ASSERT_EQ(frames.Assets().size(), 1u);
  const FrameGradientSettings& generic = *frames.Assets()[0].Value();
  EXPECT_EQ(generic.frameGradientType, FrameGradientType::Generic);
  // Only g is set to 0, so red, blue and alpha take 1. The bottom colour is not mentioned at all
  // and keeps its default.
  EXPECT_EQ(generic.topColor, (host::Color{1, 0, 1, 1}));
  EXPECT_EQ(generic.bottomColor, FrameGradientSettings{}.bottomColor);
  EXPECT_FLOAT_EQ(generic.colorFadeOffset, 0.25f);
  // The style is written by name in the manifest and stored as an enumerator; "Gold" in the next
  // entry matches none and costs that entry its place.
  EXPECT_EQ(generic.textStyleType, TextStyleType::GoldSp);

  for (const char* fragment : {"t.txtpb:3: entry 'GoldSh' left out: shadow_color is not a finite number",
                               "t.txtpb:4: entry 'GoldGr' left out: it has no text style",
                               "b.txtpb:3: entry 'Green' left out: a gradient key's time is outside 0..1",
                               "f.txtpb:3: entry 'Green' left out: no text style \"Gold\"",
                               "f.txtpb:4: entry 'Blue' left out: color_fade_offset is not a finite number"}) {
    EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, fragment)) << fragment;
  }
  // Two errors come from the styles, one from the banners and two from the frames.
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 5u);
}

// Manifests with bad entries among them and one that cannot be read, loaded as each load parses its
// own and from a set parsed ahead on one or several threads: the same entries, and the same log in
// the same order (each file's chunks that do not parse before its entries left out).
TEST_F(CollectionManifestTest, ManifestsParsedAheadLoadAndLogAsTheirOwnLoadsDo) {
  std::string many;  // the largest, so that it is the first share handed out
  for (int i = 0; i < 40; ++i) many += "entry { key: \"Alert\" sprite: \"Cross\" }\n";
  many += "entry { key: \"Alert\" sprite: \"Gone\" }\n";
  // No text at all (nullopt) stands for a file that cannot be read, whereas the empty text is a
  // readable file that yields no entries and no message.
  const std::vector<std::pair<std::string, std::optional<std::string>>> files = {
      {"ui/a.txtpb", "entry { key: \"Crane\" sprite: \"Crane\" }\n"
                     "entry { key: \"NoSuchSprite\" sprite: \"Crane\" }\n"
                     "entry { key: \"Alert\" sprite: \"Cross\" bogus: 1 }\n"
                     "entry { key: \"RedCross\" sprite: \"Missing\" }\n"},
      {"ui/unreadable.txtpb", std::nullopt},
      {"ui/many.txtpb", many},
      {"ui/b.txtpb", "log_missing_asset: false\nentry { key: \"GameIcon\" material: \"Crane\" }\n"
                     "entry { key: \"RedCross\" sprite: \"Cross\" }\nentry { key: \"WaitIcon\" sprite: \"Cross\"\n"},
      {"ui/empty.txtpb", ""},
  };
  std::vector<std::string> paths;
  for (const auto& [path, text] : files) {
    // From here until the overrides are cleared, these paths are answered with the given texts.
    host::Resources::SetOverrideForTesting(path, text);
    paths.push_back(path);
  }
  // What one load leaves behind, reduced to values that can be compared: the flag and the keys in
  // the order they were added.
  struct Loaded {
    bool logMissingAsset;
    std::vector<UISpriteType> keys;
    bool operator==(const Loaded&) const = default;
  };
  // Loads all files in order, each into a fresh collection so that their keys do not mix. With a
  // null argument each load parses its own file; otherwise it takes the result parsed ahead.
  auto loadAll = [&](const PreparsedCollectionManifests* preparsed) {
    std::vector<Loaded> loaded;
    for (const std::string& path : paths) {
      UISpriteAssetCollection sprites;
      LoadCollectionFile(sprites, path, store, preparsed);
      loaded.push_back({sprites.LogMissingAsset(), {}});
      for (const auto& entry : sprites.Assets()) loaded.back().keys.push_back(entry.Key());
    }
    return loaded;
  };

  // This run without parsing ahead is the reference for the entries and the log of every threaded
  // run below.
  const std::vector<Loaded> atLoad = loadAll(nullptr);
  const std::vector<std::string> logAtLoad = ui.fx.logs.Texts(LogLevel::Error);
  const char* expected[] = {
      "ui/a.txtpb:3: entry left out: line 3, column",
      "ui/a.txtpb:2: entry 'NoSuchSprite' left out: unknown key",
      "ui/a.txtpb:4: entry 'RedCross' left out: no sprite \"Missing\"",
      "ui/unreadable.txtpb: cannot be read",
      "ui/many.txtpb:41: entry 'Alert' left out: no sprite \"Gone\"",
      "ui/b.txtpb:4: entry left out: line 5",
      "ui/b.txtpb:2: entry 'GameIcon' left out: it has no sprite",
  };
  // Both lists are read with one index below, so their sizes must agree first.
  ASSERT_EQ(logAtLoad.size(), std::size(expected)) << ::testing::PrintToString(logAtLoad);
  for (size_t i = 0; i < logAtLoad.size(); ++i) {
    EXPECT_NE(logAtLoad[i].find(expected[i]), std::string::npos) << logAtLoad[i];
  }
  ASSERT_EQ(atLoad.size(), 5u);
  // Of the four entries only Crane is left: one key is unknown, one entry has an unknown field and
  // one names a missing sprite.
  EXPECT_EQ(atLoad[0].keys, (std::vector{UISpriteType::Crane}));
  EXPECT_EQ(atLoad[2].keys.size(), 40u);
  EXPECT_FALSE(atLoad[3].logMissingAsset);

  // The counts run from a single thread to more threads than there are files, 8 for 5.
  for (int threads : {1, 2, 3, 8}) {
    // Without this the log would still hold the previous round and could not equal the reference.
    ui.fx.logs.Clear();
    const PreparsedCollectionManifests preparsed(paths, threads);
    // Problems found while parsing ahead are held back until the file itself is loaded. That keeps
    // the log in file order no matter which thread finishes first.
    EXPECT_EQ(ui.fx.logs.Entries().size(), 0u) << "parsing ahead logs nothing, " << threads << " threads";
    EXPECT_TRUE(loadAll(&preparsed) == atLoad) << threads << " threads";
    EXPECT_EQ(ui.fx.logs.Texts(LogLevel::Error), logAtLoad) << threads << " threads";
  }
  // The overrides are not tied to the fixture, so they are removed by hand before other tests read
  // files.
  host::Resources::ClearOverridesForTesting();
}

TEST_F(CollectionManifestTest, AMissingManifestIsLogged) {
  UISpriteAssetCollection sprites;
  // Without an override or a file under this path the load adds nothing, returns 0 and reports the
  // path.
  EXPECT_EQ(LoadCollectionFile(sprites, "ui/none.txtpb", store), 0u);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "ui/none.txtpb: cannot be read"));
}

// The shipped manifests over the shipped stand-in art: every entry loads and the built lookups
// find what they ask for.
class ShippedCollectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store.LoadFolder("Assets");
    // Placed between loading the art and building the collections: messages about the art are
    // dropped, while errors from the manifests stay for the tests to count.
    ui.fx.logs.Clear();
    collections = std::make_unique<UiAssetCollections>(store);
    // The tests on this fixture do not call Initialize() themselves; their lookups rely on this
    // component having been given the collections.
    host::GameObject::Create("Collections").Add<AssetCollections>(collections->All());
  }

  testing::UiFixture ui;
  host::AssetStore store;
  // Held by pointer because it can only be built once the store is filled. It is declared after
  // the store and therefore destroyed before it.
  std::unique_ptr<UiAssetCollections> collections;
};

TEST_F(ShippedCollectionsTest, EveryEntryLoads) {
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 0u);
  // Turns each logged error into a failure with its own text, so a wrong count also shows which
  // entries caused it.
  for (const auto& text : ui.fx.logs.Texts(LogLevel::Error)) ADD_FAILURE() << text;
  for (BaseAssetCollection* collection : collections->All()) EXPECT_FALSE(collection->name.empty());
}

TEST_F(ShippedCollectionsTest, TheLookupsFindTheirAssets) {
  // Walks the currencies by number, from 0 up to Ticket. A currency placed after Ticket would not
  // be covered until this bound is moved.
  for (int type = 0; type <= static_cast<int>(CurrencyType::Ticket); ++type) {
    for (auto size : {CurrencySpriteSize::Smallest, CurrencySpriteSize::Medium, CurrencySpriteSize::Large,
                      CurrencySpriteSize::Special}) {
      EXPECT_NE(CurrencySpriteAssetCollection::GetCurrencySprite(static_cast<CurrencyType>(type), size), nullptr)
          << type;
    }
  }
  for (const auto& [name, type] : foundation::EnumInfo<UISpriteType>::Values) {
    EXPECT_NE(UISpriteAssetCollection::GetAsset(type), nullptr) << name;
  }
  for (const auto& [name, type] : foundation::EnumInfo<MaterialType>::Values) {
    // None is the one enumerator allowed to have no material. The loop over UI sprites above makes
    // no such exception, so a new enumerator there needs a manifest entry.
    if (type == MaterialType::None) continue;
    EXPECT_NE(MaterialAssetCollection::GetAsset(type), nullptr) << name;
  }
  for (const auto& [name, type] : foundation::EnumInfo<foundation::AnimalType>::Values) {
    if (type == foundation::AnimalType::None) continue;
    EXPECT_NE(AnimalPortraitSpritesAssetCollection::GetLargePortrait(type), nullptr) << name;
  }
  for (const auto& [name, type] : foundation::EnumInfo<foundation::ZooEntranceStyleType>::Values) {
    EXPECT_NE(ZooEntranceSpriteAssetCollection::GetAnimatedSprites(type).sprites, nullptr) << name;
  }
  for (const auto& [name, type] : foundation::EnumInfo<foundation::GiftBoxType>::Values) {
    const auto box = GiftBoxSettingsAssetCollection::GetAsset(type);
    // Stops the test on a missing box, since the checks below read its fields.
    ASSERT_NE(box, nullptr) << name;
    EXPECT_NE(box->SmallSprite, nullptr) << name;
    EXPECT_NE(box->MediumSprite, nullptr) << name;
  }
  // The single road types, which the level-up list shows.
  using foundation::RoadType;
  for (RoadType type : {RoadType::Path, RoadType::StonePath, RoadType::WoodPath, RoadType::Asphalt, RoadType::Canal}) {
    const auto road = RoadTileAssetCollection::GetAsset(type);
    ASSERT_NE(road, nullptr) << static_cast<int>(type);
    EXPECT_NE(road->IconSprite, nullptr);
    // The key has to exist in the localization data; a filled-in but unknown key is not enough.
    EXPECT_TRUE(foundation::Localization::ContainsKey(road->LocalizationKey)) << road->LocalizationKey;
    // One sprite per set of connected sides.
    EXPECT_EQ(road->RoadTileDatas.size(), 16u) << static_cast<int>(type);
  }
  for (const auto& [name, type] : foundation::EnumInfo<foundation::ContentPackType>::Values) {
    const auto pack = ContentPackAssetCollection::GetAsset(type);
    ASSERT_NE(pack, nullptr) << name;
    EXPECT_NE(pack->HUDButtonSaleSprite, nullptr) << name;
  }
  // With no font given this asks for the default one, so the shipped fonts must include it.
  EXPECT_NE(FontAssetCollection::GetSupportedFont(nullptr), nullptr);
  EXPECT_NE(DialogCharacterAssetCollection::GetAsset(foundation::DialogCharacterType::Veskar), nullptr);
  EXPECT_NE(TutorialCharacterSpriteAssetCollection::GetAsset(foundation::TutorialCharacterType::IlvenaDefault),
            nullptr);
  EXPECT_NE(DecorationSpriteAssetCollection::GetAsset(foundation::DecorationType::Lake), nullptr);
  EXPECT_NE(SurfaceSpriteAssetCollection::GetAsset(foundation::SurfaceType::Snow), nullptr);
  EXPECT_NE(AnimalGenderIconAssetCollection::GetAsset(foundation::AnimalGender::Female, foundation::AnimalAge::Baby),
            nullptr);
  // Warnings count too, so a lookup that finds its asset but complains on the way also fails the
  // test.
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Warning) + ui.fx.logs.Count(LogLevel::Error), 0u);
}

TEST_F(ShippedCollectionsTest, EveryTextStyleAndGradientTypeHasALook) {
  for (const auto& [name, type] : foundation::EnumInfo<TextStyleType>::Values) {
    if (type == TextStyleType::None) continue;
    EXPECT_NE(TextStyleAssetCollection::GetAsset(type), nullptr) << name;
  }
  for (const auto& [name, type] : foundation::EnumInfo<BannerGradientType>::Values) {
    if (type == BannerGradientType::None) continue;
    const auto banner = BannerGradientAssetCollection::GetAsset(type);
    ASSERT_NE(banner, nullptr) << name;
    // An entry can be found under its key and still carry another type inside, so the stored type
    // is compared as well.
    EXPECT_EQ(banner->bannerGradientType, type) << name;
  }
  for (const auto& [name, type] : foundation::EnumInfo<FrameGradientType>::Values) {
    if (type == FrameGradientType::None) continue;
    const auto frame = FrameGradientAssetCollection::GetAsset(type);
    ASSERT_NE(frame, nullptr) << name;
    EXPECT_EQ(frame->frameGradientType, type) << name;
    // The look of texts on the frame is one the text styles hold.
    EXPECT_NE(TextStyleAssetCollection::GetAsset(frame->textStyleType), nullptr) << name;
  }
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Warning) + ui.fx.logs.Count(LogLevel::Error), 0u);
}

TEST_F(ShippedCollectionsTest, WalletSettingsServeTheWalletsTable) {
  using foundation::WalletType;
  const auto game = WalletSettingsAssetCollection::GetAsset(WalletType::GameState);
  // The list must have the right length before front() and back() are read, which is not allowed
  // on an empty one.
  ASSERT_EQ(game.size(), 21u);
  EXPECT_EQ(game.front(), CurrencyType::Cash);
  EXPECT_EQ(game.back(), CurrencyType::Ticket);
  // The event wallets are compared as whole lists, so the order of their currencies counts as well
  // as their presence.
  EXPECT_EQ(WalletSettingsAssetCollection::GetAsset(WalletType::ZovUzidEvent),
            (std::vector{CurrencyType::ZovUzidEventPoint, CurrencyType::ZovUzidEventPremiumBoost}));
  EXPECT_EQ(WalletSettingsAssetCollection::GetAsset(WalletType::ZuderAdazuvEvent),
            (std::vector{CurrencyType::ZuderAdazuvEventPoint, CurrencyType::ZuderAdazuvEventPremiumUnlock}));
}

}  // namespace
}  // namespace fernwake::ui

namespace fernwake::ui {
namespace {

TEST_F(ShippedCollectionsTest, DialogsAreFoundByIdentifierAndAnUnknownOneQuietlyIsNot) {
  const DialogSettingsAssetSource source;
  auto welcome = source.FindDialogSettings("story_welcome_end");
  ASSERT_NE(welcome, nullptr);
  // Validity is required before the lines are read by index below.
  ASSERT_TRUE(welcome->IsValid());
  EXPECT_EQ(welcome->DialogCinematicMode(), tutorials::DialogSettings::DialogCinematicModeType::Bars);
  const auto& second = welcome->DialogLines()[1];
  EXPECT_EQ(second.TalkingCharacter().CharacterType(), foundation::DialogCharacterType::Veskar);
  EXPECT_EQ(welcome->DialogLines()[0].DialogParameters().at(0).ParameterType(),
            tutorials::DialogLineSettings::ParameterType::PlayerName);
  // Narrows the count below to the one lookup of an unknown identifier.
  ui.fx.logs.Clear();
  EXPECT_EQ(source.FindDialogSettings("no_such_dialog"), nullptr);
  // Asking for a dialog that does not exist is a normal question for this source: null is the
  // whole answer, with no warning.
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Warning), 0u);
}

TEST_F(CollectionManifestTest, ADialogWithoutLinesOrWithAnUnknownNameIsLeftOut) {
  DialogSettingsAssetCollection dialogs;
  // Only "ok" has a line with both a known character and a text key. Each other entry breaks a
  // single rule: "empty" has a mode but no lines, "stranger" names an unknown character and
  // "silent" lacks the text key.
  const size_t added = LoadCollectionManifest(dialogs, "Assets/Dialogs/test.txtpb", R"(
entry { key: "ok" dialog { line { main_character: "Corvel" text_key: "a" } } }
entry { key: "empty" dialog { cinematic_mode: "Bars" } }
entry { key: "stranger" dialog { line { main_character: "Nobody" text_key: "a" } } }
entry { key: "silent" dialog { line { main_character: "Corvel" } } }
)",
                                              store);
  EXPECT_EQ(added, 1u);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "entry 'empty' left out: it has no lines"));
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "entry 'stranger' left out: unknown value \"Nobody\""));
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "entry 'silent' left out: a line has no text key"));
}

}  // namespace
}  // namespace fernwake::ui
