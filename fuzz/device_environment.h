#pragma once
// What the fuzz targets that build per-install records need around them, set up once per process:
// a quiet log, runners without scene objects (so nothing piles up in the host between inputs), a
// trusted clock that stands still and one culture.

#include "foundation/routines/play_mode.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/storage/resources.h"

namespace fernwake::fuzzing {

inline void SetUpDeviceEnvironment() {
  static const foundation::ManualTrustedClock clock(
      foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc));
  static const bool ready = [] {
    host::EngineLog::SetEcho(false);
    foundation::PlayMode::SetForTesting(false);
    foundation::TrustedClock::Install(&clock);
    host::Resources::SetOverrideForTesting(
        "Localization/Cultures",
        "<Cultures><Culture><Name>en-US</Name><Identifier>English</Identifier><NativeName>English</NativeName>"
        "<TextAsset>Localization/English</TextAsset><ISOCode>en</ISOCode><LocalizationKey>language.English</LocalizationKey></Culture></Cultures>");
    return true;
  }();
  (void)ready;
}

}  // namespace fernwake::fuzzing
