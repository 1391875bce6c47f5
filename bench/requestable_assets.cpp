// A downloaded event asset of 30 images of 256 x 256: unpacking its archive into the cache
// (target: under 40 ms) and loading it from there, with the hash checks, the decoding and the
// sprites (target: under 80 ms).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tests/support/temp_folder.h"
#include "backend/content/content_paths.h"
#include "backend/content/downloaded_asset.h"
#include "foundation/files/zip_helper.h"
#include "host/core/log.h"
#include "host/render/image_codec.h"

namespace {

using fernwake::backend::ContentPaths;
using fernwake::backend::DownloadedAssetLanguage;

// Shared by the manifest and the image entries in Archive, so the two loops there cover the same
// indices.
constexpr int kImages = 30;

// Images with some texture, so they compress like art rather than like a flat colour.
std::vector<uint8_t> Image(int seed) {
  std::vector<uint8_t> rgba(256 * 256 * 4);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      uint8_t* p = &rgba[static_cast<size_t>(y * 256 + x) * 4];
      // The casts keep the low eight bits, so values wrap rather than clamp: with seed 29 and x
      // 100, 100 + 203 = 303 is stored as 47. The seed shifts the ramp, so the images differ from
      // one another.
      p[0] = static_cast<uint8_t>(x + seed * 7);
      p[1] = static_cast<uint8_t>(y ^ (x >> 2));
      p[2] = static_cast<uint8_t>((x * y + seed) >> 5);
      p[3] = 255;
    }
  }
  std::vector<uint8_t> png;
  std::string error;
  host::EncodePng(256, 256, rgba, png, error);
  return png;
}

std::vector<uint8_t> Archive(const std::string& folder) {
  // Leaves two objects open, the root and "Images"; the "}}" after the loop closes both.
  std::string manifest = R"({"Texts": {"Title": {"Text": "Sale"}}, "Images": {)";
  for (int i = 0; i < kImages; ++i) {
    // The separator goes before each entry except the first, which keeps the JSON free of a
    // trailing comma. For i = 1 this appends , "Image1": {"ImagePath": "image1.png"}, and the path
    // has to match the entry name given to the zip below.
    manifest += (i ? ", " : "") + std::string("\"Image") + std::to_string(i) + "\": {\"ImagePath\": \"image" +
                std::to_string(i) + ".png\"}";
  }
  manifest += "}}";
  const std::string path = folder + "/archive.zip";
  {
    // The inner block ends the writer's scope, after Complete, before the file is read back.
    auto zip = fernwake::foundation::ZipHelper::CreateNew(path);
    zip->Add("manifest.json", manifest);
    for (int i = 0; i < kImages; ++i) {
      const std::vector<uint8_t> png = Image(i);
      zip->Add("image" + std::to_string(i) + ".png", std::span<const uint8_t>(png));
    }
    zip->Complete();
  }
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_ExtractArchive(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  fernwake::testing::TempFolder folder("fernwake-bench-cdn");
  ContentPaths::Configure("", folder.Path());
  // Built before the loop, so encoding and zipping stay out of the measured time.
  const std::vector<uint8_t> archive = Archive(folder.Path());
  for (auto _ : state) {
    // Declared inside the loop, so each pass starts with an empty record and its destruction is
    // timed too.
    std::unique_ptr<DownloadedAssetLanguage> record;
    std::string error;
    if (!DownloadedAssetLanguage::TryExtractZip(archive, "Sale", "en", record, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(record);
  }
  state.counters["archive_kib"] = static_cast<double>(archive.size()) / 1024.0;
}
BENCHMARK(BM_ExtractArchive)->Unit(benchmark::kMillisecond);

void BM_LoadExtractedAsset(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  fernwake::testing::TempFolder folder("fernwake-bench-cdn");
  ContentPaths::Configure("", folder.Path());
  // Declared after the folder, so it is destroyed before the folder is.
  std::unique_ptr<DownloadedAssetLanguage> record;
  std::string error;
  // Extracted once, untimed; the loop below dereferences the record, so a failure has to return
  // here.
  if (!DownloadedAssetLanguage::TryExtractZip(Archive(folder.Path()), "Sale", "en", record, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    auto loaded = record->Load();
    if (!loaded) state.SkipWithError("the asset did not load");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadExtractedAsset)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
