// The cloud save's blob of the park (park_tree.h): the save's root text, as the cloud storage
// uploads it, compressed and Base64-encoded (Encode), then decoded back to the text (Decode), as a
// pulled blob is. The blob's size is reported as a counter.

#include <benchmark/benchmark.h>

#include <string>

#include "backend/havrel/havrel_string_compression.h"
#include "park_formats.h"
#include "persistence/storage/storage_controller.h"
#include "persistence/storage/storage_dictionary.h"

namespace {

using fernwake::backend::HavrelCloudSavingExtensions;
using fernwake::backend::HavrelStringCompression;
using fernwake::persistence::StorageController;
using fernwake::persistence::StorageDictionary;

const std::string& ParkText() {
  static const std::string text = [] {
    StorageDictionary root;
    park_tree::FillSaveTree(root, park_tree::ThePark());
    return StorageController::StorageToString(root.GetStorageDict("CloudStorageRoot"));
  }();
  return text;
}

void Encode(benchmark::State& state) {
  const std::string& text = ParkText();
  std::string blob;
  for (auto _ : state) {
    blob = HavrelStringCompression::ToBase64(HavrelStringCompression::Compress(text));
    benchmark::DoNotOptimize(blob.data());
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.counters["blob_bytes"] = static_cast<double>(blob.size());
}
BENCHMARK(Encode)->Unit(benchmark::kMillisecond);

void Decode(benchmark::State& state) {
  const std::string blob = HavrelStringCompression::ToBase64(HavrelStringCompression::Compress(ParkText()));
  std::string text;
  for (auto _ : state) {
    if (!HavrelCloudSavingExtensions::TryDecompressSaveData(blob, text)) state.SkipWithError("the blob did not decode");
    benchmark::DoNotOptimize(text.data());
  }
  if (text != ParkText()) state.SkipWithError("the blob decoded to another text");
  state.counters["blob_bytes"] = static_cast<double>(blob.size());
}
BENCHMARK(Decode)->Unit(benchmark::kMillisecond);

void RoundTrip(benchmark::State& state) {
  const std::string& text = ParkText();
  std::string back;
  for (auto _ : state) {
    const std::string blob = HavrelStringCompression::ToBase64(HavrelStringCompression::Compress(text));
    HavrelCloudSavingExtensions::TryDecompressSaveData(blob, back);
    benchmark::DoNotOptimize(back.data());
  }
}
BENCHMARK(RoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
