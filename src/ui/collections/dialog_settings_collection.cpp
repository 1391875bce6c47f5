/*
 * Turns one manifest entry into an immutable dialog held by shared pointer, and answers lookups of
 * dialogs by identifier. EntryFromManifest checks the entry itself and hands its lines one by one
 * to LineFromManifest, which resolves enumeration names through NameOrDefault. A failure at any
 * depth leaves its reason in the ManifestAssets and comes back as an empty optional, so one bad
 * line drops the whole dialog. DialogSettingsAssetSource only reads: it passes an identifier on to
 * the collection's static lookups.
 */
#include "ui/collections/dialog_settings_collection.h"

#include <utility>
#include <vector>

namespace fernwake::ui {

namespace {

using tutorials::DialogLineSettings;

// An unset name is the enumeration's first value.
template <class E>
bool NameOrDefault(ManifestAssets& assets, const std::string& name, E fallback, E& value) {
  // The caller chooses the fallback, so a blank name succeeds while a misspelt one fails. Names
  // must match an enumerator exactly, case included, and `value` is left untouched on failure.
  if (name.empty()) {
    value = fallback;
    return true;
  }
  for (const auto& [enumerator, v] : foundation::EnumInfo<E>::Values) {
    if (enumerator == name) {
      value = v;
      return true;
    }
  }
  return assets.Fail("unknown value \"" + name + "\"");
}

std::optional<DialogLineSettings> LineFromManifest(const manifest_pb::DialogLineValue& line, ManifestAssets& assets) {
  using F = foundation::DialogCharacterType;
  F main{}, extra{};
  DialogLineSettings::TalkingCharacterType talking{};
  tutorials::DialogVisualisationType visualisation{};
  // The chain stops at the first bad name, and that one is reported. A line that sets none of
  // these gets no characters, Main talking and Full visualisation.
  if (!NameOrDefault(assets, line.main_character(), F::None, main) ||
      !NameOrDefault(assets, line.extra_character(), F::None, extra) ||
      !NameOrDefault(assets, line.talking(), DialogLineSettings::TalkingCharacterType::Main, talking) ||
      !NameOrDefault(assets, line.visualisation(), tutorials::DialogVisualisationType::Full, visualisation)) {
    return std::nullopt;
  }
  if (line.text_key().empty()) {
    assets.Fail("a line has no text key");
    return std::nullopt;
  }
  std::vector<tutorials::DialogParameterData> parameters;
  for (const auto& parameter : line.parameter()) {
    DialogLineSettings::ParameterType type{};
    if (!NameOrDefault(assets, parameter.type(), DialogLineSettings::ParameterType::Custom, type)) return std::nullopt;
    parameters.emplace_back(type, parameter.custom_key());
  }
  return DialogLineSettings(tutorials::DialogCharacterData(main), tutorials::DialogCharacterData(extra), talking,
                            visualisation, line.text_key(), std::move(parameters), line.button_key(), line.pause());
}

}  // namespace

std::optional<DialogSettingsAssetCollection::Entry> DialogSettingsAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  if (entry.key().empty()) {
    assets.Fail("it has no identifier");
    return std::nullopt;
  }
  if (!entry.has_dialog()) {
    assets.Fail("it has no dialog");
    return std::nullopt;
  }
  tutorials::DialogSettings::DialogCinematicModeType mode{};
  if (!NameOrDefault(assets, entry.dialog().cinematic_mode(), tutorials::DialogSettings::DialogCinematicModeType::None,
                     mode)) {
    return std::nullopt;
  }
  std::vector<DialogLineSettings> lines;
  for (const auto& line : entry.dialog().line()) {
    auto settings = LineFromManifest(line, assets);
    if (!settings) return std::nullopt;
    lines.push_back(std::move(*settings));
  }
  // A dialog without lines parses without error, so it has to be refused here.
  if (lines.empty()) {
    assets.Fail("it has no lines");
    return std::nullopt;
  }
  return Entry(entry.key(), std::make_shared<const tutorials::DialogSettings>(mode, std::move(lines)));
}

std::shared_ptr<const tutorials::DialogSettings> DialogSettingsAssetSource::FindDialogSettings(
    std::string_view dialogIdentifier) const {
  const std::string key(dialogIdentifier);
  // Asking ContainsAsset first keeps an unknown identifier from reaching GetAsset; null is an
  // ordinary answer here.
  if (!DialogSettingsAssetCollection::ContainsAsset(key)) return nullptr;
  return DialogSettingsAssetCollection::GetAsset(key);
}

}  // namespace fernwake::ui
