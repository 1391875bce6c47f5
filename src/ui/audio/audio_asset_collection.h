#pragma once
// The sound-effect clips by Clip, authored in the collection's manifest; each value names a clip of
// the host's asset store.

#include <memory>
#include <optional>

#include "host/audio/sound.h"
#include "ui/audio/audio_types.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/manifest_loader.h"

namespace fernwake::ui {

namespace entries {
struct AudioClipDictionary : SerializableDictionary<Clip, std::shared_ptr<host::SoundClip>> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

class AudioAssetCollection
    : public DictionaryAssetCollection<entries::AudioClipDictionary, Clip, std::shared_ptr<host::SoundClip>,
                                       AudioAssetCollection> {
 public:
  using AudioClipDictionary = entries::AudioClipDictionary;
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

}  // namespace fernwake::ui
