/*
 * Offers three frames and turns a click on one into the next popup: the shop on a building tab, or
 * the popup of a facility ready for an upgrade. Build creates the frames, Initialize gives each
 * its callback, and OnFrameClicked closes the current popup or its sequence before requesting the
 * next. The frame rate hold is taken on opening and released on closing or destruction.
 */
#include "views/habitats/xp_info_popup.h"

#include <functional>

#include "app/popups/hud_popup_requests.h"
#include "buildings/building_popup_request.h"
#include "island/island.h"
#include "popups/template_parts.h"

namespace fernwake::views {

void XPInfoPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _islandsManager = model.IslandsManager();
  const app::Properties* properties = model.Properties();
  for (const auto& frame : _frames) {
    if (!frame) continue;
    // Each frame gets its own callback, since it is moved away below. Without properties the
    // frames are not initialized at all and receive no callback.
    XPInfoFrame::Callback callback = [self = host::Ref<XPInfoPopup>(*this)](XPInfoFrameType type) {
      if (self) self->OnFrameClicked(type);
    };
    if (properties != nullptr) {
      frame->Initialize(std::move(callback), properties->BuildingPropertiesList());
    }
  }
}

void XPInfoPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) { _frameRate.Hold(); }

void XPInfoPopup::OnPopupClose(bool instant) {
  Popup::OnPopupClose(instant);
  _frameRate.Release();
}

void XPInfoPopup::OnDestroy() {
  // Covers a popup destroyed while still open; after a normal close this is a second release.
  _frameRate.Release();
  _islandsManager = nullptr;
  Popup::OnDestroy();
}

buildings::FacilityBuilding* XPInfoPopup::FindUpgradableFacility(const island::Island& island) {
  for (island::IGridObject* object : island.Buildings()) {
    // The cast gives null for any other kind of building, and for a null entry, so both are
    // skipped.
    auto* facility = dynamic_cast<buildings::FacilityBuilding*>(object);
    if (facility == nullptr) continue;
    const buildings::UpgradeBuildingModule& upgrade = facility->UpgradeModule();
    // For facilities at level 3 of 3 idle, 1 of 3 upgrading and 2 of 3 idle, in that order, the
    // third is returned.
    if (upgrade.Level() < upgrade.MaxLevel() && upgrade.UpgradeState() == island::UpgradeState::Idle) return facility;
  }
  return nullptr;
}

void XPInfoPopup::RequestShop(foundation::BuildingType tab) {
  if (app::PopupManager* manager = PopupManager()) {
    manager->RequestSinglePopup(std::make_shared<app::ShopPopupRequest>(tab, false));
  }
}

void XPInfoPopup::OnFrameClicked(XPInfoFrameType type) {
  // A second click during closing is dropped, so one opening leads to at most one destination.
  if (!IsOpen() || IsClosing()) return;
  app::PopupManager* manager = PopupManager();
  if (manager == nullptr) return;
  const auto& request = Request();
  // When the popup belongs to a sequence, the whole sequence is closed, so its other popups do not
  // stand in the way of the new one.
  if (auto sequence = request ? request->ParentPopupSequence() : nullptr) {
    manager->ClosePopupSequence(sequence, false);
  } else {
    ClosePopup(false);
  }
  switch (type) {
    case XPInfoFrameType::BuildHabitats: RequestShop(foundation::BuildingType::Habitat); return;
    case XPInfoFrameType::BuildFacilities: RequestShop(foundation::BuildingType::Commercial); return;
    case XPInfoFrameType::UpgradeFacilities: {
      island::Island* island = _islandsManager != nullptr ? _islandsManager->CurrentIsland() : nullptr;
      // The popup has already been closed by now; without a current island nothing follows it.
      if (island == nullptr) return;
      buildings::FacilityBuilding* facility = FindUpgradableFacility(*island);
      if (facility == nullptr) {
        RequestShop(foundation::BuildingType::Commercial);
        return;
      }
      // The building popup is requested right after this call, with no callback that waits for the
      // scroll to end.
      island->CameraOperator().ScrollTo(*facility, ScrollDuration);
      manager->RequestSinglePopup(std::make_shared<buildings::BuildingPopupRequest>(
          *facility, facility->Lifetime(), facility->BuildingProperties(), false, std::nullopt));
      return;
    }
  }
}

XPInfoPopup& XPInfoPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("XPInfoPopup", {1000, 1000});
  auto& popup = frame.root.Add<XPInfoPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  namespace parts = popups::parts;
  parts::Label("Title", panel, {900, 90}, {0, 420}, "experience");
  struct Kind {
    const char* name;
    XPInfoFrameType type;
    const char* buildingKey;
  };
  const Kind kinds[] = {{"BuildHabitats", XPInfoFrameType::BuildHabitats, "triceratopsHabitat"},
                        {"BuildFacilities", XPInfoFrameType::BuildFacilities, "burgerStand"},
                        {"UpgradeFacilities", XPInfoFrameType::UpgradeFacilities, "burgerStand"}};
  // The centres fall at -300, 0 and 300; with frames 280 wide, that leaves a gap of 20 between
  // neighbours.
  float x = -300;
  for (const Kind& kind : kinds) {
    host::GameObject& object = parts::Element(kind.name, panel, {280, 600}, {x, 0});
    auto& xpFrame = object.Add<XPInfoFrame>();
    xpFrame._frameType = kind.type;
    xpFrame._buildingBaseKey = kind.buildingKey;
    parts::Button("Button", object, {240, 100}, {0, -300}, "ok").onClick.Subscribe([f = host::Ref<XPInfoFrame>(xpFrame)] {
      if (f) f->OnViewClicked();
    });
    // Initialize walks this list, so a frame left out of it would get no callback.
    popup._frames.emplace_back(&xpFrame);
    x += 300;
  }
  parts::Button("CloseButton", panel, {90, 90}, {450, 450}, "cancel").onClick.Subscribe([self = host::Ref<XPInfoPopup>(popup)] {
    if (self) self->OnCloseClicked();
  });
  return popup;
}

popups::PopupTemplate XPInfoPopup::Template() {
  return popups::PopupTemplate::Of<XPInfoPopup>(std::function<XPInfoPopup&()>(&XPInfoPopup::Build));
}

}  // namespace fernwake::views
