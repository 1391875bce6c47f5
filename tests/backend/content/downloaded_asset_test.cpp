// The archive extraction into the cache folder, the cached language's checks when it loads, and the
// cache entry's languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/content/content_fixture.h"
#include "backend/content/content_paths.h"
#include "backend/content/downloaded_asset.h"
#include "host/core/log.h"
#include "support/temp_folder.h"

namespace fernwake::backend {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::SolidPng;
using testing::ZipOf;

// The image path here must match the name of the second entry in HudArchive, or extraction fails
// with a missing image. The text is also compared with the extracted manifest as it stands, so its
// spacing matters.
const std::string kHudManifest =
    R"({"Texts": {"Title": {"Text": "Spring"}}, "Images": {"HUDButton": {"ImagePath": "hud.png"}}})";

// Gives each test its own data folder, with a file beside the cache that serves as a witness: if a
// bad key or language code climbs out of the cache folder, save.dat or the folder listing shows
// it.
class DownloadedAssetTest : public ::testing::Test {
 protected:
  // The data member is declared last but is already built when this body runs, so its path can be
  // handed to ContentPaths here.
  DownloadedAssetTest() {
    ContentPaths::Configure("https://cdn.fern.test/", data.Path());
    // Something outside the cache that no name may reach.
    std::ofstream(data.File("save.dat")) << "the player's save";
  }
  // ContentPaths holds static settings that outlast the fixture. This body runs before data is
  // destroyed, so the settings let go of the folder first.
  ~DownloadedAssetTest() override { ContentPaths::Configure("", ""); }

  std::vector<uint8_t> HudArchive() const { return ZipOf({{"manifest.json", Bytes(kHudManifest)}, {"hud.png", SolidPng(8, 8)}}); }
  // Checks the contract of TryExtractZip on each call: success, a record and an empty error go
  // together, and so do failure, no record and an error text. Tests then need to check only the
  // record or the message they care about.
  std::unique_ptr<DownloadedAssetLanguage> Extract(const std::vector<uint8_t>& archive, const std::string& key,
                                                   const std::string& language, std::string* errorOut = nullptr) {
    std::unique_ptr<DownloadedAssetLanguage> record;
    std::string error;
    const bool ok = DownloadedAssetLanguage::TryExtractZip(archive, key, language, record, error);
    EXPECT_EQ(ok, record != nullptr);
    EXPECT_EQ(ok, error.empty()) << error;
    if (errorOut) *errorOut = error;
    return record;
  }
  // Every path under the data folder, relative to it.
  std::vector<std::string> Tree() const {
    // Directory iteration has no fixed order, so the paths are sorted to make two snapshots
    // comparable. Only names are compared, so a file rewritten in place would not show.
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(data.Path())) {
      paths.push_back(fs::relative(entry.path(), data.Path()).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  fernwake::testing::TempFolder data{"fernwake-content"};
};

TEST_F(DownloadedAssetTest, NamesThatAreNoPlainFileNameFailWithoutTouchingTheDisk) {
  // A first good download, whose folder a bad name must not reach either.
  ASSERT_NE(Extract(HudArchive(), "Spring", "en"), nullptr);
  // Taken after the good download, so the snapshot holds Spring/en. That folder is what a careless
  // join of key and language could overwrite or delete.
  const std::vector<std::string> before = Tree();
  struct Case {
    std::string key, language, imagePath;
  };
  // Each row spoils one of the three names and keeps the other two valid. The bad image paths use
  // the key Summer, which has no folder yet, so even an empty folder left behind by a failed
  // extraction changes the tree.
  const std::vector<Case> cases = {
      {"..", "en", "hud.png"},         {".", "en", "hud.png"},          {"", "en", "hud.png"},
      {"a/b", "en", "hud.png"},        {"a\\b", "en", "hud.png"},       {"/tmp", "en", "hud.png"},
      {"Spring", "..", "hud.png"},     {"Spring", "", "hud.png"},       {"Spring", "e n", "hud.png"},
      {"Spr ing", "en", "hud.png"},    {"Summer", "en", "../hud.png"},  {"Summer", "en", "/tmp/hud.png"},
      {"Summer", "en", "img/hud.png"}, {"Summer", "en", ".."},          {"Summer", "en", ""},
  };
  for (const Case& c : cases) {
    const std::string manifest =
        R"({"Texts": {}, "Images": {"HUDButton": {"ImagePath": ")" + c.imagePath + R"("}}})";
    // The image is stored under the same bad name that the manifest gives, so a refusal cannot be
    // blamed on a missing entry. The empty path is the exception, and its image is stored as x.
    const auto archive = ZipOf({{"manifest.json", Bytes(manifest)}, {c.imagePath.empty() ? "x" : c.imagePath, SolidPng(4, 4)}});
    std::string error;
    EXPECT_EQ(Extract(archive, c.key, c.language, &error), nullptr) << c.key << " " << c.language << " " << c.imagePath;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Tree(), before) << c.key << " " << c.language << " " << c.imagePath;
    // Deleting by such a name leaves everything too.
    DownloadedAssetLanguage::Delete(c.key, c.language);
    // Spring with the language .. shows why this matters: joined as a plain path it means the
    // DownloadedAssets folder itself, and deleting that would take the good download along.
    EXPECT_EQ(Tree(), before) << c.key << " " << c.language;
  }
}

TEST_F(DownloadedAssetTest, AFailedExtractionNamesWhatIsMissingAndLeavesNoLanguageFolder) {
  struct Case {
    std::string name;
    std::vector<uint8_t> archive;
    std::string errorFragment;
  };
  // Zeros pack small: an entry that unpacks past its limit from a small archive.
  std::vector<uint8_t> large(DownloadedAssetLanguage::MaxEntryBytes + 1, 0);
  // Manifest and image are valid here, so only the count can fail: two real entries plus
  // MaxEntries extras is two over the limit.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> many = {{"manifest.json", Bytes(kHudManifest)},
                                                                    {"hud.png", SolidPng(8, 8)}};
  for (size_t i = 0; i < DownloadedAssetLanguage::MaxEntries; ++i) many.push_back({"extra" + std::to_string(i), {1}});
  const std::vector<Case> cases = {
      {"no manifest", ZipOf({{"hud.png", SolidPng(8, 8)}}), "No 'manifest.json' was found"},
      {"no image", ZipOf({{"manifest.json", Bytes(kHudManifest)}}), "No 'hud.png' was found"},
      {"bad manifest", ZipOf({{"manifest.json", Bytes(R"({"Texts": {}})")}}),
       "Cannot find 'Images' in AssetManifest json"},
      {"not an archive", Bytes("not a zip at all"), "InvalidDataException"},
      {"entry past its limit", ZipOf({{"manifest.json", Bytes(kHudManifest)}, {"hud.png", large}}), "larger than"},
      {"too many entries", ZipOf(many), "more than 512 entries"},
  };
  // The cases share one key and language. That works because each failure must leave no folder, so
  // a leftover from one case would also fail the checks of the later ones.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Extract(c.archive, "Spring", "en", &error), nullptr) << c.name;
    EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(fs::exists(DownloadedAssetLanguage::GetAssetPath("Spring", "en"))) << c.name;
  }
}

TEST_F(DownloadedAssetTest, AnExtractedLanguageLoadsUntilAFileChanges) {
  auto record = Extract(HudArchive(), "Spring", "en");
  ASSERT_NE(record, nullptr);
  const fs::path folder = DownloadedAssetLanguage::GetAssetPath("Spring", "en");
  EXPECT_EQ(folder, fs::path(data.Path()) / "DownloadedAssets" / "Spring" / "en");
  EXPECT_EQ(testing::ReadFile(folder / "manifest.json"), kHudManifest);
  EXPECT_TRUE(record->DoesManifestExist());

  // The record survives a save and a restore.
  DownloadedAssetLanguage restored(record->Serialize());
  EXPECT_EQ(restored.ManifestHash(), record->ManifestHash());
  EXPECT_EQ(restored.ImageHashes().at("HUDButton"), record->ImageHashes().at("HUDButton"));
  auto loaded = restored.Load();
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->HasImage("HUDButton"));

  // Capturing starts after the good load, so the warnings below can only come from the changed
  // files.
  host::LogCapture log;
  // Still a valid 8 by 8 PNG, with red 10 instead of 200. Decoding would succeed, so only the hash
  // check can refuse it.
  const auto other = SolidPng(8, 8, 10);
  // The stream is a temporary that closes at the end of this statement, so the new bytes are on
  // disk before Load reads them.
  std::ofstream(folder / "hud.png", std::ios::binary).write(reinterpret_cast<const char*>(other.data()), other.size());
  EXPECT_EQ(restored.Load(), nullptr);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Image hashcode does not match"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Failed to load images for LoadedAsset"));

  // Well-formed and listing no images, so neither parsing nor the damaged picture can be the
  // cause: the manifest's own hash has to stop it.
  std::ofstream(folder / "manifest.json") << R"({"Texts": {}, "Images": {}})";
  EXPECT_EQ(restored.Load(), nullptr);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Manifest manifest hashcode does not match"));
}

TEST_F(DownloadedAssetTest, AnEntryLoadsThePreferredLanguageElseTheFirstThatLoads) {
  auto de = Extract(HudArchive(), "Spring", "de");
  auto fr = Extract(HudArchive(), "Spring", "fr");
  ASSERT_NE(de, nullptr);
  ASSERT_NE(fr, nullptr);
  // The German folder is damaged, so French is what loads for an English player.
  fs::remove(fs::path(DownloadedAssetLanguage::GetAssetPath("Spring", "de")) / "hud.png");
  // German goes in first and French second, and that order decides the fallback. English is in
  // neither, so Load tries German, fails on the missing picture and goes on to French.
  DownloadedAsset asset(std::move(de), foundation::DateTime(2027, 1, 1, 0, 0, 0, foundation::DateTimeKind::Utc), 2);
  asset.AddLanguage(std::move(fr));
  EXPECT_NE(asset.Load("en"), nullptr);

  DownloadedAsset restored(asset.Serialize());
  EXPECT_EQ(restored.Version(), 2);
  EXPECT_EQ(restored.Key(), "Spring");
  // The failed load above did not remove German from the entry. Only ValidateManifest below drops
  // it.
  EXPECT_TRUE(restored.HasLanguage("de"));
  EXPECT_TRUE(restored.HasLanguage("fr"));
  // The date offered is a year before the stored one, so the call must change nothing.
  restored.ExtendExpirationDate(foundation::DateTime(2026, 1, 1, 0, 0, 0, foundation::DateTimeKind::Utc));
  EXPECT_EQ(restored.ExpirationDateTime(), asset.ExpirationDateTime());  // only ever later

  // A language whose manifest is gone is dropped with its folder.
  fs::remove(fs::path(DownloadedAssetLanguage::GetAssetPath("Spring", "de")) / "manifest.json");
  EXPECT_FALSE(restored.ValidateManifest(std::string("de")));
  EXPECT_FALSE(restored.HasLanguage("de"));
  EXPECT_FALSE(fs::exists(DownloadedAssetLanguage::GetAssetPath("Spring", "de")));
  EXPECT_TRUE(restored.ValidateManifest(std::nullopt));  // French is first now
}

TEST_F(DownloadedAssetTest, ARestoredEntryDropsLanguagesWithUnsafeCodes) {
  persistence::StorageDictionary node;
  node.Set("Key", "Spring");
  persistence::StorageDictionary languages;
  persistence::StorageDictionary bad;
  bad.Set("Name", "Spring");
  // The code .. would lead from the key's folder up to the cache folder, so this language must be
  // dropped while the entry is read and not later, when a path is built from it.
  bad.Set("LanguageISOCode", "..");
  languages.Set("..", bad);
  // A text where a dictionary is expected: the code en is fine, but there is no record to read.
  languages.Set("en", "not a record");
  node.Set("Languages", languages);
  node.Set("Version", "three");
  host::LogCapture log;
  DownloadedAsset asset(node);
  EXPECT_TRUE(asset.Languages().empty());
  // A version of the wrong kind reads as -1 and does not make the constructor fail.
  EXPECT_EQ(asset.Version(), -1);
  // With no languages nothing is valid, and nothing is deleted.
  EXPECT_FALSE(asset.ValidateManifest(std::nullopt));
  EXPECT_TRUE(fs::exists(data.File("save.dat")));
  EXPECT_GE(log.Count(host::LogLevel::Error) + log.Count(host::LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace fernwake::backend
