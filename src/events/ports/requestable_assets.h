#pragma once
// Downloadable event content: one content key per event, its download and the loaded texts and
// images. The online services implement these; until they land only tests provide them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/boosts/boost_ports.h"
#include "foundation/anim/sprite_animator.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "host/math/vector.h"
#include "host/render/sprite.h"

namespace fernwake::events {

using foundation::TextStyleType;

// A text of a downloaded asset with the look it asks for and the values of its placeholders.
struct TextMetaData {
  foundation::LocalizedString Text;
  TextStyleType Style = TextStyleType::None;
  std::vector<std::string> Parameters;
};

// One downloaded asset: images, sprite sheets and texts by key.
class LoadedAsset {
 public:
  virtual ~LoadedAsset() = default;
  // The first sprite stored under the key; false with "Missing image with key '<key>'" when the key
  // is absent, false when the sprite is missing.
  virtual bool TryGetImage(const std::string& key, std::shared_ptr<host::Sprite>& sprite,
                           std::string& error) const = 0;
  // The frames and the sheet's dimensions (frames across and down).
  virtual bool TryGetSpriteSheet(const std::string& key, foundation::SharedSpriteList& frames,
                                 host::Vector2Int& dimensions, std::string& error) const = 0;
  virtual bool TryGetText(const std::string& key, foundation::LocalizedString& text, TextStyleType& style,
                          std::string& error) const = 0;
  // The values that fill the placeholders of the key's text, in order; none by default.
  virtual std::vector<std::string> GetTextParameters(const std::string& key) const {
    (void)key;
    return {};
  }

  // The text of the key, or none.
  foundation::LocalizedString GetText(const std::string& key) const {
    auto data = GetTextMetaData(key);
    return data ? data->Text : nullptr;
  }
  // The text of the key with its look, or none.
  std::optional<TextMetaData> GetTextMetaData(const std::string& key) const {
    TextMetaData data;
    std::string error;
    if (!TryGetText(key, data.Text, data.Style, error) || data.Text == nullptr) return std::nullopt;
    data.Parameters = GetTextParameters(key);
    return data;
  }
};

// One downloadable content key of an event; the boosts hand it through as their event's asset.
class RequestableAsset : public economy::RequestableAsset {
 public:
  virtual const std::string& Key() const = 0;
  // Whether the content is on the device.
  virtual bool Downloaded() const = 0;
  // Asks for the download of the key with its expiry; AssetDownloadedEvent follows once it is there.
  virtual void DownloadAsset() = 0;
  // The loaded asset (loaded once and kept), or none while the download is not fulfilled.
  virtual std::shared_ptr<const LoadedAsset> LoadAsset() = 0;
  // Gives up the handle's claim on the content; the handle answers as not downloaded afterwards.
  virtual void Dispose() = 0;
  // Whether the content will not come: its request was dropped (the CDN does not offer the key, or
  // the request expired). Downloaded stays false.
  virtual bool Unavailable() const { return false; }
  // Raised when the download completes.
  host::Event<RequestableAsset&> AssetDownloadedEvent;
  // Raised once when the request is dropped unfulfilled, so what waits for the content can stop.
  host::Event<RequestableAsset&> AssetUnavailableEvent;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

namespace RequestableAssetEventUtilities {
// The key of a currency's name text in an event's content: the currency's name and "Name".
inline std::string GetCurrencyNameKey(std::string_view currencyName) { return std::string(currencyName) + "Name"; }
}  // namespace RequestableAssetEventUtilities

// Where the handles come from.
class RequestableAssets {
 public:
  virtual ~RequestableAssets() = default;
  // A handle of a non-empty key expiring at the given time (trusted now + 1 h without one).
  virtual std::unique_ptr<RequestableAsset> CreateAsset(const std::string& key,
                                                        std::optional<foundation::DateTime> expiry) = 0;

  // None for an empty key or without a source.
  static std::unique_ptr<RequestableAsset> ConstructRequestableAsset(const std::string& key,
                                                                     std::optional<foundation::DateTime> expiry,
                                                                     RequestableAssets* assets) {
    if (key.empty() || assets == nullptr) return nullptr;
    return assets->CreateAsset(key, expiry);
  }
};

}  // namespace fernwake::events
