// Feeds arbitrary text to the readers of a downloaded cloud save: the game-version text of the
// backend's save data and the save's own root text. Neither may crash; a version compares
// consistently with this build's; a root text that was read must write back and read again to the
// same tree.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/build/game_constants.h"
#include "host/core/log.h"
#include "persistence/cloud/cloud_types.h"
#include "persistence/cloud/conflict_resolver.h"
#include "persistence/storage/storage_controller.h"
#include "persistence/storage/storage_dictionary.h"
#include "fuzz_text.h"

using fernwake::persistence::ConflictResolver;
using fernwake::persistence::HavrelRemoteGameVersion;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageController;
using fernwake::persistence::StorageDictionary;

namespace {

ConflictResolver::CloudGameVersionState Mirror(ConflictResolver::CloudGameVersionState state) {
  using S = ConflictResolver::CloudGameVersionState;
  if (state == S::Newer) return S::Older;
  if (state == S::Older) return S::Newer;
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = FuzzInputText(data, size);

  // The first line is a version text; the rest a cloud save's root text.
  const size_t newline = text.find('\n');
  const std::string_view versionText = text.substr(0, newline);
  const std::string_view saveText = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

  const HavrelRemoteGameVersion local(fernwake::foundation::VRNGameConstants::GameVersion);
  const HavrelRemoteGameVersion remote(versionText);
  if (ConflictResolver::ResolveVersion(local, remote) != Mirror(ConflictResolver::ResolveVersion(remote, local)))
    std::abort();

  StorageDictionary storage;
  if (!StorageController::StringToStorage(saveText, storage)) {
    // A refused text leaves an empty view, never a half-read one.
    if (!storage.InternalDictionary() || !storage.InternalDictionary()->empty()) std::abort();
    return 0;
  }
  const std::string written = StorageController::StorageToString(storage);
  StorageDictionary again;
  if (!StorageController::StringToStorage(written, again)) std::abort();
  if (!(SaveValue(storage.InternalDictionary()) == SaveValue(again.InternalDictionary()))) std::abort();
  return 0;
}
