/*
 * Tests two HUD strips: one with a button per running boost, and one with a button per event that
 * can offer a boost. The first follows a BoostsManager, ordering buttons by remaining time,
 * draining a ring on each and routing clicks to the boost or a popup. The second follows the
 * organizers in the roster and the availability notices of their boost modules. Tests change the
 * manager, roster, video readiness or clock and then read the active child objects, so they check
 * what the player would see. Several also destroy one side early to check that the other lets go.
 */
#include "views/hud/hud_boost_buttons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/event_boost_popup_requests.h"
#include "economy/boosts/boost_parameters.h"
#include "views/hud/hud_milestones_events.h"
#include "views/hud/hud_strip_fixture.h"

namespace fernwake::views {
namespace {

using economy::CollectProfitBoostParameters;
using economy::MilestonesEventMultipliedEventCurrencyBoostParameters;
using economy::MilestonesEventWalkerEventCurrencyBoostParameters;
using foundation::BoostType;
using testing::EventOrganizerState;
using testing::EventType;

class HUDBoostsTest : public testing::HUDStripTest {
 protected:
  // Starts from empty storage, so a manager has no boosts but those the test starts. Boosts
  // started before Strip is called reach the strip through Initialize, later ones through the
  // manager's events.
  std::unique_ptr<economy::BoostsManager> Manager() {
    return std::make_unique<economy::BoostsManager>(persistence::StorageDictionary(), runner, island, roster);
  }
  HUDBoostsButtonsView& Strip(economy::BoostsManager& manager) {
    HUDBoostsButtonsView& strip = Instantiate(HUDBoostsButtonsViewTemplate());
    strip.Initialize(popups, manager);
    return strip;
  }
  // The visible buttons in sibling order, each as the whole minutes its boost has left.
  static std::vector<int> Visible(const HUDBoostsButtonsView& strip) {
    std::vector<int> out;
    for (BoostButtonView* button : ActiveChildren<BoostButtonView>(strip.gameObject())) {
      economy::IBoost* boost = button->Boost();
      // Rounding to the nearest minute absorbs the odd second: 9 min 59 s reads as 10. A button
      // whose boost is gone reads as -1.
      out.push_back(boost ? static_cast<int>(std::lround(boost->Process().RemainingTimeSeconds() / 60)) : -1);
    }
    return out;
  }
  static host::Image& Ring(const BoostButtonView& button) { return *button._fillImage; }
};

TEST_F(HUDBoostsTest, FourRunningBoostsShowTheThreeEndingSoonestAndTheFourthWhenOneEnds) {
  auto manager = Manager();
  // Two restored before the HUD starts, two started while it runs.
  ASSERT_TRUE(manager->TryStartBoost(CollectProfitBoostParameters(30)));
  ASSERT_TRUE(manager->TryStartBoost(CollectProfitBoostParameters(10)));
  HUDBoostsButtonsView& strip = Strip(*manager);
  EXPECT_EQ(Visible(strip), (std::vector<int>{10, 30}));
  ASSERT_TRUE(manager->TryStartBoost(CollectProfitBoostParameters(40)));
  ASSERT_TRUE(manager->TryStartBoost(CollectProfitBoostParameters(20)));
  // The 40 minute boost has a button as well, hidden because three others end sooner; hence three
  // visible but four views.
  EXPECT_EQ(Visible(strip), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(strip.BoostButtonViews().size(), 4u);

  Advance(10 * 60 + 1);
  // The same numbers, but other boosts: after 601 seconds the 10 minute one is gone, and 20, 30
  // and 40 have 19:59, 29:59 and 39:59 left. To read 10, 20, 30 they are rounded from 9:59, 19:59
  // and 29:59.
  EXPECT_EQ(Visible(strip), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(strip.BoostButtonViews().size(), 3u);
}

TEST_F(HUDBoostsTest, ABoostEventForABoostThatHasAButtonChangesNothing) {
  auto manager = Manager();
  ASSERT_TRUE(manager->TryStartBoost(CollectProfitBoostParameters(10)));
  ASSERT_TRUE(manager->TryStartBoost(CollectProfitBoostParameters(20)));
  HUDBoostsButtonsView& strip = Strip(*manager);
  // Puts the buttons in an order the strip would not choose. If the repeated event caused a new
  // sort, the result would be back at 10, 20; if it added a button, the count would be 3.
  strip.BoostButtonViews()[1]->gameObject().SetSiblingIndex(0);
  manager->BoostStartedEvent.Raise(*manager->ActiveBoosts()[0]);
  EXPECT_EQ(Visible(strip), (std::vector<int>{20, 10}));
  EXPECT_EQ(strip.BoostButtonViews().size(), 2u);
}

TEST_F(HUDBoostsTest, ABoostTypeWithoutARecordIsLoggedAndGetsNoButton) {
  // The event boost below names this organizer's id, so it is added before the boost is started.
  roster.Add("spring", EventType::ZovUzid, EventOrganizerState::Active);
  auto manager = Manager();
  HUDBoostsButtonsView& strip = Strip(*manager);
  // Removes the record after the strip is set up but before the boost starts. The boost itself
  // still starts; it merely gets no button, and the next boost is shown as usual.
  std::erase_if(strip._boostButtons, [](const auto& r) { return r.BoostType == BoostType::MilestonesEventWalkersEventCurrency; });
  ASSERT_TRUE(manager->TryStartBoost(MilestonesEventWalkerEventCurrencyBoostParameters(10, "spring", false)));
  ASSERT_TRUE(manager->TryStartBoost(CollectProfitBoostParameters(20)));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Missing BoostButton for BoostType 'MilestonesEventWalkersEventCurrency'"));
  EXPECT_EQ(Visible(strip), (std::vector<int>{20}));
}

TEST_F(HUDBoostsTest, TheRingDrainsOverTheBoostAndOnlyWhileTheButtonIsShown) {
  auto manager = Manager();
  ASSERT_TRUE(manager->TryStartBoost(CollectProfitBoostParameters(10)));
  HUDBoostsButtonsView& strip = Strip(*manager);
  BoostButtonView& button = *strip.BoostButtonViews()[0];
  // A short step lets the ring update: 599.8 of 600 seconds are left, so it is practically full.
  Advance(0.2);
  EXPECT_NEAR(Ring(button).fillAmount(), 1.0f, 0.01f);
  Advance(5 * 60);
  // 299.8 of 600 seconds are left, about half.
  EXPECT_NEAR(Ring(button).fillAmount(), 0.5f, 0.01f);
  EXPECT_TRUE(button.IsRingRunning());

  // Hidden, the ring stands still; shown again, it catches up with the clock.
  strip.gameObject().SetActive(false);
  EXPECT_FALSE(button.IsRingRunning());
  const float hiddenAt = Ring(button).fillAmount();
  Advance(2.5 * 60);
  // Exact equality is right here, since nothing may write the fill while the button is hidden.
  EXPECT_EQ(Ring(button).fillAmount(), hiddenAt);
  strip.gameObject().SetActive(true);
  Advance(0.2);
  // 450.4 seconds have passed in all, so 149.6 of 600 are left, about 0.25. A ring that resumed
  // from where it stood would still be near 0.5.
  EXPECT_NEAR(Ring(button).fillAmount(), 0.25f, 0.01f);

  // This brings the total past 630 seconds, beyond the boost's end, so its button is removed.
  Advance(3 * 60);
  EXPECT_TRUE(strip.BoostButtonViews().empty());
}

TEST_F(HUDBoostsTest, TheGameGoesBeforeTheHUD) {
  auto manager = Manager();
  ASSERT_TRUE(manager->TryStartBoost(CollectProfitBoostParameters(10)));
  HUDBoostsButtonsView& strip = Strip(*manager);
  BoostButtonView& button = *strip.BoostButtonViews()[0];
  Advance(1.5);
  // Destroys the boosts while strip and button live on. Anything they kept as a plain pointer to
  // the manager or a boost would dangle in the steps below.
  manager.reset();
  // The ring and the countdown find their boost gone and stop; the strip's end lets go quietly.
  Advance(1.5);
  EXPECT_EQ(button.Boost(), nullptr);
  EXPECT_EQ(button.ShownAction(), nullptr);
  EXPECT_FALSE(button.IsRingRunning());
  host::DestroyNow(strip.gameObject());
}

TEST_F(HUDBoostsTest, ClicksActOnTheBoostOrOpenTheRunningEventBoostsPopup) {
  struct Facility final : economy::IProfitFacility {
    foundation::CurrencyType MainProfitCurrency() const override { return foundation::CurrencyType::Cash; }
    bool TryCollectProfit() override { return ++collected > 0; }
    int collected = 0;
  } facility;
  struct Island final : economy::IIslandFacilities {
    std::vector<economy::IProfitFacility*> CurrentIslandFacilities() override { return {facility}; }
    // Set from outside because a local class cannot use the automatic variables of the function
    // around it. It has to be set before the click, which reaches the facility through this list.
    economy::IProfitFacility* facility = nullptr;
  } withFacility;
  withFacility.facility = &facility;
  testing::FakeOrganizer& spring = roster.Add("spring", EventType::ZovUzid, EventOrganizerState::Active);
  economy::BoostsManager manager(persistence::StorageDictionary(), runner, withFacility, roster);
  // The profit boost starts first and ends first, so its button is index 0 and the event boost's
  // is index 1.
  ASSERT_TRUE(manager.TryStartBoost(CollectProfitBoostParameters(10)));
  ASSERT_TRUE(manager.TryStartBoost(MilestonesEventMultipliedEventCurrencyBoostParameters(20, "spring", false, 2)));
  HUDBoostsButtonsView& strip = Strip(manager);
  ASSERT_EQ(strip.BoostButtonViews().size(), 2u);
  host::PointerData tap;

  strip.BoostButtonViews()[0]->OnPointerClick(tap);
  EXPECT_EQ(facility.collected, 1);
  // Collecting acts directly on the facility; no popup may come with it.
  EXPECT_FALSE(popups.IsPopupRequested<app::EventBoostActivePopupRequest>());

  // The event boost's icon comes from its event's art, under "<boost type>Icon".
  EXPECT_EQ(spring.EventAsset()->AskedKeys().back(), "MilestonesEventMultipliedEventCurrencyIcon");
  strip.BoostButtonViews()[1]->OnPointerClick(tap);
  ASSERT_TRUE(popups.IsPopupRequested<app::EventBoostActivePopupRequest>());
  auto request = std::dynamic_pointer_cast<app::EventBoostActivePopupRequest>(popups.TopPopupRequest());
  ASSERT_NE(request, nullptr);
  // Compares identity: the popup must be about the very boost behind the button, not another of
  // the same type.
  EXPECT_EQ(dynamic_cast<economy::IBoost*>(request->EventBoost().get()), strip.BoostButtonViews()[1]->Boost());
  // All 64 bits are set, so the request hides every HUD region.
  EXPECT_EQ(request->HiddenHudRegion().Flags(), ~uint64_t{0});

  // The organizer without its running event: nothing.
  popups.CloseAllPopups(true);
  spring.SetEvent(nullptr);
  strip.BoostButtonViews()[1]->OnPointerClick(tap);
  EXPECT_FALSE(popups.IsPopupRequested<app::EventBoostActivePopupRequest>());
}

// Real milestone events of the test kind behind the milestone organizers, each offering its boost
// while its own video is ready.
class HUDAvailableBoostsTest : public testing::HUDStripTest {
 protected:
  HUDAvailableEventBoostsButtonsView& Strip() {
    HUDAvailableEventBoostsButtonsView& strip = Instantiate(HUDAvailableEventBoostsButtonsViewTemplate());
    strip.Initialize(roster, popups);
    return strip;
  }
  // The events of the shown buttons, in sibling order.
  static std::vector<milestones::IMilestonesEvent*> Shown(const HUDAvailableEventBoostsButtonsView& strip) {
    std::vector<milestones::IMilestonesEvent*> out;
    // These buttons sit under their own parent object inside the strip, not directly under the
    // strip as in the first fixture.
    for (auto* button : ActiveChildren<AvailableEventBoostButtonView>(*strip._boostButtonViewParent))
      out.push_back(button->MilestonesEvent());
    return out;
  }
  static milestones::IMilestonesEvent* Event(const testing::FakeOrganizer& organizer) {
    return testing::HUDMilestonesEvents::Of(organizer);
  }
  static milestones::MilestonesEventBoostsModule& Module(const testing::FakeOrganizer& organizer) {
    // Dereferenced without a check, so the organizer must have a milestone event with a boosts
    // module.
    return *testing::HUDMilestonesEvents::Of(organizer)->EventBoostsModule();
  }

  // Declared before events, which takes its address, so it also outlives them on destruction.
  economy::BoostsManager manager{persistence::StorageDictionary(), runner, island, roster};
  testing::HUDMilestonesEvents events{roster, runner, popups, &manager};
};

TEST_F(HUDAvailableBoostsTest, EventsThatCanStartABoostShowButtonsInRosterOrder) {
  testing::FakeOrganizer& first = roster.Add("first", EventType::ZovUzid, EventOrganizerState::Active);
  testing::FakeOrganizer& second = roster.Add("second", EventType::ZuderAdazuv, EventOrganizerState::Active);
  // Active too, but not a milestone organizer, so it must never add a button.
  roster.Add("discount", EventType::EmergencyExpansions, EventOrganizerState::Active);
  ASSERT_NE(Event(first), nullptr);
  ASSERT_NE(Event(first)->BoostsModule(), nullptr);
  // The second event becomes ready before the first, yet the first ends up in front: the order
  // follows the roster, not the moment of becoming available.
  events.SetVideoReady("second", true);
  HUDAvailableEventBoostsButtonsView& strip = Strip();
  EXPECT_EQ(Shown(strip), (std::vector<milestones::IMilestonesEvent*>{Event(second)}));
  events.SetVideoReady("first", true);
  EXPECT_EQ(Shown(strip), (std::vector<milestones::IMilestonesEvent*>{Event(first), Event(second)}));
  // The button asks the event's art for "<boost type>HUDButton".
  ASSERT_FALSE(events.AskedKeys("first").empty());
  EXPECT_EQ(events.AskedKeys("first").back(), "MilestonesEventMultipliedEventCurrencyHUDButton");

  // A boost of the first was started: its module says so, and its button goes.
  ASSERT_TRUE(manager.TryStartBoost(MilestonesEventMultipliedEventCurrencyBoostParameters(10, "first", false, 2)));
  // The first event's video is still ready; the running boost alone takes its button away.
  EXPECT_EQ(Shown(strip), (std::vector<milestones::IMilestonesEvent*>{Event(second)}));
  // Leaving Active rebuilds nothing by itself; the module's own notice does.
  roster.Move(second, EventOrganizerState::Expired);
  EXPECT_EQ(Shown(strip).size(), 1u);
  // The module raises its notice here, and the rebuild it triggers finds nothing left to offer.
  events.SetVideoReady("second", false);
  EXPECT_FALSE(Module(second).CanStartBoost());
  EXPECT_TRUE(Shown(strip).empty());
}

TEST_F(HUDAvailableBoostsTest, AModuleIsFollowedOnceHoweverOftenItsOrganizerIsAnnounced) {
  testing::FakeOrganizer& spring = roster.Add("spring", EventType::ZovUzid, EventOrganizerState::Active);
  milestones::MilestonesEventBoostsModule& module = Module(spring);
  // Others may already follow the module, so the test compares with this count instead of
  // expecting exactly one.
  const size_t before = module.AvailabilityChangedEvent.Count();
  HUDAvailableEventBoostsButtonsView& strip = Strip();
  // The roster announces it again while it is Active (a state change Active to Active).
  roster.Move(spring, EventOrganizerState::Active);
  roster.Move(spring, EventOrganizerState::Active);
  // Initialize and the two announcements together may add one subscription. With duplicates, one
  // notice would rebuild the strip several times.
  EXPECT_EQ(module.AvailabilityChangedEvent.Count(), before + 1) << "one follower per strip";
  events.SetVideoReady("spring", true);
  EXPECT_EQ(Shown(strip).size(), 1u);

  // Gone with the strip: the module's next notice reaches nothing.
  host::DestroyNow(strip.gameObject());
  EXPECT_EQ(module.AvailabilityChangedEvent.Count(), before);
  // Raises the notice once more; a follower left behind by the destroyed strip would be called
  // here.
  events.SetVideoReady("spring", false);
}

TEST_F(HUDAvailableBoostsTest, AClickAsksForTheOfferedBoostsPopup) {
  testing::FakeOrganizer& spring = roster.Add("spring", EventType::ZovUzid, EventOrganizerState::Active);
  events.SetVideoReady("spring", true);
  HUDAvailableEventBoostsButtonsView& strip = Strip();
  ASSERT_EQ(strip.ShownButtons().size(), 1u);
  strip.ShownButtons()[0]->OnClicked();
  auto request = std::dynamic_pointer_cast<app::EventBoostAvailablePopupRequest>(popups.TopPopupRequest());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->BoostType(), BoostType::MilestonesEventMultipliedEventCurrency);
  // The request leads back to the same event object that the organizer holds.
  EXPECT_EQ(request->MilestonesEvent(), Event(spring));
  // The request holds the event weakly: once it is gone, the request says so.
  roster.Remove(spring);
  EXPECT_EQ(request->MilestonesEvent(), nullptr);
  EXPECT_TRUE(strip.ShownButtons().empty());
}

}  // namespace
}  // namespace fernwake::views
