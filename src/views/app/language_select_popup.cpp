/*
 * Lists the available cultures as rows that share one selection model, and turns a confirmed
 * choice into a language switch and a reload of the game scene. A click on a check box only writes
 * the row's culture to the model, whose event makes the rows redraw; nothing is switched until OK
 * and then the confirmation are pressed. The model is created together with the rows, so the
 * Initialize that takes the scene loader has to run before a choice can be made. Each opening sets
 * the selection back to the culture in use.
 */
#include "views/app/language_select_popup.h"

#include <utility>

#include "app/popups/generic_popup_request.h"
#include "host/core/log.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "views/app/popup_scroll_list.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {
using namespace popups;
using foundation::Localization;

// ---------------------------------------------------------------- model

void LanguageSelectModel::SetSelectedCulture(foundation::Localization::CulturePtr culture) {
  // Spares the rows a redraw when the chosen row is clicked again.
  if (culture == _selectedCulture) return;
  // Stored before the event is raised, because the handlers read SelectedCulture() to place the
  // check mark.
  _selectedCulture = std::move(culture);
  SelectedCultureChangedEvent.Raise();
}

// ---------------------------------------------------------------- row

void LanguageSelectButtonView::Initialize(foundation::Localization::CulturePtr culture,
                                          const std::shared_ptr<LanguageSelectModel>& model) {
  // Reset first, so that a second call with another model, or with none, does not leave the row
  // following the old one.
  _selectionChanged.Reset();
  _culture = std::move(culture);
  _languageSelectModel = model;
  if (model) {
    _selectionChanged = host::EventSubscription<>(
        model->SelectedCultureChangedEvent, host::Event<>::Handler(this, &LanguageSelectButtonView::UpdateVisuals));
  }
  // The event reports later changes only, so the first drawing is done by hand.
  UpdateVisuals();
}

void LanguageSelectButtonView::UpdateVisuals() {
  if (!_culture) return;
  // The row shows two separate states: its style and second line follow the culture in use, its
  // check mark follows the choice in the model. With English in use and French just clicked, the
  // English row keeps its style and "current_language" while the mark moves to the French row.
  const bool inUse = _culture == Localization::CurrentCulture();
  const ui::TextStyleType style = inUse ? ui::TextStyleType::BlackShSt : ui::TextStyleType::DarkBrownGr;
  if (ui::VRNText* name = _nameText.get()) {
    // The font is picked for the row's own culture, not the one in use, because the native name is
    // written in that culture's script.
    name->SetDefaultFont(ui::FontAssetCollection::GetSupportedFont(name->font(), _culture->Info()));
    name->SetLocalizedString(_culture->NativeName());
    name->ApplyStyle(style);
  }
  if (ui::VRNText* name = _nameText2.get()) {
    name->SetLocalizedString(Localization::Key(inUse ? "current_language" : _culture->LocalizationKey()));
    name->ApplyStyle(style);
  }
  if (host::GameObject* checkmark = _checkmark.get()) {
    checkmark->SetActive(_languageSelectModel && _languageSelectModel->SelectedCulture() == _culture);
  }
}

void LanguageSelectButtonView::OnCheckboxClicked() {
  if (_languageSelectModel) _languageSelectModel->SetSelectedCulture(_culture);
}

void LanguageSelectButtonView::OnDestroy() {
  _selectionChanged.Reset();
  _languageSelectModel.reset();
  host::Behaviour::OnDestroy();
}

// ---------------------------------------------------------------- popup

void LanguageSelectPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _model = &model;
  _settings = model.Settings();
  // The settings are a raw pointer guarded by a weak token: Settings() gives null once the token
  // has expired. Without settings the token is empty, which counts as expired too.
  _settingsLifetime = _settings != nullptr ? _settings->Lifetime() : std::weak_ptr<const void>();
}

void LanguageSelectPopup::Initialize(app::SceneLoader& sceneLoader) {
  _sceneLoader = &sceneLoader;
  const std::vector<Localization::CulturePtr>& cultures = Localization::AvailableCultures();
  // One slot per culture in the same order, so an index means the same language in both lists. The
  // slots stay null if the check below fails.
  _languageSelectButtonViews.assign(cultures.size(), nullptr);
  // Made before the rows, since each of them takes a share of it and subscribes to its event.
  _languageSelectModel = std::make_shared<LanguageSelectModel>(Localization::CurrentCulture());
  host::GameObject* container = _languageItemContentContainer.get();
  if (!_languageSelectButtonViewTemplate || container == nullptr) {
    host::EngineLog::Error("[LanguageSelectPopup] No row template to list the languages with");
    return;
  }
  for (size_t i = 0; i < cultures.size(); ++i) {
    LanguageSelectButtonView& view = host::Instantiate(*_languageSelectButtonViewTemplate, container);
    view.gameObject().SetActive(true);
    view.Initialize(cultures[i], _languageSelectModel);
    _languageSelectButtonViews[i] = &view;
  }
}

void LanguageSelectPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  if (host::ScrollView* scroll = _scrollRect.get()) scroll->SetVerticalNormalizedPosition(1);
  // Discards a choice left over from an earlier opening that ended without a switch. If the
  // selection already matches, no event is raised.
  if (_languageSelectModel) _languageSelectModel->SetSelectedCulture(Localization::CurrentCulture());
  _frameRate.Hold();
}

void LanguageSelectPopup::OnOkButtonClicked() {
  if (!IsOpen()) return;
  if (!_languageSelectModel || _languageSelectModel->SelectedCulture() == Localization::CurrentCulture()) {
    Popup::OnCloseClicked();
    return;
  }
  app::PopupManager* manager = PopupManager();
  if (manager == nullptr) return;
  auto confirmation = std::make_shared<app::GenericPopupRequest>(ConfirmScreenName, false);
  // The callback holds a Ref and tests it before the call, so an answer that comes when this popup
  // is gone is dropped.
  host::Ref<LanguageSelectPopup> self(this);
  confirmation->SetTexts(Localization::Key("confirmspend.sure"), Localization::Key("title.switch_to_this_language"),
                         nullptr, nullptr)
      .SetGreenOkButton([self] {
        if (self) self->OnLanguageConfirmed();
      })
      .SetRedCancelButton()
      .SetDismissable(false);
  // The list is not closed here, and the cancel button has no callback, so after a cancel the
  // chosen row is still checked.
  manager->RequestInActiveSequence(std::move(confirmation));
}

void LanguageSelectPopup::OnLanguageConfirmed() {
  if (!_languageSelectModel) return;
  // The switch comes before the scene request, so that the scene is entered in the new language.
  // If the loader or the request is missing, the language has already changed and just the reload
  // is given up.
  if (app::Settings* settings = Settings()) settings->SwitchLanguage(_languageSelectModel->SelectedCulture());
  app::SceneLoader* loader = _sceneLoader.get();
  std::shared_ptr<app::SceneRequest> request = _model != nullptr ? _model->CreateGameSceneRequest() : nullptr;
  if (loader == nullptr || !request) {
    host::EngineLog::Error("[LanguageSelectPopup] The game scene cannot be entered again to show the new language");
    return;
  }
  loader->LoadScene(std::move(request));
}

void LanguageSelectPopup::OnPopupClosed() {
  _frameRate.Release();
  Popup::OnPopupClosed();
}

void LanguageSelectPopup::OnDestroy() {
  // Repeats the release of OnPopupClosed, for a popup that is destroyed while it still holds the
  // frame rate.
  _frameRate.Release();
  _languageSelectButtonViews.clear();
  Popup::OnDestroy();
}

// ---------------------------------------------------------------- template

LanguageSelectPopup& LanguageSelectPopup::Build() {
  PopupFrame frame = BuildPopupFrame("LanguageSelectPopup", {900, 1400});
  auto& popup = frame.root.Add<LanguageSelectPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {800, 100}, {0, 630}, "language");
  // Bound to the base class method, as this popup does not override OnCloseClicked: the button
  // closes without touching the language.
  parts::Button("CloseButton", panel, {100, 100}, {400, 650}, "close_symbol")
      .onClick.Subscribe({static_cast<Popup*>(&popup), &Popup::OnCloseClicked});
  // Taken as offsets from the panel's centre, a height of 1040 at y 20 reaches from 540 down to
  // -500, which leaves room for the title above and the OK button below. Change these numbers
  // together.
  const PopupScrollList list = BuildPopupScrollList(panel, {800, 1040}, {0, 20});
  popup._scrollRect = &list.scroll;
  popup._languageItemContentContainer = &list.content;
  popup._languageSelectButtonViewTemplate =
      host::Template<LanguageSelectButtonView>("LanguageSelectButton", []() -> LanguageSelectButtonView& {
        host::GameObject& row = host::GameObject::Create("LanguageSelectButton");
        host::RectTransform::Ensure(row).SetSizeDelta({760, 110});
        auto& view = row.Add<LanguageSelectButtonView>();
        view._nameText = &parts::Label("NameText", row, {440, 60}, {-120, 20});
        view._nameText2 = &parts::Label("NameText2", row, {440, 40}, {-120, -30});
        auto& checkbox = parts::Button("Checkbox", row, {90, 90}, {300, 0}, {});
        // The handler points at the view made in the same factory call, so a click chooses that
        // row's culture.
        checkbox.onClick.Subscribe({&view, &LanguageSelectButtonView::OnCheckboxClicked});
        // A child of the check box with its own active flag, so hiding the mark leaves the box
        // visible and clickable.
        host::GameObject& checkmark = parts::Element("Checkmark", checkbox.gameObject(), {60, 60});
        checkmark.Add<host::Image>().SetColor(host::Color{0.2f, 0.5f, 0.2f, 1});
        view._checkmark = &checkmark;
        return view;
      });
  parts::Button("OkButton", panel, {360, 120}, {0, -600}, "ok")
      .onClick.Subscribe({&popup, &LanguageSelectPopup::OnOkButtonClicked});
  return popup;
}

PopupTemplate LanguageSelectPopup::Template() {
  return PopupTemplate::Of<LanguageSelectPopup>(std::function<LanguageSelectPopup&()>(&LanguageSelectPopup::Build));
}

}  // namespace fernwake::views
