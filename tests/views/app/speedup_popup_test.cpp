/*
 * Runs the speed-up popup against a process whose time passes only when the test advances the
 * fixture's clock. Requests go through the popup manager, and the tests then read the popup's
 * labels and ask the manager whether the request is still there. The cancel action just adds to a
 * counter, which shows whether and how often it ran.
 */
#include "views/app/speedup_popup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/properties/properties_file_parser.h"
#include "app/records/gold_cost_buckets.h"
#include "app/records/multiplier_properties.h"
#include "foundation/text/localization.h"
#include "host/testing/pointer_actions.h"
#include "popups/popup_fixture.h"

namespace fernwake::views {
using namespace app;
namespace {

using foundation::Localization;

// Each payment succeeds, so no test here depends on a balance of currency.
struct FreeSpeedups final : IUpspeedPayment {
  bool SpendUpspeedCurrency(const Currency&, foundation::CurrenciesSpentReason) override { return true; }
};

// Nothing in the game opens the framework's popup: the test shows the building speed-up request in it.
class SpeedupPopupTest : public ::testing::Test {
 protected:
  SpeedupPopupTest() {
    fx.Initialize({popups::PopupTemplate(PopupTypes::TARNSpeedupPopup, []() -> popups::Popup& { return SpeedupPopup::Build(); })});
  }
  std::unique_ptr<NormalUpspeedableProcess> Process(double seconds) {
    return std::make_unique<NormalUpspeedableProcess>(fx.ui.timing, payment, buckets, seconds,
                                                      foundation::CurrenciesSpentReason::SpeedupBuild);
  }
  // The request holds a plain pointer to the process, so a test keeps the process alive for as
  // long as the request is in use.
  std::shared_ptr<BuildingSpeedupPopupRequest> Request(UpspeedableProcessBase& process) {
    auto request = std::make_shared<BuildingSpeedupPopupRequest>(&process, nullptr, "upgrade", nullptr, false);
    request->SetTexts(Localization::Literal("Upgrading"), Localization::Literal("Fountain"))
        .SetCancelButton(Localization::Literal("Stop"), nullptr, [this] { ++cancelled; }, nullptr, nullptr)
        .SetContext(SpeedUpContext::Upgrade);
    return request;
  }
  SpeedupPopup* View() const {
    // Looks the popup up by its type's key and gives null while none has been created.
    auto it = fx.view.CreatedPopups().find(std::string(PopupTypes::TARNSpeedupPopup.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<SpeedupPopup*>(it->second.get());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the step, so each frame already sees the new time. Ten frames make
      // one second.
      fx.ui.clock.Advance(0.1);
      fx.Step();
    }
  }
  // Expected labels go through the same formatter as the game's texts, so the tests check the
  // number of seconds and not the wording.
  static std::string Span(double seconds) {
    return Localization::TimeSpan(foundation::TimeSpan::FromSeconds(seconds), true)->Translate();
  }

  popups::testing::PopupFixture fx;
  // The next two members are built from this one in turn, so the order balance, multipliers,
  // buckets must be kept.
  std::unique_ptr<PropertyDictionary> balance = PropertiesFileParser::ParsePropertyFileFormat("multipliers.none = 1\n");
  MultiplierProperties multipliers{static_cast<const IPropertyDictionaryRoot&>(*balance)};
  GoldCostBuckets buckets{multipliers, {{5, 2}, {60, 10}}};
  FreeSpeedups payment;
  int cancelled = 0;
};

TEST_F(SpeedupPopupTest, FollowsItsProcessEveryFrameAndClosesWhenItEnds) {
  auto process = Process(2.4);
  auto request = Request(*process);
  fx.Manager().RequestSinglePopup(request);
  SpeedupPopup* popup = View();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->AnalyticsScreenName(), "speedup_upgrade");
  EXPECT_EQ(popup->_titleLabel->text(), "Upgrading");
  EXPECT_EQ(popup->_subtitleLabel->text(), "Fountain");
  EXPECT_TRUE(popup->_redButton.IsShown());
  // 2.4 s left is shown as 2.
  EXPECT_EQ(popup->_timerLabel->text(), Span(2));
  EXPECT_NE(popup->_bodyLabel->text().find('2'), std::string::npos);
  Frames(10);  // 1.4 s left
  EXPECT_EQ(popup->_timerLabel->text(), Span(1));
  // With the ten frames before, 2.6 s have passed, which is more than the 2.4 s the process lasts.
  Frames(16);
  EXPECT_FALSE(fx.Manager().IsPopupRequested(request));
  EXPECT_FALSE(popup->IsOpen());
  // A process that ends by itself closes the popup without running the cancel action.
  EXPECT_EQ(cancelled, 0);

  auto longer = Process(3.6);
  fx.Manager().RequestSinglePopup(Request(*longer));
  // 3.6 s is shown as 4. No frame has run since the request, so the label must be filled at
  // opening, in the same popup object as before.
  EXPECT_EQ(popup->_timerLabel->text(), Span(4));
  EXPECT_TRUE(popup->_timerLabel->gameObject().activeSelf());
}

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up would
// give 3 and 4.
TEST(SpeedupPopupShownSeconds, HalvesRoundToEven) {
  struct Case {
    double timeLeft, shown;
  };
  // The last three cases fix the limits: negative time shows 0, huge values stop at 1e9, and a
  // value that is not a number shows 0.
  for (const Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{0.5, 0}, Case{2.49, 2}, Case{-3, 0}, Case{1e300, 1e9},
                       Case{std::nan(""), 0}}) {
    EXPECT_EQ(SpeedupPopup::ShownSeconds(c.timeLeft), c.shown) << c.timeLeft;
  }
}

TEST_F(SpeedupPopupTest, CancelClosesThenRunsTheActionOnce) {
  auto process = Process(60);
  auto request = Request(*process);
  fx.Manager().RequestSinglePopup(request);
  SpeedupPopup* popup = View();
  ASSERT_NE(popup, nullptr);
  host::Click(popup->_redButton._button->gameObject());
  // No frame runs between the click and these checks, so closing and the action both happen within
  // the click.
  EXPECT_FALSE(fx.Manager().IsPopupRequested(request));
  EXPECT_EQ(cancelled, 1);
  // The request is already gone, so a second cancel must not run the action again.
  popup->OnCancelClicked();
  EXPECT_EQ(cancelled, 1);
  // A process that can no longer be sped up is not shown.
  process->Cancel();
  auto late = Request(*process);
  fx.Manager().RequestSinglePopup(late);
  EXPECT_FALSE(fx.Manager().IsPopupRequested(late));
  EXPECT_FALSE(popup->IsOpen());
}

}  // namespace
}  // namespace fernwake::views
