#include "host/sdk/game_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace host::sdk {
namespace {

struct Outcome {
  bool success;
  std::string message;
};

class GameServicesStandInTest : public ::testing::Test {
 protected:
  GameServicesStandInTest() { GameServices::ResetForTesting(); }
  ~GameServicesStandInTest() override { GameServices::ResetForTesting(); }
  GameServices::SignInCallback Record() {
    // Writes into the fixture, so the callback must not be called after the test has ended.
    return [this](bool success, const std::string& message) { outcomes.push_back({success, message}); };
  }
  std::vector<Outcome> outcomes;
};

TEST_F(GameServicesStandInTest, EachScriptedAnswerEndsTheSignInAsItSays) {
  struct Case {
    GameServicesAnswer answer;
    // How many callbacks are expected, 0 or 1; with 0 the message is not compared.
    size_t answered;
    bool success;
    std::string message;
  };
  const Case cases[] = {
      {{GameServicesAnswerKind::Success, ""}, 1, true, ""},
      {{GameServicesAnswerKind::Fail, "No network."}, 1, false, "No network."},
      {{GameServicesAnswerKind::Cancel, ""}, 1, false, std::string(GameServices::CancelledMessage)},
      {{GameServicesAnswerKind::Never, ""}, 0, false, ""},
  };
  for (const Case& c : cases) {
    // Ends the sign-in of the previous case, which would otherwise still count as signed in.
    GameServices::ResetForTesting();
    outcomes.clear();
    GameServices::SetAnswer(c.answer);
    GameServices::SignIn(Record());
    // Must stop the test on a mismatch, because outcomes[0] is read below.
    ASSERT_EQ(outcomes.size(), c.answered) << c.message;
    EXPECT_EQ(GameServices::IsSignedIn(), c.success);
    EXPECT_EQ(GameServices::PlayerId(), c.success ? std::string(GameServices::StandinPlayerId) : "");
    if (c.answered == 1) {
      EXPECT_EQ(outcomes[0].success, c.success);
      EXPECT_EQ(outcomes[0].message, c.message);
    }
  }
  // The open one answers when told.
  GameServices::AnswerOpen({GameServicesAnswerKind::Success, ""});
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].success);
}

TEST_F(GameServicesStandInTest, ACodeNeedsASignInAndIsEmptyWithout) {
  std::vector<std::string> codes;
  auto record = [&](const std::string& code) { codes.push_back(code); };
  // With false the call does not try to sign in, so it answers with an empty code and the sign-in
  // count stays 0.
  GameServices::GetAnotherServerAuthCode(false, record);
  EXPECT_EQ(codes, std::vector<std::string>{""});
  EXPECT_EQ(GameServices::SignIns(), 0);

  GameServices::SetAnswer({GameServicesAnswerKind::Fail, "Down."});
  GameServices::GetAnotherServerAuthCode(true, record);
  EXPECT_EQ(codes.back(), "");

  GameServices::SetAnswer({GameServicesAnswerKind::Success, ""});
  GameServices::GetAnotherServerAuthCode(true, record);
  EXPECT_EQ(codes.back(), GameServices::StandinPlayerId);
  // Counts attempts, not successes: the failed one and the good one make 2.
  EXPECT_EQ(GameServices::SignIns(), 2);
  GameServices::SignOut();
  EXPECT_EQ(GameServices::DisplayName(), "");
}

TEST_F(GameServicesStandInTest, ADecidersAnswerAfterASignOutIsDropped) {
  std::function<void(GameServicesAnswer)> pending;
  // Stores the answer function instead of calling it, which leaves the sign-in open until the test
  // answers.
  GameServices::SetDecider([&](std::function<void(GameServicesAnswer)> answer) { pending = std::move(answer); });
  GameServices::SignIn(Record());
  GameServices::SignOut();
  // Comes after the sign-out, so it neither reaches the callback nor signs the player in.
  pending({GameServicesAnswerKind::Success, ""});
  EXPECT_TRUE(outcomes.empty());
  EXPECT_FALSE(GameServices::IsSignedIn());
}

TEST(GameServicesAnswerTest, ParsesTheScriptWords) {
  EXPECT_EQ(ParseGameServicesAnswer("fail", "x")->text, "x");
  // A failure needs its text, while success takes none; either mistake gives an empty optional, as
  // an unknown word does.
  EXPECT_FALSE(ParseGameServicesAnswer("fail").has_value());
  EXPECT_FALSE(ParseGameServicesAnswer("success", "x").has_value());
  EXPECT_EQ(ParseGameServicesAnswer("never")->kind, GameServicesAnswerKind::Never);
  EXPECT_FALSE(ParseGameServicesAnswer("maybe").has_value());
}

}  // namespace
}  // namespace host::sdk
