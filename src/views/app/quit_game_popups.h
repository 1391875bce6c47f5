#pragma once
// The two quit confirmations: the game scene's, shown through the popup queue, and the welcome
// scene's, opened by that scene's popup view. The close button denies the pending quit request and
// the quit button accepts it (which moves the app to the background); both then close. The back
// key only closes them: the request stays pending, so the next back press opens the popup again.

#include "app/popups/popup_types.h"
#include "app/services/game_quitter.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "views/app/welcome_popup.h"

namespace fernwake::views {
using namespace popups;

class QuitGamePopupGame final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::QuitGamePopupGame;
  static constexpr const char* ScreenName = "quit_game_confirm";

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  void OnCloseClicked() override;
  void OnQuitClicked();
  void OnBackButtonPressed() override;

  // The template with stand-in art: a title, a message, a close and a quit button.
  static QuitGamePopupGame& Build();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override { (void)request; }

 private:
  app::GameQuitter* _gameQuitter = nullptr;
};

class QuitGamePopupWelcome final : public WelcomePopup {
 public:
  static constexpr const char* ScreenName = "quit_game_confirm";

  std::string AnalyticsScreenName() const override { return ScreenName; }
  // Keeps the quitter (which must outlive the opening) and opens.
  void Open(app::GameQuitter& gameQuitter);
  void OnCloseClicked() override;
  void OnQuitClicked();
  void OnBackButtonPressed() override;

  app::GameQuitter* GameQuitter() const { return _gameQuitter; }

  static QuitGamePopupWelcome& Build();

 protected:
  // Closed: the quitter is dropped.
  void OnPopupClosed() override;

 private:
  app::GameQuitter* _gameQuitter = nullptr;
};

// The popups of this library that the game scene holds, one template per view type.
PopupTemplate QuitGamePopupGameTemplate();

}  // namespace fernwake::views
