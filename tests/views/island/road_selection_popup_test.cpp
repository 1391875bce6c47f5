/*
 * Tests the road type bar by opening it over a real island and watching what it does to that
 * island's road builder. The fixture builds a balance, an island, a grid view and a road editing
 * view, and Open shows the popup for the island's builder. The tests act on the popup, the builder
 * or the popup manager, then read the outcome from the builder's state, the popup's objects and
 * the open input blocks. RoadModeOff joins the signs that editing has ended. At teardown popups
 * close first, then the views go, then the island.
 */
#include "views/island/road_selection_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "host/testing/pointer_actions.h"
#include "island/island.h"
#include "island/model/island_fixture.h"
#include "island_popups_fixture.h"
#include "popups/generic_popup.h"
#include "ui/collections/presentation_collections.h"
#include "views/island/island_view_fixture.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {
namespace {

using foundation::GridIndex;
using foundation::RoadType;

// Builds the balance lines of a road of one block on grass. The name serves as record key, road
// type and interaction mask at once, so RoadBarRecord("StonePath", 4) yields "StonePath.type =
// road", "StonePath.roadType = StonePath" and "StonePath.unlockLevel = 4" among others.
std::string RoadBarRecord(const std::string& type, int level) {
  return type + ".type = road\n" + type + ".blocksX = 1\n" + type + ".blocksY = 1\n" + type + ".surface = Grass\n" +
         type + ".roadType = " + type + "\n" + type + ".interactionMask = " + type + "\n" + type +
         ".unlockLevel = " + std::to_string(level) + "\n";
}

class RoadBarPreview final : public host::Behaviour, public IRoadPreviewView {
 public:
  // The cell is copied out here, so Index can answer later without holding on to the preview
  // model.
  void Initialize(island::IslandRoadPreview& preview, const IGridObjectViewDependencies&) override {
    index = preview.Area().Index;
  }
  GridIndex Index() const override { return index; }
  void SetColor(host::Color) override {}
  void PlayPlaceAnimation(bool) override {}
  // Destroys the object within the call whatever the flag says, so a removed preview needs no
  // animation to finish before it is gone.
  void DestroyRoadPreview(bool) override { host::DestroyNow(gameObject()); }
  GridIndex index;
};

class RoadBarPreviewTemplate final : public IRoadPreviewViewTemplate {
 public:
  IRoadPreviewView* Instantiate(host::GameObject& parent) override {
    return &host::GameObject::Create("RoadPreview", &parent).Add<RoadBarPreview>();
  }
};

// The road bar over a real island of 16 × 8 cells (the left block open) whose road editing view
// files its input block with the scene's handler: Path is open from level 0, StonePath from 4.
class RoadSelectionPopupTest : public testing::IslandPopupTest {
 protected:
  // The order is fixed by what each part needs: the world supplies the services, the services go
  // into the island, the island owns the road builder, and the views are initialized last. Path is
  // missing from the added records because the base island balance already has it.
  RoadSelectionPopupTest() {
    world = std::make_unique<island::testing::ExpansionWorld>(
        island::testing::ExpansionGround{fx.ui.timing, fx.Manager(), steps, runner},
        island::testing::IslandBalance() + RoadBarRecord("StonePath", 4) + RoadBarRecord("WoodPath", 7) +
            RoadBarRecord("Asphalt", 10) + RoadBarRecord("Canal", 12),
        island::testing::TwoBlockSetup());
    island::IslandServices services{world->parts.properties, factory, *world->gameState, *world->stats,
                                    *world->cranes, *world->requirements, steps, fx.Manager(), fx.ui.timing, runner,
                                    nullptr, nullptr, nullptr, {}, {}};
    services.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<island::testing::KitBuilder>(i); };
    services.random = [] { return 0.5f; };
    // The services are moved into the island, so both callbacks must be set before this line.
    island = std::make_unique<island::Island>(persistence::StorageDictionary{}, world->setup, std::move(services), true);
    roads = &island->GetRoadBuilder();
    dependencies.gridView = &gridView;
    gridView.Initialize(*island, nullptr, dependencies, objectViews, nullptr);
    roadView.SetRoadPreviewTemplate(&previews);
    roadView.Initialize(*roads, gridView, nullptr, &inputDisable, dependencies);
    Bind();
  }
  // The two views are references to objects made by the host, so the fixture's own member cleanup
  // would not destroy them.
  ~RoadSelectionPopupTest() override {
    fx.Manager().CloseAllPopups(true);
    host::DestroyNow(roadView.gameObject());
    host::DestroyNow(gridView.gameObject());
    island.reset();
  }

  // Steps ten times so that the popup is up when it is returned. The request is kept in the
  // fixture because one test removes the popup through it; a second call replaces it.
  RoadSelectionPopup* Open() {
    request = std::make_shared<island::RoadSelectionPopupRequest>(*roads);
    fx.Manager().RequestSinglePopup(request);
    fx.Step(10);
    return View<RoadSelectionPopup>();
  }
  // A type without a button throws, which fails the test at once instead of handing back a bad
  // reference.
  RoadSelectionButton& Button(RoadSelectionPopup& popup, RoadType type) {
    for (const auto& button : popup._roadButtons)
      if (button->RoadType() == type) return *button;
    throw std::invalid_argument("no button");
  }
  // Recognizes the confirmation by the analytics name of the top request. Another popup on top, or
  // none, gives null, so null means that no question is being asked.
  popups::GenericPopup* Question() {
    auto top = std::dynamic_pointer_cast<app::GenericPopupRequest>(fx.Manager().TopPopupRequest());
    if (!top || top->AnalyticsScreenName != "road_building_confirm") return nullptr;
    return View<popups::GenericPopup>();
  }
  // Checking the builder alone would miss an input block left open, which would keep the island
  // dead to input, or a preview left standing in the view.
  bool RoadModeOff() const {
    return !roads->IsActive() && !roads->HasChanges() && inputDisable.OpenRequests().empty() &&
           roadView.RoadPreviews().empty();
  }

  island::testing::KitFactory factory;
  std::unique_ptr<island::testing::ExpansionWorld> world;
  std::unique_ptr<island::Island> island;
  // Borrowed from the island and valid until the island is reset.
  island::RoadBuilder* roads = nullptr;
  IslandIsometricGridView& gridView = host::GameObject::Create("Grid").Add<IslandIsometricGridView>();
  testing::TestDependencies dependencies;
  testing::TestViewFactory objectViews;
  RoadBarPreviewTemplate previews;
  RoadBuilderView& roadView = host::GameObject::Create("RoadBuilderView").Add<RoadBuilderView>();
  std::shared_ptr<island::RoadSelectionPopupRequest> request;
};

TEST_F(RoadSelectionPopupTest, OpeningStartsPathAndShowsLockedTypesGreyWithTheirLevel) {
  RoadSelectionPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->AnalyticsScreenName(), "road_building");
  EXPECT_TRUE(roads->IsActive());
  EXPECT_EQ(roads->CurrentRoadType(), RoadType::Path);
  EXPECT_EQ(inputDisable.OpenRequests().size(), 1u);
  EXPECT_TRUE(popup->roadButtonSelector->activeSelf());
  EXPECT_FALSE(popup->demolishSelector->activeSelf());

  const ui::MaterialPtr clip = ui::MaterialAssetCollection::GetAsset(ui::MaterialType::UIClip);
  const ui::MaterialPtr grey = ui::MaterialAssetCollection::GetAsset(ui::MaterialType::UIClipGreyscale);
  struct Case {
    RoadType type;
    bool unlocked;
    const char* level;
  };
  // Path needs level 0 and is open, while StonePath needs 4 and is locked, so the level in this
  // scene lies below 4. The level text is filled even for Path, whose overlay is hidden.
  for (const Case& c : {Case{RoadType::Path, true, "0"}, Case{RoadType::StonePath, false, "4"},
                        Case{RoadType::Canal, false, "12"}}) {
    SCOPED_TRACE(foundation::EnumExtensions::EnumName(c.type));
    RoadSelectionButton& button = Button(*popup, c.type);
    EXPECT_EQ(button.ButtonImage()->material(), c.unlocked ? clip : grey);
    EXPECT_EQ(button.IconImage()->material(), c.unlocked ? clip : grey);
    EXPECT_EQ(button.LevelText()->text(), c.level);
    EXPECT_EQ(button.LevelOverlay()->activeSelf(), !c.unlocked);
  }
}

TEST_F(RoadSelectionPopupTest, LockedTypesDoNothingAndDemolishSwapsTheSelectors) {
  RoadSelectionPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  const host::Vector3 at = popup->roadButtonSelector->transform().position();
  host::Click(Button(*popup, RoadType::StonePath).gameObject());
  EXPECT_EQ(roads->CurrentRoadType(), RoadType::Path);
  EXPECT_EQ(popup->roadButtonSelector->transform().position(), at);

  // Demolishing is road mode with type None: the builder stays active and the mark moves to the
  // demolish selector. None therefore does not mean that editing is off.
  popup->OnDemolishClicked();
  EXPECT_EQ(roads->CurrentRoadType(), RoadType::None);
  EXPECT_TRUE(roads->IsActive());
  EXPECT_TRUE(popup->demolishSelector->activeSelf());
  EXPECT_FALSE(popup->roadButtonSelector->activeSelf());

  host::Click(Button(*popup, RoadType::Path).gameObject());
  EXPECT_EQ(roads->CurrentRoadType(), RoadType::Path);
  EXPECT_FALSE(popup->demolishSelector->activeSelf());
  EXPECT_TRUE(popup->roadButtonSelector->activeSelf());
}

TEST_F(RoadSelectionPopupTest, ConfirmAppliesThePendingRoads) {
  RoadSelectionPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  std::vector<int32_t> added;
  // The handler notes the first argument of the event. With two cells placed, the expected list
  // {2} says both that the event came once and that it counted two roads; one event per road would
  // give two entries.
  roads->RoadsAppliedEvent.Subscribe([&added](int32_t a, int32_t) { added.push_back(a); });
  roads->PlaceRoad({2, 2});
  roads->PlaceRoad({3, 2});
  popup->OnConfirmRoadBuildClicked();
  fx.Step(10);
  EXPECT_EQ(added, std::vector<int32_t>{2});
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(RoadModeOff());
}

TEST_F(RoadSelectionPopupTest, CancelAsksOnlyWhenThereAreChangesAndTheBackKeyCancelsToo) {
  // No change: closed at once, no question.
  RoadSelectionPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  popup->OnCancelRoadBuildClicked();
  EXPECT_EQ(Question(), nullptr);
  fx.Step(10);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(RoadModeOff());

  // With a change, through the back key: asked; the red button keeps road mode.
  popup = Open();
  // One placed road makes HasChanges true, which turns cancel from closing into asking.
  roads->PlaceRoad({2, 2});
  popup->OnBackButtonPressed();
  popups::GenericPopup* question = Question();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(Shown(question->_titleLabel), "Choose your game");
  auto asked = std::dynamic_pointer_cast<app::GenericPopupRequest>(fx.Manager().TopPopupRequest());
  EXPECT_FALSE(asked->Enqueue());
  ASSERT_TRUE(asked->GreenButton && asked->RedButton);
  // The road at {2, 2} must stay pending here, because the next cancel relies on it to be asked
  // again.
  host::Click(question->_redButton._button->gameObject());
  fx.Step(10);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(roads->IsActive());
  EXPECT_TRUE(roads->HasChanges());

  // Asked again, the green button discards the change and closes.
  popup->OnCancelRoadBuildClicked();
  question = Question();
  ASSERT_NE(question, nullptr);
  host::Click(question->_greenButton._button->gameObject());
  fx.Step(10);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(RoadModeOff());
  EXPECT_EQ(roads->GetPreviewRoad({2, 2}), nullptr);
}

TEST_F(RoadSelectionPopupTest, ClosedByAnotherRouteRoadModeEndsAndIslandInputReturns) {
  struct Case {
    const char* name;
    void (*close)(app::PopupManager&, const std::shared_ptr<app::PopupRequest>&);
  };
  const Case cases[] = {
      {"close all open", [](app::PopupManager& m, const std::shared_ptr<app::PopupRequest>&) { m.CloseAllOpenPopups(true); }},
      {"close all", [](app::PopupManager& m, const std::shared_ptr<app::PopupRequest>&) { m.CloseAllPopups(false); }},
      {"removed", [](app::PopupManager& m, const std::shared_ptr<app::PopupRequest>& r) { m.RemovePopupRequest(r, true); }},
  };
  // These routes bypass the popup's confirm and cancel handlers, so ending road mode has to be
  // tied to the closing itself. The pending road shows that unsaved changes do not survive it
  // either.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadSelectionPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    roads->PlaceRoad({2, 2});
    // Without a block open at this point, finding none after the close would prove nothing.
    ASSERT_FALSE(inputDisable.OpenRequests().empty());
    c.close(fx.Manager(), request);
    fx.Step(10);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_TRUE(RoadModeOff());
  }
}

TEST_F(RoadSelectionPopupTest, TheRowScrollsFourButtonsPerStepBetweenItsEnds) {
  RoadSelectionPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  host::RectTransform& row = host::RectTransform::Ensure(*popup->scrollContent);
  using D = RoadSelectionPopup::MoveDirection;
  struct Case {
    float spacing, padding, width;
    std::vector<D> moves;
    float x;
    bool left, right;
  };
  // With spacing 100, a step is 4 × 100 = 400. From the start at 5 the row goes to -395, then
  // stops at its end, -505, instead of -795, and a step back gives -105. Spacing 50 makes the step
  // 200, so two steps from 5 reach -395; at width 2000 the end is still ahead and the right arrow
  // stays.
  const Case cases[] = {
      // Opening's own step to the left clamps to the start.
      {100, 5, 1000, {D::Left}, 5, false, true},
      {100, 5, 1000, {D::Left, D::Right}, -395, true, true},
      {100, 5, 1000, {D::Left, D::Right, D::Right}, -505, true, false},
      {100, 5, 1000, {D::Left, D::Right, D::Right, D::Left}, -105, true, true},
      {100, 0, 1000, {D::Left, D::Right, D::Right}, -500, true, false},
      {50, 5, 2000, {D::Left, D::Right, D::Right}, -395, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.x));
    popup->contentSpacing = c.spacing;
    popup->padding = c.padding;
    row.SetSizeDelta({c.width, row.sizeDelta().y});
    // Starting at 0 keeps the cases independent of one another, and the 7 shows that scrolling
    // leaves y alone.
    row.SetAnchoredPosition({0, 7});
    for (D d : c.moves) popup->MoveContent(d);
    EXPECT_FLOAT_EQ(row.anchoredPosition().x, c.x);
    EXPECT_FLOAT_EQ(row.anchoredPosition().y, 7);
    EXPECT_EQ(popup->leftArrow->activeSelf(), c.left);
    EXPECT_EQ(popup->rightArrow->activeSelf(), c.right);
  }
  // The arrows: 0 is left, any other right.
  row.SetAnchoredPosition({-105, 0});
  popup->contentSpacing = 100;
  popup->padding = 5;
  row.SetSizeDelta({1000, row.sizeDelta().y});
  popup->OnArrowClicked(2);
  EXPECT_FLOAT_EQ(row.anchoredPosition().x, -505);
  popup->OnArrowClicked(0);
  EXPECT_FLOAT_EQ(row.anchoredPosition().x, -105);
}

TEST_F(RoadSelectionPopupTest, TheStandInBarIsInTheUiTree) {
  RoadSelectionPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_roadButtons.size(), 5u);
  // Spacing and arrows are the popup's own here, not set by the test; the hidden left arrow means
  // that the row opens at its start.
  EXPECT_GT(popup->contentSpacing, 0);
  EXPECT_TRUE(Active(popup->rightArrow));
  EXPECT_FALSE(Active(popup->leftArrow));
}

}  // namespace
}  // namespace fernwake::views
