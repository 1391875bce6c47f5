/*
 * Drives the build confirmation popup through the popup manager with a fake builder behind it.
 * Opening a request starts the builder in build or move mode, and closing the popup cancels it, so
 * the tests read the builder's call log to see what the popup did. The table tests reuse one
 * fixture for a series of requests and remove a request before opening the next. The rest follow
 * control the other way: the builder stopping by itself, a purchase answered late, and a
 * demolition that asks first.
 */
#include "views/island/build_confirm_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "host/testing/pointer_actions.h"
#include "island_popup_doubles.h"
#include "island_popups_fixture.h"
#include "popups/generic_popup.h"
#include "popups/tutorial_manager_port.h"
#include "popups/fake_tutorial_manager.h"

namespace fernwake::views {
namespace {

using testing::FakeBuildModeBuilder;
using testing::FakeTARNBuilding;

// Keeps the fakes beside the current request, so that a test can steer what the popup reads and
// then look at what it did.
class BuildConfirmPopupTest : public testing::IslandPopupTest {
 protected:
  // The members are constructed before this body runs, so the addresses stored in the model
  // already belong to live fakes when Bind() is called.
  BuildConfirmPopupTest() {
    fx.model.Warehouse = &warehouse;
    fx.model.Tutorials = &tutorials;
    Bind();
  }
  // Stores the request in the fixture, since tests later remove it or ask the manager about it. A
  // second call overwrites it, so the earlier request should be removed first if it is still open.
  // The result can be null, which the table tests assert against.
  BuildConfirmPopup* Open(std::shared_ptr<island::BuildingBuilderRequest> builderRequest) {
    request = std::make_shared<island::BuildConfirmPopupRequest>(builder, std::move(builderRequest), true);
    fx.Manager().RequestSinglePopup(request);
    return View<BuildConfirmPopup>();
  }
  // The popup's Building() later returns the address of this very object, so the building has to
  // outlive its request.
  BuildConfirmPopup* Move(FakeTARNBuilding& building) {
    return Open(std::make_shared<testing::TestMoveRequest>(building));
  }
  // An unset reference counts as not shown. Declaring this overload hides the fixture's text
  // overload of the same name, which is why the using-declaration below brings it back; without
  // it, Shown(popup->_titleText) would find just this one.
  static bool Shown(const host::Ref<ui::buttons::VRNButton>& button) { return button && button->gameObject().activeSelf(); }
  static bool Interactable(const host::Ref<ui::buttons::VRNButton>& button) { return button && button->interactable(); }
  using IslandPopupTest::Shown;

  FakeBuildModeBuilder builder;
  testing::FakeWarehouseCounts warehouse;
  popups::testing::FakeTutorialManager tutorials;
  std::shared_ptr<island::BuildConfirmPopupRequest> request;
};

TEST_F(BuildConfirmPopupTest, PlacingFromTheShopOrTheWarehouse) {
  // Both records have two copies stored, yet the "(x2)" suffix is expected for the decoration and
  // not for the habitat.
  warehouse.counts = {{"bench", 2}, {"rexHabitat", 2}};
  struct Case {
    const char* name;
    std::shared_ptr<island::BuildingBuilderRequest> request;
    const char* title;
    const char* shownName;
    bool price, time, timeIcon;
    const char* timeText;  // none: not checked
  };
  // The price container shows for the one request that carries a valid currency. The time
  // container belongs to the warehouse requests: an instant one reads "Instant" without the icon,
  // 90 without the instant flag shows the icon, and 0 keeps the container but drops the icon.
  const Case cases[] = {
      {"decoration with two stored", std::make_shared<testing::TestShopRequest>(Record("bench"), app::Currency::CashCurrency(40)),
       "Build mode", "bench (x2)", true, false, false, nullptr},
      {"habitat with two stored", std::make_shared<testing::TestShopRequest>(Record("rexHabitat"), app::Currency::Invalid()),
       "Build mode", nullptr, false, false, false, nullptr},
      {"instant from the warehouse", std::make_shared<testing::TestWarehouseRequest>(Record("gate"), 90, true),
       "Warehouse", nullptr, false, true, false, "Instant"},
      {"timed from the warehouse", std::make_shared<testing::TestWarehouseRequest>(Record("gate"), 90, false),
       "Warehouse", nullptr, false, true, true, nullptr},
      {"no time from the warehouse", std::make_shared<testing::TestWarehouseRequest>(Record("gate"), 0, false),
       "Warehouse", nullptr, false, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildConfirmPopup* popup = Open(c.request);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(builder.calls.back(), "build");
    // Compares pointers: the builder has to receive the very request the popup was opened with.
    EXPECT_EQ(builder.started, c.request);
    EXPECT_EQ(Shown(popup->_titleText), c.title);
    EXPECT_FALSE(popup->_subtitleText->gameObject().activeSelf());
    EXPECT_TRUE(popup->_buildingNameText->gameObject().activeSelf());
    if (c.shownName != nullptr) {
      EXPECT_EQ(Shown(popup->_buildingNameText), c.shownName);
    } else {
      // Without an expected name the plain translated name must show, so a count suffix on the
      // habitat would fail here.
      EXPECT_EQ(Shown(popup->_buildingNameText), c.request->BuildingProperties().LocalizedName()->Translate());
    }
    EXPECT_EQ(Active(popup->_buildingPriceContainer), c.price);
    EXPECT_EQ(Active(popup->_buildingTimeContainer), c.time);
    if (c.time) {
      EXPECT_EQ(Active(popup->_buildingTimeIcon), c.timeIcon);
    }
    if (c.timeText != nullptr) {
      EXPECT_EQ(Shown(popup->_buildingTimeText), c.timeText);
    }
    EXPECT_FALSE(Shown(popup->_demolishButton));
    EXPECT_FALSE(Shown(popup->_warehouseButton));
    EXPECT_TRUE(Active(popup->_closeButton));
    // Closes without a frame step in between and cancels the builder, which leaves busy false for
    // the next case.
    fx.Manager().RemovePopupRequest(request, true);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(builder.calls.back(), "cancel");
    EXPECT_FALSE(builder.busy);
  }
  EXPECT_EQ(View<BuildConfirmPopup>()->AnalyticsScreenName(), "build_confirm");
}

TEST_F(BuildConfirmPopupTest, MovingVisualsByBuildingKindAndState) {
  using island::UpgradeState;
  struct Case {
    const char* name;
    const char* record;
    std::optional<UpgradeState> upgrade;
    bool animal, object, baby, tutorial, onIsland;
    const char* subtitle;  // none: hidden
    bool demolishShown, interactable;
  };
  // Subtitle and interactable vary independently. An upgrading decoration has both a message and
  // disabled buttons, the breeding center, the theater and a running tutorial disable the buttons
  // without a message, and an upgrading habitat changes neither.
  const Case cases[] = {
      {"idle decoration", "bench", std::nullopt, false, false, false, false, true, nullptr, true, true},
      {"decoration that may not be demolished", "gate", std::nullopt, false, false, false, false, true, nullptr, false, true},
      {"upgrading decoration", "bench", UpgradeState::Upgrading, false, false, false, false, true,
       "This decoration is being upgraded.", true, false},
      {"decoration waiting to finish", "bench", UpgradeState::WaitingForUpgradeFinish, false, false, false, false, true,
       nullptr, true, true},
      {"habitat receiving an animal", "rexHabitat", UpgradeState::Idle, true, false, false, false, true,
       "This habitat has a animal transferral in progress.", true, false},
      {"habitat receiving an item", "rexHabitat", UpgradeState::Idle, false, true, false, false, true,
       "This habitat has a item transferral in progress.", true, false},
      {"habitat with a baby in the breeding center", "rexHabitat", UpgradeState::Idle, false, false, true, false, true,
       "A baby of this habitat is in the breeding center.", true, false},
      {"upgrading habitat", "rexHabitat", UpgradeState::Upgrading, false, false, false, false, true, nullptr, true, true},
      {"breeding center", "nursery", UpgradeState::Idle, false, false, false, false, true, nullptr, true, false},
      {"movie theater", "cinema", UpgradeState::Idle, false, false, false, false, true, nullptr, true, false},
      {"during a tutorial", "bench", std::nullopt, false, false, false, true, true, nullptr, true, false},
      {"not on the island", "bench", std::nullopt, false, false, false, false, false, nullptr, false, true},
  };
  popups::testing::FakeTutorial tutorial;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop, so the request that refers to it is removed before the pass
    // ends.
    FakeTARNBuilding building(Record(c.record));
    building.upgrade = c.upgrade;
    building.unlockingAnimal = c.animal;
    building.unlockingObject = c.object;
    building.babyInBreedingCenter = c.baby;
    building.onIsland = c.onIsland;
    tutorials.Active = c.tutorial ? &tutorial : nullptr;
    BuildConfirmPopup* popup = Move(building);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(builder.calls.back(), "move");
    EXPECT_EQ(popup->Building(), &building);
    EXPECT_FALSE(popup->_buildingNameText->gameObject().activeSelf());
    EXPECT_FALSE(Active(popup->_buildingPriceContainer));
    EXPECT_FALSE(Active(popup->_buildingTimeContainer));
    EXPECT_EQ(popup->_subtitleText->gameObject().activeSelf(), c.subtitle != nullptr);
    if (c.subtitle != nullptr) {
      EXPECT_EQ(Shown(popup->_subtitleText), c.subtitle);
    }
    EXPECT_EQ(Shown(popup->_demolishButton), c.demolishShown);
    // The warehouse button follows the island state alone: "gate" loses its demolish button but
    // can still be stored.
    EXPECT_EQ(Shown(popup->_warehouseButton), c.onIsland);
    EXPECT_EQ(Interactable(popup->_demolishButton), c.interactable);
    EXPECT_EQ(Interactable(popup->_warehouseButton), c.interactable);
    fx.Manager().RemovePopupRequest(request, true);
  }
}

TEST_F(BuildConfirmPopupTest, TheMoveFirstHabitatTutorialHidesTheCloseButton) {
  popups::testing::FakeTutorial moveFirstHabitat, other;
  tutorials.MoveFirstHabitat = &moveFirstHabitat;
  FakeTARNBuilding habitat(Record("rexHabitat"));
  // The close button depends on which tutorial is active, not on whether one is: it is hidden for
  // the one registered as MoveFirstHabitat and back for the other.
  for (auto [active, closeShown] : {std::pair{&moveFirstHabitat, false}, std::pair{&other, true}}) {
    tutorials.Active = active;
    BuildConfirmPopup* popup = Move(habitat);
    EXPECT_EQ(Active(popup->_closeButton), closeShown);
    fx.Manager().RemovePopupRequest(request, true);
  }
  // Placing from the shop keeps it during that tutorial.
  tutorials.Active = &moveFirstHabitat;
  BuildConfirmPopup* popup = Open(std::make_shared<testing::TestShopRequest>(Record("bench"), app::Currency::Invalid()));
  EXPECT_TRUE(Active(popup->_closeButton));
}

TEST_F(BuildConfirmPopupTest, TheBuildersStopAndThePopupsCloseEndEachOther) {
  BuildConfirmPopup* popup = Open(std::make_shared<testing::TestShopRequest>(Record("bench"), app::Currency::Invalid()));
  ASSERT_TRUE(popup->IsOpen());
  // The builder ends the mode (e.g. the last copy was placed): the popup closes without cancelling again.
  builder.busy = false;
  // busy is cleared before the event is raised, so the popup meets a builder whose mode is already
  // over.
  builder.StopBuildingEvent.Raise(builder.preview);
  EXPECT_FALSE(fx.Manager().IsPopupRequested(request));
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(builder.calls, (std::vector<std::string>{"build", "cancel"}));

  builder.calls.clear();
  Open(std::make_shared<testing::TestShopRequest>(Record("bench"), app::Currency::Invalid()));
  // popup still comes from the first Open(); the same view serves the later requests of this test.
  host::Click(popup->_cancelButton->gameObject());
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(builder.calls.at(1), "cancel");  // the close cancels too; the builder ignores it
  EXPECT_FALSE(builder.busy);

  builder.calls.clear();
  FakeTARNBuilding bench(Record("bench"));
  Move(bench);
  host::Click(popup->_flipButton->gameObject());
  host::Click(popup->_warehouseButton->gameObject());
  EXPECT_FALSE(popup->IsOpen());
  // Just the first three calls are compared, since closing the popup can add a cancel behind them.
  EXPECT_EQ(std::vector(builder.calls.begin(), builder.calls.begin() + 3),
            (std::vector<std::string>{"move", "flip", "store"}));
}

TEST_F(BuildConfirmPopupTest, ConfirmPressedTwiceWhileThePurchaseWaitsBuysOnce) {
  BuildConfirmPopup* popup =
      Open(std::make_shared<testing::TestShopRequest>(Record("bench"), app::Currency::CashCurrency(400)));
  host::Click(popup->_confirmButton->gameObject());
  fx.Step();
  host::Click(popup->_confirmButton->gameObject());
  // Calls the handler directly as well, so a second purchase has to be held back by the popup
  // itself and not just by the disabled button.
  popup->OnConfirmClicked();
  EXPECT_EQ(std::count(builder.calls.begin(), builder.calls.end(), "finish"), 1);
  EXPECT_FALSE(popup->_confirmButton->interactable());
  // The builder answers (bought, or the player left the get-more popup): the next press counts.
  builder.AnswerFinish();
  EXPECT_TRUE(popup->_confirmButton->interactable());
  fx.Step();
  host::Click(popup->_confirmButton->gameObject());
  EXPECT_EQ(std::count(builder.calls.begin(), builder.calls.end(), "finish"), 2);

  // An answer that comes after the popup showed another request leaves the new one's button alone.
  fx.Manager().RemovePopupRequest(request, true);
  Open(std::make_shared<testing::TestShopRequest>(Record("bench"), app::Currency::CashCurrency(400)));
  fx.Step();
  host::Click(popup->_confirmButton->gameObject());
  // Takes the waiting answer out of the builder and leaves its slot empty, so that it can be
  // played after another request has opened.
  auto stale = std::exchange(builder.pendingFinish, nullptr);
  EXPECT_FALSE(popup->_confirmButton->interactable());
  fx.Manager().RemovePopupRequest(request, true);
  Open(std::make_shared<testing::TestShopRequest>(Record("bench"), app::Currency::CashCurrency(400)));
  EXPECT_TRUE(popup->_confirmButton->interactable());
  // The new request's button starts enabled. It is turned off by hand so that a stale answer which
  // enabled it again would be noticed.
  popup->_confirmButton->SetInteractable(false);
  stale();
  EXPECT_FALSE(popup->_confirmButton->interactable());
}

// The confirmation is a request of its own on top of the popup, which stays open until the player
// agrees.
TEST_F(BuildConfirmPopupTest, DemolishAsksInThePopupsSequenceThenDemolishesAndCloses) {
  FakeTARNBuilding bench(Record("bench"));
  BuildConfirmPopup* popup = Move(bench);
  host::Click(popup->_demolishButton->gameObject());
  auto confirmation = std::dynamic_pointer_cast<app::GenericPopupRequest>(fx.Manager().TopPopupRequest());
  ASSERT_NE(confirmation, nullptr);
  EXPECT_TRUE(popup->IsOpen());
  auto* generic = View<popups::GenericPopup>();
  ASSERT_NE(generic, nullptr);
  ASSERT_TRUE(generic->IsOpen());
  host::Click(generic->_greenButton._button->gameObject());
  EXPECT_EQ(bench.demolished, 1);
  // The demolition is counted right after the click, while the popup gets ten frames to finish
  // closing.
  fx.Step(10);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(fx.Manager().IsPopupRequested(request));
}

}  // namespace
}  // namespace fernwake::views
