// The manifest of a downloaded asset, the sprites cut from its images, and the loaded asset's
// lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/content/asset_manifest.h"
#include "backend/content/content_fixture.h"
#include "backend/content/loaded_asset.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"

namespace fernwake::backend {
namespace {

using testing::SolidPng;

// Wraps the JSON of one image as the entry "Banner". The empty Texts object is needed because a
// manifest without one is refused before its images matter.
std::string ImagesManifest(const std::string& image) {
  return R"({"Texts": {}, "Images": {"Banner": )" + image + "}}";
}

// Gives the message of the manifest error, or an empty string when the text parses. Another kind
// of exception passes through and fails the test.
std::string ParseError(const std::string& json) {
  try {
    AssetManifest::ParseFromJson(json);
  } catch (const AssetManifestError& e) {
    return e.what();
  }
  return "";
}

TEST(AssetManifestTest, TextsThatDoNotParseFailWithTheirReason) {
  struct Case {
    std::string json;
    std::string error;
  };
  // "[1, 2]" is valid JSON but no dictionary, so it fails like broken text, and a Texts of the
  // wrong type counts as absent. The cell limit is inclusive: 65 x 64 is 4160 and refused, while
  // 64 x 64 would be exactly 4096. The sheet of 9000000000 squared has about 8.1e19 cells, more
  // than 64 bits can hold, so a plain product could wrap round and slip under the limit.
  const std::vector<Case> cases = {
      {"not json", "Cannot parse json to dictionary"},
      {"[1, 2]", "Cannot parse json to dictionary"},
      {R"({"Images": {}})", "Cannot find 'Texts' in AssetManifest json"},
      {R"({"Texts": {}})", "Cannot find 'Images' in AssetManifest json"},
      {R"({"Texts": [], "Images": {}})", "Cannot find 'Texts' in AssetManifest json"},
      {R"({"Texts": {"Title": "plain"}, "Images": {}})", "Cannot parse object to MiniJsonDictionary: String"},
      {R"({"Texts": {"Title": {"Text": 5}}, "Images": {}})", "Unable to get value for 'Text'"},
      {R"({"Texts": {"Title": {"Text": "a", "TextStyleType": "NoSuchStyle"}}, "Images": {}})",
       "Unable to parse value for 'TextStyleType' to 'TextStyleType': NoSuchStyle"},
      {ImagesManifest(R"({"Path": "a.png"})"), "Unable to get value for 'ImagePath'"},
      {ImagesManifest(R"({"ImagePath": "a.png", "SpriteSheet": {"Columns": 2, "Rows": 0}})"),
       "The value for Rows (0) should be >= 1"},
      {ImagesManifest(R"({"ImagePath": "a.png", "SpriteSheet": {"Columns": 2.5, "Rows": 1}})"),
       "Missing data for key Columns"},
      {ImagesManifest(R"({"ImagePath": "a.png", "SpriteSheet": {"Columns": 65, "Rows": 64}})"),
       "The sprite sheet of 65 x 64 cells should have at most 4096 cells"},
      {ImagesManifest(R"({"ImagePath": "a.png", "SpriteSheet": {"Columns": 9000000000, "Rows": 9000000000}})"),
       "The sprite sheet of 9000000000 x 9000000000 cells should have at most 4096 cells"},
      {ImagesManifest(R"({"ImagePath": "a.png", "Sliced": {"Left": 1, "Right": 1, "Top": 1}})"),
       "Missing data for key Bottom"},
      {ImagesManifest(R"({"ImagePath": "a.png", "Sliced": {"Left": -1, "Right": 1, "Top": 1, "Bottom": 1}})"),
       "The value for Left (-1) should be >= 0"},
  };
  // The JSON is printed with a failure because the cases have no names.
  for (const Case& c : cases) EXPECT_EQ(ParseError(c.json), c.error) << c.json;
}

TEST(AssetManifestTest, EntriesKeepTheirOrderStylesParametersAndImageSettings) {
  const AssetManifest manifest = AssetManifest::ParseFromJson(R"({
    "Texts": {
      "Title": {"Text": "Sale {0}", "TextParameters": ["now"], "TextStyleType": "blackdefault"},
      "Subtitle": {"Text": "plain", "TextParameters": [1, 2]},
      "Description": {"Text": "numbered", "TextStyleType": "3"}
    },
    "Images": {
      "HUDButton": {"ImagePath": "hud.png", "Usage": 7},
      "Walker": {"ImagePath": "walker.png", "Usage": 1,
                 "Sliced": {"Left": 1, "Right": 2, "Top": 3, "Bottom": 4},
                 "SpriteSheet": {"Columns": 4, "Rows": 2}}
    }})");
  std::vector<std::string> keys;
  for (const auto& [key, text] : manifest.Texts.Entries) keys.push_back(key);
  // The order is that of the JSON, not alphabetical, which would put Description first.
  EXPECT_EQ(keys, (std::vector<std::string>{"Title", "Subtitle", "Description"}));
  const auto& title = manifest.Texts.Entries.at("Title");
  // The manifest says "blackdefault", so style names match whatever their case. Description below
  // gives its style as the text "3", which is read as the number of a style.
  EXPECT_EQ(title.Style, TextStyleType::BlackDefault);
  EXPECT_EQ(title.TextParameters, std::vector<std::string>{"now"});
  // Parameters that are not all texts count as none; an absent style is None.
  EXPECT_TRUE(manifest.Texts.Entries.at("Subtitle").TextParameters.empty());
  EXPECT_EQ(manifest.Texts.Entries.at("Subtitle").Style, TextStyleType::None);
  EXPECT_EQ(manifest.Texts.Entries.at("Description").Style, TextStyleType::BlueDefault);

  const auto& hud = manifest.Images.Entries.at("HUDButton");
  EXPECT_EQ(hud._usage, SpriteUsage::UI);  // 7 names no usage
  // An image without Sliced gets the default border, and one without SpriteSheet counts as a sheet
  // of one cell, so callers need no special case for plain images.
  EXPECT_EQ(hud.GetBorder(), ImageSlicedMetadata::DefaultBorder);
  EXPECT_EQ(hud.GetSpriteSheetDimensions(), (host::Vector2Int{1, 1}));
  // The four borders have different values so that two swapped sides would show.
  const auto& walker = manifest.Images.Entries.at("Walker");
  EXPECT_EQ(walker._usage, SpriteUsage::Game);
  EXPECT_EQ(walker.GetBorder(), (std::array<float, 4>{1, 4, 2, 3}));  // left, bottom, right, top
  EXPECT_EQ(walker.GetSpriteSheetDimensions(), (host::Vector2Int{4, 2}));
}

// Returns by value on purpose: the manifest is a temporary that ends with this statement, and a
// reference into it would dangle.
AssetManifestImageMetadata Image(const std::string& json) {
  return AssetManifest::ParseFromJson(ImagesManifest(json)).Images.Entries.at("Banner");
}

TEST(AssetManifestTest, ASheetIsCutFromTheBottomRowUpWithTheLookOfItsUsage) {
  // 400 x 200 pixels in 4 columns and 2 rows gives cells of 100 x 100. The index is row * 4 +
  // column with row 0 at the bottom, so sprite 4 is row 1, column 0, at (0, 100).
  const auto sprites = Image(R"({"ImagePath": "a.png", "SpriteSheet": {"Columns": 4, "Rows": 2}})")
                           .LoadImages(SolidPng(400, 200));
  ASSERT_EQ(sprites.size(), 8u);
  EXPECT_EQ(sprites[0]->rect, (host::Rect{0, 0, 100, 100}));    // bottom left
  EXPECT_EQ(sprites[3]->rect, (host::Rect{300, 0, 100, 100}));  // bottom right
  EXPECT_EQ(sprites[4]->rect, (host::Rect{0, 100, 100, 100}));  // top left
  for (const auto& sprite : sprites) {
    // The cells are rectangles on one shared texture, not copies of their part of the image.
    EXPECT_EQ(sprite->texture, sprites[0]->texture);
    EXPECT_EQ(sprite->pivot, (host::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit, 100.0f);
  }
  EXPECT_EQ(sprites[0]->texture->wrapMode, host::TextureWrapMode::Clamp);

  // Usage 1 is Game: the pivot moves to the bottom centre and one pixel is one unit, against the
  // centred pivot and 100 pixels per unit of the sheet above, which names no usage.
  const auto game = Image(R"({"ImagePath": "a.png", "Usage": 1})").LoadImages(SolidPng(40, 20));
  ASSERT_EQ(game.size(), 1u);
  EXPECT_EQ(game[0]->rect, (host::Rect{0, 0, 40, 20}));
  EXPECT_EQ(game[0]->pivot, (host::Vector2{0.5f, 0.0f}));
  EXPECT_EQ(game[0]->pixelsPerUnit, 1.0f);
}

TEST(AssetManifestTest, ImagesThatCannotMakeSpritesAreRefusedAndOversizedBordersClamped) {
  EXPECT_THROW(Image(R"({"ImagePath": "a.png"})").LoadImages(testing::Bytes("not an image")), std::runtime_error);
  // Eight columns over four pixels would give cells under one pixel.
  EXPECT_THROW(Image(R"({"ImagePath": "a.png", "SpriteSheet": {"Columns": 8, "Rows": 1}})").LoadImages(SolidPng(4, 4)),
               std::runtime_error);

  // The capture must exist before LoadImages runs, or the warning about the border would be
  // missed.
  host::LogCapture log;
  const auto sprites =
      Image(R"({"ImagePath": "a.png", "Sliced": {"Left": 50, "Right": 50, "Top": 2, "Bottom": 900}})")
          .LoadImages(SolidPng(20, 10));
  ASSERT_EQ(sprites.size(), 1u);
  const host::SpriteBorder border = sprites[0]->border;
  // Left and right ask for 50 + 50 on a width of 20 and are brought down to 20 in total; being
  // equal, they end at 10 each. Top and bottom ask for 902 on a height of 10, and their sum is
  // held to 10 in the same way.
  EXPECT_FLOAT_EQ(border.left + border.right, 20.0f);
  EXPECT_FLOAT_EQ(border.bottom + border.top, 10.0f);
  EXPECT_FLOAT_EQ(border.left, border.right);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "larger than the image"));
}

// Builds an asset from a parsed manifest and sprites cut from plain images, as a base for the
// lookup tests. HUDButton is a single sprite and Sheet holds two cells of 4 x 4.
class LoadedAssetTest : public ::testing::Test {
 protected:
  LoadedAssetTest() {
    AssetManifest manifest = AssetManifest::ParseFromJson(R"({
      "Texts": {"Title": {"Text": "Win {0} and {1}", "TextParameters": ["a", "b"], "TextStyleType": "RedDefault"}},
      "Images": {"HUDButton": {"ImagePath": "hud.png"},
                 "Sheet": {"ImagePath": "sheet.png", "SpriteSheet": {"Columns": 2, "Rows": 1}}}})");
    OrderedMap<std::string, SpriteArray> images;
    images.insert_or_assign("HUDButton", manifest.Images.Entries.at("HUDButton").LoadImages(SolidPng(8, 8)));
    images.insert_or_assign("Sheet", manifest.Images.Entries.at("Sheet").LoadImages(SolidPng(8, 4)));
    // Has an image list without sprites and no manifest entry, which separates "key known but
    // nothing to show" from "key missing".
    images.insert_or_assign("Empty", SpriteArray{});
    // Comes last because the manifest's entries are needed above to cut the sprites; after the
    // move it must not be used.
    asset = std::make_unique<LoadedAsset>(std::move(manifest), std::move(images));
  }
  std::unique_ptr<LoadedAsset> asset;
};

TEST_F(LoadedAssetTest, TextsAreLiteralAndMissingKeysAreReported) {
  foundation::LocalizedString text;
  TextStyleType style = TextStyleType::None;
  std::string error;
  ASSERT_TRUE(asset->TryGetText("Title", text, style, error));
  EXPECT_EQ(text->Translate(), "Win {0} and {1}");  // parameters not applied
  EXPECT_EQ(style, TextStyleType::RedDefault);
  // This overload also takes the number of parameters the caller expects. The text has two, so 2
  // is accepted and 1 is refused with a mismatch error.
  EXPECT_TRUE(asset->TryGetText("Title", 2, text, style, error)) << error;
  EXPECT_FALSE(asset->TryGetText("Title", 1, text, style, error));
  EXPECT_NE(error.find("does not match"), std::string::npos) << error;

  EXPECT_FALSE(asset->TryGetText("Nope", text, style, error));
  EXPECT_EQ(error, "Missing text with key 'Nope'");
  // The successful lookups gave RedDefault, so None shows that a failed lookup resets the style
  // instead of leaving the old one.
  EXPECT_EQ(style, TextStyleType::None);
  host::LogCapture log;
  // GetText has no error output: on a missing key it logs the reason and returns an empty text,
  // which a caller can go on using.
  EXPECT_TRUE(foundation::Localization::IsNullOrEmpty(asset->GetText("Nope")));
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "[LoadedAsset] Missing text with key 'Nope'"));
}

TEST_F(LoadedAssetTest, ImagesAndSheetsByKeyThenDisposeFreesThem) {
  std::shared_ptr<host::Sprite> sprite;
  std::string error;
  EXPECT_TRUE(asset->TryGetImage("HUDButton", sprite, error));
  EXPECT_TRUE(asset->HasImage("HUDButton"));
  EXPECT_FALSE(asset->TryGetImage("Empty", sprite, error));
  // A known key without sprites fails with no error text, unlike a missing key. A caller must
  // therefore go by the return value and not by whether error is empty.
  EXPECT_EQ(error, "");
  EXPECT_FALSE(asset->HasImage("Empty"));
  EXPECT_FALSE(asset->TryGetImage("Nope", sprite, error));
  EXPECT_EQ(error, "Missing image with key 'Nope'");

  foundation::SharedSpriteList frames;
  host::Vector2Int dimensions;
  // A plain image can be read as a sheet too: one frame, 1 x 1.
  ASSERT_TRUE(asset->TryGetSpriteSheet("HUDButton", frames, dimensions, error));
  EXPECT_EQ(frames->size(), 1u);
  EXPECT_EQ(dimensions, (host::Vector2Int{1, 1}));
  ASSERT_TRUE(asset->TryGetSpriteSheet("Sheet", frames, dimensions, error));
  ASSERT_EQ(frames->size(), 2u);
  // Frames are named after the key and their index from zero, so the second one ends in _1.
  EXPECT_EQ((*frames)[1]->name, "Sheet_1");
  EXPECT_EQ(dimensions, (host::Vector2Int{2, 1}));
  EXPECT_FALSE(asset->TryGetSpriteSheet("Empty", frames, dimensions, error));  // no manifest entry
  EXPECT_EQ(error, "Missing sprite sheet with key 'Empty'");
  // The dimensions were 2 x 1 from the lookup before, so a failed one clears them.
  EXPECT_EQ(dimensions, (host::Vector2Int{0, 0}));

  // A weak pointer watches the texture without keeping it alive.
  std::weak_ptr<host::Texture> texture = asset->GetImage("HUDButton")->texture;
  std::vector<bool> raised;
  asset->AssetValidityChangedEvent.Subscribe([&](bool valid) { raised.push_back(valid); });
  // The test's own pointers go first. A sprite holds its texture, so one left here could keep the
  // texture alive after Dispose() and the expiry check at the end would fail.
  sprite.reset();
  frames.reset();
  asset->Dispose();
  // Exactly one event, carrying false. After that a lookup on the disposed asset still answers,
  // with false for a key that was there before.
  EXPECT_EQ(raised, std::vector<bool>{false});
  EXPECT_FALSE(asset->IsValid());
  EXPECT_FALSE(asset->HasImage("HUDButton"));
  EXPECT_TRUE(texture.expired());
}

}  // namespace
}  // namespace fernwake::backend
