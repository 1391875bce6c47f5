#pragma once
// A game state with the test kind's balance (one decoration, "bench"), the event's wallet, and
// helpers to move the player's points and to answer the popups the way the player does: the top
// popup's collection is confirmed, then it closes.

#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "economy/state/game_state_fixture.h"
#include "milestones/test_milestones_kind.h"

namespace fernwake::milestones::testing {

inline constexpr const char* Points = "ZovUzidEventPoint";

class MilestonesTest : public economy::testing::GameStateTest {
 protected:
  MilestonesTest() { gameState = Build(); }

  std::shared_ptr<const TestMilestonesEventProperties> Parse(const std::vector<std::string>& lines) {
    std::string error;
    auto parsed = ParseMilestonesEventProperties<TestMilestonesEventProperties>(
        lines, balance->BuildingPropertiesList(), TestMilestonesEventProperties::RootGroupKey, "TestMilestonesEventProperties",
        error);
    EXPECT_NE(parsed, nullptr) << error;
    return parsed;
  }
  void OpenWallet() { gameState->CreateWallet(foundation::WalletType::ZovUzidEvent, "R-1"); }
  // Moves the player's points to that amount.
  void SetPoints(int64_t amount) {
    const int64_t owned = gameState->Balance().GetValue(Points);
    if (amount > owned)
      gameState->EarnCurrencies(app::Currency(Points, amount - owned), foundation::CurrenciesEarnedReason::ZovUzidEvent);
    else if (amount < owned)
      gameState->SpendCurrencies(app::Currency(Points, owned - amount), foundation::CurrenciesSpentReason::ZovUzidEvent);
  }
  int64_t Owned(const std::string& name) const { return gameState->Balance().GetValue(name); }

  // Collects every reward popup in turn, as the player would; answers how many there were.
  int CollectAllPopups() {
    int count = 0;
    while (CollectTopPopup()) ++count;
    return count;
  }
  // The player collects the open reward popup: its reward is paid as the popup would, the callback
  // runs, and it closes. False when no reward popup is open.
  bool CollectTopPopup() {
    auto top = popups.TopPopupRequest();
    auto* reward = dynamic_cast<const app::ReceiveRewardPopupRequest*>(top.get());
    if (reward == nullptr) return false;
    if (reward->DistributeRewards)
      gameState->EarnCurrencies(reward->Reward.Currencies(), reward->CurrenciesEarnedReason);
    if (reward->OnCollect) reward->OnCollect(reward->Reward);
    popups.ClosePopup(top, true);
    return true;
  }

  std::unique_ptr<app::Properties> balance = std::make_unique<app::Properties>(
      app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText() +
                                                         fernwake::testing::DecorationRecordText("bench")),
      "Resources");
  std::unique_ptr<economy::GameState> gameState;
};

}  // namespace fernwake::milestones::testing
