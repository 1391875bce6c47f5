#pragma once

#include <cstdint>

namespace fernwake::analytics {

// Selects one of the four property maps, and on the wire one of the four property lists.
enum class OrvikUserPropertyType : int32_t { User = 0, Device = 1, App = 2, Campaign = 3 };

}  // namespace fernwake::analytics
