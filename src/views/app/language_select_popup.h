#pragma once
// The language list: one row per language the game ships, the language in use highlighted, the
// chosen one checked. OK with another language chosen asks for confirmation, then switches the
// language and enters the game scene again in it; OK without a change just closes.
//
// The list is built once, by the game scene's start-up, which hands over the scene's loader (the
// second Initialize); the rows are reused at every opening.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/popup_types.h"
#include "app/scenes/scene_loader.h"
#include "app/settings/settings.h"
#include "foundation/text/localization.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/scroll_view.h"
#include "popups/frame_rate_hold.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {
using namespace popups;

// The language chosen in the list, which the rows follow.
class LanguageSelectModel {
 public:
  explicit LanguageSelectModel(foundation::Localization::CulturePtr selectedCulture)
      : _selectedCulture(std::move(selectedCulture)) {}

  const foundation::Localization::CulturePtr& SelectedCulture() const { return _selectedCulture; }
  // Another culture is stored and announced; the same one does nothing.
  void SetSelectedCulture(foundation::Localization::CulturePtr culture);
  void FireSelectedCultureChangedEvent() { SelectedCultureChangedEvent.Raise(); }

  host::Event<> SelectedCultureChangedEvent;

 private:
  foundation::Localization::CulturePtr _selectedCulture;
};

// One language row.
class LanguageSelectButtonView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::VRNText> _nameText;
  host::Ref<ui::VRNText> _nameText2;
  host::Ref<host::GameObject> _checkmark;

  // The model must outlive the row.
  void Initialize(foundation::Localization::CulturePtr culture, const std::shared_ptr<LanguageSelectModel>& model);
  // The culture's own name in its font, "current_language" or the name in the language in use, the
  // styles of the row in use, and the check mark of the chosen row.
  void UpdateVisuals();
  // Bound to the row's check box: chooses this row's language.
  void OnCheckboxClicked();

  const foundation::Localization::CulturePtr& Culture() const { return _culture; }

 protected:
  void OnDestroy() override;

 private:
  foundation::Localization::CulturePtr _culture;
  std::shared_ptr<LanguageSelectModel> _languageSelectModel;
  host::EventSubscription<> _selectionChanged;
};

class LanguageSelectPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::LanguageSelectPopup;
  static constexpr const char* ScreenName = "language_select";
  static constexpr const char* ConfirmScreenName = "language_confirm";

  // Authored.
  host::Ref<host::ScrollView> _scrollRect;
  std::optional<host::Template<LanguageSelectButtonView>> _languageSelectButtonViewTemplate;
  host::Ref<host::GameObject> _languageItemContentContainer;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  // Keeps the model and the device's settings.
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;
  // Once, by the game scene: keeps the scene's loader and builds the rows.
  void Initialize(app::SceneLoader& sceneLoader);

  // Bound to the OK button.
  void OnOkButtonClicked();
  // The confirmation's OK: switches the language, then enters the game scene again.
  void OnLanguageConfirmed();

  const std::vector<host::Ref<LanguageSelectButtonView>>& LanguageSelectButtonViews() const {
    return _languageSelectButtonViews;
  }
  const std::shared_ptr<LanguageSelectModel>& Model() const { return _languageSelectModel; }

  static LanguageSelectPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  app::Settings* Settings() const { return _settingsLifetime.expired() ? nullptr : _settings; }

  PopupModel* _model = nullptr;
  app::Settings* _settings = nullptr;
  std::weak_ptr<const void> _settingsLifetime;
  host::Ref<app::SceneLoader> _sceneLoader;
  std::vector<host::Ref<LanguageSelectButtonView>> _languageSelectButtonViews;
  std::shared_ptr<LanguageSelectModel> _languageSelectModel;
  FrameRateHold _frameRate{app::FPSLimitRequestSource::LanguageSelectPopup};
};

}  // namespace fernwake::views
