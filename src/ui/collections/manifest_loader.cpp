#include "ui/collections/manifest_loader.h"

#include <google/protobuf/text_format.h>

#include <array>
#include <utility>

#include "host/assets/manifest_text.h"
#include "host/core/log.h"
#include "host/storage/resources.h"

namespace fernwake::ui {

bool ManifestAssets::Sprite(const std::string& name, bool required, std::shared_ptr<host::Sprite>& sprite) {
  sprite = nullptr;
  if (name.empty()) return required ? Fail("a sprite is missing") : true;
  return Asset(name, "sprite", sprite);
}

bool ManifestAssets::Sprites(const google::protobuf::RepeatedPtrField<std::string>& names,
                             foundation::SharedSpriteList& sprites) {
  foundation::SpriteList list;
  for (const auto& name : names) {
    std::shared_ptr<host::Sprite> sprite;
    if (!Sprite(name, true, sprite)) return false;
    list.push_back(std::move(sprite));
  }
  sprites = foundation::MakeSpriteList(std::move(list));
  return true;
}

bool ManifestAssets::AnimationMode(const std::string& name, foundation::AnimationMode& mode) {
  using M = foundation::AnimationMode;
  static constexpr std::array<std::pair<std::string_view, M>, 6> kModes{{{"Loop", M::Loop},
                                                                         {"PingEndPong", M::PingEndPong},
                                                                         {"Random", M::Random},
                                                                         {"Single", M::Single},
                                                                         {"SyncedLoop", M::SyncedLoop},
                                                                         {"PingPongEnd", M::PingPongEnd}}};
  mode = M::Loop;
  if (name.empty()) return true;
  for (const auto& [text, value] : kModes) {
    if (text == name) {
      mode = value;
      return true;
    }
  }
  return Fail("unknown animation mode \"" + name + "\"");
}

ParsedCollectionManifest ParseCollectionManifest(std::string_view file, std::string_view text) {
  ParsedCollectionManifest parsed;
  google::protobuf::TextFormat::Parser parser;
  for (const auto& chunk : host::SplitManifestEntries(text)) {
    host::ManifestErrors errors(chunk.line);
    parser.RecordErrorsTo(&errors);
    manifest_pb::CollectionManifest manifest;
    if (!parser.ParseFromString(std::string(chunk.text), &manifest)) {
      LogSkippedEntry(file, chunk.line, "", errors.first().empty() ? "it does not parse" : errors.first());
      continue;
    }
    if (manifest.has_log_missing_asset()) parsed.logMissingAsset = manifest.log_missing_asset();
    for (auto& entry : *manifest.mutable_entry()) parsed.entries.push_back({chunk.line, std::move(entry)});
  }
  return parsed;
}

void LogSkippedEntry(std::string_view file, int line, const std::string& key, const std::string& why) {
  host::EngineLog::Error("[AssetCollection] " + std::string(file) + ":" + std::to_string(line) + ": entry" +
                         (key.empty() ? std::string() : " '" + key + "'") + " left out: " + why);
}

std::optional<std::string> ReadCollectionManifest(std::string_view path) {
  auto text = host::Resources::LoadText(path);
  if (!text) host::EngineLog::Error("[AssetCollection] " + std::string(path) + ": cannot be read");
  return text;
}

}  // namespace fernwake::ui
