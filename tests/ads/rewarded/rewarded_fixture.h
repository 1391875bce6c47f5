#pragma once
// What the rewarded-video feature tests stand on: the game state fixture (a hand-moved trusted
// clock, a headless host driving the game routine runner, the popup queue, a minimal balance), a
// video budget whose answers the test scripts, and the reward popups as the popup queue holds
// them, collected as the receive-reward popup would.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "economy/state/game_state_fixture.h"
#include "scripted_video_budget.h"

namespace fernwake::ads::testing {

class RewardedTest : public economy::testing::GameStateTest {
 protected:
  std::vector<std::shared_ptr<app::ReceiveRewardPopupRequest>> RewardPopups() const {
    std::vector<std::shared_ptr<app::ReceiveRewardPopupRequest>> found;
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto reward = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(request)) found.push_back(reward);
    return found;
  }
  // What the receive-reward popup does when the player collects: pays (not modelled here), closes,
  // then tells the requester.
  void Collect(const std::shared_ptr<app::ReceiveRewardPopupRequest>& request) {
    popups.ClosePopup(request, true);
    if (request->OnCollect) request->OnCollect(request->Reward);
  }
  size_t Errors(std::string_view fragment) const {
    size_t n = 0;
    for (const std::string& text : logs.Texts(host::LogLevel::Error)) n += text.find(fragment) != std::string::npos;
    return n;
  }
  static int64_t Amount(const app::ReceiveRewardPopupRequest& request, const std::string& currency) {
    return request.Reward.Currencies().GetValue(currency);
  }

  ScriptedVideoBudget budget;
  int saves = 0;
  std::function<void()> saveNow = [this] { ++saves; };
};

}  // namespace fernwake::ads::testing
