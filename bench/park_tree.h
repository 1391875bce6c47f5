#pragma once
// What every save benchmark's park is made of: one park, described in plain structs and drawn from
// one fixed sequence of numbers, so that each run and each benchmark measures the same park.
//
// It has the shape of a played park: islands whose grid holds buildings with their modules and
// workers, the animals of the habitats, the walkers on the roads, quests, statistics, a wallet and
// tutorial flags. Texts repeat as a real park repeats them (prefab, module, species and walker
// kinds, quest ids, a building's id named again by the walkers heading for it), while names and
// grid cells are mostly distinct.

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace park_tree {

inline constexpr int kIslands = 3;
inline constexpr int kBuildings = 2000;  // over all islands
inline constexpr int kAnimals = 600;
inline constexpr int kWalkers = 800;
inline constexpr int kQuests = 120;
inline constexpr int kStatistics = 64;
inline constexpr int kTutorials = 27;

inline constexpr const char* kKinds[] = {"Carousel", "Kiosk",  "FerrisWheel", "Restroom", "IceCreamStand", "Aviary",
                                         "Bench",    "Fountain", "RollerCoaster", "Greenhouse", "Bakery", "Arcade"};
inline constexpr uint32_t kKindCount = static_cast<uint32_t>(std::size(kKinds));
inline constexpr const char* kModules[] = {"Decoration", "SpeedUpgrade", "CapacityUpgrade", "Lighting", "Queue",
                                           "Souvenirs"};
inline constexpr const char* kSpecies[] = {"Triceratops", "Stegosaurus", "Velociraptor", "Brachiosaurus",
                                           "Pteranodon",  "Ankylosaurus", "Parasaurolophus", "Dimetrodon"};
inline constexpr const char* kWalkerKinds[] = {"Visitor", "Family", "Child", "Keeper", "Cleaner", "Vip"};
inline constexpr const char* kCurrencies[] = {"Cash", "Gold", "XP", "Appeal", "BasicToken", "FoodMeat", "FoodFish"};
inline constexpr const char* kIslandNames[] = {"Island01", "Island02", "Island03"};

// The same numbers on every run, cheap to draw.
class Numbers {
 public:
  uint32_t Next() { return seed_ = seed_ * 1664525u + 1013904223u; }
  uint32_t Below(uint32_t n) { return Next() % n; }
  const char* Kind() { return kKinds[Next() % kKindCount]; }
  template <class Array>
  const char* Pick(const Array& texts) {
    return texts[Next() % std::size(texts)];
  }
  // A UTC date-time in its stored 64-bit form, some time after the start of 2024.
  int64_t StoredUtcTime() { return (int64_t{1} << 62) | (638396640000000000 + static_cast<int64_t>(Next()) * 10000); }

 private:
  uint32_t seed_ = 12345;
};

struct Module {
  std::string kind;
  int32_t level;
  bool active;
};

struct Building {
  std::string cell;  // "(u,v)#n", the grid key
  std::string prefab;
  std::string id;
  int32_t rotation;
  int32_t level;
  int64_t lastCollected;
  int64_t profit;
  std::vector<int32_t> workers;
  std::vector<Module> modules;
};

struct Animal {
  std::string species;
  std::string name;
  std::string habitat;  // the id of the building it lives in
  int32_t age;
  float happiness;
  int64_t fed;
  bool baby;
};

struct Walker {
  std::string kind;
  std::string target;  // the id of the building it walks to
  int32_t x, y;
  float mood;
  int32_t spent;
};

struct Island {
  std::string name;
  std::vector<Building> buildings;
  std::vector<Animal> animals;
  std::vector<Walker> walkers;
};

struct Quest {
  std::string id;
  int32_t progress, goal;
  bool completed;
  int64_t started;
};

struct Stat {
  std::string name;
  int64_t value;
};

struct Park {
  std::string name;
  int64_t saved;
  std::vector<Island> islands;
  std::vector<Quest> quests;
  std::vector<Stat> statistics;
  std::vector<Stat> wallet;
  std::vector<bool> tutorials;
};

inline Park MakePark() {
  Numbers numbers;
  Park park;
  park.name = "Fernwake Park";
  park.saved = (int64_t{1} << 62) | 638396640000000000;
  for (int i = 0; i < kIslands; ++i) park.islands.push_back(Island{kIslandNames[i], {}, {}, {}});
  for (int i = 0; i < kBuildings; ++i) {
    Island& island = park.islands[static_cast<size_t>(i % kIslands)];
    Building b;
    const uint32_t u = numbers.Below(512), v = numbers.Below(512);
    b.cell = "(" + std::to_string(u) + "," + std::to_string(v) + ")#" + std::to_string(i);
    b.prefab = numbers.Kind();
    b.id = "b-" + std::to_string(100000 + i);
    b.rotation = static_cast<int32_t>(numbers.Below(4));
    b.level = static_cast<int32_t>(numbers.Below(10));
    b.lastCollected = numbers.StoredUtcTime();
    b.profit = numbers.Below(100000);
    b.workers = {static_cast<int32_t>(numbers.Below(5)), static_cast<int32_t>(numbers.Below(5))};
    for (uint32_t m = numbers.Below(4); m > 0; --m) {
      b.modules.push_back(Module{numbers.Pick(kModules), static_cast<int32_t>(numbers.Below(5)), numbers.Below(3) != 0});
    }
    island.buildings.push_back(std::move(b));
  }
  for (int i = 0; i < kAnimals; ++i) {
    Island& island = park.islands[static_cast<size_t>(i % kIslands)];
    Animal a;
    a.species = numbers.Pick(kSpecies);
    a.name = a.species + " " + std::to_string(i);
    a.habitat = island.buildings[numbers.Below(static_cast<uint32_t>(island.buildings.size()))].id;
    a.age = static_cast<int32_t>(numbers.Below(3650));
    a.happiness = static_cast<float>(numbers.Below(1000)) / 1000.0f;
    a.fed = numbers.StoredUtcTime();
    a.baby = numbers.Below(8) == 0;
    island.animals.push_back(std::move(a));
  }
  for (int i = 0; i < kWalkers; ++i) {
    Island& island = park.islands[static_cast<size_t>(i % kIslands)];
    Walker w;
    w.kind = numbers.Pick(kWalkerKinds);
    w.target = island.buildings[numbers.Below(static_cast<uint32_t>(island.buildings.size()))].id;
    w.x = static_cast<int32_t>(numbers.Below(512));
    w.y = static_cast<int32_t>(numbers.Below(512));
    w.mood = static_cast<float>(numbers.Below(100)) / 100.0f;
    w.spent = static_cast<int32_t>(numbers.Below(500));
    island.walkers.push_back(std::move(w));
  }
  for (int i = 0; i < kQuests; ++i) {
    const int32_t goal = static_cast<int32_t>(1 + numbers.Below(50));
    const int32_t progress = static_cast<int32_t>(numbers.Below(static_cast<uint32_t>(goal) + 1));
    park.quests.push_back(Quest{"quest_" + std::to_string(i), progress, goal, progress == goal, numbers.StoredUtcTime()});
  }
  for (int i = 0; i < kStatistics; ++i) {
    park.statistics.push_back(Stat{"stat_" + std::string(numbers.Kind()) + "_" + std::to_string(i), numbers.Next()});
  }
  for (const char* currency : kCurrencies) park.wallet.push_back(Stat{currency, numbers.Next()});
  for (int t = 0; t < kTutorials; ++t) park.tutorials.push_back((numbers.Next() & 1) != 0);
  return park;
}

inline const Park& ThePark() {
  static const Park park = MakePark();
  return park;
}

// Lays the park on a side x side walking island: roads every 12 cells both ways, then each of the
// park's buildings at the first free one of eight seeded places, 1 to 4 cells a side. `Area` is the
// grid's area type, made from (u, v, width, height).
template <typename Area, typename WalkIsland>
void LayOnGrid(WalkIsland& island, int side) {
  for (int line = 6; line < side; line += 12)
    for (int along = 6; along < side - 6; ++along) {
      island.AddRoad({along, line});
      island.AddRoad({line, along});
    }
  Numbers numbers;
  size_t kind = 0;
  for (const Island& parkIsland : ThePark().islands)
    for (size_t b = 0; b < parkIsland.buildings.size(); ++b) {
      const int su = static_cast<int>(1 + (numbers.Next() >> 16) % 4), sv = static_cast<int>(1 + (numbers.Next() >> 16) % 4);
      for (int tries = 0; tries < 8; ++tries) {
        const int u = static_cast<int>((numbers.Next() >> 8) % side), v = static_cast<int>((numbers.Next() >> 8) % side);
        if (island.AddBuilding(kind, Area(u, v, su, sv))) break;
      }
      ++kind;
    }
}

}  // namespace park_tree
