#include "views/app/game_popup_templates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

class GamePopupTemplatesTest : public testing::EconomyPopupTest {};

// Each template builds its popup under its own key from the shipped art, without a failing lookup,
// also those that nothing in this build asks for yet.
TEST_F(GamePopupTemplatesTest, EveryPopupShipsItsTemplateUnderItsKey) {
  std::set<std::string> keys;
  for (const popups::PopupTemplate& entry : GameScenePopupTemplates()) {
    SCOPED_TRACE(std::string(entry.Key().Key()));
    EXPECT_TRUE(keys.insert(std::string(entry.Key().Key())).second);
    popups::Popup& popup = entry.Instantiate(&fx.popupsObject);
    EXPECT_EQ(popup.ViewType(), entry.Key());
  }
  for (const char* key : {"RateUsPopup", "SubmitFeedbackPopup", "CharacterWithMessagePopup",
                          "TutorialCharacterSelectionPopup", "EntrancePlazaBuildingLockedPopup"}) {
    EXPECT_EQ(keys.count(key), 1u) << key;
  }
  EXPECT_EQ(Logs().Count(host::LogLevel::Warning) + Logs().Count(host::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace fernwake::views
