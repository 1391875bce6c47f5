#pragma once
// The tutorial character's two popups: a message with the character's picture (optionally facing
// the other way), a title, a body and one button; and the choice of the character, whose button
// chooses the first advisor in its default look once, however quickly it is pressed again.

#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_types.h"
#include "app/popups/tutorial_popup_requests.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "popups/toggleable_interaction_popup.h"
#include "popups/tutorial_manager_port.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {
using namespace popups;

class CharacterWithMessagePopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::CharacterWithMessagePopup;
  static constexpr const char* ScreenName = "character_with_message";

  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _bodyText;
  host::Ref<ui::VRNText> _buttonText;
  host::Ref<host::Image> _characterImage;
  host::Ref<ui::buttons::VRNButton> _button;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  static CharacterWithMessagePopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnDestroy() override;

 private:
  ITutorialManagerCharacter* _tutorialManager = nullptr;
  std::weak_ptr<const void> _tutorialManagerLifetime;
  std::vector<host::EventSubscription<>> _clicks;
};

class TutorialCharacterSelectionPopup final : public ToggleableInteractionPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::TutorialCharacterSelectionPopup;
  static constexpr const char* ScreenName = "tutorial_character_selection";
  // The first advisor in its default look.
  static constexpr foundation::TutorialCharacterType ChosenCharacter = foundation::TutorialCharacterType::IlvenaDefault;

  // Authored.
  host::Ref<ui::buttons::VRNButton> _chooseFemaleButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  // Acts only while interactable: switches interaction off, chooses the character without showing
  // it, and closes.
  void OnChooseFemaleClicked();

  static TutorialCharacterSelectionPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override {
    ToggleableInteractionPopup::OnPopupOpen(request);
  }
  void OnDestroy() override;

 private:
  ITutorialManagerCharacter* _tutorialManager = nullptr;
  std::weak_ptr<const void> _tutorialManagerLifetime;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
