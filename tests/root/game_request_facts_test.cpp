#include "root/game_request_facts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/net/fake_transport.h"
#include "root/game_fixture.h"

namespace fernwake::root {
using namespace app;
namespace {

// A backend client whose sign-in the test sets; nothing else is asked of it.
class SignInBackend final : public persistence::IHavrelServer {
 public:
  bool IsAuthenticated() const override { return authenticated; }
  std::optional<persistence::MasterAccountUserData> CachedMasterAccountUserData() const override { return account; }
  host::Event<>& CachedMasterAccountDataChangedEvent() override { return _changed; }
  host::Event<>& AuthenticatingStateChangedEvent() override { return _authenticating; }
  // Neither callback is called here or in the fetch below, so code that waits for an answer from
  // this client would never get one.
  void PushCloudStorage(const persistence::HavrelCloudGameState&, const std::optional<std::string>&,
                        const std::string&, PushSuccess, ErrorCallback) override {}
  void GetCloudStorage(const std::string&, GetSuccess, ErrorCallback) override {}
  bool TryDecompressSaveData(const std::string&, std::string&) override { return false; }
  void CreateException(const persistence::HavrelErrorResponse&) override {}
  void LogErrorResponse(const persistence::HavrelErrorResponse&, std::string_view, std::string_view) override {}

  // Sign-in and cached account are set apart from each other, so a test can have an account at
  // hand while signed out.
  bool authenticated = false;
  std::optional<persistence::MasterAccountUserData> account;

 private:
  host::Event<> _changed;
  host::Event<> _authenticating;
};

class GameRequestFactsTest : public testing::GameRootTest {};

TEST_F(GameRequestFactsTest, TheExtendedPullCarriesTheRunningGamesProgress) {
  Open();
  Game& game = StartGame();
  economy::GameState& state = game.GameState();
  // The earn comes first so that both spends are covered. Spending 7 and 3 for different reasons
  // gives a total of 10, with 7 and 3 under their own fields.
  state.EarnCurrencies(Currency("Gold", 40), foundation::CurrenciesEarnedReason::CheatMenu);
  ASSERT_TRUE(state.SpendCurrencies(Currency("Gold", 7), foundation::CurrenciesSpentReason::SpeedupBuild));
  ASSERT_TRUE(state.SpendCurrencies(Currency("Gold", 3), foundation::CurrenciesSpentReason::CraneHire));

  SignInBackend backend;
  struct Case {
    const char* name;
    const persistence::IHavrelServer* backend;
    bool authenticated;
    bool havrelFields;
  };
  const Case cases[] = {
      {"no backend client", nullptr, false, false},
      {"signed out", &backend, false, false},
      {"signed in", &backend, true, true},
  };
  WebService& web = zodurod->GameServer().WebService();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend.authenticated = c.authenticated;
    // Filled in for the signed-out case too, so there the missing havrel fields follow from the
    // sign-in state and not from an empty account.
    backend.account = persistence::MasterAccountUserData{"master-9", "Parkkeeper", 0, false};
    GameRequestFacts facts(game, c.backend);
    fx.http->On("POST", kUserPropsUrl, host::FakeTransport::Reply::Answer(200, "userId = 3"));
    // The number of requests so far is the index of the next one: with 2 already sent, the sync's
    // request is at index 2. Taken anew for each case, it keeps a case from reading an earlier
    // one's fields.
    const size_t sent = fx.http->Requests().size();
    ASSERT_TRUE(RunToEnd(web.SyncWithServerExtended(facts, WebService::DefaultTimeoutSeconds)));
    EXPECT_EQ(SentField(sent, "xp"), std::to_string(state.Balance().GetValue("XP")));
    EXPECT_EQ(SentField(sent, "level"), std::to_string(state.Level()));
    EXPECT_EQ(SentField(sent, "gold"), std::to_string(state.Balance().GetValue("Gold")));
    EXPECT_EQ(SentField(sent, "goldspent"), "10");
    EXPECT_EQ(SentField(sent, "gold_SpeedupsBuild"), "7");
    EXPECT_EQ(SentField(sent, "gold_CraneHire"), "3");
    EXPECT_EQ(SentField(sent, "gold_Speedups"), "7");  // every kind of speed-up
    EXPECT_EQ(SentField(sent, "gold_SpeedupsUpgrade"), "0");
    EXPECT_EQ(SentField(sent, "islands_unlocked"), std::to_string(game.IslandsManager().IslandsUnlocked()));
    EXPECT_EQ(SentField(sent, "weather_enabled"),
              game.IslandsManager().WeatherSystemPerformanceListener().IsFeatureActive() ? "True" : "False");
    EXPECT_EQ(HasField(sent, "havrel_displayname"), c.havrelFields);
    if (c.havrelFields) {
      EXPECT_EQ(SentField(sent, "havrel_displayname"), "Parkkeeper");
      EXPECT_EQ(SentField(sent, "havrel_userid"), "master-9");
    }
  }
}

}  // namespace
}  // namespace fernwake::root
