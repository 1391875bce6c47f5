// Reads arbitrary bytes through the save reader as a device root, builds the per-install record
// on it and writes it back. Whatever the bytes hold, building never fails and the write-back is
// whole: a second build on the bytes written reads without a single error and writes the same
// bytes again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/device/device.h"
#include "device_environment.h"
#include "foundation/routines/play_mode.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "persistence/savegame/save_game_serialization.h"

using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;

namespace {

std::vector<uint8_t> BuildAndWrite(const SaveValue::MapPtr& root) {
  StorageDictionary deviceRoot(root);
  fernwake::app::Device device(deviceRoot);
  device.Serialize();
  device.Release();
  return SaveGameSerialization::ToBytes(*root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();

  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  const std::vector<uint8_t> written = BuildAndWrite(root);

  host::LogCapture logs;
  const SaveValue::MapPtr again = SaveGameSerialization::FromBytes(written);
  const std::vector<uint8_t> rewritten = BuildAndWrite(again);
  if (logs.Count(host::LogLevel::Error) != 0 || logs.Count(host::LogLevel::Exception) != 0) std::abort();
  if (rewritten != written) std::abort();
  return 0;
}
