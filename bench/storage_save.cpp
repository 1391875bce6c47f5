// The whole save of the park (park_tree.h) as the game makes it: encode, hash, write the temporary
// file, flush it to disk, rename it over the version file, flush the folder, then keep the hash in
// the preference file (its own temporary file, flush, rename and folder flush). Beside it:
//
// - BareDurableWrites: only the durable writes that save must make, of the same bytes: both files'
//   temporary file, flush, rename and folder flush. WholeSave / BareDurableWrites is the cost of
//   everything the save does beyond what any crash-safe save has to pay for;
// - EncodeOnly and EncodeAndHash: the format's share;
// - ProtobufEncodeAndBareWrites: protobuf's encode of the same park (park.proto, into a reused
//   string) followed by the same bare writes: what the save would cost with an encoder exactly as
//   fast as protobuf's and everything else free, the floor for WholeSave / BareDurableWrites.
//
// The files go to a fresh folder under the temporary folder (TMPDIR, else /tmp), which must be on
// a real disk for the flushes to mean anything: a warning is printed when it is in memory.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/vfs.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "park_formats.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/storage.h"
#include "persistence/storage/storage_dictionary.h"

namespace {

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveMap;
using fernwake::persistence::SaveValue;
using fernwake::persistence::Storage;
using fernwake::persistence::StorageDictionary;

using park_tree::kBuildings;

constexpr long kTmpfsMagic = 0x01021994;

// A data folder as the game lays it out: the preference file at its top, the save's version files
// in Storage/Game.
struct Park {
  std::string folder;
  std::string saveFolder;
  host::PosixFileSystem files;
  std::unique_ptr<host::FilePrefStore> prefs;
  std::unique_ptr<Storage> storage;
  int64_t saves = 0;

  Park() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fernwake-storage-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("fernwake-storage-bench: cannot make its folder");
      std::exit(1);
    }
    folder = pattern;
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) == 0 && static_cast<long>(info.f_type) == kTmpfsMagic) {
      std::fprintf(stderr,
                   "warning: %s is in memory (tmpfs), so the flushes cost nothing; set TMPDIR to a folder on "
                   "disk to measure a real save\n",
                   folder.c_str());
    }
    saveFolder = folder + "/Storage/Game";
    std::filesystem::create_directories(saveFolder);
    prefs = std::make_unique<host::FilePrefStore>(folder + "/prefs");
    storage = std::make_unique<Storage>(saveFolder, Storage::Clock{}, &files, prefs.get());
    park_tree::FillSaveTree(StorageDictionary(storage->Root()), park_tree::ThePark());
  }
  ~Park() {
    storage.reset();
    prefs.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // Between two saves the game has changed: a new time stamp, so a new hash for the preference file.
  void Play() {
    StorageDictionary(storage->Root())
        .GetStorageDict("CloudStorageRoot")
        .GetStorageDict("GameRoot")
        .Set("Saved", park_tree::ThePark().saved + ++saves);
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

// Into one vector reused from save to save, as the storage writes.
void EncodeOnly(benchmark::State& state) {
  const SaveMap& tree = *ThePark().storage->Root();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    SaveGameSerialization::ToBytes(tree, out);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, out.size());
}

void EncodeAndHash(benchmark::State& state) {
  const SaveMap& tree = *ThePark().storage->Root();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    SaveGameSerialization::ToBytes(tree, out);
    auto hash = Storage::CreateFileHash(out);
    benchmark::DoNotOptimize(hash.data());
  }
  Report(state, out.size());
}

void WholeSave(benchmark::State& state) {
  Park& park = ThePark();
  for (auto _ : state) {
    park.Play();
    if (!park.storage->Save()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  Report(state, SaveGameSerialization::ToBytes(*park.storage->Root()).size());
}

// Temporary file, write, flush, close, rename over the target, flush the folder.
void WriteDurably(host::FileSystem& files, const std::string& folder, const std::string& name,
                  const std::vector<uint8_t>& bytes) {
  const std::string temp = folder + "/tmp_" + name;
  auto file = files.OpenWrite(temp);
  file->Write(bytes);
  file->Sync();
  file->Close();
  files.Rename(temp, folder + "/" + name);
  files.SyncDirectory(folder);
}

// The bytes a save writes: the save file, and the preference file as it stands after a save.
struct SavedBytes {
  std::vector<uint8_t> save;
  std::vector<uint8_t> prefs;
};
std::optional<SavedBytes> BytesOfASave(Park& park) {
  park.Play();
  if (!park.storage->Save()) return std::nullopt;
  return SavedBytes{SaveGameSerialization::ToBytes(*park.storage->Root()), park.files.ReadAllBytes(park.prefs->Path())};
}

void BareDurableWrites(benchmark::State& state) {
  Park& park = ThePark();
  const std::optional<SavedBytes> bytes = BytesOfASave(park);
  if (!bytes) {
    state.SkipWithError("the save failed");
    return;
  }
  for (auto _ : state) {
    WriteDurably(park.files, park.saveFolder, "Bare", bytes->save);
    WriteDurably(park.files, park.folder, "bare_prefs", bytes->prefs);
  }
  Report(state, bytes->save.size());
}

void ProtobufEncodeAndBareWrites(benchmark::State& state) {
  Park& park = ThePark();
  const std::optional<SavedBytes> bytes = BytesOfASave(park);
  if (!bytes) {
    state.SkipWithError("the save failed");
    return;
  }
  const auto proto = park_tree::ProtoOf(park_tree::ThePark());
  std::string encoded;
  for (auto _ : state) {
    proto.SerializeToString(&encoded);
    benchmark::DoNotOptimize(encoded.data());
    WriteDurably(park.files, park.saveFolder, "Bare", bytes->save);
    WriteDurably(park.files, park.folder, "bare_prefs", bytes->prefs);
  }
  Report(state, bytes->save.size());
}

BENCHMARK(EncodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeAndHash)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BareDurableWrites)->Unit(benchmark::kMillisecond);
BENCHMARK(ProtobufEncodeAndBareWrites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
