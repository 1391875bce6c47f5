#pragma once
// The check shared by the fuzz targets that build records from a save: the bytes are read as a
// save root (input that is no save is skipped), built and written back; a second build on the
// bytes written must read without a single error and write the same bytes again. A target may name
// errors that a record repeats on every read by design (an entry it keeps as saved because it
// cannot use it): those alone are let through on the second build.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/log.h"
#include "persistence/savegame/save_game_serialization.h"

namespace fernwake::fuzzing {

template <class BuildAndWrite>
int CheckSaveRoundTrip(const uint8_t* data, size_t size, BuildAndWrite buildAndWrite,
                       bool (*repeatsByDesign)(std::string_view error) = nullptr) {
  using persistence::SaveGameSerialization;
  persistence::SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const persistence::SaveFormatError&) {
    return 0;
  }
  const std::vector<uint8_t> written = buildAndWrite(root);

  host::LogCapture logs;
  const persistence::SaveValue::MapPtr again = SaveGameSerialization::FromBytes(written);
  const std::vector<uint8_t> rewritten = buildAndWrite(again);
  if (logs.Count(host::LogLevel::Exception) != 0) std::abort();
  for (const std::string& error : logs.Texts(host::LogLevel::Error))
    if (!repeatsByDesign || !repeatsByDesign(error)) std::abort();
  if (rewritten != written) std::abort();
  return 0;
}

}  // namespace fernwake::fuzzing
