#include "host/sdk/standin_ad_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/scenes/find.h"
#include "host/sdk/ads_sdk.h"
#include "host/testing/headless_host.h"
#include "host/testing/pointer_actions.h"
#include "host/ui/text.h"

namespace host::sdk {
namespace {

// A rewarded ad shown through the desktop's stand-in screen, its events as the game hears them.
class StandInAdScreenTest : public ::testing::Test {
 protected:
  StandInAdScreenTest() {
    AdsSdk::ResetForTesting();
    StandInAdScreen::InstallAsPresenter();
    // The callback has to run before Load returns, because the next statement dereferences the ad
    // it stores.
    AdsSdk::Load(AdFormat::Rewarded, "standin-video-1", {}, [this](std::shared_ptr<FullScreenAd> loaded, auto) {
      ad = std::move(loaded);
    });
    ad->SetHandlers({.opened = [this] { events.push_back("opened"); },
                     .closed = [this] { events.push_back("closed"); },
                     .failedToShow = [this](const AdError&) { events.push_back("failed"); },
                     .impressionRecorded = [this] { events.push_back("impression"); },
                     .paid = [this](const AdValue&) { events.push_back("paid"); }});
    ad->Show([this](const AdReward&) { events.push_back("reward"); });
  }
  // The handlers hold a plain pointer to this fixture; the reset runs while the event list still
  // exists, as members are destroyed after this body.
  ~StandInAdScreenTest() override { AdsSdk::ResetForTesting(); }

  static GameObject* Screen() { return FindByName("StandInAdScreen"); }
  static std::string TextOf(const char* name) {
    GameObject* object = FindByName(name);
    return object && object->Get<Text>() ? object->Get<Text>()->text() : "(none)";
  }
  static bool Shows(const char* name) {
    GameObject* object = FindByName(name);
    return object != nullptr && object->activeInHierarchy();
  }

  HeadlessHost fx;
  std::shared_ptr<FullScreenAd> ad;
  std::vector<std::string> events;
};

TEST_F(StandInAdScreenTest, CountsDownThenOffersCloseWhichPlaysTheAdToItsReward) {
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(TextOf("Title"), "Stand-in ad");
  EXPECT_EQ(TextOf("Countdown"), "Ends in 5 s");
  EXPECT_TRUE(Shows("SkipButton"));
  EXPECT_FALSE(Shows("CloseButton"));
  // Showing the screen has reported nothing yet, not even "opened".
  EXPECT_TRUE(events.empty());

  fx.Run(3.0);
  EXPECT_EQ(TextOf("Countdown"), "Ends in 2 s");
  EXPECT_FALSE(Shows("CloseButton"));
  // With the 3.0 seconds before, this makes 5.1, just past the 5 second countdown, when the close
  // button takes the skip button's place.
  fx.Run(2.1);
  EXPECT_FALSE(Shows("SkipButton"));
  ASSERT_TRUE(Shows("CloseButton"));

  Click(*FindByName("CloseButton"));
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "reward", "paid", "closed"}));
  // The events are complete right after the click, while the screen's removal is checked one step
  // later.
  fx.Step(1);
  EXPECT_EQ(Screen(), nullptr);
}

TEST_F(StandInAdScreenTest, SkippingEndsTheAdWithoutItsReward) {
  fx.Run(1.0);
  Click(*FindByName("SkipButton"));
  // Skipping after 1 of 5 seconds gives the same sequence as a full viewing minus "reward"; "paid"
  // is still reported.
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid", "closed"}));
  fx.Step(1);
  EXPECT_EQ(Screen(), nullptr);
}

}  // namespace
}  // namespace host::sdk
