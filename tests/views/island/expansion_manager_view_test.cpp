/*
 * Sends taps at chosen grid cells to the view and checks which ones end in a request for the buy
 * popup, and what a tap does once that popup is on top. The fixture draws a small map, builds the
 * expansion world and its manager from it, then hands manager, grid view, input and popup view to
 * the view under test. A tap goes either straight to the view, which exposes its handled result,
 * or through the island input, which brings the input's blocking into play. After a tap that
 * should open the popup, the tests step the popup fixture before looking for the request.
 */
#include "views/island/expansion_manager_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/expansions/expansion_fixture.h"
#include "island/input/island_input.h"
#include "island/requests/expansion_popup_requests.h"
#include "popups/popup_fixture.h"

namespace fernwake::views {
namespace {

using island::ExpansionBlock;
using island::testing::Entry;
using island::testing::ExpansionBalance;
using island::testing::ExpansionWorld;

// The buy-expansion popup as a stand-in: it notes the blocks it was switched to.
class SelectingBuyExpansionPopup final : public popups::testing::TestPopup, public IBuyExpansionPopup {
 public:
  SelectingBuyExpansionPopup() : TestPopup(island::IslandPopupTypes::BuyExpansionPopup) {}
  void SetSelectedExpansion(ExpansionBlock* block) override { selected.push_back(block); }
  // Pointers in call order, so a missing, repeated or wrong switch shows up when the whole vector
  // is compared.
  std::vector<ExpansionBlock*> selected;
};

popups::PopupTemplate SelectingBuyExpansionTemplate() {
  return popups::PopupTemplate(island::IslandPopupTypes::BuyExpansionPopup, []() -> popups::Popup& {
    popups::PopupFrame frame = popups::BuildPopupFrame("BuyExpansionPopup");
    auto& popup = frame.root.Add<SelectingBuyExpansionPopup>();
    popups::AttachFrame(popup, frame);
    return popup;
  });
}

// Three blocks in a row: the middle one open, the outer two buyable; the first has a hole of cells
// without surface at (0, 0).
class ExpansionManagerViewTest : public ::testing::Test {
 protected:
  ExpansionManagerViewTest() {
    // Eight rows of 24 cells make three blocks of 8 × 8, so a cell's block column is u / 8: cell 3
    // is in block 0, cell 10 in block 1 and cell 20 in block 2.
    std::vector<std::string> rows(8, std::string(24, 'G'));
    rows[0][0] = '.';
    setup = island::testing::WithExpansions(island::testing::DrawnSetup(rows),
                                            {Entry(0, 0), Entry(1, 0, true), Entry(2, 0)});
    world = std::make_unique<ExpansionWorld>(island::testing::ExpansionGround{timing, popupsFx.Manager(), steps, runner},
                                             ExpansionBalance({"50000,1,0,60"}), setup);
    manager = world->Manager({timing, popupsFx.Manager(), steps, runner});
    manager->UpdateExpansionBlocks();
    popupsFx.Initialize({SelectingBuyExpansionTemplate()});
    input.Initialize(nullptr);
    view.Initialize(*manager, gridView, &input, &popupsFx.view);
  }
  // Destroys the view while the manager, input and popup fixture it was initialised with still
  // exist, since members are destroyed after this body.
  ~ExpansionManagerViewTest() override { host::DestroyNow(viewObject); }

  bool Tap(int u, int v) {
    host::PointerData tap;
    // A grid point maps to the cell one up on both axes (the diamond's bottom corner).
    tap.pointerCurrentRaycast.worldPosition = gridView.GridPointToWorldPosition({u - 0.5f, v - 0.5f});
    return view.HandlePointerClick(tap);
  }
  // Returns the first buy request in the list, or null when there is none; the cast skips requests
  // of other kinds.
  std::shared_ptr<island::BuyExpansionPopupRequest> BuyRequest() const {
    for (const auto& request : popupsFx.view.OpenedPopupRequests())
      if (auto buy = std::dynamic_pointer_cast<island::BuyExpansionPopupRequest>(request)) return buy;
    return nullptr;
  }

  popups::testing::PopupFixture popupsFx;
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  // Takes timing and runner, so both must stay declared above it.
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{50, 3},
                                      runner, "FRIEND-1"};
  island::IslandSetup setup;
  std::unique_ptr<ExpansionWorld> world;
  // Declared after the world that creates it, so it is destroyed first.
  std::unique_ptr<island::ExpansionManager> manager;
  island::IslandInput& input = host::GameObject::Create("IslandInput").Add<island::IslandInput>();
  IslandIsometricGridView& gridView = host::GameObject::Create("Grid").Add<IslandIsometricGridView>();
  host::GameObject& viewObject = host::GameObject::Create("Expansions");
  ExpansionManagerView& view = viewObject.Add<ExpansionManagerView>();
};

TEST_F(ExpansionManagerViewTest, TapsOnBuyableLandOpenItsPopupAndOthersPassOn) {
  EXPECT_EQ(view.Priority(), island::IslandPointerHandlerPriority::ExpansionManager);
  EXPECT_FALSE(view.AllowWhileBlocked());
  struct Case {
    const char* name;
    int u, v;
  };
  // Cell 10 is in the open middle block, (0, 0) is the hole, and u = 30 lies past the 24 drawn
  // columns.
  const Case passedOn[] = {{"open land", 10, 3}, {"a cell without surface", 0, 0}, {"outside the blocks", 30, 3}};
  for (const Case& c : passedOn) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Tap(c.u, c.v));
  }
  EXPECT_EQ(BuyRequest(), nullptr);

  EXPECT_TRUE(Tap(3, 3));
  popupsFx.Step();
  auto request = BuyRequest();
  ASSERT_NE(request, nullptr);
  // Compares addresses: the request must carry the manager's own block object.
  EXPECT_EQ(request->Block(), manager->GetBlock(0, 0));
}

// With the popup on top, the island input is blocked but this handler is still asked, and a tap on
// another buyable block switches the popup instead of opening a second one.
TEST_F(ExpansionManagerViewTest, WhileThePopupIsOnTopATapSwitchesItsBlock) {
  ASSERT_TRUE(Tap(3, 3));
  popupsFx.Step();
  ASSERT_NE(BuyRequest(), nullptr);
  EXPECT_TRUE(view.AllowWhileBlocked());
  auto* popup = dynamic_cast<SelectingBuyExpansionPopup*>(popupsFx.view.TopPopup());
  ASSERT_NE(popup, nullptr);

  // Blocks the input by hand; the tap then goes through the input object instead of Tap, so it
  // reaches the view only if the view is let through while blocked.
  input.DisableInput();
  host::PointerData tap;
  // Grid point (19.5, 3.5) is cell (20, 4), which is in block (20 / 8, 4 / 8) = (2, 0).
  tap.pointerCurrentRaycast.worldPosition = gridView.GridPointToWorldPosition({19.5f, 3.5f});
  input.OnPointerClick(tap);
  EXPECT_EQ(popup->selected, (std::vector<ExpansionBlock*>{manager->GetBlock(2, 0)}));
  EXPECT_EQ(popupsFx.view.OpenedPopupRequests().size(), 1u);
  input.EnableInput();

  // Once the popup is gone the view must stop asking for taps under a block, so the answer has to
  // follow the popup and not stay set after the first opening.
  popupsFx.Manager().ClosePopup(BuyRequest(), true);
  popupsFx.Step();
  EXPECT_FALSE(view.AllowWhileBlocked());
}

}  // namespace
}  // namespace fernwake::views
