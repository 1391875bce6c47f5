#pragma once
// The waits the player cannot cut short. SpinnerPopup shows one text over the modal background and
// ignores its close button, the background and the back key: only its owner closes it, through the
// popup queue. SpinnerManager counts who wants the platform's native busy indicator: it shows with
// the first requester and hides when the last one is gone.

#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_types.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/text/vrn_text.h"

namespace fernwake::popups {

class SpinnerPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::SpinnerPopup;

  // Authored.
  host::Ref<ui::VRNText> _spinnerText;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return "spinner"; }
  // Neither closes the wait; the back key, which goes through the close button, neither.
  void OnCloseClicked() override {}
  void OnModalBackgroundClicked() override {}

  static SpinnerPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
};

// A requester is any object, known by its address only: the manager owns none and never reads one.
class SpinnerManager {
 public:
  SpinnerManager() = delete;

  // The first requester shows the native indicator; a requester pushed again counts once.
  static void PushSpinnerRequest(const void* requester);
  // The last requester gone hides it; one never pushed changes nothing.
  static void PopSpinnerRequest(const void* requester);
  static const std::vector<const void*>& SpinRequesters();
  // Forgets every requester without touching the indicator.
  static void ResetForTesting();
};

}  // namespace fernwake::popups
