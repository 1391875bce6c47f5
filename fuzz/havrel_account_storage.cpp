// Feeds arbitrary save nodes as the remembered account's dictionary: it is loaded, saved into a
// fresh dictionary and loaded again. The second load must equal the first, and nothing may throw
// (wrong kinds and hashes that do not open read as empty).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "backend/havrel/havrel_utils.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/storage_dictionary.h"

using fernwake::backend::HavrelUtils;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::StorageDictionary;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::persistence::SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const fernwake::persistence::SaveFormatError&) {
    return 0;
  }
  const StorageDictionary account(root);
  std::string username, password;
  HavrelUtils::ReadAccount(account, username, password);

  StorageDictionary saved;
  HavrelUtils::WriteAccount(saved, username, password);
  std::string usernameAgain, passwordAgain;
  HavrelUtils::ReadAccount(saved, usernameAgain, passwordAgain);
  if (usernameAgain != username || passwordAgain != password) std::abort();
  return 0;
}
