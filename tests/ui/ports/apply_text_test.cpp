// An event content's text put into a text component: its parameters filled in, or, when they do
// not match its placeholders, the text as it stands, so the popup still opens.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "ui/collections/presentation_collections.h"
#include "ui/ports/content.h"
#include "ui/text/vrn_text.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

// Content with texts and their parameters set by the test.
class TextContent final : public LoadedAsset {
 public:
  struct Entry {
    std::string text;
    std::vector<std::string> parameters;
    TextStyleType style = TextStyleType::None;
  };
  std::map<std::string, Entry> entries;

  // Both image lookups report a miss and leave their outputs and the error untouched.
  bool TryGetImage(const std::string&, std::shared_ptr<host::Sprite>&, std::string&) const override { return false; }
  bool TryGetSpriteSheet(const std::string&, foundation::SharedSpriteList&, host::Vector2Int&, std::string&) const override {
    return false;
  }
  // A miss fills in the error and leaves text and style as they were; the second test looks for
  // this message in the log.
  bool TryGetText(const std::string& key, foundation::LocalizedString& text, TextStyleType& style,
                  std::string& error) const override {
    auto it = entries.find(key);
    if (it == entries.end()) {
      error = "Missing text with key '" + key + "'";
      return false;
    }
    text = foundation::Localization::Literal(it->second.text);
    style = it->second.style;
    return true;
  }
  // An unknown key gives the same empty list as an entry without parameters, so the caller cannot
  // tell the two apart here.
  std::vector<std::string> GetTextParameters(const std::string& key) const override {
    auto it = entries.find(key);
    return it == entries.end() ? std::vector<std::string>{} : it->second.parameters;
  }
};

TEST(ApplyTextTest, ParametersFillTheTextOrTheTextStandsAsItIs) {
  testing::UiFixture ui;
  auto& text = ui.Element("Title").Add<VRNText>();
  struct Case {
    std::string text;
    std::vector<std::string> parameters;
    std::string shown;
    // Whether an error carrying the utility's tag is expected.
    bool logged;
  };
  // Placeholders count from 0, so {"a", "b"} turns "{1} before {0}" into "b before a". One index
  // beyond the list leaves the whole text unfilled: "{0} and {1}" with one parameter keeps even
  // its {0} and logs an error. An empty parameter list is no mismatch, so "Only {0}" is shown as
  // it is, without an error.
  const std::vector<Case> cases = {
      {"Plain", {}, "Plain", false},
      {"Win {0} gems", {"5"}, "Win 5 gems", false},
      {"{1} before {0}", {"a", "b"}, "b before a", false},
      {"Up to {3}", {"a"}, "Up to {3}", true},
      {"Only {0}", {}, "Only {0}", false},
      {"{0} and {1}", {"a"}, "{0} and {1}", true},
  };
  // The cases share one text component, so each has to replace what the case before it left there.
  for (const Case& c : cases) {
    TextContent content;
    content.entries["Title"] = {c.text, c.parameters};
    // One capture per case, so that an error from an earlier case is not counted for this one.
    host::LogCapture log;
    RequestableAssetEventUtilities::ApplyText(text, "Title", &content, false);
    EXPECT_EQ(text.text(), c.shown) << c.text;
    EXPECT_EQ(log.Contains(host::LogLevel::Error, "[RequestableAssetEventUtilities]"), c.logged) << c.text;
  }
}

TEST(ApplyTextTest, WithoutContentOrKeyTheTextStaysAndTheStyleFollowsWhenAsked) {
  testing::UiFixture ui;
  TextStyleAssetCollection styles;
  styles.Assets().emplace_back(TextStyleType::RedDefault,
                               std::make_shared<const TextStyleSettings>(TextStyleSettings{.textColor = {1, 0, 0, 1}}));
  styles.Initialize();
  auto& text = ui.Element("Title").Add<VRNText>();
  text.SetLocalizedString(foundation::Localization::Literal("Before"));
  // Null content is accepted, and the text is kept even though the style was asked for.
  RequestableAssetEventUtilities::ApplyText(text, "Title", nullptr, true);
  EXPECT_EQ(text.text(), "Before");
  TextContent content;
  content.entries["Title"] = {"Spring", {}, TextStyleType::RedDefault};
  {
    host::LogCapture log;
    // The content knows "Title" but not "Subtitle", so the lookup's own error has to reach the log
    // while the old text stays.
    RequestableAssetEventUtilities::ApplyText(text, "Subtitle", &content, true);
    EXPECT_EQ(text.text(), "Before");
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Missing text with key 'Subtitle'"));
  }
  // The entry carries RedDefault, but without the flag just the text is taken over. Checking this
  // before the call with true shows that the flag, not the entry alone, brings the style in.
  RequestableAssetEventUtilities::ApplyText(text, "Title", &content, false);
  EXPECT_EQ(text.text(), "Spring");
  EXPECT_NE(text.textStyleType(), TextStyleType::RedDefault);
  RequestableAssetEventUtilities::ApplyText(text, "Title", &content, true);
  EXPECT_EQ(text.textStyleType(), TextStyleType::RedDefault);
}

}  // namespace
}  // namespace fernwake::ui
