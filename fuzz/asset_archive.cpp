// Arbitrary archive bytes, asset keys and languages unpacked into the content cache of a temporary
// folder. After every step nothing exists outside the folder, and a failed step leaves no folder of
// its key and language.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/support/temp_folder.h"
#include "backend/content/content_paths.h"
#include "backend/content/downloaded_asset.h"
#include "fuzz_bytes.h"

namespace {

namespace fs = std::filesystem;
using fernwake::backend::ContentPaths;
using fernwake::backend::DownloadedAssetLanguage;

// Names with the characters that could reach outside a folder, often.
std::string Name(FuzzBytes& in) {
  static const char alphabet[] = "ab./\\-_.\0";
  std::string name;
  const int length = in.Next() % 6;
  for (int i = 0; i < length; ++i) name += alphabet[in.Next() % (sizeof alphabet - 1)];
  return name;
}

struct ArchiveWorld {
  fernwake::testing::TempFolder root{"fernwake-fuzz-archive"};
  std::string data = (fs::path(root.Path()) / "data").string();

  ArchiveWorld() {
    fs::create_directories(fs::path(root.Path()) / "outside");
    fs::create_directories(data);
    ContentPaths::Configure("", data);
  }

  void Run(FuzzBytes& in) {
    const std::string key = Name(in);
    const std::string language = Name(in);
    std::vector<uint8_t> bytes;
    const int length = in.Next() * 4;
    for (int i = 0; i < length && !in.Empty(); ++i) bytes.push_back(in.Next());
    std::unique_ptr<DownloadedAssetLanguage> record;
    std::string error;
    const bool ok = DownloadedAssetLanguage::TryExtractZip(bytes, key, language, record, error);
    if (ok != (record != nullptr)) std::abort();
    if (!ok && ContentPaths::IsSafeName(key) && ContentPaths::IsSafeName(language) &&
        fs::exists(DownloadedAssetLanguage::GetAssetPath(key, language))) {
      std::abort();
    }
  }

  // Only the data folder and the untouched "outside" folder are at the top.
  void Check() {
    for (const auto& entry : fs::directory_iterator(root.Path())) {
      const std::string name = entry.path().filename().string();
      if (name != "data" && name != "outside") std::abort();
    }
    if (!fs::is_empty(fs::path(root.Path()) / "outside")) std::abort();
    for (const auto& entry : fs::directory_iterator(data)) {
      if (entry.path().filename() != "DownloadedAssets") std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunFuzzSteps<ArchiveWorld>(data, size);
}
