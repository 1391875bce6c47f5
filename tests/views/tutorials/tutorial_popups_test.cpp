/*
 * Opens the character message and the character selection popups through the popup manager and
 * presses their buttons. A request gets one frame to open its popup, and ten frames after the
 * press the popup must be closed, so the next loop pass can use the same scene. The tutorial
 * manager double supplies the character shown and records the choices made.
 */
#include "views/tutorials/tutorial_popups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/text/localization.h"
#include "host/testing/pointer_actions.h"
#include "popups/fake_tutorial_manager.h"
#include "ui/collections/presentation_collections.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

using foundation::Localization;
using foundation::TutorialCharacterType;

class TutorialPopupsTest : public testing::EconomyPopupTest {
 protected:
  TutorialPopupsTest() {
    fx.model.Tutorials = &tutorials;
    fx.Initialize({CharacterWithMessagePopup::Template(), TutorialCharacterSelectionPopup::Template()});
  }
  template <class V>
  V& PopupView() const {
    // Popups are looked up by the type key of V among those the view has created, so ask only
    // after the request has had its frame.
    auto it = fx.view.CreatedPopups().find(std::string(V::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return *dynamic_cast<V*>(it->second.get());
  }

  popups::testing::FakeTutorialManager tutorials;
};

TEST_F(TutorialPopupsTest, TheMessageShowsTheTutorialCharacterFacingTheWayAsked) {
  tutorials.Current = TutorialCharacterType::CorvelDefault;
  for (const bool mirror : {true, false}) {
    SCOPED_TRACE(mirror ? "mirrored" : "not mirrored");
    fx.Manager().RequestSinglePopup(std::make_shared<app::CharacterWithMessagePopupRequest>(
        Localization::Literal("Title"), Localization::Literal("Body"), app::CharacterType::Tutorial, mirror));
    fx.Step();
    auto& popup = PopupView<CharacterWithMessagePopup>();
    ASSERT_TRUE(popup.IsOpen());
    EXPECT_EQ(Shown(popup._titleText), "Title");
    EXPECT_EQ(Shown(popup._bodyText), "Body");
    EXPECT_EQ(Shown(popup._buttonText), "OK");
    EXPECT_EQ(popup._characterImage->sprite(),
              ui::TutorialCharacterSpriteAssetCollection::GetAsset(TutorialCharacterType::CorvelDefault));
    EXPECT_EQ(popup._characterImage->gameObject().transform().localScale().x, mirror ? -1.0f : 1.0f);
    host::Click(popup._button->gameObject());
    fx.Step(10);
    EXPECT_FALSE(popup.IsOpen());
  }
}

TEST_F(TutorialPopupsTest, TwoQuickPressesChooseTheCharacterOnce) {
  for (const int framesBetween : {0, 1}) {
    SCOPED_TRACE(framesBetween == 0 ? "in one frame" : "in two frames");
    // Choices of the first pass would otherwise add to those of the second and break the
    // comparison with a single entry.
    tutorials.Choices.clear();
    fx.Manager().RequestSinglePopup(std::make_shared<app::TutorialCharacterSelectionPopupRequest>());
    fx.Step();
    auto& popup = PopupView<TutorialCharacterSelectionPopup>();
    ASSERT_TRUE(popup.IsOpen());
    host::Click(popup._chooseFemaleButton->gameObject());
    // With 0 both clicks fall in the same frame; with 1 the second comes a frame later.
    fx.Step(framesBetween);
    host::Click(popup._chooseFemaleButton->gameObject());
    // Calls the handler directly, so even a press that does not go through the button must not
    // choose again.
    popup.OnChooseFemaleClicked();
    EXPECT_EQ(tutorials.Choices,
              (std::vector<std::pair<TutorialCharacterType, bool>>{{TutorialCharacterType::IlvenaDefault, false}}));
    fx.Step(10);
    EXPECT_FALSE(popup.IsOpen());
  }
}

}  // namespace
}  // namespace fernwake::views
