/*
 * Keeps one remembered sign-in, a name and a sealed password hash, and checks typed names and
 * passwords. Saving, loading and deleting all go through WithAccountFile, which chooses between a
 * file on disk and one in memory and saves only when the work asks for it. ReadAccount and
 * WriteAccount do the opening and sealing on the dictionary alone. The folder and the memory file
 * are shared by the whole process, so Configure belongs before the first storage call.
 */
#include "backend/havrel/havrel_utils.h"

#include <exception>
#include <memory>

#include "app/web/security_utils.h"
#include "foundation/values/utf.h"
#include "host/core/log.h"
#include "host/storage/secure_store.h"
#include "persistence/storage/storage.h"

namespace fernwake::backend {
namespace {

std::string& HavrelUtilsDataPath() {
  static std::string path;
  return path;
}
// Without a folder the file is kept in memory for the process, as a storage without a path is.
std::unique_ptr<persistence::Storage>& HavrelUtilsMemoryFile() {
  static std::unique_ptr<persistence::Storage> file;
  return file;
}

// `work` gets the account dictionary and returns whether the file is to be saved afterwards.
// `opened` owns a disk storage until the end of the call, while the memory storage outlives it;
// `file` points at whichever is in use.
template <class F>
void WithAccountFile(F&& work) {
  std::unique_ptr<persistence::Storage> opened;
  persistence::Storage* file = nullptr;
  if (HavrelUtilsDataPath().empty()) {
    // Created once and then reused; a new storage for each call would lose what the previous call
    // saved.
    if (!HavrelUtilsMemoryFile()) HavrelUtilsMemoryFile() = std::make_unique<persistence::Storage>(std::nullopt);
    file = HavrelUtilsMemoryFile().get();
  } else {
    opened = std::make_unique<persistence::Storage>(persistence::Lifecycles::GetPath(
        HavrelUtilsDataPath(), persistence::StorageLifecycle::Player, HavrelUtils::PlayerFile));
    file = opened.get();
  }
  persistence::StorageDictionary account(file->GetDictionary(HavrelUtils::AccountStorageKey));
  if (work(account)) file->Save();
}

// Counts UTF-16 units, not bytes or visible characters: "é" is two bytes in UTF-8 but counts 1,
// and an emoji beyond U+FFFF counts 2.
int HavrelUtf16Length(const std::string& text) { return static_cast<int>(foundation::Utf8ToUtf16(text).size()); }

// The text under the key; a missing key is empty, another kind empty with a log.
std::string ReadAccountText(const persistence::StorageDictionary& account, std::string_view key) {
  try {
    return account.Get<std::string>(key, std::string());
  } catch (const std::exception& failure) {
    host::EngineLog::Error("[HavrelUtils]: The remembered account's " + std::string(key) +
                           " is not a text and reads as empty: " + failure.what());
    return {};
  }
}

}  // namespace

// A sign-in already saved in memory is not moved to the new folder.
void HavrelUtils::Configure(std::string persistentDataPath) { HavrelUtilsDataPath() = std::move(persistentDataPath); }

void HavrelUtils::ReadAccount(const persistence::StorageDictionary& account, std::string& username,
                              std::string& password) {
  username = ReadAccountText(account, UsernameKey);
  password.clear();
  const std::string sealed = ReadAccountText(account, PasswordKey);
  // With no stored hash the name is still returned, so a form can be filled in; a hash that will
  // not open empties both.
  if (sealed.empty()) return;
  if (auto hash = host::SecureStore::Open(sealed)) {
    password = std::move(*hash);
  } else {
    // The sealed hash stays in the file: a key that comes back opens it again.
    host::EngineLog::Warning("[HavrelUtils]: The remembered password cannot be opened with this device's key; "
                             "the remembered sign-in reads as empty.");
    username.clear();
  }
}

void HavrelUtils::WriteAccount(persistence::StorageDictionary& account, const std::string& username,
                               const std::string& hashedPassword) {
  // Sealing comes before either Set, so a failure leaves the earlier name and hash together
  // instead of pairing a new name with an old hash.
  const std::optional<std::string> sealed = host::SecureStore::Seal(hashedPassword);
  if (!sealed) {
    host::EngineLog::Error("[HavrelUtils]: The password could not be sealed; the sign-in is not remembered.");
    return;
  }
  account.Set(UsernameKey, username);
  account.Set(PasswordKey, *sealed);
}

void HavrelUtils::SaveAccountToStorage(const std::string& username, const std::string& hashedPassword) {
  WithAccountFile([&](persistence::StorageDictionary& account) {
    WriteAccount(account, username, hashedPassword);
    // Also true when WriteAccount gave up; the dictionary is then saved with its earlier content.
    return true;
  });
}

void HavrelUtils::LoadAccountFromStorage(std::string& username, std::string& password) {
  WithAccountFile([&](persistence::StorageDictionary& account) {
    ReadAccount(account, username, password);
    // Loading changes nothing, so the file is not written.
    return false;
  });
}

void HavrelUtils::DeleteAccountFromStorage() {
  WithAccountFile([](persistence::StorageDictionary& account) {
    // Empties the whole account dictionary, not just the name and password keys.
    account.InternalDictionary()->clear();
    return true;
  });
}

bool HavrelUtils::IsValidUsername(const std::string& username) {
  const int length = HavrelUtf16Length(username);
  // Both limits are inclusive, so 3 and 25 units pass.
  return length >= MinUserNameLength && length <= MaxUserNameLength;
}

bool HavrelUtils::IsValidPassword(const std::string& password) { return HavrelUtf16Length(password) >= MinPasswordLength; }

bool HavrelUtils::ValidateUsernamePasswordInput(const std::string& username, const std::string& password,
                                                bool termsAccepted, std::optional<std::string>& error) {
  // The result is read from `error` at the end, so a key left from an earlier check must go first.
  // With the terms accepted, the name "Al" and no password, the answer is TQP_NAME_LENGTH_ERROR,
  // and the password is not looked at.
  error.reset();
  if (!termsAccepted) error = "TQP_TOS_ACCEPT";
  else if (username.empty()) error = "TQP_USERNAME_EMPTY";
  else if (!IsValidUsername(username)) error = "TQP_NAME_LENGTH_ERROR";
  else if (password.empty()) error = "TQP_PASSWORD_EMPTY";
  else if (!IsValidPassword(password)) error = "TQP_PASSWORD_LENGTH_ERROR";
  // The wire hash turns every non-ASCII character into "?", so such passwords would share a hash.
  else if (!app::SecurityUtils::IsAsciiText(password)) error = "TQP_PASSWORD_ASCII_ERROR";
  return !error.has_value();
}

void HavrelUtils::ResetForTesting() {
  HavrelUtilsDataPath().clear();
  HavrelUtilsMemoryFile().reset();
}

}  // namespace fernwake::backend
