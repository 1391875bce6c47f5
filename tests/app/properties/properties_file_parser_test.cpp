/*
 * Parses short property texts and compares the resulting tree with what the lines should yield.
 * The grammar cases flatten a fixed set of root keys into "key=value" strings, so one vector
 * comparison shows both the values found and the keys that must be absent. The later cases give
 * the same content as LF text, CRLF text and a list of lines, then load it through the host
 * resources, whose test override has to be cleared afterwards.
 */
#include "app/properties/properties_file_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/storage/resources.h"

namespace fernwake::app::testing {
namespace {

// The node's keys and file values as "key=value", for the root and its direct children.
std::vector<std::string> Pairs(const PropertyDictionary& root, std::initializer_list<std::string_view> keys) {
  std::vector<std::string> out;
  for (std::string_view key : keys) {
    if (const std::string* value = root.FindProperty(key)) out.push_back(std::string(key) + "=" + *value);
  }
  return out;
}

TEST(PropertiesFileParserTest, LineGrammar) {
  struct Case {
    const char* line;
    std::vector<std::string> expected;
  };
  // A key missing from this list would go unnoticed by Pairs. The empty key is in it on purpose:
  // "=5" must yield no entry, not a value under an empty name.
  const std::initializer_list<std::string_view> keys = {"price", "#a", "k", "", "alongkeypasttheshortroom"};
  // The first '=' splits the line, so "price = 5 = 6" gives price the value "5 = 6". A '#' marks a
  // comment only in the first column: " #a = 1" is trimmed to the key "#a".
  for (const Case& c : {Case{"price = 5 = 6", {"price=5 = 6"}}, Case{"=5", {}}, Case{"no equals sign", {}},
                        Case{"", {}}, Case{"   ", {}}, Case{"#a = 1", {}}, Case{" #a = 1", {"#a=1"}},
                        Case{"k =", {"k="}}, Case{"k = v\r", {"k=v"}}, Case{"\tk\t=\tv w\t", {"k=v w"}},
                        // Unicode spaces (no-break, ideographic) are trimmed too, on either side.
                        Case{"\u00a0k\u00a0= \u3000v w\u3000", {"k=v w"}},
                        Case{" k = \u00a0\u00e9t\u00e9 ", {"k=\u00e9t\u00e9"}},
                        Case{" alongkeypasttheshortroom = a value longer than the short room ",
                             {"alongkeypasttheshortroom=a value longer than the short room"}}}) {
    auto root = PropertiesFileParser::ParsePropertyFileFormat(std::string_view(c.line));
    EXPECT_EQ(Pairs(*root, keys), c.expected) << c.line;
  }
  auto shop = PropertiesFileParser::ParsePropertyFileFormat("shop.price = 5 = 6");
  const IPropertyDictionary* node = nullptr;
  ASSERT_TRUE(shop->TryGetPropertyDictionary("shop", node));
  EXPECT_EQ(node->GetProperty("price"), "5 = 6");
}

TEST(PropertiesFileParserTest, CrLfAndLinesGiveTheSameTree) {
  auto lf = PropertiesFileParser::ParsePropertyFileFormat("a.x = 1\n# note\nb.y = two\n");
  auto crlf = PropertiesFileParser::ParsePropertyFileFormat("a.x = 1\r\n# note\r\nb.y = two\r\n");
  const std::vector<std::string> lines{"a.x = 1", "# note", "b.y = two"};
  auto fromLines = PropertiesFileParser::ParsePropertyFileFormat(std::span<const std::string>(lines));
  for (const PropertyDictionary* root : {lf.get(), crlf.get(), fromLines.get()}) {
    EXPECT_EQ(root->GetPropertyDictionary("a", [](const IPropertyDictionary& d) { return d.GetProperty("x"); }), "1");
    EXPECT_EQ(root->GetPropertyDictionary("b", [](const IPropertyDictionary& d) { return d.GetProperty("y"); }), "two");
    // Two nodes, a and b: the note line and the carriage returns must not add another.
    EXPECT_EQ(root->NestedPropertyDictionaryCount(), 2u);
  }
}

TEST(PropertiesFileParserTest, LoadsTheResource) {
  host::Resources::SetOverrideForTesting(std::string(PropertiesFileParser::PropertiesFileName), "a.b = 3\n");
  std::string source;
  auto root = PropertiesFileParser::LoadProperties({}, true, source);
  EXPECT_EQ(source, "Resources");
  EXPECT_TRUE(root->HasPropertyDictionary("a"));

  // An override of nullopt stands for an absent resource, which has to surface as a PropertyError.
  // ADD_FAILURE catches the case where the load returns normally.
  host::Resources::SetOverrideForTesting(std::string(PropertiesFileParser::PropertiesFileName), std::nullopt);
  try {
    PropertiesFileParser::LoadFromResources({});
    ADD_FAILURE();
  } catch (const PropertyError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to load properties file: fern.objects.properties");
  }
  host::Resources::ClearOverridesForTesting();
}

}  // namespace
}  // namespace fernwake::app::testing
