/*
 * Tests three building info widgets built by hand from template parts: a paged stats container,
 * the movie theater's milestone bar and the entrance style view. Their fixtures wire the child
 * parts first and call the widget's own Initialize afterwards. From there the fakes supply the
 * data, and the tests compare which objects are active. Some updates arrive through events raised
 * by the fakes, others need an explicit UpdateVisuals() or Show().
 */
#include "views/island/building_info_elements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/testing/pointer_actions.h"
#include "island/requests/island_popup_requests.h"
#include "island_popup_doubles.h"
#include "island_popups_fixture.h"
#include "popups/template_parts.h"

namespace fernwake::views {
namespace {

namespace parts = popups::parts;
using foundation::ZooEntranceStyleType;

// Three rows stand ready, and a test chooses by index which row a stat goes in. One container
// serves the whole table of cases.
class BuildingStatsContainerTest : public testing::IslandPopupTest {
 protected:
  BuildingStatsContainerTest() {
    container._previousButton = &parts::Element("Previous", root);
    container._nextButton = &parts::Element("Next", root);
    for (const char* name : {"A", "B", "C"}) container._statRows.emplace_back(&parts::Element(name, root));
  }
  // Calling this twice for one row gives two sibling stats under it, which is how a row comes to
  // hold several. at() throws on a row index above 2.
  BuildingStat& Stat(size_t row) {
    return parts::Element("Stat", *container._statRows.at(row)).Add<BuildingStat>();
  }
  // Registers stats in the rows given, then shows page 0, as the details containers do.
  std::vector<BuildingStat*> ShowStats(int maxRows, std::vector<size_t> rows) {
    container._maxVisibleRows = maxRows;
    // The container may still show the last page of the previous case, so it is hidden before new
    // stats are registered. Initialize() and Show() then follow the registrations.
    container.Hide();
    std::vector<BuildingStat*> stats;
    for (size_t row : rows) {
      stats.push_back(&Stat(row));
      container.RegisterStat(*stats.back());
    }
    container.Initialize();
    container.Show();
    return stats;
  }
  // Writes the active stats as their registration indices: with the first three of four active the
  // result is "012". An index of 10 would read like 1 and 0, so the cases stay below ten stats.
  static std::string Visible(const std::vector<BuildingStat*>& stats) {
    std::string shown;
    for (size_t i = 0; i < stats.size(); ++i) shown += stats[i]->gameObject().activeSelf() ? std::to_string(i) : "";
    return shown;
  }

  host::GameObject& root = parts::Element("Stats", fx.ui.canvasObject);
  BuildingStatsContainer& container = root.Add<BuildingStatsContainer>();
};

TEST_F(BuildingStatsContainerTest, PagesCloseOnceTheyTouchedTheMostRows) {
  struct Case {
    int maxRows;
    std::vector<size_t> rows;
    std::vector<std::string> pages;  // the stats shown on each page
  };
  // A page ends with the stat that touches its last permitted row. With 2 rows and stats in rows
  // 0, 0, 1, 1, stat 2 touches the second row and closes page "012", so stat 3 starts a new page
  // although its row was already in use. Two stats in one row count that row once, as in "234".
  const Case cases[] = {
      {2, {0, 0, 1, 1}, {"012", "3"}},
      {1, {0, 0, 1}, {"0", "1", "2"}},
      {3, {0, 1, 2}, {"012"}},
      {2, {0, 1, 2, 2, 0}, {"01", "234"}},
      {2, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxRows) + " rows, " +
                 std::to_string(c.rows.size()) + " stats");
    std::vector<BuildingStat*> stats = ShowStats(c.maxRows, c.rows);
    // Without stats there are no pages at all, so the loop below does not run and both paging
    // steps are skipped.
    ASSERT_EQ(container.PageCount(), static_cast<int32_t>(c.pages.size()));
    for (size_t page = 0; page < c.pages.size(); ++page) {
      EXPECT_EQ(container.CurrentPage(), static_cast<int32_t>(page));
      EXPECT_EQ(Visible(stats), c.pages[page]);
      EXPECT_EQ(container._previousButton->activeSelf(), page > 0);
      EXPECT_EQ(container._nextButton->activeSelf(), page + 1 < c.pages.size());
      // An active stat under a hidden row would not be visible, so its row must be active too.
      for (BuildingStat* stat : stats) {
        if (stat->gameObject().activeSelf()) {
          EXPECT_TRUE(stat->gameObject().transform().parent()->gameObject().activeSelf());
        }
      }
      // Not pressed on the last page, so the loop leaves the container there and one step back
      // must show the page before it.
      if (page + 1 < c.pages.size()) container.OnNextPressed();
    }
    if (c.pages.size() > 1) {
      container.OnPreviousPressed();
      EXPECT_EQ(Visible(stats), c.pages[c.pages.size() - 2]);
    }
    // Cleared at once, so that the rows hold no leftover stats when the next case fills them.
    for (BuildingStat* stat : stats) host::DestroyNow(stat->gameObject());
  }
  // An empty row stays hidden.
  ShowStats(2, {0});
  EXPECT_FALSE(container._statRows[1]->activeSelf());
  EXPECT_FALSE(container._nextButton->activeSelf());
}

// ---- the movie theater's milestones ----

class TestMilestone final : public IMovieTheaterMilestone {
 public:
  explicit TestMilestone(int64_t cash) : reward(app::Currency::CashCurrency(cash)) {}
  app::Currency Reward() const override { return reward; }
  bool IsAchieved() const override { return achieved; }
  // Sets the flag before raising the event, so that a listener reading IsAchieved() gets true.
  // Writing achieved directly changes the state without telling anyone.
  void Achieve() {
    achieved = true;
    AchievedChangedEvent.Raise();
  }
  app::Currency reward;
  bool achieved = false;
};

// Owns the milestones and hands out raw pointers, which stay valid until the chain is cleared or
// refilled.
class TestMovieTheater final : public IMovieTheaterManager {
 public:
  std::vector<IMovieTheaterMilestone*> GetCurrentRewardsChain() override {
    std::vector<IMovieTheaterMilestone*> list;
    for (auto& m : chain) list.push_back(m.get());
    return list;
  }
  int32_t VideosWatched() const override { return watched; }
  std::vector<std::unique_ptr<TestMilestone>> chain;
  int32_t watched = 0;
};

// Builds the pin for the bar's template with just the parts the tests read: the reward text and
// the balloon.
MovieTheaterMilestonePin& BuildPin() {
  host::GameObject& root = host::GameObject::Create("Pin");
  auto& pin = root.Add<MovieTheaterMilestonePin>();
  auto& view = parts::Element("Reward", root).Add<ui::CurrencyView>();
  view._amountText = &parts::Label("Amount", view.gameObject());
  pin._currencyView = &view;
  pin._balloon = &parts::Element("Balloon", root);
  return pin;
}

class MovieTheaterMilestonesTest : public testing::IslandPopupTest {
 protected:
  MovieTheaterMilestonesTest() {
    host::GameObject& root = parts::Element("Milestones", fx.ui.canvasObject);
    bar = &root.Add<MovieTheaterMilestonesProgressBar>();
    auto& progress = parts::Element("Progress", root).Add<popups::CardProgressBar>();
    progress._fillImage = &parts::Element("Fill", progress.gameObject()).Add<host::Image>();
    bar->_progressBar = &progress;
    bar->_milestonesContainer = &parts::Element("Pins", root);
    bar->_dummyMilestone = &parts::Element("Dummy", *bar->_milestonesContainer);
    auto& final = parts::Element("Final", root).Add<ui::CurrencyView>();
    final._amountText = &parts::Label("Amount", final.gameObject());
    bar->_finalMilestoneCurrencyView = &final;
    bar->_pinTemplate.emplace("MilestonePin", &BuildPin);
    // Comes after the wiring, so the bar has its parts and its pin template by the time it gets
    // the theater.
    bar->Initialize(theater);
  }
  // Destroys the previous milestones and makes new ones. The bar is not told, so a test calls
  // UpdateVisuals() afterwards.
  void Chain(std::vector<int64_t> rewards) {
    theater.chain.clear();
    for (int64_t cash : rewards) theater.chain.push_back(std::make_unique<TestMilestone>(cash));
  }
  // Counts active pins, not stored ones: the bar keeps unused pins in its list.
  size_t ActivePins() const {
    return static_cast<size_t>(std::count_if(bar->MilestonePins().begin(), bar->MilestonePins().end(),
                                             [](const auto& pin) { return pin && pin->gameObject().activeSelf(); }));
  }

  TestMovieTheater theater;
  MovieTheaterMilestonesProgressBar* bar = nullptr;
};

TEST_F(MovieTheaterMilestonesTest, PinsForAllButTheLastAndReusedForAShorterChain) {
  bar->UpdateVisuals();  // no chain yet: nothing made
  EXPECT_TRUE(bar->MilestonePins().empty());

  Chain({10, 20, 30, 40});
  theater.watched = 1;
  theater.chain[0]->achieved = true;
  bar->UpdateVisuals();
  // Four rewards give three pins; the last reward, 40, goes to the final milestone's view instead.
  ASSERT_EQ(bar->MilestonePins().size(), 3u);
  EXPECT_EQ(ActivePins(), 3u);
  EXPECT_EQ(testing::IslandPopupTest::Shown(bar->_finalMilestoneCurrencyView->_amountText), "40");
  // The dummy has to remain the last child after pins are added to the same container.
  EXPECT_EQ(bar->_dummyMilestone->transform().GetSiblingIndex(), static_cast<int>(bar->_milestonesContainer->ChildCount()) - 1);
  // One step out of four is done, so the fill is 1 / 4.
  EXPECT_NEAR(bar->_progressBar->_fillImage->fillAmount(), 0.25f, 1e-6);
  EXPECT_FALSE(bar->MilestonePins()[0]->_balloon->activeSelf());
  EXPECT_TRUE(bar->MilestonePins()[1]->_balloon->activeSelf());
  // Raises the changed event, and the pin drops its balloon without another UpdateVisuals().
  theater.chain[1]->Achieve();
  EXPECT_FALSE(bar->MilestonePins()[1]->_balloon->activeSelf());

  Chain({5, 6});
  bar->UpdateVisuals();
  // Two rewards need one pin. The other two are kept but switched off, so the list still has three
  // entries.
  EXPECT_EQ(bar->MilestonePins().size(), 3u);
  EXPECT_EQ(ActivePins(), 1u);
  EXPECT_EQ(testing::IslandPopupTest::Shown(bar->MilestonePins()[0]->_currencyView->_amountText), "5");
  EXPECT_EQ(testing::IslandPopupTest::Shown(bar->_finalMilestoneCurrencyView->_amountText), "6");

  // An empty chain leaves the bar as it was.
  theater.chain.clear();
  bar->UpdateVisuals();
  EXPECT_EQ(ActivePins(), 1u);
}

// ---- the entrance style ----

class ZooEntrancePopupStyleViewTest : public testing::IslandPopupTest {
 protected:
  // The view's parts are set before Initialize(), and Show() comes last, so a test starts with a
  // visible view that follows the style.
  ZooEntrancePopupStyleViewTest() {
    Bind();
    store.products = {testing::Product("entrance_jungle"), testing::Product("entrance_arctic")};
    host::GameObject& root = parts::Element("Style", fx.ui.canvasObject);
    view = &root.Add<ZooEntrancePopupStyleView>();
    view->_styleText = &parts::Label("Name", root);
    view->_backgroundImage = &parts::Element("Banner", root).Add<host::Image>();
    view->_previewButton = &parts::Button("Preview", root, {100, 60}, {0, 0}, "");
    view->_selectButton = &parts::Button("Select", root, {100, 60}, {0, 0}, "");
    auto& buy = parts::Button("Buy", root, {100, 60}, {0, 0}, "");
    view->_iapButton = &buy.gameObject().Add<ui::buttons::IAPButton>(ui::buttons::IAPButtonSettings{.button = &buy});
    // Passes clicks on the plain button to the purchase component, which the tests count on when
    // they click it.
    buy.onClick.Subscribe({view->_iapButton.get(), &ui::buttons::IAPButton::OnClicked});
    view->_selectedIcon = &parts::Element("Selected", root);
    view->Initialize(fx.Manager(), arctic, &purchases, &store,
                     [this](island::IZooEntranceStyle& style) { selected.push_back(&style); });
    view->Show();
  }
  bool Visible(const host::Ref<ui::buttons::VRNButton>& b) const { return b && b->gameObject().activeSelf(); }

  testing::FakeZooEntranceStyle arctic{ZooEntranceStyleType::Arctic, "entrance_arctic"};
  testing::FakeStore store;
  testing::FakePurchases purchases;
  ZooEntrancePopupStyleView* view = nullptr;
  std::vector<island::IZooEntranceStyle*> selected;
};

TEST_F(ZooEntrancePopupStyleViewTest, ButtonsFollowPurchasedAndActive) {
  EXPECT_EQ(Shown(view->_styleText), "Arctic");
  ASSERT_EQ(store.watchers.size(), 1u);
  EXPECT_EQ(store.watchers[0]->product->GameProductName, "entrance_arctic");
  EXPECT_TRUE(store.watchers[0]->enabled);
  struct Case {
    bool purchased, active, buy, preview, select, selectedIcon;
  };
  // An unbought style offers buying and previewing, a bought one offers selecting, and the active
  // one shows just the icon. purchased is a plain field, so it is set first and the SetActive()
  // call after it makes the view update.
  for (const Case c : {Case{false, false, true, true, false, false}, Case{true, false, false, false, true, false},
                       Case{true, true, false, false, false, true}}) {
    arctic.purchased = c.purchased;
    arctic.SetActive(c.active);
    EXPECT_EQ(view->_iapButton->gameObject().activeSelf(), c.buy);
    EXPECT_EQ(Visible(view->_previewButton), c.preview);
    EXPECT_EQ(Visible(view->_selectButton), c.select);
    EXPECT_EQ(Active(view->_selectedIcon), c.selectedIcon);
  }
  view->Hide();
  EXPECT_FALSE(store.watchers[0]->enabled);
  arctic.SetActive(false);  // no longer followed
  // The style is inactive by now, but the icon keeps its old state because a hidden view does not
  // react.
  EXPECT_TRUE(Active(view->_selectedIcon));
}

TEST_F(ZooEntrancePopupStyleViewTest, PreviewClosesEverythingAtOnceAndOpensThePreview) {
  auto other = popups::testing::Request("Entrance");
  fx.Manager().RequestSinglePopup(other);
  host::Click(view->_previewButton->gameObject());
  // No frame is stepped after the click, so the other popup must be gone at once.
  EXPECT_FALSE(fx.Manager().IsPopupRequested(other));
  auto preview = std::dynamic_pointer_cast<island::PreviewModePopupRequest>(fx.Manager().TopPopupRequest());
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->ZooEntranceStyle(), &arctic);
  EXPECT_EQ(preview->Destination(), foundation::GridPoint(81, 112));
}

TEST_F(ZooEntrancePopupStyleViewTest, SelectRunsTheCallbackThenClosesAndABoughtStyleUpdates) {
  arctic.purchased = true;
  // Changing the field raises nothing, so showing the view again makes it read the new state.
  view->Show();
  host::Click(view->_selectButton->gameObject());
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0], &arctic);

  arctic.purchased = false;
  view->Show();
  host::Click(view->_iapButton->gameObject());
  ASSERT_EQ(purchases.bought, (std::vector<std::string>{"entrance_arctic"}));
  arctic.purchased = true;
  // purchased is set before the purchase completes, because the view reads the style again on
  // completion and then hides the buy button.
  purchases.CollectAll();
  EXPECT_FALSE(view->_iapButton->gameObject().activeSelf());
  // A purchase collected after the view went touches nothing.
  arctic.purchased = false;
  view->Show();
  host::Click(view->_iapButton->gameObject());
  // The purchase is still waiting when the view goes, so its completion runs with no view left.
  // Reaching the end of the test is the check.
  host::DestroyNow(view->gameObject());
  purchases.CollectAll();
}

}  // namespace
}  // namespace fernwake::views
