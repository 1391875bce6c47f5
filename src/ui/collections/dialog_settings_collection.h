#pragma once
// The character dialogs by their identifier (data/Assets/Dialogs/dialog_settings.txtpb), and the
// lookup the dialog manager is given over them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tutorials/dialogs/dialog_settings.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/manifest_loader.h"

namespace fernwake::ui {

namespace entries {
struct DialogSettingsDictionary : SerializableDictionary<std::string, std::shared_ptr<const tutorials::DialogSettings>> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

class DialogSettingsAssetCollection
    : public DictionaryAssetCollection<entries::DialogSettingsDictionary, std::string,
                                       std::shared_ptr<const tutorials::DialogSettings>, DialogSettingsAssetCollection> {
 public:
  // An entry without lines, or with an unknown enumeration name, is left out (logged).
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

// An unknown identifier is not an error for the dialogs: it is looked up without a warning.
class DialogSettingsAssetSource final : public tutorials::IDialogSettingsSource {
 public:
  std::shared_ptr<const tutorials::DialogSettings> FindDialogSettings(std::string_view dialogIdentifier) const override;
};

}  // namespace fernwake::ui
