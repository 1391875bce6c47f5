#pragma once
// The kinds of food a habitat's animals need, and the food a tray shows. Stored as its number.

#include <cstdint>

namespace fernwake::habitats {

enum class AnimalNeeds : int32_t { None = 0, Fish = 1, Vegetables = 2, Meat = 3 };

}  // namespace fernwake::habitats
