// The account link graph (its DOT text with names from the backend), the link check, the game
// colours, the Sign in with Apple facade of this platform and the typed text forms of profile data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backend/havrel/havrel_admin_api.h"
#include "backend/havrel/siwa_platform_manager.h"
#include "backend/havrel/string_dictionary.h"
#include "host/core/log.h"

namespace fernwake::backend {
namespace {

// The quoted texts of a DOT line, unescaped; false when a quote is left open or an escape is not
// one DOT knows inside quotes (\" and \\, and the \n line break).
bool QuotedTexts(const std::string& line, std::vector<std::string>& texts) {
  bool inside = false;
  std::string current;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (!inside) {
      if (c == '"') {
        inside = true;
        current.clear();
      }
      continue;
    }
    if (c == '\\') {
      if (i + 1 >= line.size()) return false;
      const char next = line[++i];
      if (next == '"' || next == '\\') {
        current += next;
      } else if (next == 'n') {
        current += '\n';
      } else {
        return false;
      }
    } else if (c == '"') {
      inside = false;
      texts.push_back(current);
    } else {
      current += c;
    }
  }
  return !inside;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

MasterAccountMetadata Account(const std::string& id, const std::string& name) {
  MasterAccountMetadata account;
  account.UserId = id;
  account.DisplayName = name;
  return account;
}

TEST(HavrelUserAdminUtilsTest, OneAccountWithUsernameSignIn) {
  MasterAccountMetadata account = Account("m-1", "Fern");
  account.HasUsernamePasswordAuth = true;
  EXPECT_EQ(HavrelUserAdminUtils::GetGraphVizDot(account, {}),
            "digraph {\n"
            "graph [fontname=\"Helvetica,Arial,sans-serif\"]\n"
            "node [fontname=\"Helvetica,Arial,sans-serif\", fontsize=20, style=\"filled,setlinewidth(2)\"]\n"
            "edge [fontname=\"Helvetica,Arial,sans-serif\", fontsize=20, style=\"filled,setlinewidth(2)\"]\n"
            "\"auth-UserPass-m-1\" [label=\"UserPass\", shape=rectangle, fontsize=10, style=\"filled\", "
            "color=\"#F0F0F0\", fontcolor=\"#888888\"]\n"
            "\"auth-UserPass-m-1\" -> \"m-1\" [arrowhead=none, style=\"filled,setlinewidth(1)\"]\n"
            "\"m-1\" [label=\"Fern\\nm-1\", fillcolor=yellow]\n"
            "}");
}

TEST(HavrelUserAdminUtilsTest, NamesWithQuotesAndBackslashesKeepTheGraphWhole) {
  MasterAccountMetadata account = Account("m-1", "Fern \"the\" Keeper \\o/");
  account.HasGooglePlayAuth = true;
  MasterAccountMetadata related = Account("m-\"2", "C:\\parks\\");
  AccountLinkMetadata link;
  link.LinkedAccountId = "m-\"2";
  account.LinkedToAccounts["tarn"] = link;
  AccountLinkMetadata back;
  back.LinkedAccountId = "m-1";
  related.LinkedFromAccounts["tarn"] = {back};
  // A link to an account outside the list draws nothing.
  AccountLinkMetadata stray;
  stray.LinkedAccountId = "m-404";
  account.LinkedToAccounts["qolu"] = stray;
  account.LinkedToAccounts["vrn5"] = std::nullopt;

  const std::string dot = HavrelUserAdminUtils::GetGraphVizDot(account, {related});
  std::vector<std::string> labels;
  size_t edges = 0;
  for (const std::string& line : Lines(dot)) {
    std::vector<std::string> texts;
    ASSERT_TRUE(QuotedTexts(line, texts)) << line;
    if (line.find(" -> ") != std::string::npos && line.find("dir=both") != std::string::npos) {
      ++edges;
      ASSERT_GE(texts.size(), 3u);
      EXPECT_EQ(texts[0], "m-1");
      EXPECT_EQ(texts[1], "m-\"2");
      EXPECT_EQ(texts[2], "\xF0\x9F\x94\x97tarn");
      EXPECT_NE(line.find("fontcolor=green, dir=both, arrowtail=inv]"), std::string::npos) << line;
    }
    for (const auto& text : texts) labels.push_back(text);
  }
  EXPECT_EQ(edges, 1u);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Fern \"the\" Keeper \\o/\nm-1"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "C:\\parks\\\nm-\"2"), labels.end());
  // The related account comes first, in cyan; the requested one last, in yellow.
  EXPECT_LT(dot.find("fillcolor=cyan"), dot.find("fillcolor=yellow"));

  HavrelUserAdminUtils::GraphVizEditorUrl = "https://tools.test/graphviz-visual-editor/";
  const std::string url = HavrelUserAdminUtils::GetGraphVizUrl(account, {related});
  HavrelUserAdminUtils::GraphVizEditorUrl.clear();
  EXPECT_EQ(url.rfind("https://tools.test/graphviz-visual-editor/?dot=digraph%20%7B%0A", 0), 0u) << url;
  EXPECT_EQ(url.find('"'), std::string::npos);
  EXPECT_NE(url.find("Fern%20%5C%22the%5C%22"), std::string::npos);
}

TEST(HavrelUserAdminUtilsTest, UnlinkedLinksAndColours) {
  AccountLinkMetadata link;
  EXPECT_FALSE(HavrelUserAdminUtils::IsValid(nullptr, true));
  link.LinkedAccountId = "  ";
  EXPECT_FALSE(HavrelUserAdminUtils::IsValid(&link, true));
  link.LinkedAccountId = "m-2";
  EXPECT_TRUE(HavrelUserAdminUtils::IsValid(&link, false));
  link.UnlinkedAtTimestamp = 5;
  EXPECT_FALSE(HavrelUserAdminUtils::IsValid(&link, false));
  EXPECT_TRUE(HavrelUserAdminUtils::IsValid(&link, true));

  const std::vector<std::pair<std::string, std::string>> colours = {
      {"vrn5", "red"}, {"vrn6", "blue"}, {"tarn", "green"}, {"qolu", "\"#FF00FF\""}, {"fern", "\"#008b8b\""}, {"x", "black"}};
  for (const auto& [game, colour] : colours) EXPECT_EQ(HavrelUserAdminUtils::GetGameColor(game), colour) << game;

  // An unlinked, one-way link: the cross and the empty tail.
  MasterAccountMetadata account = Account("a", "A");
  MasterAccountMetadata other = Account("b", "B");
  account.LinkedToAccounts["fern"] = link;
  link.LinkedAccountId = "b";
  account.LinkedToAccounts["fern"] = link;
  const std::string dot = HavrelUserAdminUtils::GetGraphVizDot(account, {other});
  EXPECT_NE(dot.find("\"a\" -> \"b\" [label=\"\xE2\x9C\x97" "fern\", fontcolor=\"#008b8b\", dir=both, arrowtail=invempty]"),
            std::string::npos)
      << dot;
}

TEST(SIWAPlatformManagerTest, EveryRequestIsRefusedOnThisPlatform) {
  SIWAPlatformManager manager;
  EXPECT_FALSE(manager.IsCurrentPlatformSupported());
  int successes = 0;
  std::vector<NativeErrorData> errors;
  manager.PerformNewAuthentication({}, [&](const AuthenticationResponse&) { ++successes; },
                                   [&](const NativeErrorData& e) { errors.push_back(e); });
  manager.GetNativeCredentialState("u", [&](const CredentialStateResponse&) { ++successes; },
                                   [&](const NativeErrorData& e) { errors.push_back(e); });
  manager.PerformNewAuthentication({}, [&](const AuthenticationResponse&) { ++successes; }, nullptr);
  EXPECT_EQ(successes, 0);
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& e : errors) {
    EXPECT_EQ(e.ErrorCode, EProblemCode::Unknown);
    EXPECT_EQ(static_cast<int>(e.ErrorCode), 1000);
    EXPECT_EQ(e.ErrorMessage, "Sign In With Apple is not supported on the current platform.");
  }
}

TEST(StringDictionaryTextFormsTest, TypedValuesReadBackAndBadTextsGiveTheDefault) {
  StringDictionaryBuilder b;
  SetFloat(b, "f", 2.5f);
  SetDouble(b, "d", 0.1);
  SetDecimal(b, "m", foundation::decimal::FromParts(150, 0, 0, true, 2));
  const foundation::DateTime when(2026, 3, 2, 10, 30, 0, foundation::DateTimeKind::Utc);
  SetDateTime(b, "t", when);
  SetList(b, "l", {"a", "b\"c"});
  StringMap map;
  map["k"] = "v";
  SetDictionary(b, "o", map);
  b.SetString("spaced", " -1,234.5 ");
  b.SetString("trailing", "12.25-");
  b.SetString("bad", "{not json");

  EXPECT_EQ(GetString(b, "f"), "2.5");
  EXPECT_EQ(GetFloat(b, "f", 0), 2.5f);
  EXPECT_EQ(GetDouble(b, "d", 0), 0.1);
  EXPECT_EQ(GetDecimal(b, "m", 0).ToString(), "-1.50");
  EXPECT_EQ(GetDateTime(b, "t", {}).Ticks(), when.Ticks());
  EXPECT_EQ(GetDateTime(b, "t", {}).Kind(), foundation::DateTimeKind::Utc);
  EXPECT_EQ(GetString(b, "l"), R"(["a","b\"c"])");
  EXPECT_EQ(GetList(b, "l"), (std::vector<std::string>{"a", "b\"c"}));
  EXPECT_EQ(GetDictionary(b, "o").at("k"), "v");
  EXPECT_EQ(GetDouble(b, "spaced", 0), -1234.5);
  EXPECT_EQ(GetDecimal(b, "trailing", 0).ToString(), "-12.25");
  EXPECT_EQ(GetDouble(b, "missing", 7), 7);
  EXPECT_EQ(GetDateTime(b, "spaced", when).Ticks(), when.Ticks());
  EXPECT_EQ(GetEnum(b, "missing", EAuthScope::FullName, {{"Base", EAuthScope::Base}}), EAuthScope::FullName);
  b.SetString("e", "EmailAddress");
  EXPECT_EQ(GetEnum(b, "e", EAuthScope::Base, {{"EmailAddress", EAuthScope::EmailAddress}}), EAuthScope::EmailAddress);
  b.SetString("e", "2");
  EXPECT_EQ(GetEnum(b, "e", EAuthScope::Base, {}), EAuthScope::EmailAddress);

  // Bad JSON under a list or map key gives an empty one, with a log.
  host::LogCapture logs;
  EXPECT_TRUE(GetList(b, "bad").empty());
  EXPECT_TRUE(GetDictionary(b, "bad").empty());
  EXPECT_TRUE(GetList(b, "missing").empty());
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace fernwake::backend
