/*
 * Tests one requirement row of the buy popup and then the whole speed-up popup. The row tests
 * build the row's parts by hand, feed it amounts through UpdateVisuals and read back which parts
 * are active, while balance changes arrive through the shared player state. The popup tests open a
 * request for a timed process and watch the video option, the timer badge and the closing. A
 * replaceable event query drives the badge, and a payment that accepts each spend lets a speed-up
 * go through without any balance.
 */
#include "views/island/expansion_popups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/records/gold_cost_buckets.h"
#include "host/testing/pointer_actions.h"
#include "island_popups_fixture.h"
#include "land_discount_events.h"
#include "popups/template_parts.h"
#include "ui/ports/live_events.h"

namespace fernwake::views {
namespace {

using foundation::CurrencyType;
using foundation::decimal;
using foundation::Localization;

// A row with every authored part, as the buy-expansion popup's template has it.
ExpansionRequirementView& RequirementRow(host::GameObject& parent) {
  namespace parts = popups::parts;
  // The parts are wired by hand in place of a loaded template, and the row keeps plain pointers to
  // objects under this root.
  host::GameObject& root = parts::Element("Requirement", parent, {800, 120});
  auto& row = root.Add<ExpansionRequirementView>();
  row._currencyContainer = &parts::Element("Currency", root);
  row._currencyIcon = &parts::Element("Icon", *row._currencyContainer).Add<host::Image>();
  row._appealLevelContainer = &parts::Element("Appeal", root);
  row._appealLevelText = &parts::Label("Level", *row._appealLevelContainer);
  row._discountBadgeRoot = &parts::Element("Discount", root);
  row._discountPercentageText = &parts::Label("Percentage", *row._discountBadgeRoot);
  auto& bar = parts::Element("Progress", root).Add<popups::CardProgressBar>();
  bar._fillImage = &parts::Element("Fill", bar.gameObject()).Add<host::Image>();
  bar._progressText = &parts::Label("Text", bar.gameObject());
  row._progressBar = &bar;
  // The row and its bar share one fill image: the row swaps the sprite on the same image that the
  // bar uses for its progress.
  row._progressBarFillImage = bar._fillImage;
  // Two separate sprite objects, because FillIsFull tells the states apart by comparing pointers.
  row._progressBarFillSpriteNotFull = std::make_shared<host::Sprite>();
  row._progressBarFillSpriteFull = std::make_shared<host::Sprite>();
  row._buttonControl = &parts::Button("Button", root, {200, 100}, {300, 0}, "get_more");
  // The same object that carries the button control, so hiding _button hides the clickable button
  // too.
  row._button = &row._buttonControl->gameObject();
  row._checkmark = &parts::Element("Checkmark", root);
  return row;
}

class ExpansionRequirementViewTest : public testing::IslandPopupTest {
 protected:
  ExpansionRequirementViewTest() {
    Bind();
    row.Initialize(&fx.Manager(), &state);
    // The counters record how often the row raises its events, which lets a test prove that
    // something did not happen as well as that it did.
    row.BuyClickedEvent.Subscribe([this] { ++buyClicks; });
    row.RequirementsMetChangedEvent.Subscribe([this] { ++metChanges; });
  }
  bool FillIsFull() const { return row._progressBarFillImage->sprite() == row._progressBarFillSpriteFull; }

  ExpansionRequirementView& row = RequirementRow(fx.ui.canvasObject);
  int buyClicks = 0;
  int metChanges = 0;
};

TEST_F(ExpansionRequirementViewTest, CurrencyRowAcrossAmountsAndMultipliers) {
  struct Case {
    int64_t required, current;
    double multiplier;
    bool met;
    const char* badge;  // none: hidden
  };
  // The badge shows (multiplier - 1) as a percentage and appears for a multiplier below 1: 0.8
  // gives -20%, while 1.0 and 1.2 hide it. At 0.999 the value is -0.1%, which rounds to "0%"
  // without a minus sign, yet the badge still shows. A requirement of 0 is met with nothing held.
  const Case cases[] = {
      {5, 3, 1.0, false, nullptr}, {5, 5, 1.0, true, nullptr},  {5, 7, 0.8, true, "-20%"},
      {5, 0, 0.5, false, "-50%"},  {0, 0, 1.2, true, nullptr},  {5, 4, 0.999, false, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.required) + " of " + std::to_string(c.current) + " at " + std::to_string(c.multiplier));
    row.UpdateVisuals(app::Currency("Shovel", c.required), c.current, decimal::FromDouble(c.multiplier));
    EXPECT_TRUE(Active(row._currencyContainer));
    EXPECT_FALSE(Active(row._appealLevelContainer));
    EXPECT_NE(row._currencyIcon->sprite(), nullptr);
    EXPECT_EQ(row.MeetsRequirement(), c.met);
    EXPECT_EQ(Active(row._checkmark), c.met);
    EXPECT_EQ(Active(row._button), !c.met);
    EXPECT_EQ(FillIsFull(), c.met);
    EXPECT_EQ(Active(row._discountBadgeRoot), c.badge != nullptr);
    if (c.badge != nullptr) {
      EXPECT_EQ(Shown(row._discountPercentageText), c.badge);
    }
  }
}

TEST_F(ExpansionRequirementViewTest, FollowsTheBalanceOnlyWhileActivatedAndOnlyForACurrency) {
  // The 3 passed here is just what the row is told; the state itself holds no shovels until the
  // next line earns 5.
  row.UpdateVisuals(app::Currency("Shovel", 5), 3, decimal(1));
  state.EarnCurrencies(app::Currency("Shovel", 5), foundation::CurrenciesEarnedReason::CheatMenu);
  EXPECT_EQ(metChanges, 0);  // not activated yet
  EXPECT_FALSE(row.MeetsRequirement());

  row.Activate();
  // Another currency is earned on purpose. After it the row counts 5 shovels from the balance in
  // place of the 3 it was given, so 5 of 5 is met and the change is reported once.
  state.EarnCurrencies(app::Currency("Cash", 1), foundation::CurrenciesEarnedReason::CheatMenu);
  EXPECT_EQ(metChanges, 1);
  EXPECT_TRUE(row.MeetsRequirement());  // the balance now holds 5 shovels
  EXPECT_TRUE(Active(row._checkmark));
  EXPECT_TRUE(FillIsFull());
  EXPECT_EQ(row._progressBar->_progressText->text().find('5') != std::string::npos, true);

  row.UpdateVisuals(4, 2);  // a zoo level does not follow the balance
  state.EarnCurrencies(app::Currency("Shovel", 1), foundation::CurrenciesEarnedReason::CheatMenu);
  // UpdateVisuals(4, 2) took the row from met to not met, yet the count is still 1: the event
  // reports changes that come from the balance, not those made by the caller of UpdateVisuals.
  EXPECT_EQ(metChanges, 1);
  EXPECT_FALSE(row.MeetsRequirement());

  row.UpdateVisuals(app::Currency("Shovel", 20), 6, decimal(1));
  row.UnsubscribeEvents();
  state.EarnCurrencies(app::Currency("Shovel", 1), foundation::CurrenciesEarnedReason::CheatMenu);
  EXPECT_EQ(metChanges, 1);
}

TEST_F(ExpansionRequirementViewTest, AppealLevelRowAndItsButton) {
  row.UpdateVisuals(app::Currency("Shovel", 5), 3, decimal::FromDouble(0.5));
  // This click has to come before the first zoo level is shown, because from then on the button no
  // longer raises BuyClickedEvent.
  host::Click(row._buttonControl->gameObject());
  EXPECT_EQ(buyClicks, 1);

  // The overload with two integers takes the required level and the current one. The row showed a
  // 50% discount just before, so this also checks that switching kinds clears the badge left by
  // the currency.
  row.UpdateVisuals(4, 2);
  EXPECT_FALSE(Active(row._currencyContainer));
  EXPECT_TRUE(Active(row._appealLevelContainer));
  EXPECT_EQ(Shown(row._appealLevelText), "4");
  EXPECT_FALSE(Active(row._discountBadgeRoot));
  EXPECT_TRUE(Active(row._button));
  EXPECT_FALSE(FillIsFull());
  row.UpdateVisuals(4, 4);
  EXPECT_TRUE(Active(row._checkmark));
  EXPECT_FALSE(Active(row._button));

  // Once a row has shown a zoo level its button offers the notice, also for a currency later.
  row.UpdateVisuals(app::Currency("Shovel", 5), 3, decimal(1));
  // The count stays at 1 and a generic popup is requested instead, although the row shows a
  // currency again.
  row.OnButtonPressed();
  EXPECT_EQ(buyClicks, 1);
  EXPECT_TRUE(fx.Manager().IsPopupRequested<app::GenericPopupRequest>());
}

TEST_F(ExpansionRequirementViewTest, ACurrencyWithoutAPictureShowsNoIconAndLogsOnce) {
  row.UpdateVisuals(app::Currency("Sand", 5), 3, decimal(1));
  row.UpdateVisuals(app::Currency("Sand", 5), 4, decimal(1));
  EXPECT_EQ(row._currencyIcon->sprite(), nullptr);
  // The name matches no known currency type; the row keeps working because the met check compares
  // amounts and does not need the type.
  EXPECT_EQ(row.RequiredCurrencyType(), CurrencyType::Unknown);
  EXPECT_EQ(Errors("[ExpansionRequirementView] No icon for the required currency 'Sand'"), 1);
  // It still tells met from not met.
  row.UpdateVisuals(app::Currency("Sand", 5), 5, decimal(1));
  EXPECT_TRUE(Active(row._checkmark));
}

// ---- the speed-up popup ----

struct FreeExpansionSpeedups final : app::IUpspeedPayment {
  // Reports each spend as paid, so a speed-up succeeds whatever it costs.
  bool SpendUpspeedCurrency(const app::Currency&, foundation::CurrenciesSpentReason) override { return true; }
};

using TimerEventQuery = testing::LandDiscountQuery<foundation::EmergencyExpansionsEvent>;

class TimerEventQuerier final : public foundation::EventQuerier {
 public:
  std::shared_ptr<foundation::IEventQuery<foundation::EventBase>> GetActiveEventQuery(foundation::EventType) override {
    return nullptr;
  }
  std::shared_ptr<foundation::IEventQuery<foundation::MunchingMadnessEvent>> GetMunchingMadnessEventByFoodType(
      foundation::MunchingMadnessFoodType) override {
    return nullptr;
  }
  std::shared_ptr<foundation::IEventQuery<foundation::EmergencyExpansionsEvent>> GetEmergencyExpansionsEventByDiscountType(
      foundation::EmergencyExpansionsDiscountType type) override {
    // Answers for the timer discount alone. A popup that asked for another discount type would get
    // null and the badge test would fail.
    return type == foundation::EmergencyExpansionsDiscountType::TimerDuration ? query : nullptr;
  }
  // The query object exists in all the popup tests; whether an event is running is set through its
  // active pointer or Change.
  std::shared_ptr<TimerEventQuery> query = std::make_shared<TimerEventQuery>();
};

class SpeedupExpansionPopupTest : public testing::IslandPopupTest {
 protected:
  SpeedupExpansionPopupTest() {
    // The event and video ad services are put in the model first, so they are in place by the time
    // Bind runs.
    fx.model.Events = &querier;
    fx.model.VideoAds2 = &videoAds;
    Bind();
  }
  std::shared_ptr<app::NormalUpspeedableProcess> Process(double seconds) {
    return std::make_shared<app::NormalUpspeedableProcess>(fx.ui.timing, payment, buckets, seconds,
                                                           foundation::CurrenciesSpentReason::Expansion);
  }
  // Keeps the request in the fixture so that a test can remove it later, and returns the popup
  // view without a step in between. Callers check the result for null before they use it.
  SpeedupExpansionPopup* Open(const std::shared_ptr<app::NormalUpspeedableProcess>& process) {
    request = std::make_shared<island::SpeedupExpansionPopupRequest>(process);
    fx.Manager().RequestSinglePopup(request);
    return View<SpeedupExpansionPopup>();
  }

  TimerEventQuerier querier;
  app::AbsentVideoAdsManager videoAds;
  // The order of these members matters: multipliers is built from this dictionary, buckets from
  // multipliers, and the processes are given buckets and payment.
  std::unique_ptr<app::PropertyDictionary> multiplierBalance =
      app::PropertiesFileParser::ParsePropertyFileFormat("multipliers.none = 1\n");
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*multiplierBalance)};
  app::GoldCostBuckets buckets{multipliers, {{5, 2}, {60, 10}}};
  FreeExpansionSpeedups payment;
  std::shared_ptr<island::SpeedupExpansionPopupRequest> request;
};

TEST_F(SpeedupExpansionPopupTest, TheVideoOptionNeedsAMinuteLeft) {
  struct Case {
    double seconds;
    bool video;
  };
  // The limit is inclusive and nothing is rounded up to reach it: 59.9 seconds hides the option,
  // 60 shows it.
  for (const Case c : {Case{59, false}, Case{59.9, false}, Case{60, true}, Case{3600, true}}) {
    SpeedupExpansionPopup* popup = Open(Process(c.seconds));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(Active(popup->_watchVideoContainer), c.video) << c.seconds;
    EXPECT_NE(fx.ScreenViews().back().find("speedup_expansion"), std::string::npos);
    // Withdraws the request so that the next round opens a popup for its own process.
    fx.Manager().RemovePopupRequest(request, true);
  }
  SpeedupExpansionPopup* popup = View<SpeedupExpansionPopup>();
  EXPECT_EQ(popup->AnalyticsScreenName(), "speedup_expansion");

}

TEST(SpeedupExpansionTimerFactor, OneOverTheMultiplierHalvesToEven) {
  struct Case {
    double multiplier;
    std::optional<float> factor;
  };
  // 1 / 0.4 is 2.5, halfway, and goes to the even 2; 1 / 0.2857 is just above 3.5 and goes to 4; 1
  // / 0.3 is 3.33 and goes to 3. Zero and negative multipliers have no factor, which callers must
  // handle as an empty optional.
  const Case cases[] = {{0.4, 2.0f}, {0.5, 2.0f}, {0.3, 3.0f}, {0.25, 4.0f}, {0.2857, 4.0f}, {1, 1.0f},
                        {0, std::nullopt}, {-0.5, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(SpeedupExpansionPopup::TimerFactor(decimal::FromDouble(c.multiplier)), c.factor) << c.multiplier;
  }
}

TEST_F(SpeedupExpansionPopupTest, TheTimerBadgeFollowsTheEventWhileOpen) {
  // A multiplier of 0.4 gives the factor 2. The query holds a pointer to this local, so the event
  // has to outlive the popup's use of it.
  testing::LandDiscountEvent shorter(foundation::EmergencyExpansionsDiscountType::TimerDuration, 0.4);
  querier.query->active = &shorter;
  SpeedupExpansionPopup* popup = Open(Process(600));
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->_timerEventBadge->gameObject().activeSelf());
  EXPECT_FALSE(Active(popup->_normalIconObject));
  // One subscription while open; the end of the test checks that closing gives it back, as a
  // handler left behind would still be called for a closed popup.
  EXPECT_EQ(querier.query->handlers.size(), 1u);

  querier.query->Change(nullptr);
  EXPECT_FALSE(popup->_timerEventBadge->gameObject().activeSelf());
  EXPECT_TRUE(Active(popup->_normalIconObject));

  // A multiplier of 0 yields no factor, so the popup shows no badge and logs an error instead of
  // dividing by zero.
  testing::LandDiscountEvent broken(foundation::EmergencyExpansionsDiscountType::TimerDuration, 0);
  querier.query->Change(&broken);
  EXPECT_FALSE(popup->_timerEventBadge->gameObject().activeSelf());
  EXPECT_EQ(Errors("[SpeedupExpansionPopup] The timer event's multiplier is not a positive number"), 1);

  // Puts a valid event back before closing, so that the hidden badge below is the result of the
  // close and not of the broken event.
  querier.query->Change(&shorter);
  fx.Manager().RemovePopupRequest(request, true);
  EXPECT_FALSE(popup->_timerEventBadge->gameObject().activeSelf());
  EXPECT_TRUE(querier.query->handlers.empty());
}

TEST_F(SpeedupExpansionPopupTest, ClosesWhenTheProcessEndsAndShowsTheNewTimeAfterASpeedup) {
  auto process = Process(100);
  SpeedupExpansionPopup* popup = Open(process);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Active(popup->_watchVideoContainer));
  // Halving 100 seconds leaves 50, below the minute the video option needs, so the open popup must
  // refresh itself without being reopened.
  process->HalfEndTime();  // 50 s left
  EXPECT_FALSE(Active(popup->_watchVideoContainer));
  // The payment accepts the spend and the process ends. The test never removes the request, so its
  // disappearance below is the popup's own doing.
  popup->_upspeedableProcessView->OnSpeedupClicked();
  fx.Step(3);
  EXPECT_FALSE(fx.Manager().IsPopupRequested(request));
  EXPECT_FALSE(popup->IsOpen());
}

}  // namespace
}  // namespace fernwake::views
