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
#include "save_round_trip.h"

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
  return fernwake::fuzzing::CheckSaveRoundTrip(data, size, BuildAndWrite);
}
