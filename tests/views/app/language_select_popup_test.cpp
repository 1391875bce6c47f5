/*
 * Opens the language popup through the popup manager and follows a choice from the row's checkbox
 * to the confirmation and the scene reload. A click on a row changes only the popup's selection;
 * the language itself changes after OK and the green button of the confirmation. The fixture
 * replaces the scene request factory and the loader with recording ones, so a test can tell
 * whether a reload was asked for and how often. The last test checks the selection model alone,
 * without any popup.
 */
#include "views/app/language_select_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/settings_popup_requests.h"
#include "app/scenes/loader.h"
#include "popups/generic_popup.h"
#include "settings_screens_fixture.h"

namespace fernwake::views {
namespace {

using foundation::Localization;

// The game scene's loader: counts the requests it hands on.
class CountingSceneLoader final : public app::SceneLoader {
 public:
  int started = 0;

 protected:
  void OnStartLoading() override { ++started; }
};

class LanguageSelectPopupTest : public testing::SettingsScreensTest {
 protected:
  // The loader's static state is cleared before the test and again in the destructor, so the last
  // scene request of one test is not seen by another. The factory keeps each request it makes,
  // which lets a test compare it with the one the loader received.
  LanguageSelectPopupTest() {
    app::Loader::ResetForTesting();
    fx.model.MakeGameSceneRequest = [this]() -> std::shared_ptr<app::SceneRequest> {
      made.push_back(std::make_shared<testing::StubSceneRequest>());
      return made.back();
    };
    fx.Initialize({LanguageSelectPopup::Template(), popups::GenericPopup::Template()});
    popup = fx.view.GetPopup<LanguageSelectPopup>();
    popup->Initialize(loader);
  }
  ~LanguageSelectPopupTest() override { app::Loader::ResetForTesting(); }

  void Open() {
    request = std::make_shared<app::LanguageSelectPopupRequest>();
    fx.Manager().RequestSinglePopup(request);
    ASSERT_TRUE(popup->IsOpen());
  }
  // Finds a row by its culture's identifier instead of its position. A missing row throws with the
  // identifier, so the test fails at once with a readable reason.
  LanguageSelectButtonView& Row(const std::string& identifier) {
    for (const auto& row : popup->LanguageSelectButtonViews()) {
      if (row && row->Culture()->Identifier() == identifier) return *row;
    }
    throw std::runtime_error("no row " + identifier);
  }
  // Returns the generic popup only while the request on top is this popup's own confirmation,
  // recognised by its screen name; otherwise it returns null. The view class serves any generic
  // request, so its type alone would not be proof.
  popups::GenericPopup* Confirmation() {
    const auto top = fx.Manager().TopPopupRequest();
    auto* generic = dynamic_cast<app::GenericPopupRequest*>(top.get());
    if (generic == nullptr || generic->AnalyticsScreenName != LanguageSelectPopup::ConfirmScreenName) return nullptr;
    return fx.view.GetPopup<popups::GenericPopup>();
  }

  // Created by the member initializer, so it already exists when the constructor body passes it to
  // the popup.
  CountingSceneLoader& loader = host::GameObject::Create("GameSceneLoader").Add<CountingSceneLoader>();
  std::vector<std::shared_ptr<app::SceneRequest>> made;
  LanguageSelectPopup* popup = nullptr;
  std::shared_ptr<app::LanguageSelectPopupRequest> request;
};

TEST_F(LanguageSelectPopupTest, TheRowInUseStaysHighlightedWhileTheChosenRowCarriesTheCheckMark) {
  Open();
  ASSERT_EQ(popup->LanguageSelectButtonViews().size(), 3u);
  EXPECT_EQ(popup->LanguageSelectButtonViews()[0]->Culture()->Identifier(), "English");
  Row("German").OnCheckboxClicked();
  // Text style and check mark answer different questions. English is still in use, so it keeps the
  // highlighted style and the second line "Current language", although German now carries the
  // check mark.
  struct Case {
    const char* identifier;
    const char* second;
    ui::TextStyleType style;
    bool checked;
  } cases[] = {
      {"English", "Current language", ui::TextStyleType::BlackShSt, false},
      {"German", "German", ui::TextStyleType::DarkBrownGr, true},
      {"French", "French", ui::TextStyleType::DarkBrownGr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    LanguageSelectButtonView& row = Row(c.identifier);
    EXPECT_EQ(row._nameText->text(), c.identifier);
    EXPECT_EQ(row._nameText2->text(), c.second);
    EXPECT_EQ(row._nameText->textStyleType(), c.style);
    EXPECT_EQ(row._nameText2->textStyleType(), c.style);
    EXPECT_EQ(row._checkmark->activeSelf(), c.checked);
  }
}

TEST_F(LanguageSelectPopupTest, OkWithoutAChangeClosesWithoutAConfirmation) {
  Open();
  Row("German").OnCheckboxClicked();
  // Going back to English makes the selection equal to the language in use again, so OK has
  // nothing to confirm.
  Row("English").OnCheckboxClicked();
  popup->OnOkButtonClicked();
  fx.Step();
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(fx.Manager().IsShowingPopup());
  EXPECT_TRUE(made.empty());
}

TEST_F(LanguageSelectPopupTest, CancellingTheConfirmationKeepsTheLanguageAndTheNewSelection) {
  Open();
  Row("German").OnCheckboxClicked();
  popup->OnOkButtonClicked();
  popups::GenericPopup* confirmation = Confirmation();
  ASSERT_NE(confirmation, nullptr);
  // The confirmation must be answered with one of its buttons, and it belongs to the same
  // sequence, so the language popup is on top again after the red button.
  EXPECT_FALSE(fx.Manager().TopPopupRequest()->Dismissable());
  EXPECT_EQ(fx.Manager().TopPopupRequest()->ParentPopupSequence(), request->ParentPopupSequence());
  confirmation->OnRedButtonClicked();
  fx.Step();
  EXPECT_EQ(fx.Manager().TopPopupRequest(), request);
  EXPECT_EQ(Localization::CurrentCulture()->Identifier(), "English");
  // Cancelling undoes neither the popup nor the choice: the player can press OK again for German.
  EXPECT_TRUE(Row("German")._checkmark->activeSelf());
  EXPECT_FALSE(Row("English")._checkmark->activeSelf());
  EXPECT_TRUE(made.empty());
}

TEST_F(LanguageSelectPopupTest, AConfirmedSwitchChangesTheLanguageAndReloadsTheGameSceneOnce) {
  Open();
  Row("German").OnCheckboxClicked();
  popup->OnOkButtonClicked();
  popups::GenericPopup* confirmation = Confirmation();
  ASSERT_NE(confirmation, nullptr);
  confirmation->OnGreenButtonClicked();
  // A second press reaches nothing: the confirmation has closed.
  confirmation->OnGreenButtonClicked();
  fx.Step(3);
  EXPECT_EQ(Localization::CurrentCulture()->Identifier(), "German");
  EXPECT_EQ(settings.CultureIdentifier(), "German");
  // One request made, one start and the same request in the loader together show that the second
  // press caused no further reload.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(loader.started, 1);
  EXPECT_EQ(app::Loader::LastSceneRequest(), made.front());
}

TEST_F(LanguageSelectPopupTest, EveryOpeningStartsOnTheLanguageInUseAndAsksForTheFullFrameRate) {
  Open();
  EXPECT_EQ(fx.FrameRate(), 60);
  Row("French").OnCheckboxClicked();
  // Closing without OK drops the choice of French, so the next opening must begin on English
  // again.
  popup->OnCloseClicked();
  fx.Step(10);
  // The higher frame rate is held only while the popup is open; ten frames after closing it is
  // back at 30.
  EXPECT_EQ(fx.FrameRate(), 30);
  Open();
  EXPECT_EQ(popup->Model()->SelectedCulture()->Identifier(), "English");
  EXPECT_TRUE(Row("English")._checkmark->activeSelf());
  EXPECT_FALSE(Row("French")._checkmark->activeSelf());
}

TEST(LanguageSelectModelTest, OnlyAnotherCultureIsAnnounced) {
  auto english = std::make_shared<const Localization::Culture>(
      "English", Localization::Literal("English"), std::vector<std::string>{"en-US"}, host::CultureData{}, std::nullopt,
      "en", "language.English");
  auto german = std::make_shared<const Localization::Culture>(
      "German", Localization::Literal("Deutsch"), std::vector<std::string>{"de-DE"}, host::CultureData{}, std::nullopt,
      "de", "language.German");
  LanguageSelectModel model(english);
  int raised = 0;
  model.SelectedCultureChangedEvent.Subscribe([&raised] { ++raised; });
  model.SetSelectedCulture(english);
  EXPECT_EQ(raised, 0);
  model.SetSelectedCulture(german);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(model.SelectedCulture(), german);
  // Firing directly skips the comparison that the setter makes, so the count rises although the
  // selection stayed German.
  model.FireSelectedCultureChangedEvent();
  EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace fernwake::views
