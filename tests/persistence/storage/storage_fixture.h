#pragma once
// What the storage tests stand on: a folder in memory, a preference store and a clock the test
// moves by hand. Each test file adds how it opens its storage.

#include <cstdint>

#include "foundation/values/date_time.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "persistence/storage/storage.h"

namespace fernwake::persistence {

struct StorageFixtureBase {
  host::MemoryFileSystem files;
  host::MemoryPrefStore prefs;
  int64_t now = foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc).Ticks();

  Storage::Clock Clock() {
    return [this] { return foundation::DateTime(now, foundation::DateTimeKind::Utc); };
  }
};

}  // namespace fernwake::persistence
