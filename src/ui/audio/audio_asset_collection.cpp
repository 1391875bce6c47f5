/*
 * Turns one manifest entry into a pair of clip key and sound, key first; the first step that fails
 * yields nullopt, so no half-filled entry comes out.
 */
#include "ui/audio/audio_asset_collection.h"

namespace fernwake::ui {

std::optional<AudioAssetCollection::Entry> AudioAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  Clip key{};
  std::shared_ptr<host::SoundClip> clip;
  if (!assets.Key(entry.key(), key)) return std::nullopt;
  if (!entry.has_sound()) {
    assets.Fail("no sound clip given");
    return std::nullopt;
  }
  if (!assets.Asset(entry.sound(), "sound clip", clip)) return std::nullopt;
  return Entry(key, std::move(clip));
}

}  // namespace fernwake::ui
