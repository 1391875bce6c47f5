#include "app/profile/about_you_data.h"

#include <utility>

#include "app/device/record_reads.h"
#include "foundation/text/localization.h"
#include "foundation/values/utf.h"

namespace fernwake::app {

namespace {

constexpr const char* Owner = "AboutYouData";

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The first `max` UTF-16 code units, one fewer when the last would be the first half of a pair.
std::string CutToCodeUnits(const std::string& text, size_t max) {
  std::u16string units = foundation::Utf8ToUtf16(text);
  if (units.size() <= max) return text;
  size_t length = max;
  if (length > 0 && IsHighSurrogate(units[length - 1])) --length;
  units.resize(length);
  return foundation::Utf16ToUtf8(units);
}

}  // namespace

AboutYouData::AboutYouData(persistence::StorageDictionary storage, GameEventSequenceManager& gameEventSequenceManager,
                           app::User& user)
    : _storage(std::move(storage)), _gameEventSequenceManager(gameEventSequenceManager), _user(user) {
  _playerName = records::ReadText(_storage, PlayerNameKey, "", Owner);
}

void AboutYouData::SetPlayerName(const std::optional<std::string>& name) {
  if (name && !name->empty()) {
    _playerName = CutToCodeUnits(*name, MaxPlayerNameCharacters);
  } else if (_playerName.empty()) {
    _playerName = foundation::Localization::TranslateInternal(DefaultPlayerNameKey);
  }
}

persistence::StorageDictionary AboutYouData::Serialize() const {
  // A view shares the record's map: writing through the copy writes the record.
  persistence::StorageDictionary storage = _storage;
  storage.Set(PlayerNameKey, _playerName);
  return storage;
}

}  // namespace fernwake::app
