#pragma once
// Random GUIDs (version 4) for naming save lineages and states. They come from the operating
// system's random source, never from the engine's global one (a GUID drawn there would shift every
// later game draw). A replayed run seeds them instead, from a generator of their own, so that the
// same run names the same things.

#include <cstdint>
#include <string>

namespace host {

// 36 characters, lower-case and hyphenated: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" (y one of 8, 9, a, b).
std::string NewGuid();

// From now on GUIDs follow a sequence fixed by `seed`.
void SeedGuids(uint32_t seed);
// Back to the operating system's source.
void UnseedGuids();

}  // namespace host
