/*
 * Serves images, sprite sheets and texts out of three public maps through the LoadedAsset
 * interface, so a test can fill them and pass the object to code that reads loaded content. A
 * lookup with an absent key returns false, puts a message in error and leaves its other outputs
 * untouched.
 */
#pragma once
// A downloaded asset in memory: the images, sheets and texts a test puts in.

#include <map>
#include <memory>
#include <string>

#include "ui/ports/content.h"

namespace fernwake::ui::testing {

class FakeLoadedAsset : public LoadedAsset {
 public:
  std::shared_ptr<host::Sprite> AddImage(const std::string& key) {
    auto sprite = std::make_shared<host::Sprite>();
    sprite->name = key;
    // Map and caller share one sprite object, so a test can compare the returned pointer with what
    // a lookup gives.
    images[key] = sprite;
    return sprite;
  }
  void AddText(const std::string& key, const std::string& text) {
    texts[key] = std::make_shared<foundation::RawLiteralString>(text);
  }

  bool TryGetImage(const std::string& key, std::shared_ptr<host::Sprite>& sprite, std::string& error) const override {
    auto it = images.find(key);
    if (it == images.end()) {
      error = "Missing image with key '" + key + "'";
      return false;
    }
    sprite = it->second;
    // A null sprite put straight into the map also counts as not found, with error left as it was.
    return sprite != nullptr;
  }
  bool TryGetSpriteSheet(const std::string& key, foundation::SharedSpriteList& frames, host::Vector2Int& dimensions,
                         std::string& error) const override {
    auto it = sheets.find(key);
    if (it == sheets.end()) {
      error = "Missing sprite sheet with key '" + key + "'";
      return false;
    }
    frames = it->second.first;
    dimensions = it->second.second;
    return true;
  }
  bool TryGetText(const std::string& key, foundation::LocalizedString& text, TextStyleType& style,
                  std::string& error) const override {
    auto it = texts.find(key);
    if (it == texts.end()) {
      error = "Missing text with key '" + key + "'";
      return false;
    }
    text = it->second;
    // No style is stored with a text, so a successful lookup reports None.
    style = TextStyleType::None;
    return true;
  }

  std::map<std::string, std::shared_ptr<host::Sprite>> images;
  std::map<std::string, std::pair<foundation::SharedSpriteList, host::Vector2Int>> sheets;
  std::map<std::string, foundation::LocalizedString> texts;
};

}  // namespace fernwake::ui::testing
