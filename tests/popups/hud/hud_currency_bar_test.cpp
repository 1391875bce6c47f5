/*
 * Drives a cash bar of the HUD through earning, spending, hiding, sales and clicks, and checks the
 * amount it shows, its visibility and the popup it opens. BuildBar wires the view from parts; the
 * fixture earns 1,000 cash, instantiates the bar and binds it to the popup queue, the game state
 * and a fake shop. The tests then change the state or the shop, advance time with Run and read the
 * label, the element's visibility and the recorded playing changes. The label may lag behind the
 * balance until a count or a flight is over, so the order of Run calls and checks matters.
 */
#include "popups/hud/hud_currency_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/currency_iap_shop_popup_request.h"
#include "app/popups/generic_popup_request.h"
#include "foundation/routines/routine_action.h"
#include "host/scenes/template.h"
#include "popups/hud/hud_region_currency_element.h"
#include "popups/template_parts.h"
#include "ui/flying/flying_fixture.h"
#include "ui/tweening/tracks.h"

namespace fernwake::popups {
namespace {

using app::Currency;
using foundation::CurrenciesEarnedReason;
using foundation::CurrenciesSpentReason;
using foundation::CurrencyType;
using ui::testing::kFrame;

// A shop whose running sales the test sets.
struct FakeShop final : ui::ShopManager {
  // The answer needs both a matching currency and a process: after SetSale(Unknown, nullptr) a
  // query for Unknown matches the type but still returns false.
  bool TryGetAnyActiveSaleEventProcess(CurrencyType type, foundation::IRoutineAction*& process) override {
    process = type == saleCurrency ? sale : nullptr;
    return process != nullptr;
  }
  // Both fields are stored before the event is raised, so a listener that asks for the active sale
  // from inside its handler gets the new answer, not the previous one.
  void SetSale(CurrencyType type, foundation::IRoutineAction* process) {
    saleCurrency = type;
    sale = process;
    EventStateChangedEvent.Raise();
  }
  CurrencyType saleCurrency = CurrencyType::Unknown;
  foundation::IRoutineAction* sale = nullptr;
};

// The tween sits on a child object of its own while it scales `target`, so one parent can carry
// several: BuildBar gives the bar a punch and a show-and-hide tween this way. It runs from scale 0
// to 1 in x and y, with z held at 1.
ui::tweening::Tweener& ScaleTween(host::GameObject& parent, const std::string& name, host::Transform& target,
                                  float duration) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  auto& track = object.Add<ui::tweening::TransformScaleTweenerTrack>(ui::tweening::TransformScaleTweenerTrack::Settings{
      .component = &target, .from = {0, 0, 1}, .to = {1, 1, 1}, .timing = {.duration = duration}});
  return object.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&track}});
}

// The HUD's cash bar in its region: the flyers' target, a 0.2 s punch, a 0.1 s show and hide, a
// sale banner and a plus button.
HUDCurrencyBar& BuildBar(CurrencyType type) {
  host::GameObject& root = host::GameObject::Create("CashBar");
  host::RectTransform& rect = host::RectTransform::Ensure(root);
  auto& bar = root.Add<HUDCurrencyBar>();
  bar._currencyType = type;
  bar._animationTarget = &root.Add<ui::CurrencyAnimationTarget>(&rect);
  host::GameObject& icon = parts::Element("Icon", root);
  bar._iconTweener = &ScaleTween(root, "Punch", icon.transform(), 0.2f);
  bar._currencyLabel = &parts::Label("Amount", root);
  host::GameObject& banner = parts::Element("SaleBanner", root);
  bar._saleBannerView = &banner.Add<ui::timers::SaleBannerView>();
  bar._salesBannerRoot = &banner;
  bar._plusButton = &parts::Button("Plus", root, {60, 60}, {0, 0}, "");
  auto& element = root.Add<HUDRegionCurrencyElement>();
  element._hudCurrencyTweenHelper = &bar;
  element._buttonTweener = &ScaleTween(root, "ShowHide", rect, 0.1f);
  return bar;
}

class HUDCurrencyBarTest : public ui::testing::FlyingTest {
 protected:
  HUDCurrencyBarTest() {
    // Earned before the bar exists, so the 1,000 is its opening balance and not a gain it has to
    // present.
    state.EarnCurrencies(Currency("Cash", 1000), CurrenciesEarnedReason::Quest);
    bar = &host::Instantiate(host::Template<HUDCurrencyBar>("CashBar", []() -> HUDCurrencyBar& {
                                return BuildBar(CurrencyType::Cash);
                              }),
                              &sceneRoot);
    element = bar->gameObject().Get<HUDRegionCurrencyElement>();
    bar->Initialize(&popups, &state, &shop);
    finder.table["Cash"] = bar->_animationTarget;
    // Subscribed after Initialize, so `changes` holds only what the test itself causes.
    bar->FlyingCurrencyPlayingChangedEvent.Subscribe([this](bool playing) { changes.push_back(playing); });
  }

  // The bar goes before the shop it listens to.
  ~HUDCurrencyBarTest() override { host::DestroyNow(bar->gameObject()); }

  std::string Shown() const { return bar->_currencyLabel->text(); }
  bool Visible() const { return element->IsVisible(); }
  bool Active() const { return bar->gameObject().activeSelf(); }

  FakeShop shop;
  HUDCurrencyBar* bar = nullptr;
  HUDRegionCurrencyElement* element = nullptr;
  std::vector<bool> changes;
};

TEST_F(HUDCurrencyBarTest, ALossCountsDownAtOnceAndAGainWithFlyersWaitsForTheLastLanding) {
  EXPECT_EQ(Shown(), "1,000");
  ASSERT_TRUE(state.SpendCurrencies(Currency("Cash", 100), CurrenciesSpentReason::Unknown));
  // The end value jumps to 900 at once and only the shown value counts: after 0.5 s it lies
  // strictly between 900 and 1,000, and by 1.1 s it has arrived.
  EXPECT_EQ(bar->EndValue(), 900);
  Run(0.5);
  EXPECT_LT(bar->ShownValue(), 1000);
  EXPECT_GT(bar->ShownValue(), 900);
  Run(0.6);
  EXPECT_EQ(Shown(), "900");

  state.EarnCurrencies(Currency("Cash", 100), CurrenciesEarnedReason::Quest, economy::FlyingCurrenciesData(nullptr, 5, 1));
  int most = 0;
  // The first pass runs even if the bar does not report a flight yet. After that the loop ends
  // with the last flyer, and the cap of 40 frames keeps a flight that never ends from hanging the
  // test.
  for (int frame = 0; frame < 40 && (frame == 0 || bar->FlyingCurrencyIsPlaying()); ++frame) {
    most = std::max(most, bar->FlyingCurrenciesPlaying());
    // Only the last flyer carries the gain.
    if (Flyers() > 0) {
      EXPECT_EQ(Shown(), "900");
    }
    Run(kFrame);
  }
  // The peak is sampled before each frame, because the count is back at zero by the time the loop
  // ends.
  EXPECT_EQ(most, 5);
  EXPECT_EQ(bar->FlyingCurrenciesPlaying(), 0);
  Run(1.0);
  EXPECT_EQ(Shown(), "1,000");
  // One start and one end for the whole batch of five, and none for the spending before it.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(HUDCurrencyBarTest, AGainWithoutFlyersShowsAtOnceWithoutAPunch) {
  state.EarnCurrencies(Currency("Cash", 250), CurrenciesEarnedReason::Quest);
  // No Run between the gain and the check: 1,000 + 250 must be on the label immediately.
  EXPECT_EQ(Shown(), "1,250");
  EXPECT_FALSE(bar->_iconTweener->IsPlaying());
  EXPECT_TRUE(changes.empty());
}

TEST_F(HUDCurrencyBarTest, FlyersKeepTheBarVisibleOverAHiddenRegionUntilTheLastPunchEnds) {
  // Hidden with its animation, so 0.2 s must pass to cover the 0.1 s tween before the object is
  // inactive.
  element->SetRegionShowing(false, false);
  Run(0.2);
  EXPECT_FALSE(Active());
  state.EarnCurrencies(Currency("Cash", 100), CurrenciesEarnedReason::Quest, economy::FlyingCurrenciesData(nullptr, 5, 1));
  for (int frame = 0; frame < 40 && bar->FlyingCurrencyIsPlaying(); ++frame) {
    EXPECT_TRUE(Visible());
    Run(kFrame);
  }
  EXPECT_EQ(bar->FlyingCurrenciesPlaying(), 0);
  // The region is still hidden, so the end of the flight starts the hide again, and the object
  // stays active until that tween has run.
  EXPECT_TRUE(element->IsHiding());
  Run(0.2);
  EXPECT_FALSE(Active());
  // Shown again with no flyer, it reads the balance.
  element->SetRegionShowing(true, false);
  EXPECT_EQ(Shown(), "1,100");
}

TEST_F(HUDCurrencyBarTest, FlyersLostWithTheirAnimatorStopCountingAndTheBarResynchronisesAndHides) {
  element->SetRegionShowing(false, true);
  state.EarnCurrencies(Currency("Cash", 100), CurrenciesEarnedReason::Quest, economy::FlyingCurrenciesData(nullptr, 5, 1));
  // At 0.45 s all five flyers are out and none has brought the gain. The checks confirm this
  // first, so that a change in flight timing fails here rather than turning the test into an
  // ordinary landing.
  Run(0.45);
  ASSERT_EQ(bar->FlyingCurrenciesPlaying(), 5);
  ASSERT_TRUE(Visible());
  EXPECT_EQ(Shown(), "1,000");
  // The animation's scene goes mid-flight: no flyer will land.
  host::DestroyNow(spawner.gameObject());
  host::DestroyNow(animator.gameObject());
  // The count drops as the flyers are destroyed, before any frame runs; the playing change and the
  // label are checked one frame later.
  EXPECT_EQ(bar->FlyingCurrenciesPlaying(), 0);
  Run(kFrame);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(Shown(), "1,100");
  Run(0.2);
  EXPECT_FALSE(Active());
}

TEST_F(HUDCurrencyBarTest, EnabledAgainWithNoFlyerItShowsTheRealBalance) {
  bar->gameObject().SetActive(false);
  ASSERT_TRUE(state.SpendCurrencies(Currency("Cash", 300), CurrenciesSpentReason::Unknown));
  // An inactive bar leaves its label stale. Enabling it jumps straight to 1,000 - 300 = 700
  // without a count-down, and the shown and end values agree.
  EXPECT_EQ(Shown(), "1,000");
  bar->gameObject().SetActive(true);
  EXPECT_EQ(Shown(), "700");
  EXPECT_EQ(bar->EndValue(), 700);
}

TEST_F(HUDCurrencyBarTest, TheSaleBannerShowsWhileASaleOfTheBarsCurrencyRuns) {
  foundation::RoutineAction sale(&runner, 3600.0, nullptr);
  EXPECT_FALSE(bar->_salesBannerRoot->activeSelf());
  shop.SetSale(CurrencyType::Gold, &sale);
  EXPECT_FALSE(bar->_salesBannerRoot->activeSelf());
  shop.SetSale(CurrencyType::Cash, &sale);
  EXPECT_TRUE(bar->_salesBannerRoot->activeSelf());
  // Clearing the sale also drops the fake shop's pointer to `sale`, a local that dies before the
  // fixture does.
  shop.SetSale(CurrencyType::Unknown, nullptr);
  EXPECT_FALSE(bar->_salesBannerRoot->activeSelf());
}

TEST_F(HUDCurrencyBarTest, ThePlusButtonOpensTheCurrencyShopOnCashAndGoldAndTheNoticeOtherwise) {
  struct Case {
    CurrencyType type;
    bool shop;
  };
  for (const Case& c : {Case{CurrencyType::Cash, true}, Case{CurrencyType::Gold, true}, Case{CurrencyType::XP, false}}) {
    SCOPED_TRACE(foundation::EnumExtensions::EnumName(c.type));
    // The same bar is given another currency in each round, so the choice of popup must be made at
    // the click, from the field's current value.
    bar->_currencyType = c.type;
    bar->_plusButton->onClick.Raise();
    const auto request = popups.TopPopupRequest();
    ASSERT_NE(request, nullptr);
    if (c.shop) {
      auto shopRequest = std::dynamic_pointer_cast<app::CurrencyIAPShopPopupRequest>(request);
      ASSERT_NE(shopRequest, nullptr);
      EXPECT_EQ(shopRequest->Tab(), c.type);
      EXPECT_EQ(shopRequest->HiddenHudRegion().Flags(), app::HUDRegionFlags::All.Flags());
    } else {
      auto notice = std::dynamic_pointer_cast<app::GenericPopupRequest>(request);
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->AnalyticsScreenName, "WIP");
    }
    // Closed at once so that the next round's top request is the one its own click made.
    popups.ClosePopup(request, true);
  }
}

}  // namespace
}  // namespace fernwake::popups
