#pragma once
// What makes a run repeatable: a fixed starting date for the device's clocks, a fixed time zone,
// and seeded random sources. With these, and frames of a fixed delta, every clock the game reads
// (the device clock, the time since boot, the trusted clock built on them, the frame clocks)
// advances only with the frames.

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// "2026-03-01", "2026-03-01T09:30", "2026-03-01T09:30:15" or either of the last two with a final
// "Z": a UTC moment in 100-ns ticks since 0001-01-01; none for anything else (years 1 to 9999).
std::optional<int64_t> ParseUtcDate(std::string_view text);

// The device clock starts at `utcTicks` and the time since boot as if the device had started at
// the Unix epoch (so a later run at a later date sees a device that ran on, not one rebooted), and
// the device's time zone is UTC. Call before anything reads the clocks.
void StartFixedTime(int64_t utcTicks);

// The engine's global random source and the GUIDs, each from the seed.
void SeedRandomSources(uint32_t seed);

}  // namespace host
