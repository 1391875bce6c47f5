// Every text key the code names literally has a line in the shipped English texts, the language
// every other falls back to: a missing one shows the player the bare key and logs an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"

namespace fernwake::foundation {
namespace {

class ShippedEnglishTest : public testing::LocalizationTest {};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ShippedEnglishTest, HasEveryKeyTheCodeNames) {
  const std::filesystem::path root(FERNWAKE_SOURCE_DIR);
  const std::string english = ReadFile(root / "data/Localization/English");
  ASSERT_FALSE(english.empty());
  SetResource("Localization/Cultures", testing::CultureXml({{"English", "en-US", "Localization/English"}}));
  SetResource("Localization/English", english);

  // Key("k") needs k; PluralKey("k", n) needs the forms for one and for more; a choice written in
  // the call, Key(c ? "a" : "b"), needs both.
  const std::regex call(R"re(Localization::(Key|PluralKey)\((?:"([^"]+)"|[^()"]*\?\s*"([^"]+)"\s*:\s*"([^"]+)"))re");
  std::set<std::string> missing;
  size_t named = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    const std::string source = ReadFile(entry.path());
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it) {
      const bool plural = (*it)[1] == "PluralKey";
      for (int group = 2; group <= 4; ++group) {
        if (!(*it)[group].matched) continue;
        const std::string key = (*it)[group];
        for (const std::string& k : plural ? std::vector<std::string>{key + "$1", key + "$n"} : std::vector<std::string>{key}) {
          ++named;
          if (!Localization::ContainsKey(k)) missing.insert(k + " (" + entry.path().filename().string() + ")");
        }
      }
    }
  }
  EXPECT_GT(named, 100u) << "the scan found the code's keys";
  for (const std::string& key : missing) ADD_FAILURE() << "no English text for " << key;
}

}  // namespace
}  // namespace fernwake::foundation
