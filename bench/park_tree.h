#pragma once
// What every save benchmark's park is made of: the number of buildings, their kinds, and one fixed
// sequence of numbers that their fields are drawn from, so that each run and each benchmark
// measures the same park.

#include <cstdint>
#include <iterator>

namespace park_tree {

inline constexpr int kBuildings = 2000;
inline constexpr const char* kKinds[] = {"Carousel", "Kiosk",  "FerrisWheel", "Restroom", "IceCreamStand", "Aviary",
                                         "Bench",    "Fountain", "RollerCoaster", "Greenhouse", "Bakery", "Arcade"};
inline constexpr uint32_t kKindCount = static_cast<uint32_t>(std::size(kKinds));

// The same numbers on every run, cheap to draw.
class Numbers {
 public:
  uint32_t Next() { return seed_ = seed_ * 1664525u + 1013904223u; }
  const char* Kind() { return kKinds[Next() % kKindCount]; }
  // A UTC date-time in its stored 64-bit form, some time after the start of 2024.
  int64_t StoredUtcTime() { return (int64_t{1} << 62) | (638396640000000000 + static_cast<int64_t>(Next()) * 10000); }

 private:
  uint32_t seed_ = 12345;
};

}  // namespace park_tree
