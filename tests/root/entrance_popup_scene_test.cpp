// The entrance popup in the game scene over the shipped balance: the entrance's info button opens
// it, a style picked in it changes the entrance's picture and survives a restart, its tabs, its
// name edits and its copy button.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/name_input_popup_request.h"
#include "buildings/zoo_entrance_building.h"
#include "host/native/clipboard.h"
#include "island/island.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "root/scene_fixture.h"
#include "views/buildings/popup/zoo_entrance_popup.h"
#include "views/buildings/zoo_entrance_building_views.h"
#include "views/island/overlays/overlay_kinds.h"

namespace fernwake::root {
namespace {

using foundation::ZooEntranceStyleType;
using island::ZooEntranceTabType;

// Boots the real game scene and drives the entrance popup in it, then compares what its widgets
// show with the model behind them. The popup is reached either through the gate's own button row
// or by a direct popup request. Start fills the scene and game pointers the helpers rely on, so
// after a reboot it must run again before they are used. Requests and presses take effect over
// frames, which is why they are mostly followed by fx.Run before a result is read.
std::string EntrancePopupBalanceText() {
  std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/data/fern.objects.properties");
  std::stringstream text;
  // If the file cannot be opened nothing is inserted, and the function returns an empty string
  // rather than reporting an error.
  text << in.rdbuf();
  return text.str();
}

class EntrancePopupSceneTest : public testing::SceneTest {
 protected:
  // The balance is handed over in the constructor because SetUp already boots the game, and the
  // constructor runs before it.
  EntrancePopupSceneTest() { UseBalance(EntrancePopupBalanceText()); }

  void SetUp() override {
    // The clipboard is shared by the whole process, so it is reset both before and after a test;
    // otherwise text copied by one test could satisfy another.
    host::Clipboard::ResetForTesting();
    Start();
  }
  void TearDown() override {
    Reboot();
    host::Clipboard::ResetForTesting();
  }
  // The assertions leave just this function. After a failure in SetUp the test body is not run,
  // but a test that calls Start itself goes on with its next statement.
  void Start() {
    scene = BootToGame();
    ASSERT_NE(scene, nullptr);
    game = scene->Model()->Game();
    ASSERT_NE(game, nullptr);
    fx.Run(3);
    // Whatever the new game shows first (the daily bonus) is not looked at here.
    game->PopupManager().CloseAllPopups(true);
    fx.Run(1);
  }

  // The type to look for is deduced from the pointer passed in, which also receives the result.
  // Null means there is no current island or no entrance on it.
  buildings::ZooEntranceBuilding* Entrance() const {
    buildings::ZooEntranceBuilding* entrance = nullptr;
    island::Island* park = game->IslandsManager().CurrentIsland();
    return park != nullptr && park->GetBuildingOfType(entrance) ? entrance : nullptr;
  }
  static views::ZooEntranceBuildingView* EntranceView() { return Find<views::ZooEntranceBuildingView>("Game"); }
  // A missing view, group or sprite becomes "none", so a comparison fails with a readable name
  // instead of dereferencing null.
  static std::string EntranceSprite() {
    views::ZooEntranceBuildingView* view = EntranceView();
    const host::Sprite* sprite = view != nullptr && view->Group() != nullptr ? view->Group()->SpriteRenderer()->sprite.get()
                                                                             : nullptr;
    return sprite != nullptr ? sprite->name : "none";
  }
  // Null when nothing is on top and also when the top popup is of another type, so a message
  // covering the entrance popup hides it from this helper; Open searches by type instead.
  views::ZooEntrancePopup* TopEntrancePopup() const {
    return dynamic_cast<views::ZooEntrancePopup*>(scene->_popupManagerView->TopPopup());
  }
  // As a tap on the gate and then on the button row's info button.
  views::ZooEntrancePopup* OpenFromInfoButton() {
    buildings::ZooEntranceBuilding* entrance = Entrance();
    views::ZooEntranceBuildingView* view = EntranceView();
    if (entrance == nullptr || view == nullptr) return nullptr;
    entrance->OnPressed();
    fx.Run(1);
    // The overlay is fetched after the frame that follows the press, and the cast gives null if
    // the view holds no button row of this type.
    auto* buttons = dynamic_cast<views::ZooEntranceButtonsOverlay*>(view->ButtonsOverlay());
    if (buttons == nullptr) return nullptr;
    buttons->OnInfoButtonClicked();
    fx.Run(1);
    return TopEntrancePopup();
  }
  // Closing what is open first gives each table case a fresh popup and drops requests left by the
  // case before. An empty tab means that no particular one is asked for. The entrance is
  // dereferenced unchecked, so the park must have one.
  views::ZooEntrancePopup* Open(std::optional<ZooEntranceTabType> tab) {
    game->PopupManager().CloseAllPopups(true);
    fx.Run(1);
    game->PopupManager().RequestSinglePopup(std::make_shared<island::ZooEntrancePopupRequest>(*Entrance(), tab));
    fx.Run(1);
    // The work-in-progress message may show over it.
    auto* popup = scene->_popupManagerView->GetPopup<views::ZooEntrancePopup>();
    return popup != nullptr && popup->IsOpen() ? popup : nullptr;
  }
  // The message is a generic popup, so its type alone does not identify it; its analytics screen
  // name does.
  bool WorkInProgressRequested() const {
    return game->PopupManager().IsPopupRequested<app::GenericPopupRequest>(
        [](const app::GenericPopupRequest& r) { return r.AnalyticsScreenName == "WIP"; });
  }
  // Accepts two log forms: a push must match the whole line, while an update needs the right
  // beginning and the screen as its last argument. For "entrance" that is
  // "PushScreenView(entrance)", or an update line ending in ", entrance)".
  bool ScreenLogged(const std::string& screen) const {
    for (const std::string& line : fx.logs.Texts(host::LogLevel::Log)) {
      if (line == "[ScreenView]: PushScreenView(" + screen + ")") return true;
      if (line.rfind("[ScreenView]: UpdateScreenView(", 0) == 0 && line.ends_with(", " + screen + ")")) return true;
    }
    return false;
  }
  static std::string Text(const host::Ref<ui::VRNText>& text) { return text ? text->text() : "<none>"; }
  // Looks at the whole hierarchy, so content that is active itself but sits under an inactive
  // parent counts as hidden.
  static bool Shown(const host::Ref<views::ZooEntrancePopupContent>& content) {
    return content && content->gameObject().activeInHierarchy();
  }

  GameBootstrapper* scene = nullptr;
  Game* game = nullptr;
};

TEST_F(EntrancePopupSceneTest, TheInfoButtonOpensItAndAPickedStyleChangesTheEntranceForGood) {
  ASSERT_NE(Entrance(), nullptr);
  EXPECT_EQ(EntranceSprite(), "ZooEntranceDefault");
  views::ZooEntrancePopup* popup = OpenFromInfoButton();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(ScreenLogged("entrance"));
  // Checked as a fatal assertion because the next line dereferences the optional.
  ASSERT_TRUE(popup->_tabController->SelectedTabId().has_value());
  EXPECT_EQ(*popup->_tabController->SelectedTabId(), ZooEntranceTabType::Info);
  EXPECT_TRUE(Shown(popup->_contents[0]));
  EXPECT_FALSE(WorkInProgressRequested());

  // What it shows comes from the park.
  const buildings::ZooEntranceProfitBuildingModule& profit = Entrance()->ProfitModule();
  EXPECT_EQ(Text(popup->_parkNameText), Entrance()->ZooName());
  EXPECT_EQ(Text(popup->_playerNameText), game->AboutYouData().PlayerName());
  EXPECT_EQ(Text(popup->_profitText), std::to_string(profit.CurrentBaseProfit()));
  EXPECT_EQ(Text(popup->_capacityText), std::to_string(profit.CurrentCapacity()));
  EXPECT_EQ(Text(popup->_zooLevelText), std::to_string(game->GameState().ZooLevel()));
  EXPECT_EQ(Text(popup->_visitedByText), "Coming soon");

  // One view per style; only the active one is marked.
  const auto& styles = game->ZooEntranceStylesManager().ZooEntranceStyles();
  // The loop below uses one index for both lists, so equal sizes must be certain first. It also
  // relies on the views having the order of the manager's styles.
  ASSERT_EQ(popup->StyleViews().size(), styles.size());
  views::ZooEntrancePopupStyleView* jungle = nullptr;
  for (size_t i = 0; i < styles.size(); ++i) {
    views::ZooEntrancePopupStyleView& view = *popup->StyleViews()[i];
    EXPECT_EQ(view._selectedIcon->activeSelf(), styles[i]->IsActive()) << i;
    if (styles[i]->Style() == ZooEntranceStyleType::Jungle) jungle = &view;
  }
  ASSERT_NE(jungle, nullptr);
  EXPECT_EQ(Text(jungle->_styleText), "Jungle");
  EXPECT_NE(jungle->_styleText->font(), nullptr) << "a name without a font draws nothing";
  jungle->OnSelectPressed();
  fx.Run(2);
  EXPECT_EQ(TopEntrancePopup(), nullptr) << "picking a style closes the popups";
  EXPECT_EQ(EntranceSprite(), "ZooEntranceJungle");
  // Read through the pointer taken before the pick, so it relies on the view outliving the closing
  // of its popup.
  EXPECT_TRUE(jungle->_selectedIcon->activeSelf());

  // Everything fetched so far, such as popup, jungle, profit and styles, belongs to the game
  // before the reboot and must not be used below; Start refreshes scene and game.
  Reboot();
  Start();
  ASSERT_NE(game->ZooEntranceStylesManager().ActiveStyle(), nullptr);
  EXPECT_EQ(game->ZooEntranceStylesManager().ActiveStyle()->Style(), ZooEntranceStyleType::Jungle);
  EXPECT_EQ(EntranceSprite(), "ZooEntranceJungle");
  // Comparing with an empty list, rather than checking for emptiness, makes a failure print the
  // logged errors.
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Whichever tab is asked for, the popup shows Info: the other two say they are not built yet.
TEST_F(EntrancePopupSceneTest, TheTabOnOpeningIsInfoAndTheUnbuiltTabsSaySo) {
  // The case without a tab comes after two that request the message, so it also shows that Open
  // cleared the earlier request.
  struct Case {
    std::optional<ZooEntranceTabType> asked;
    bool workInProgress;
  } cases[] = {{ZooEntranceTabType::Info, false},
               {ZooEntranceTabType::Style, true},
               {ZooEntranceTabType::Inventory, true},
               {std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked ? std::string(foundation::EnumExtensions::EnumName(*c.asked)) : "none");
    views::ZooEntrancePopup* popup = Open(c.asked);
    ASSERT_NE(popup, nullptr);
    // Comparing optionals makes a missing selection a plain failure instead of an invalid
    // dereference.
    EXPECT_EQ(popup->_tabController->SelectedTabId(), std::optional(ZooEntranceTabType::Info));
    EXPECT_TRUE(Shown(popup->_contents[0]));
    EXPECT_FALSE(Shown(popup->_contents[1]));
    EXPECT_FALSE(Shown(popup->_contents[2]));
    EXPECT_EQ(WorkInProgressRequested(), c.workInProgress);
  }

  // A tab pressed while open returns to Info too; the selected tab sorts above the others.
  views::ZooEntrancePopup* popup = Open(std::nullopt);
  ASSERT_NE(popup, nullptr);
  popup->_tabController->_tabs[1]->OnClicked();
  fx.Run(1);
  EXPECT_TRUE(WorkInProgressRequested());
  EXPECT_EQ(popup->_tabController->SelectedTabId(), std::optional(ZooEntranceTabType::Info));
  EXPECT_TRUE(Shown(popup->_contents[0]));
  // Tab canvases are ordered relative to the popup's own: with the popup at 10, the selected tab
  // is at 12 and the others at 11.
  const int order = popup->_canvas->sortingOrder();
  EXPECT_EQ(popup->_tabController->_tabs[0]->_canvas->sortingOrder(), order + 2);
  EXPECT_EQ(popup->_tabController->_tabs[1]->_canvas->sortingOrder(), order + 1);
  EXPECT_EQ(popup->_tabController->_tabs[2]->_canvas->sortingOrder(), order + 1);
  game->PopupManager().CloseAllPopups(true);
  fx.Run(1);
  EXPECT_EQ(popup->LastActiveTab(), std::optional(ZooEntranceTabType::Info));
}

TEST_F(EntrancePopupSceneTest, TheCopyButtonPutsTheInviteCodeOrUnknownOnTheClipboard) {
  // An empty key must show and copy "Unknown". The second case starts with that word still on the
  // clipboard, so its copy has to replace it.
  struct Case {
    std::string userKey;
    std::string copied;
  } cases[] = {{"", "Unknown"}, {"k7-fern-42", "k7-fern-42"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userKey);
    // Set before the popup opens; a key changing under an open popup is not covered here.
    scene->Model()->Device().User().SetUserKey(c.userKey);
    views::ZooEntrancePopup* popup = Open(ZooEntranceTabType::Info);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->_inviteCodeText), c.copied);
    popup->_copyButton->onClick.Raise();
    EXPECT_EQ(host::Clipboard::GetText(), c.copied);
  }
}

TEST_F(EntrancePopupSceneTest, TheNameEditsAskForTheirNamesAndShowWhatWasTyped) {
  struct Case {
    const char* what;
    bool player;
    int32_t maximum;
    std::string header;
  } cases[] = {{"player", true, 12, "edit_your_name"}, {"park", false, 24, "edit_your_park_name"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    views::ZooEntrancePopup* popup = Open(ZooEntranceTabType::Info);
    ASSERT_NE(popup, nullptr);
    // Taken before the button is raised, to be compared with the name the request offers for
    // editing.
    const std::string before = c.player ? game->AboutYouData().PlayerName() : Entrance()->ZooName();
    (c.player ? popup->_editPlayerNameButton : popup->_editParkNameButton)->onClick.Raise();
    fx.Run(1);
    auto request = std::dynamic_pointer_cast<app::NameInputPopupRequest>(game->PopupManager().TopPopupRequest());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->CurrentName(), before);
    EXPECT_EQ(request->MaximumCharacters(), c.maximum);
    EXPECT_EQ(request->HeaderText(), c.header);
    EXPECT_TRUE(request->AllowCancel());
    // Calls the request's callback directly in place of typing and confirming. "Fernwood" has 8
    // characters, within both limits of 12 and 24. No frame runs before the checks, so model and
    // popup text must change within the call.
    request->SetNameCallback()("Fernwood");
    EXPECT_EQ(c.player ? game->AboutYouData().PlayerName() : Entrance()->ZooName(), "Fernwood");
    EXPECT_EQ(Text(c.player ? popup->_playerNameText : popup->_parkNameText), "Fernwood");
  }
}

// What the next zoo level adds: a loss keeps its minus sign rather than showing as a gain, and
// nothing added shows no sign at all.
TEST_F(EntrancePopupSceneTest, NextLevelValuesShowTheirOwnSign) {
  struct Case {
    int64_t extra;
    std::string shown;
  } cases[] = {{-40, "\u221240"},
               {-1, "\u22121"},
               {0, "0"},
               {1, "+1"},
               {250, "+250"},
               {std::numeric_limits<int64_t>::min(), "\u22129,223,372,036,854,775,808"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    EXPECT_EQ(views::ZooEntrancePopup::NextLevelValueText(c.extra)->Translate(), c.shown);
  }
}

}  // namespace
}  // namespace fernwake::root
