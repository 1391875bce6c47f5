#pragma once
// The small player profile kept with the game: the name the player gave (12 characters at most,
// counted in UTF-16 code units). It also holds the gameplay step log and the user record it was
// built with, for the profile popups.

#include <optional>
#include <string>

#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class GameEventSequenceManager;
class User;

class AboutYouData final : public persistence::IStorable {
 public:
  static constexpr const char* PlayerNameKey = "PlayerName";
  static constexpr int MaxPlayerNameCharacters = 12;
  static constexpr int UnknownAge = -1;
  // The translation key of the name given when the player gives none.
  static constexpr const char* DefaultPlayerNameKey = "player";

  // Reads "PlayerName" (empty when missing or, logged, of another kind). The collaborators must
  // outlive the record.
  AboutYouData(persistence::StorageDictionary storage, GameEventSequenceManager& gameEventSequenceManager, User& user);

  const std::string& PlayerName() const { return _playerName; }
  GameEventSequenceManager& StepLog() { return _gameEventSequenceManager; }
  app::User& User() { return _user; }

  // A non-empty name is kept, cut to its first 12 characters (a surrogate pair is never split); an
  // empty or absent one keeps the current name, or gives the translated "player" when that is empty.
  void SetPlayerName(const std::optional<std::string>& name);

  persistence::StorageDictionary Serialize() const override;

 private:
  persistence::StorageDictionary _storage;
  GameEventSequenceManager& _gameEventSequenceManager;
  app::User& _user;
  std::string _playerName;
};

}  // namespace fernwake::app
