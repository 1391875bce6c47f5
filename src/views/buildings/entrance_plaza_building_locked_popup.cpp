/*
 * Fills a notice about a locked entrance tile from the building carried by the popup request.
 * Build creates the objects, Initialize connects the buttons once, OnPopupOpen writes the picture
 * and texts, and OnPopupClose releases the picture. The widget references are tested before use,
 * so a layout may leave some of them out.
 */
#include "views/buildings/entrance_plaza_building_locked_popup.h"

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "popups/template_parts.h"

namespace fernwake::views {
using namespace popups;
using foundation::Localization;

void EntrancePlazaBuildingLockedPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // The base is initialised on each call, but the buttons are connected once. A second
  // subscription would make one click request the information popup twice.
  if (!_clicks.empty()) return;
  if (_xpInfoButton) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_xpInfoButton, _xpInfoButton->onClick,
                                                            {this, &EntrancePlazaBuildingLockedPopup::OnXpInfoClicked}));
  }
  if (_closeButton) {
    // OnCloseClicked is a member of BasePopup, so the object pointer is cast to match the member
    // pointer.
    _clicks.push_back(host::EventSubscription<>::WhileAlive(
        *_closeButton, _closeButton->onClick, {static_cast<BasePopup*>(this), &BasePopup::OnCloseClicked}));
  }
}

void EntrancePlazaBuildingLockedPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  const island::IZooEntrancePlazaBuilding* building = GetRequest<app::EntrancePlazaBuildingLockedPopupRequest>()->Building();
  // The queue drops a request whose tile has gone before its turn; nothing is left to show.
  if (building == nullptr) return;
  const app::ZooEntrancePlazaBuildingProperties& properties = building->BuildingProperties();
  if (_buildingImage) {
    _buildingImage->Initialize(properties, ui::MaterialType::UITransparentGreyscale,
                               ui::BuildingImageFilterFallback::FullyLocked, building->BuildingPreviewWidth());
  }
  // The name is passed into the title as a localized string, not as finished text.
  const foundation::LocalizedString name = Localization::Key(properties.StringReference());
  if (_headerText) _headerText->SetLocalizedString(name);
  if (_titleText) _titleText->SetLocalizedString(Localization::Format(Localization::Key("the_x_is_locked"), {name}));
  if (_levelText) _levelText->SetLocalizedString(Localization::Integer(int32_t{building->UnlockLevel()}));
  if (_getMoreText) {
    _getMoreText->SetLocalizedString(Localization::Format(
        Localization::Key("get_more_0"),
        {foundation::EnumExtensions::ToLocalization(foundation::CurrencyType::XP, true)}));
  }
}

void EntrancePlazaBuildingLockedPopup::OnPopupClose(bool instant) {
  Popup::OnPopupClose(instant);
  if (_buildingImage) _buildingImage->Deinitialize();
}

void EntrancePlazaBuildingLockedPopup::OnXpInfoClicked() {
  // A click that arrives while the popup is not open is ignored, so it cannot add a request to the
  // sequence.
  if (!IsOpen()) return;
  if (app::PopupManager* manager = PopupManager()) {
    manager->RequestInActiveSequence(std::make_shared<app::XPInfoPopupRequest>());
  }
}

void EntrancePlazaBuildingLockedPopup::OnDestroy() {
  // Dropped before the base is torn down, so no click reaches a half-destroyed popup.
  _clicks.clear();
  Popup::OnDestroy();
}

EntrancePlazaBuildingLockedPopup& EntrancePlazaBuildingLockedPopup::Build() {
  PopupFrame frame = BuildPopupFrame("EntrancePlazaBuildingLockedPopup", {900, 1100});
  auto& popup = frame.root.Add<EntrancePlazaBuildingLockedPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._headerText = &parts::Label("Header", panel, {800, 100}, {0, 460});
  // Creates an empty place for the picture and leaves _buildingImage unset, which is why opening
  // and closing both test that reference.
  parts::Element("BuildingImage", panel, {400, 400}, {0, 180});
  popup._titleText = &parts::Label("Title", panel, {800, 90}, {0, -60});
  popup._levelText = &parts::Label("Level", panel, {200, 90}, {0, -160});
  popup._getMoreText = &parts::Label("GetMore", panel, {800, 90}, {0, -260});
  popup._xpInfoButton = &parts::Button("XPInfoButton", panel, {90, 90}, {330, -160}, "info_symbol");
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {400, 500}, "cancel");
  return popup;
}

PopupTemplate EntrancePlazaBuildingLockedPopup::Template() {
  return PopupTemplate::Of<EntrancePlazaBuildingLockedPopup>(
      std::function<EntrancePlazaBuildingLockedPopup&()>(&EntrancePlazaBuildingLockedPopup::Build));
}

}  // namespace fernwake::views
