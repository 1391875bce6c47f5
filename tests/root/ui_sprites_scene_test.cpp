// What the player sees of the UI's stand-in art: no image of the welcome scene, the game scene
// with its HUD or any shipped popup template shows a sprite that was named but resolved to nothing
// (the magenta checker), and every HUD icon and button face shows a picture rather than a plain
// white rectangle. Images that name no sprite on purpose (panels, shades, plain buttons) are
// plain rectangles of their colour and pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/scenes/scene_manager.h"
#include "host/ui/image.h"
#include "popups/popup_manager_view.h"
#include "root/scene_fixture.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "views/hud/hud_view.h"
#include "views/readable_label.h"

namespace fernwake::root {
namespace {

std::string PathOf(const host::GameObject& object) {
  std::string path = object.name;
  for (const host::Transform* t = object.transform().parent(); t != nullptr; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

// Every image under `root`, inactive ones too, whose sprite resolved to nothing.
std::vector<std::string> MissingSprites(const host::GameObject& root) {
  std::vector<std::string> missing;
  for (const host::Image* image : root.GetAllInChildren<host::Image>(true)) {
    if (image->sprite() && image->sprite()->missing)
      missing.push_back(PathOf(image->gameObject()) + " names \"" + image->sprite()->name + "\"");
  }
  return missing;
}

std::vector<std::string> MissingSpritesInScene(const char* sceneName) {
  std::vector<std::string> missing;
  for (host::GameObject* root : host::SceneManager::GetSceneByName(sceneName).GetRootGameObjects()) {
    for (std::string& m : MissingSprites(*root)) missing.push_back(std::move(m));
  }
  return missing;
}

using UiSpritesSceneTest = testing::SceneTest;

TEST_F(UiSpritesSceneTest, EveryNamedSpriteOfTheScenesHudAndPopupsResolves) {
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  for (const std::string& m : MissingSpritesInScene("Welcome")) ADD_FAILURE() << "welcome scene: " << m;

  GameBootstrapper* scene = PlayToGame(*welcome);
  ASSERT_NE(scene, nullptr);
  for (const std::string& m : MissingSpritesInScene("Game")) ADD_FAILURE() << "game scene: " << m;

  // The HUD's icons (the currency bars', the level and appeal bars) and button faces each show
  // their own stand-in picture.
  ASSERT_TRUE(scene->_hudView);
  const host::GameObject& hud = scene->_hudView->gameObject();
  const std::vector<host::Image*> images = hud.GetAllInChildren<host::Image>(true);
  EXPECT_GE(images.size(), 10u);
  for (const host::Image* image : images) {
    EXPECT_NE(image->sprite(), nullptr) << PathOf(image->gameObject()) << " is a plain rectangle";
  }
  for (const char* path : {"CashBar/Icon", "GoldBar/Icon", "CraneBar/Icon", "LevelView/Bar", "AppealView/Bar",
                           "SettingsButton/SettingsButton", "RoadsButton/RoadsButton"}) {
    bool found = false;
    for (const host::Image* image : images) found = found || PathOf(image->gameObject()).ends_with(path);
    EXPECT_TRUE(found) << path;
  }

  // Every popup template the scene holds, each opened under the popups' parent.
  ASSERT_TRUE(scene->_popupManagerView);
  host::GameObject& parent = scene->_popupManagerView->gameObject();
  for (const popups::PopupTemplate& entry : GameScenes::GameScenePopupTemplates()) {
    SCOPED_TRACE(std::string(entry.Key().Key()));
    popups::Popup& popup = entry.Instantiate(&parent);
    fx.Step();
    for (const std::string& m : MissingSprites(popup.gameObject())) ADD_FAILURE() << m;
    host::Destroy(popup.gameObject());
    fx.Step();
  }
  for (const std::string& error : Errors()) {
    EXPECT_EQ(error.find("missing-sprite marker"), std::string::npos) << error;
  }
  scene->Model()->Release();
}

// Every button of these shipped popup templates whose label has text and whose background names
// no sprite: the label must stand out from the plain background it is drawn over. Each of them
// holds such buttons, so the sweep cannot pass by finding none.
TEST_F(UiSpritesSceneTest, EveryPlainButtonsLabelReadsOnItsBackground) {
  const std::vector<std::string> withLabelledButtons = {
      "ReceiveRewardPopup", "LevelUpPopup", "AppealLevelUpPopup", "GiftShopPopup", "StartingCurrenciesPopup",
      "RewardedInterstitialPopup", "CollectVideoMultipliedRewardPopup", "MovieTheaterPopup", "EventBoostPopup",
      "CardPackPopup", "CardsPopup", "SellCardPopup", "HavrelLoginPopup", "TARNSpeedupPopup", "SpeedupExpansionPopup",
      "MilestonesEventPopup"};

  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  GameBootstrapper* scene = PlayToGame(*welcome);
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->_popupManagerView);
  host::GameObject& parent = scene->_popupManagerView->gameObject();
  std::map<std::string, int> checked;
  for (const popups::PopupTemplate& entry : GameScenes::GameScenePopupTemplates()) {
    const std::string key(entry.Key().Key());
    if (std::find(withLabelledButtons.begin(), withLabelledButtons.end(), key) == withLabelledButtons.end()) continue;
    SCOPED_TRACE(key);
    popups::Popup& popup = entry.Instantiate(&parent);
    fx.Step();
    for (const ui::buttons::VRNButton* button : popup.gameObject().GetAllInChildren<ui::buttons::VRNButton>(true)) {
      const host::Image* background = button->gameObject().Get<host::Image>();
      if (background == nullptr || background->sprite() || button->texts().empty()) continue;
      const ui::VRNText* label = button->texts().front().get();
      if (label == nullptr || label->text().empty()) continue;
      ++checked[key];
      EXPECT_TRUE(views::testing::StandsOutFrom(label, background)) << PathOf(button->gameObject());
    }
    host::Destroy(popup.gameObject());
    fx.Step();
  }
  for (const std::string& key : withLabelledButtons) EXPECT_GT(checked[key], 0) << key;
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
