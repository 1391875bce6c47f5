#pragma once
// The remembered username sign-in and the checks of a typed name and password. The name and the
// password's hash live in the player's storage file "Player", dictionary "HavrelAccountStorage";
// the hash is kept sealed under the app's secure key (host/storage/secure_store.h) and opened
// only when a sign-in needs it. Each storage operation opens the file, works on the dictionary
// and saves the file before it returns.

#include <optional>
#include <string>
#include <string_view>

#include "persistence/storage/storage_dictionary.h"

namespace fernwake::backend {

class HavrelUtils {
 public:
  HavrelUtils() = delete;

  static constexpr std::string_view PlayerFile = "Player";
  static constexpr std::string_view AccountStorageKey = "HavrelAccountStorage";
  static constexpr std::string_view UsernameKey = "Username";
  static constexpr std::string_view PasswordKey = "Password";
  static constexpr int MinUserNameLength = 3;
  static constexpr int MaxUserNameLength = 25;
  static constexpr int MinPasswordLength = 5;

  // The app's persistent data folder, under which the player's file lives (empty: in memory only).
  static void Configure(std::string persistentDataPath);

  static void SaveAccountToStorage(const std::string& username, const std::string& hashedPassword);
  // Empty texts when nothing (or nothing readable) is remembered.
  static void LoadAccountFromStorage(std::string& username, std::string& password);
  static void DeleteAccountFromStorage();

  // The dictionary's own reading and writing, apart from the file (the fuzz target's road).
  static void ReadAccount(const persistence::StorageDictionary& account, std::string& username,
                          std::string& password);
  static void WriteAccount(persistence::StorageDictionary& account, const std::string& username,
                           const std::string& hashedPassword);

  // Checks in order: terms, name given, name length, password given, password length, password
  // ASCII only. The first failing check's key goes to `error`; none when all pass.
  static bool ValidateUsernamePasswordInput(const std::string& username, const std::string& password,
                                            bool termsAccepted, std::optional<std::string>& error);
  static bool IsValidUsername(const std::string& username);
  static bool IsValidPassword(const std::string& password);
  // Forgets the configured folder and any in-memory file (tests).
  static void ResetForTesting();
};

}  // namespace fernwake::backend
