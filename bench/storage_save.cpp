// The whole save of a park-sized game tree (encode, hash, write the temporary file, flush it to
// disk, rename it over the version file, sync the folder) beside the encode alone and encode plus
// hash, so the cost of making the save crash-safe shows next to the cost of the format.
//
// The folder is made in the working directory rather than in /tmp, which may live in memory and
// would hide the cost of the flushes.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/core/log.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "park_tree.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/storage.h"
#include "persistence/storage/storage_dictionary.h"

namespace {

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveMap;
using fernwake::persistence::Storage;
using fernwake::persistence::StorageDictionary;

using park_tree::kBuildings;

// A game root as the managers write it: an island grid of placed buildings with their modules,
// wallets, statistics and tutorial flags.
void FillPark(StorageDictionary root) {
  StorageDictionary game = root.GetStorageDict("CloudStorageRoot").GetStorageDict("GameRoot");
  park_tree::Numbers numbers;
  auto next = [&] { return numbers.Next(); };
  StorageDictionary grid = game.GetStorageDict("Island01").GetStorageDict("IsometricGrid");
  for (int i = 0; i < kBuildings; ++i) {
    const int u = static_cast<int>(next() % 512), v = static_cast<int>(next() % 512);
    StorageDictionary object = grid.GetStorageDict("(" + std::to_string(u) + "," + std::to_string(v) + ")#" + std::to_string(i));
    const char* kind = numbers.Kind();
    object.Set("PrefabName", kind);
    StorageDictionary tile = object.GetStorageDict("GridTile");
    tile.Set("UniqueIdentifier", "b-" + std::to_string(100000 + i));
    tile.Set("Rotation", static_cast<int32_t>(next() % 4));
    StorageDictionary building = object.GetStorageDict("Building");
    building.Set("Level", static_cast<int32_t>(next() % 10));
    building.Set("LastCollected", numbers.StoredUtcTime());
    building.Set("Profit", static_cast<int64_t>(next() % 100000));
    building.Set("Workers", std::vector<int32_t>{static_cast<int32_t>(next() % 5), static_cast<int32_t>(next() % 5)});
  }
  StorageDictionary wallet = game.GetStorageDict("Wallet");
  for (const char* currency : {"Cash", "Gold", "XP", "Appeal", "BasicToken", "FoodMeat", "FoodFish"})
    wallet.Set(currency, static_cast<int64_t>(next()));
  StorageDictionary tutorials = game.GetStorageDict("TutorialManager");
  for (int t = 0; t < 27; ++t) tutorials.GetStorageDict(std::to_string(t)).Set("IsCompleted", (next() & 1) != 0);
}

struct Park {
  std::string folder;
  host::PosixFileSystem files;
  host::MemoryPrefStore prefs;
  std::unique_ptr<Storage> storage;

  Park() {
    std::string pattern = (std::filesystem::current_path() / "storage-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    storage = std::make_unique<Storage>(folder, Storage::Clock{}, &files, &prefs);
    FillPark(StorageDictionary(storage->Root()));
  }
  ~Park() {
    storage.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

Park& ThePark() {
  static Park park;
  return park;
}

void Report(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(state.iterations() * kBuildings);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_EncodeOnly(benchmark::State& state) {
  const SaveMap& tree = *ThePark().storage->Root();
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = SaveGameSerialization::ToBytes(tree);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, bytes);
}

void BM_EncodeAndHash(benchmark::State& state) {
  const SaveMap& tree = *ThePark().storage->Root();
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = SaveGameSerialization::ToBytes(tree);
    bytes = out.size();
    auto hash = Storage::CreateFileHash(out);
    benchmark::DoNotOptimize(hash.data());
  }
  Report(state, bytes);
}

void BM_WholeSave(benchmark::State& state) {
  Park& park = ThePark();
  for (auto _ : state) {
    if (!park.storage->Save()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  Report(state, SaveGameSerialization::ToBytes(*park.storage->Root()).size());
}

BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAndHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
