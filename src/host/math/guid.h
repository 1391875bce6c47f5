#pragma once
// Random GUIDs (version 4) for naming save lineages and states.

#include <string>

namespace host {

// 36 characters, lower-case and hyphenated: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" (y one of 8, 9, a, b).
std::string NewGuid();

}  // namespace host
