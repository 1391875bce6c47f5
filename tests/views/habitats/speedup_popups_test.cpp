/*
 * Tests the two speed-up popups against a real process, a payment that always succeeds and a
 * balance whose video flag can be turned off. Show must run first, since it sets the balance and
 * registers both popup templates; a test then builds a process, wraps it in a request, hands that
 * to the popup manager and looks up the view created for it. From there it acts on the process or
 * clicks in the view, and steps the fixture where the popup needs time to react.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/popups/simple_speedup_popup_request.h"
#include "app/popups/speedup_popup_request.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/gold_cost_buckets.h"
#include "app/records/multiplier_properties.h"
#include "foundation/text/localization.h"
#include "host/storage/resources.h"
#include "popups/popup_fixture.h"
#include "views/habitats/simple_speedup_popup.h"
#include "views/habitats/tarn_speedup_popup.h"

namespace fernwake::views {
namespace {

using app::SpeedUpContext;
using foundation::Localization;

// Accepts any cost, so a speed-up in these tests cannot fail for lack of currency.
struct PaidSpeedups final : app::IUpspeedPayment {
  bool SpendUpspeedCurrency(const app::Currency&, foundation::CurrenciesSpentReason) override { return true; }
};

// The shipped balance with the video speed-up switched as asked.
std::unique_ptr<app::Properties> SpeedupBalance(bool videoEnabled) {
  std::string text = *::host::Resources::LoadText("fern.objects.properties");
  const std::string on = "featureFlags.speedupWithVideoButtonEnabled = true";
  const size_t at = text.find(on);
  // Only a request for false edits the text; with true it goes to the parser as loaded, and the
  // flag keeps its shipped value.
  if (at != std::string::npos && !videoEnabled) {
    text.replace(at, on.size(), "featureFlags.speedupWithVideoButtonEnabled = false");
  }
  return std::make_unique<app::Properties>(app::PropertiesFileParser::ParsePropertyFileFormat(text), "Resources");
}

class SpeedupPopupsTest : public ::testing::Test {
 protected:
  void Show(bool videoEnabled) {
    balance = SpeedupBalance(videoEnabled);
    // The model gets a raw pointer, so the fixture's member has to keep the balance alive while
    // popups read it.
    fx.model.Balance = balance.get();
    fx.Initialize({TARNSpeedupPopup::Template(), SimpleSpeedupPopup::Template()});
  }
  std::shared_ptr<app::NormalUpspeedableProcess> Process(double seconds) {
    return std::make_shared<app::NormalUpspeedableProcess>(fx.ui.timing, payment, buckets, seconds,
                                                           foundation::CurrenciesSpentReason::SpeedupBuild);
  }
  // The cancel button is set for every context, so whether the stop button appears is the popup's
  // own decision. Its callback counts into stopped, which lets a test see that the click reached
  // the request.
  std::shared_ptr<app::BuildingSpeedupPopupRequest> BuildingRequest(std::shared_ptr<app::UpspeedableProcessBase> process,
                                                                    SpeedUpContext context) {
    auto request = std::make_shared<app::BuildingSpeedupPopupRequest>(std::move(process), nullptr, "building_upgrade",
                                                                      nullptr, context != SpeedUpContext::Construction);
    request->SetTexts(Localization::Literal("Burger stand"), Localization::Literal("Upgrading"))
        .SetCancelButton(Localization::Literal("Stop"), nullptr, [this] { ++stopped; }, nullptr, nullptr)
        .SetContext(context);
    return request;
  }
  // Finds the created view by the popup type's key. The result is null when no such popup was
  // created or when it has another class, so callers assert on it before use.
  template <class P>
  P* View() const {
    auto it = fx.view.CreatedPopups().find(std::string(P::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<P*>(it->second.get());
  }

  popups::testing::PopupFixture fx;
  std::unique_ptr<app::Properties> balance;
  // These three members depend on their order: multipliers is built from the dictionary, and
  // buckets from multipliers.
  std::unique_ptr<app::PropertyDictionary> bucketsBalance =
      app::PropertiesFileParser::ParsePropertyFileFormat("multipliers.none = 1\n");
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*bucketsBalance)};
  app::GoldCostBuckets buckets{multipliers, {{5, 2}, {60, 10}}};
  PaidSpeedups payment;
  int stopped = 0;
};

TEST(TARNSpeedupVideoRule, TheVideoNeedsTheFlagAConstructionOrUpgradeAndAMinuteLeft) {
  struct Case {
    bool flag;
    SpeedUpContext context;
    double left;
    bool shown;
  };
  // The minute is inclusive: 60 seconds left still shows the video, 59 does not. The Demolish row
  // and the rows with the flag off have more than a minute left, so there the context or the flag
  // alone decides.
  const Case cases[] = {
      {true, SpeedUpContext::Upgrade, 61, true},        {true, SpeedUpContext::Upgrade, 60, true},
      {true, SpeedUpContext::Upgrade, 59, false},       {true, SpeedUpContext::Construction, 61, true},
      {true, SpeedUpContext::Construction, 59, false},  {true, SpeedUpContext::Demolish, 61, false},
      {false, SpeedUpContext::Upgrade, 61, false},      {false, SpeedUpContext::Construction, 3600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.flag) + " " + std::to_string(static_cast<int>(c.context)) + " " +
                 std::to_string(c.left));
    EXPECT_EQ(TARNSpeedupPopup::ShowsVideo(c.flag, c.context, c.left), c.shown);
  }
}

TEST_F(SpeedupPopupsTest, AnEndTimeChangeThatCrossesAMinuteHidesTheVideo) {
  Show(true);
  // 61 seconds is just above the limit, so the video shows at first and a single cut of the end
  // time is enough to cross it.
  auto process = Process(61);
  fx.Manager().RequestSinglePopup(BuildingRequest(process, SpeedUpContext::Upgrade));
  TARNSpeedupPopup* popup = View<TARNSpeedupPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->AnalyticsScreenName(), "speedup_building_upgrade");
  EXPECT_TRUE(popup->_videoButtonContainer->activeSelf());
  EXPECT_FALSE(popup->_stopButton->gameObject().activeSelf()) << "an upgrade cannot be stopped";
  // No clock step follows before the check: the popup has to react to the end time change itself.
  process->HalfEndTime();
  EXPECT_FALSE(popup->_videoButtonContainer->activeSelf());
  process->Speedup();
  // Two seconds in half-second steps give the popup time to notice the finished process and close.
  for (int i = 0; i < 4; ++i) {
    fx.ui.clock.Advance(0.5);
    fx.Step();
  }
  EXPECT_FALSE(popup->IsOpen()) << "the finished process closes it";
  EXPECT_EQ(popup->Process(), nullptr);
  // A popup still subscribed after closing would be called here with its process already gone.
  process->HalfEndTime();  // no longer followed
}

TEST_F(SpeedupPopupsTest, ADemolitionShowsTheStopButtonAndNeverTheVideo) {
  Show(true);
  // An hour is left and the flag is on, so nothing but the Demolish context can hide the video.
  auto process = Process(3600);
  fx.Manager().RequestSinglePopup(BuildingRequest(process, SpeedUpContext::Demolish));
  TARNSpeedupPopup* popup = View<TARNSpeedupPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->_videoButtonContainer->activeSelf());
  ASSERT_TRUE(popup->_stopButton->gameObject().activeSelf());
  popup->OnStopClicked();
  fx.Step(3);
  EXPECT_EQ(stopped, 1);
  EXPECT_FALSE(popup->IsOpen());
}

TEST_F(SpeedupPopupsTest, WithTheFlagOffAConstructionOffersNoVideo) {
  Show(false);
  // Construction with an hour left would show the video if the flag were on, which isolates the
  // flag.
  auto process = Process(3600);
  fx.Manager().RequestSinglePopup(BuildingRequest(process, SpeedUpContext::Construction));
  TARNSpeedupPopup* popup = View<TARNSpeedupPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->_videoButtonContainer->activeSelf());
}

TEST_F(SpeedupPopupsTest, SpeedingUpADeliveryClosesTheSimplePopupAtOnce) {
  Show(true);
  auto process = Process(600);
  fx.Manager().RequestSinglePopup(std::make_shared<app::SimpleSpeedupPopupRequest>(
      process, Localization::Literal("Speed up"), Localization::Literal("Finish now?"),
      foundation::SecondarySource::HabitatAnimal, "speedup_habitat_family_member", true));
  SimpleSpeedupPopup* popup = View<SimpleSpeedupPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->AnalyticsScreenName(), "speedup_habitat_family_member");
  EXPECT_EQ(popup->_titleText->text(), "Speed up");
  EXPECT_EQ(popup->_bodyText->text(), "Finish now?");
  EXPECT_FALSE(popup->_cancelButton->gameObject().activeSelf());
  // The click goes through the nested process view, and the process must have stopped before any
  // step. One step then closes the popup, where the building popup above is given four.
  popup->_upspeedableProcessView->OnSpeedupClicked();
  EXPECT_FALSE(process->IsRunning());
  fx.Step();
  EXPECT_FALSE(popup->IsOpen());
}

}  // namespace
}  // namespace fernwake::views
