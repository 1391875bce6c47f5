// Encode and decode speed of the save format against protobuf on the same data, in two shapes:
//
// - Flat*: a flat list of a few thousand identical building records (id, kind, position, level,
//   two time stamps, a name), the best case for the format's record fast paths;
// - Park*: the whole nested park of park_tree.h (islands, grid objects with tiles, buildings and
//   their modules, animals, walkers, quests, statistics, wallet, tutorials) as the game stores it,
//   and the same data in protobuf's schema. Protobuf decodes into a fresh message and into a
//   message on a fresh arena.
//
// Bytes/s is each format's own encoded size per second; items/s counts buildings, which is the
// like-for-like figure. Compare runs with interleaving and repetitions (see README).

#include <benchmark/benchmark.h>
#include <google/protobuf/arena.h>

#include <memory>
#include <string>
#include <vector>

#include "park_formats.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/storage_dictionary.h"

namespace {

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveList;
using fernwake::persistence::SaveMap;
using fernwake::persistence::SaveValue;

using park_tree::kBuildings;

struct Record {
  int32_t id, x, y, level;
  int64_t built, collected;
  const char* kind;
  std::string name;
};

const std::vector<Record>& Records() {
  static const std::vector<Record> records = [] {
    std::vector<Record> out;
    park_tree::Numbers numbers;
    for (int i = 0; i < kBuildings; ++i) {
      Record r;
      r.id = 100000 + i;
      r.kind = numbers.Kind();
      r.x = static_cast<int32_t>(numbers.Next() % 512) - 256;
      r.y = static_cast<int32_t>(numbers.Next() % 512) - 256;
      r.level = static_cast<int32_t>(numbers.Next() % 10);
      r.built = numbers.StoredUtcTime();
      r.collected = numbers.StoredUtcTime();
      r.name = std::string(r.kind) + " " + std::to_string(i);
      out.push_back(std::move(r));
    }
    return out;
  }();
  return records;
}

std::shared_ptr<SaveMap> SaveTree() {
  auto root = std::make_shared<SaveMap>();
  root->insert_or_assign("name", SaveValue("Fernwake Park"));
  root->insert_or_assign("saved", SaveValue(int64_t{(int64_t{1} << 62) | 638396640000000000}));
  auto list = std::make_shared<SaveList>();
  for (const Record& r : Records()) {
    auto b = std::make_shared<SaveMap>();
    b->reserve(8);
    b->insert_or_assign("id", SaveValue(r.id));
    b->insert_or_assign("kind", SaveValue(r.kind));
    b->insert_or_assign("x", SaveValue(r.x));
    b->insert_or_assign("y", SaveValue(r.y));
    b->insert_or_assign("level", SaveValue(r.level));
    b->insert_or_assign("built", SaveValue(r.built));
    b->insert_or_assign("collected", SaveValue(r.collected));
    b->insert_or_assign("name", SaveValue(r.name));
    list->items.push_back(SaveValue(b));
  }
  root->insert_or_assign("buildings", SaveValue(list));
  return root;
}

fernwake::bench::FlatPark ProtoTree() {
  fernwake::bench::FlatPark park;
  park.set_name("Fernwake Park");
  park.set_saved((int64_t{1} << 62) | 638396640000000000);
  for (const Record& r : Records()) {
    auto* b = park.add_buildings();
    b->set_id(r.id);
    b->set_kind(r.kind);
    b->set_x(r.x);
    b->set_y(r.y);
    b->set_level(r.level);
    b->set_built(r.built);
    b->set_collected(r.collected);
    b->set_name(r.name);
  }
  return park;
}

void Report(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBuildings);
  state.counters["size_bytes"] = static_cast<double>(bytes);
}

// Our format's encode and decode of one tree. The encode writes into a new vector each time, or
// into one vector reused from run to run: each as the protobuf encode it is compared with.
void SaveFormatEncode(benchmark::State& state, const SaveMap& tree, bool reuse) {
  size_t size = 0;
  std::vector<uint8_t> out;
  for (auto _ : state) {
    if (reuse) {
      SaveGameSerialization::ToBytes(tree, out);
      size = out.size();
      benchmark::DoNotOptimize(out.data());
    } else {
      auto bytes = SaveGameSerialization::ToBytes(tree);
      size = bytes.size();
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  Report(state, size);
}

void SaveFormatDecode(benchmark::State& state, const SaveMap& tree) {
  const auto bytes = SaveGameSerialization::ToBytes(tree);
  for (auto _ : state) {
    auto read = SaveGameSerialization::FromBytes(bytes);
    benchmark::DoNotOptimize(read.get());
  }
  Report(state, bytes.size());
}

void FlatSaveFormatEncode(benchmark::State& state) { SaveFormatEncode(state, *SaveTree(), false); }
void FlatSaveFormatDecode(benchmark::State& state) { SaveFormatDecode(state, *SaveTree()); }

void FlatProtobufEncode(benchmark::State& state) {
  const auto park = ProtoTree();
  size_t size = 0;
  for (auto _ : state) {
    std::string out;
    park.SerializeToString(&out);
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, size);
}

void FlatProtobufDecode(benchmark::State& state) {
  std::string bytes;
  ProtoTree().SerializeToString(&bytes);
  for (auto _ : state) {
    fernwake::bench::FlatPark park;
    park.ParseFromString(bytes);
    benchmark::DoNotOptimize(&park);
  }
  Report(state, bytes.size());
}

BENCHMARK(FlatSaveFormatEncode);
BENCHMARK(FlatProtobufEncode);
BENCHMARK(FlatSaveFormatDecode);
BENCHMARK(FlatProtobufDecode);

// ---- the nested park ----

std::shared_ptr<SaveMap> ParkSaveTree() {
  auto root = std::make_shared<SaveMap>();
  park_tree::FillSaveTree(fernwake::persistence::StorageDictionary(root), park_tree::ThePark());
  return root;
}

void ParkSaveFormatEncode(benchmark::State& state) { SaveFormatEncode(state, *ParkSaveTree(), true); }
void ParkSaveFormatDecode(benchmark::State& state) { SaveFormatDecode(state, *ParkSaveTree()); }

// Into one output string, reused from run to run as a caller that saves often would.
void ParkProtobufEncode(benchmark::State& state) {
  const auto park = park_tree::ProtoOf(park_tree::ThePark());
  std::string out;
  for (auto _ : state) {
    park.SerializeToString(&out);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, out.size());
}

void ParkProtobufDecode(benchmark::State& state) {
  std::string bytes;
  park_tree::ProtoOf(park_tree::ThePark()).SerializeToString(&bytes);
  for (auto _ : state) {
    fernwake::bench::Park park;
    park.ParseFromString(bytes);
    benchmark::DoNotOptimize(&park);
  }
  Report(state, bytes.size());
}

void ParkProtobufArenaDecode(benchmark::State& state) {
  std::string bytes;
  park_tree::ProtoOf(park_tree::ThePark()).SerializeToString(&bytes);
  for (auto _ : state) {
    google::protobuf::Arena arena;
    auto* park = google::protobuf::Arena::CreateMessage<fernwake::bench::Park>(&arena);
    park->ParseFromString(bytes);
    benchmark::DoNotOptimize(park);
  }
  Report(state, bytes.size());
}

BENCHMARK(ParkSaveFormatEncode);
BENCHMARK(ParkProtobufEncode);
BENCHMARK(ParkSaveFormatDecode);
BENCHMARK(ParkProtobufDecode);
BENCHMARK(ParkProtobufArenaDecode);

}  // namespace

BENCHMARK_MAIN();
