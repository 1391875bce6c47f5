// Reading the backend's records from JSON, the typed text forms and the leaderboard key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/havrel/havrel_records.h"
#include "backend/havrel/string_dictionary.h"
#include "backend/havrel/havrel_json_reader.h"
#include "host/core/log.h"

namespace fernwake::backend {
namespace {

using foundation::JsonObject;

// Text that does not parse is a recorded failure, yet the caller still gets an empty object, so
// the read after it yields defaults and the test goes on. The object is returned as a copy because
// the parsed value ends with this function.
JsonObject Object(const std::string& text) {
  std::string error;
  auto value = ReadAnswerJson(text, error);
  EXPECT_TRUE(value) << text << ": " << error;
  const auto* object = value ? value->Get<JsonObject>() : nullptr;
  return object ? *object : JsonObject{};
}

// 9007199254740993 is 2^53 + 1, which a double would round to an even neighbour, so the first case
// fails if the number passes through one. 9223372036854775808 is one above the largest int64_t and
// reads as 0. The lower-case key shows that names match without regard to case.
TEST(HavrelRecords, SixtyFourBitMembersReadExactlyAndOutOfRangeReadsAsDefault) {
  struct Case {
    const char* json;
    int64_t expected;
    // Values of the wrong kind or range warn; null and an absent member give the default in
    // silence.
    bool logged;
  };
  const std::vector<Case> cases = {
      {R"({"SessionTokenExpirationTimeStamp": 9007199254740993})", 9007199254740993, false},
      {R"({"sessiontokenexpirationtimestamp": -9223372036854775808})", INT64_MIN, false},
      {R"({"SessionTokenExpirationTimeStamp": 9223372036854775808})", 0, true},
      {R"({"SessionTokenExpirationTimeStamp": 1.5})", 0, true},
      {R"({"SessionTokenExpirationTimeStamp": "12"})", 0, true},
      {R"({"SessionTokenExpirationTimeStamp": null})", 0, false},
      {R"({"Other": 3})", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Made anew for each case, so a warning from the previous one is not counted.
    host::LogCapture logs;
    UserLinkAccountResponse record;
    ReadRecord(Object(c.json), record);
    EXPECT_EQ(record.SessionTokenExpirationTimeStamp, c.expected);
    EXPECT_EQ(logs.Count(host::LogLevel::Warning) > 0, c.logged);
  }
}

TEST(HavrelRecords, WrongKindMembersReadAsDefaultsAndTheRestStillReads) {
  host::LogCapture logs;
  GetMasterUserAccountResponse record;
  ReadRecord(Object(R"({"ResponseCode":"AccountNotFound","ResponseMessage":7,
                        "MasterAccountData":{"UserId":"u","MarkedAsCheater":"yes","DisplayName":"D"}})"),
             record);
  EXPECT_EQ(record.ResponseCode, HavrelAPIResponseCode::AccountNotFound);
  EXPECT_EQ(record.ResponseMessage, "");
  EXPECT_EQ(record.MasterAccountData.UserId, "u");
  EXPECT_EQ(record.MasterAccountData.DisplayName, "D");
  EXPECT_FALSE(record.MasterAccountData.MarkedAsCheater);
  // One warning for the number in ResponseMessage and one for the text in MarkedAsCheater.
  EXPECT_EQ(logs.Count(host::LogLevel::Warning), 2u);
}

TEST(HavrelRecords, WrittenRecordReadsBackTheSame) {
  MasterAccountUserData data{"acc", "Name", 1700000000123, true};
  MasterAccountUserData back;
  ReadRecord(WriteRecord(data), back);
  EXPECT_EQ(back.UserId, data.UserId);
  EXPECT_EQ(back.DisplayName, data.DisplayName);
  EXPECT_EQ(back.CreationTimeStamp, data.CreationTimeStamp);
  EXPECT_EQ(back.MarkedAsCheater, data.MarkedAsCheater);
}

// The primary score starts at bit 42 and the secondary at bit 21. 2048 shifted by 21 is 2^32, and
// the expected 0 shows that the secondary part is cut to 32 bits. A tertiary score of -1 adds
// 4294967295, so it is widened without its sign.
TEST(HavrelRecords, TotalScoreKeepsTheBackendsBitLayout) {
  EXPECT_EQ(CalcTotalScore(1, 1, 1), (int64_t{1} << 42) + (int64_t{1} << 21) + 1);
  EXPECT_EQ(CalcTotalScore(0, 2048, 0), 0);
  EXPECT_EQ(CalcTotalScore(0, 0, -1), int64_t{0xFFFFFFFF});
}

TEST(StringDictionary, TypedTextForms) {
  StringDictionaryBuilder builder;
  SetBool(builder, "b", true);
  SetLong(builder, "l", -9000000000);
  SetEnum(builder, "e", HavrelAPIResponseCode::TimedOut);
  const StringMap built = builder.Build();
  EXPECT_EQ(built.at("b"), "true");
  EXPECT_EQ(built.at("l"), "-9000000000");
  EXPECT_EQ(built.at("e"), "9");
  builder.Remove("b");
  EXPECT_EQ(built.size(), 3u);  // a built map is a copy

  struct Case {
    const char* text;
    int32_t expected;
  };
  // Spaces, thousands commas, a zero fraction and a trailing minus are accepted. A real fraction,
  // no digits, or a number above 2147483647 gives the caller's default, here -1.
  const std::vector<Case> ints = {{" 12 ", 12}, {"1,000", 1000}, {"12.00", 12}, {"12.5", -1},
                                  {"3-", -3},   {"abc", -1},     {"", -1},      {"99999999999", -1}};
  for (const auto& c : ints) {
    SCOPED_TRACE(c.text);
    StringDictionaryBuilder reader;
    reader.SetString("k", c.text);
    EXPECT_EQ(GetInt(reader, "k", -1), c.expected);
  }
  StringDictionaryBuilder flags;
  flags.SetString("t", "  TRUE ");
  flags.SetString("x", "yes");
  EXPECT_TRUE(GetBool(flags, "t", false));
  // With true as the default, a result of true shows that "yes" was not taken for false.
  EXPECT_TRUE(GetBool(flags, "x", true));
  EXPECT_FALSE(GetBool(flags, "missing", false));
}

}  // namespace
}  // namespace fernwake::backend
