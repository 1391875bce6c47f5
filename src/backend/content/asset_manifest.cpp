/*
 * Turns manifest JSON into typed texts and images, and cuts a decoded image into sprites. Parsing
 * goes top down: the root checks that both sections are objects, each section parses its entries,
 * and an image entry parses its nested border and grid. A required field that is missing or of the
 * wrong kind throws AssetManifestError and ends the whole parse, while an optional field of the
 * wrong kind keeps its default. LoadImages later combines the parsed border, grid and usage with
 * the image bytes.
 */
#include "backend/content/asset_manifest.h"

#include <algorithm>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/format.h"
#include "foundation/text/json_vrn.h"
#include "host/core/log.h"

namespace fernwake::backend {

using foundation::JsonArray;
using foundation::JsonKind;
using foundation::JsonObject;
using foundation::JsonValue;

namespace {

std::string ShortTypeName(const JsonValue& value) {
  switch (value.Kind()) {
    case JsonKind::Null: return "Null";
    case JsonKind::Bool: return "Boolean";
    case JsonKind::Int64: return "Int64";
    case JsonKind::UInt64: return "UInt64";
    case JsonKind::Float: return "Single";
    case JsonKind::Double: return "Double";
    case JsonKind::String: return "String";
    case JsonKind::Array: return "List";
    case JsonKind::Object: return "Dictionary";
    default: return "Object";
  }
}

// The reference points into the given value, so it is valid only as long as that value is. An
// entry that is a plain string fails with a message ending in "String".
const JsonObject& AsObject(const JsonValue& value) {
  if (const JsonObject* object = value.Get<JsonObject>()) return *object;
  throw AssetManifestError("Cannot parse object to MiniJsonDictionary: " + ShortTypeName(value));
}

const JsonValue* Find(const JsonObject& json, const std::string& key) {
  auto it = json.find(key);
  return it == json.end() ? nullptr : &it->second;
}

// Takes whole and fractional numbers alike, as the kinds Int64 and Double. An absent key and a
// value of another kind both give nullopt, which the border parser reports as missing data.
std::optional<double> Number(const JsonValue* value) {
  if (!value) return std::nullopt;
  if (const double* d = value->Get<double>()) return *d;
  if (const int64_t* i = value->Get<int64_t>()) return static_cast<double>(*i);
  return std::nullopt;
}

}  // namespace

ImageSlicedMetadata ImageSlicedMetadata::ParseFromJson(const JsonObject& json) {
  // Read in the document's key order; stored in the sprite border's order.
  ImageSlicedMetadata sliced;
  // The number is the slot in Border. Left 4, Right 6, Top 8 and Bottom 2 are stored as {4, 2, 6,
  // 8}. Once a border object is present, all four sides are required.
  const std::pair<const char*, int> sides[] = {{"Left", 0}, {"Right", 2}, {"Top", 3}, {"Bottom", 1}};
  for (const auto& [key, slot] : sides) {
    std::optional<double> value = Number(Find(json, key));
    if (!value) throw AssetManifestError(std::string("Missing data for key ") + key);
    // Written as a negated comparison so that NaN is refused too; a test for less than zero would
    // let it pass.
    if (!(*value >= 0)) {
      throw AssetManifestError(foundation::formatting::FormatComposite(
          "The value for {0} ({1}) should be >= 0", {key, foundation::formatting::ShortestText(*value)}));
    }
    sliced.Border[static_cast<size_t>(slot)] = static_cast<float>(*value);
  }
  return sliced;
}

ImageSpriteSheetMetadata ImageSpriteSheetMetadata::ParseFromJson(const JsonObject& json) {
  ImageSpriteSheetMetadata sheet;
  int64_t values[2] = {1, 1};
  const char* keys[2] = {"Columns", "Rows"};
  for (int i = 0; i < 2; ++i) {
    const JsonValue* value = Find(json, keys[i]);
    // Only the kind Int64 is accepted, so a fractional count is reported as missing, unlike a
    // border side.
    const int64_t* number = value ? value->Get<int64_t>() : nullptr;
    if (!number) throw AssetManifestError(std::string("Missing data for key ") + keys[i]);
    if (*number < 1) {
      throw AssetManifestError(foundation::formatting::FormatComposite(
          "The value for {0} ({1}) should be >= 1", {keys[i], std::to_string(*number)}));
    }
    values[i] = *number;
  }
  // Each cell becomes a sprite: a sheet of millions of cells would stall the load.
  if (values[0] > MaxCells || values[1] > MaxCells || values[0] * values[1] > MaxCells) {
    throw AssetManifestError(foundation::formatting::FormatComposite(
        "The sprite sheet of {0} x {1} cells should have at most {2} cells",
        {std::to_string(values[0]), std::to_string(values[1]), std::to_string(MaxCells)}));
  }
  sheet.Dimensions = {static_cast<int>(values[0]), static_cast<int>(values[1])};
  return sheet;
}

AssetManifestTextMetadata AssetManifestTextMetadata::ParseFromJson(const JsonObject& json) {
  AssetManifestTextMetadata text;
  const JsonValue* value = Find(json, "Text");
  const std::string* literal = value ? value->Get<std::string>() : nullptr;
  if (!literal) throw AssetManifestError("Unable to get value for 'Text'");
  text.Text = *literal;
  if (const JsonValue* parameters = Find(json, "TextParameters")) {
    // An unreadable list gives no parameters.
    if (const JsonArray* array = parameters->Get<JsonArray>()) {
      std::vector<std::string> values;
      bool readable = true;
      for (const JsonValue& item : *array) {
        const std::string* s = item.Get<std::string>();
        // One item that is not a string discards the whole list; skipping just that item would
        // move the later parameters to other positions.
        if (!s) {
          readable = false;
          break;
        }
        values.push_back(*s);
      }
      if (readable) text.TextParameters = std::move(values);
    }
  }
  // A missing style or one that is not a string falls back to this name, while a string that names
  // no known style throws.
  std::string styleName = "None";
  if (const JsonValue* style = Find(json, "TextStyleType")) {
    if (const std::string* s = style->Get<std::string>()) styleName = *s;
  }
  if (!foundation::EnumExtensions::TryParseEnum(styleName, text.Style)) {
    throw AssetManifestError("Unable to parse value for 'TextStyleType' to 'TextStyleType': " + styleName);
  }
  return text;
}

AssetManifestImageMetadata AssetManifestImageMetadata::ParseFromJson(const JsonObject& json) {
  AssetManifestImageMetadata image;
  const JsonValue* path = Find(json, "ImagePath");
  const std::string* text = path ? path->Get<std::string>() : nullptr;
  if (!text) throw AssetManifestError("Unable to get value for 'ImagePath'");
  image.ImagePath = *text;
  // The optional stays empty unless an object is given, and GetBorder then answers with the
  // default of no border. The sprite sheet works the same way, with a grid of 1 x 1.
  if (const JsonValue* sliced = Find(json, "Sliced")) {
    if (const JsonObject* object = sliced->Get<JsonObject>()) image._slicedMetadata = ImageSlicedMetadata::ParseFromJson(*object);
  }
  if (const JsonValue* sheet = Find(json, "SpriteSheet")) {
    if (const JsonObject* object = sheet->Get<JsonObject>()) {
      image._spriteSheetMetadata = ImageSpriteSheetMetadata::ParseFromJson(*object);
    }
  }
  if (const JsonValue* usage = Find(json, "Usage")) {
    if (const int64_t* value = usage->Get<int64_t>()) {
      // Only the number of Game changes the usage; any other number, such as 2, leaves it at UI.
      if (*value == static_cast<int64_t>(SpriteUsage::Game)) image._usage = SpriteUsage::Game;
    }
  }
  return image;
}

std::array<float, 4> AssetManifestImageMetadata::GetBorder() const {
  return _slicedMetadata ? _slicedMetadata->Border : ImageSlicedMetadata::DefaultBorder;
}

host::Vector2Int AssetManifestImageMetadata::GetSpriteSheetDimensions() const {
  return _spriteSheetMetadata ? _spriteSheetMetadata->Dimensions : ImageSpriteSheetMetadata::DefaultDimensions;
}

std::vector<std::shared_ptr<host::Sprite>> AssetManifestImageMetadata::LoadImages(
    std::span<const uint8_t> imageBytes) const {
  auto texture = std::make_shared<host::Texture>(1, 1);
  texture->wrapMode = host::TextureWrapMode::Clamp;
  if (!texture->LoadImage(imageBytes)) throw std::runtime_error("The image '" + ImagePath + "' could not be decoded");
  // The texture's size is read only after the decode has succeeded. Cells may have fractional
  // sizes: 100 pixels over 3 columns give cells about 33.33 wide, so the grid still spans the
  // whole image.
  const host::Vector2Int grid = GetSpriteSheetDimensions();
  const float cellWidth = static_cast<float>(texture->width()) / static_cast<float>(grid.x);
  const float cellHeight = static_cast<float>(texture->height()) / static_cast<float>(grid.y);
  if (cellWidth < 1.0f || cellHeight < 1.0f) {
    throw std::runtime_error(foundation::formatting::FormatComposite(
        "The image '{0}' of {1} x {2} pixels is too small for {3} x {4} cells",
        {ImagePath, std::to_string(texture->width()), std::to_string(texture->height()), std::to_string(grid.x),
         std::to_string(grid.y)}));
  }
  std::array<float, 4> border = GetBorder();
  // A border wider or taller than a cell would invert the nine-slice's middle: clamp it.
  const float limits[4] = {cellWidth, cellHeight, cellWidth, cellHeight};
  bool clamped = false;
  for (size_t i = 0; i < 4; ++i) {
    if (border[i] > limits[i]) {
      border[i] = limits[i];
      clamped = true;
    }
  }
  // Two sides that each fit can still overlap, so they are scaled down in proportion and together
  // fill the cell. With a cell 100 wide, left 90 and right 60, left becomes 100 * 90 / 150 = 60
  // and right the remaining 40. The right side must be computed second, as it uses the new left.
  // The divisor exceeds the cell width, which is at least 1, so it cannot be zero.
  if (border[0] + border[2] > cellWidth) {
    border[0] = cellWidth * border[0] / (border[0] + border[2]);
    border[2] = cellWidth - border[0];
    clamped = true;
  }
  if (border[1] + border[3] > cellHeight) {
    border[1] = cellHeight * border[1] / (border[1] + border[3]);
    border[3] = cellHeight - border[1];
    clamped = true;
  }
  if (clamped) host::EngineLog::Warning("The sliced border of '" + ImagePath + "' is larger than the image; clamped");
  const bool ui = _usage == SpriteUsage::UI;
  // UI sprites have their pivot in the centre, Game sprites in the middle of the bottom edge.
  const host::Vector2 pivot = ui ? host::Vector2{0.5f, 0.5f} : host::Vector2{0.5f, 0.0f};
  const float pixelsPerUnit = ui ? 100.0f : 1.0f;
  std::vector<std::shared_ptr<host::Sprite>> sprites;
  sprites.reserve(static_cast<size_t>(grid.x) * static_cast<size_t>(grid.y));
  // The sprite of row r and column c ends up at index r * columns + c: with 4 columns, row 1 and
  // column 2 give index 6. All sprites share the one texture.
  for (int r = 0; r < grid.y; ++r) {
    for (int c = 0; c < grid.x; ++c) {
      auto sprite = host::Sprite::Create(
          texture, host::Rect{cellWidth * static_cast<float>(c), cellHeight * static_cast<float>(r), cellWidth, cellHeight},
          pivot, pixelsPerUnit);
      sprite->border = host::SpriteBorder{border[0], border[1], border[2], border[3]};
      sprites.push_back(std::move(sprite));
    }
  }
  return sprites;
}

AssetManifestTexts AssetManifestTexts::ParseFromJson(const JsonObject& json) {
  AssetManifestTexts texts;
  for (const auto& [key, value] : json) texts.Entries.insert_or_assign(key, AssetManifestTextMetadata::ParseFromJson(AsObject(value)));
  return texts;
}

// On a missing key the output argument is left as it was, so a caller may preset a fallback.
bool AssetManifestTexts::TryGetLocalization(const std::string& key, AssetManifestTextMetadata& text) const {
  auto it = Entries.find(key);
  if (it == Entries.end()) return false;
  text = it->second;
  return true;
}

AssetManifestImages AssetManifestImages::ParseFromJson(const JsonObject& json) {
  AssetManifestImages images;
  for (const auto& [key, value] : json) {
    images.Entries.insert_or_assign(key, AssetManifestImageMetadata::ParseFromJson(AsObject(value)));
  }
  return images;
}

AssetManifest AssetManifest::ParseFromJson(std::string_view json) {
  JsonValue root;
  // The parser's own exception is translated, so malformed JSON and a root that is not an object
  // reach the caller as the same error.
  try {
    root = foundation::vrn::Json::Deserialize(json);
  } catch (const foundation::JsonParseError&) {
    throw AssetManifestError("Cannot parse json to dictionary");
  }
  const JsonObject* object = root.Get<JsonObject>();
  if (!object) throw AssetManifestError("Cannot parse json to dictionary");
  auto texts = object->find(TextsKey);
  if (texts == object->end() || !texts->second.Get<JsonObject>()) {
    throw AssetManifestError("Cannot find 'Texts' in AssetManifest json");
  }
  // Both sections are checked before either is parsed, so a missing image section is reported
  // ahead of any fault inside a text entry. Empty sections are accepted and give empty maps.
  auto images = object->find(ImagesKey);
  if (images == object->end() || !images->second.Get<JsonObject>()) {
    throw AssetManifestError("Cannot find 'Images' in AssetManifest json");
  }
  AssetManifest manifest;
  manifest.Texts = AssetManifestTexts::ParseFromJson(*texts->second.Get<JsonObject>());
  manifest.Images = AssetManifestImages::ParseFromJson(*images->second.Get<JsonObject>());
  return manifest;
}

}  // namespace fernwake::backend
