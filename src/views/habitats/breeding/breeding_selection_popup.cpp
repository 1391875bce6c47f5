/*
 * Binds the popup to one breeding slot, lets the option list choose an element and mirrors that
 * element in the detail pane. Initialize stores the collaborators and wires what lasts for the
 * popup's life, while OnPopupOpen adds the slot and the two event subscriptions that last for one
 * opening. A selection travels from the list's OnItemSelectedEvent into ShowSelected, which
 * redraws the whole pane. Unbind takes back what an opening added and runs on open, close and
 * destroy. Build creates the object tree and fills the references that the other methods test for
 * null.
 */
#include "views/habitats/breeding/breeding_selection_popup.h"

#include "foundation/text/localization.h"
#include "habitats/habitat_building.h"
#include "host/core/game_object.h"
#include "popups/template_parts.h"

namespace fernwake::views {
using namespace popups;
using foundation::AnimalAge;
using foundation::AnimalGender;
using foundation::AnimalRarity;
using foundation::Localization;

void BreedingSelectionPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _breedingManager = model.BreedingManager();
  _islandsManager = model.IslandsManager();
  // Without a manager this is an empty weak_ptr, which counts as expired, so OnPopupOpen then
  // treats the slot as null.
  _gameLifetime = _breedingManager != nullptr ? _breedingManager->Lifetime() : std::weak_ptr<const void>();
  if (BreedingOptionsRecyclerScrollRect* list = _optionsList.get()) {
    list->Initialize(_islandsManager, model.GamePopupManager(), _breedingManager);
    // The list's selection is the only source that passes a non-null element to ShowSelected.
    _itemSelected = host::EventSubscription<const std::shared_ptr<BreedingOptionElement>&>(
        list->OnItemSelectedEvent, [this](const std::shared_ptr<BreedingOptionElement>& e) { ShowSelected(e); });
  }
  // The clicks are wired once. Without this guard a second Initialize would append another set,
  // and one tap would run its handler twice.
  if (!_clicks.empty()) return;
  if (_actionButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_actionButton, _actionButton->onClick,
                                                            {this, &BreedingSelectionPopup::OnActionClicked}));
  if (_infoButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_infoButton, _infoButton->onClick,
                                                            {this, &BreedingSelectionPopup::OnInfoClicked}));
  if (_closeButton) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_closeButton, _closeButton->onClick,
                                                            {static_cast<BasePopup*>(this), &BasePopup::OnCloseClicked}));
  }
}

void BreedingSelectionPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  // Comes before the early return below, so an opening without a usable slot shows an empty list
  // and no detail instead of leftovers from the previous one.
  Unbind();
  // The game's lifetime is checked before the request is asked for its raw slot pointer, because
  // that pointer says nothing about whether the slot still exists.
  habitats::BreedingSlot* slot = _gameLifetime.expired() ? nullptr : GetRequest<habitats::BreedingSelectionPopupRequest>()->Slot();
  if (slot == nullptr || _breedingManager == nullptr) return;
  _breedingSlot = host::LifetimePtr<habitats::BreedingSlot>(*slot);
  _breedingStarted = host::EventSubscription<>::WhileAlive(slot->Lifetime(), slot->OnBreedingStartedEvent, [this] {
    if (IsOpen()) ClosePopup(false);
  });
  // The first fill is made directly, since the event subscribed next only reports later changes.
  UpdateContent();
  _stateUpdated = host::EventSubscription<>::WhileAlive(_gameLifetime, _breedingManager->BreedingStateUpdatedEvent,
                                                        [this] { UpdateContent(); });
}

void BreedingSelectionPopup::OnPopupClose(bool instant) {
  Popup::OnPopupClose(instant);
  Unbind();
}

void BreedingSelectionPopup::OnDestroy() {
  Unbind();
  // The list subscription and the clicks date from Initialize, not from an opening, so Unbind
  // leaves them alone and they are dropped only here.
  _itemSelected.Reset();
  _clicks.clear();
  Popup::OnDestroy();
}

// Must also work when nothing is bound, as on the first opening. The subscriptions go first, so no
// slot or park event can refill the list while it is being cleared.
void BreedingSelectionPopup::Unbind() {
  _breedingStarted.Reset();
  _stateUpdated.Reset();
  _breedingSlot.reset();
  if (BreedingOptionsRecyclerScrollRect* list = _optionsList.get()) list->Clear();
  // The popup holds its own shared pointer to the selected element, so clearing the list is not
  // enough: this call releases that copy and hides the detail pane.
  ShowSelected(nullptr);
}

void BreedingSelectionPopup::UpdateContent() {
  habitats::BreedingSlot* slot = Slot();
  BreedingOptionsRecyclerScrollRect* list = _optionsList.get();
  // Slot() is null before a slot is bound and once the bound one is gone.
  if (slot == nullptr || list == nullptr) return;
  list->UpdateContent(*slot);
  // Covers the list ending up with no selection, where the pane would otherwise keep showing an
  // option that no longer exists. An actual selection is drawn through OnItemSelectedEvent
  // instead.
  if (!list->SelectedElement()) ShowSelected(nullptr);
}

void BreedingSelectionPopup::ScrollToElement(const habitats::IBreedingHabitat& habitat,
                                             std::optional<AnimalGender> gender) {
  if (BreedingOptionsRecyclerScrollRect* list = _optionsList.get()) list->ScrollToElement(habitat, gender);
}

// Accepts null, and an element whose habitat is already gone. Both hide the detail group and leave
// its widgets untouched, so everything after the early return can rely on a living habitat.
void BreedingSelectionPopup::ShowSelected(const std::shared_ptr<BreedingOptionElement>& element) {
  _selectedElement = element;
  habitats::IBreedingHabitat* habitat = element ? element->HabitatBuilding() : nullptr;
  if (_detailGroup) _detailGroup->SetActive(habitat != nullptr);
  if (habitat == nullptr) return;
  const AnimalGender gender = element->Gender();
  const AnimalRarity rarity = element->Rarity();
  if (_portraitImage) _portraitImage->SetSprite(breeding::Portrait(habitat->AnimalType(), gender, AnimalAge::Baby));
  if (_frameGradient) {
    _frameGradient->SetSprite(
        breeding::FrameSprite(rarity, _commonGradientSprite, _rareGradientSprite, _legendaryGradientSprite));
  }
  // Every rarity except Common gets the border.
  if (_rarityBorder) _rarityBorder->SetActive(rarity != AnimalRarity::Common);
  // The requirements: a daughter needs her brother and the toy, a son both parents and the decoration.
  for (const auto& slot : _familyMemberRequirementSlots)
    if (slot) slot->gameObject().SetActive(false);
  std::vector<habitats::HabitatAnimalSlot*> members;
  std::optional<foundation::HabitatObjectType> objectType;
  if (gender == AnimalGender::Female) {
    members = {habitat->TryGetHabitatAnimal(AnimalAge::Baby, AnimalGender::Male)};
    objectType = foundation::HabitatObjectType::Toy;
  } else {
    // The order decides the view: the adult male goes to slot 0 and the adult female to slot 1.
    members = {habitat->TryGetHabitatAnimal(AnimalAge::Adult, AnimalGender::Male),
               habitat->TryGetHabitatAnimal(AnimalAge::Adult, AnimalGender::Female)};
    objectType = foundation::HabitatObjectType::Decoration;
  }
  // This loop only switches views on and relies on the hiding pass above. Going from a son (two
  // members) to a daughter (one), it stops after view 0, and view 1 would otherwise still show the
  // adult female. A null member leaves its own view hidden without shifting the next one.
  for (size_t i = 0; i < members.size() && i < _familyMemberRequirementSlots.size(); ++i) {
    FamilyMemberRequirementSlot* view = _familyMemberRequirementSlots[i].get();
    if (view == nullptr || members[i] == nullptr) continue;
    view->gameObject().SetActive(true);
    view->Initialize(*members[i]);
  }
  if (HabitatObjectRequirementSlot* view = _objectRequirementSlot.get()) {
    const habitats::HabitatBuilding* building = habitat->Building();
    // A habitat without a building is treated like one without the object: the requirement slot is
    // hidden.
    const habitats::HabitatBaseObject* object = building ? building->TryGetHabitatObject(objectType) : nullptr;
    view->gameObject().SetActive(object != nullptr);
    // The element views' sprites are not handed to popups yet: the picture stays empty.
    if (object != nullptr) view->Initialize(*object, nullptr);
  }
  // Read once so that the button text and the check mark agree. The value is not stored, and
  // OnActionClicked passes on only the element.
  const bool canBreed = element->CanBreed();
  if (_actionButton) breeding::StyleButton(*_actionButton, breeding::ActionButtonStyle(rarity));
  if (_actionText) _actionText->SetLocalizedString(Localization::Key(breeding::ActionKey(canBreed)));
  if (_checkMark) _checkMark->SetActive(canBreed);
  if (_chanceText) {
    const habitats::HabitatAnimalSlot* baby = habitat->TryGetHabitatAnimal(AnimalAge::Baby, gender);
    // A habitat without a baby slot of this gender shows a chance of zero.
    _chanceText->SetLocalizedString(Localization::Percentage(baby ? baby->BaseBreedingChance() : 0.0f, 0));
  }
}

void BreedingSelectionPopup::OnActionClicked() {
  if (!IsOpen() || !_selectedElement) return;
  RunBreedingOptionAction(*_selectedElement, Slot(), PopupManager(), _islandsManager);
}

void BreedingSelectionPopup::OnInfoClicked() {
  if (!IsOpen()) return;
  if (app::PopupManager* manager = PopupManager()) {
    manager->RequestInActiveSequence(std::make_shared<habitats::BreedingInfoPopupRequest>());
  }
}

// Has to run before Initialize, which wires only the buttons and the list it finds already set.
BreedingSelectionPopup& BreedingSelectionPopup::Build() {
  PopupFrame frame = BuildPopupFrame("BreedingSelectionPopup", {1600, 1000});
  auto& popup = frame.root.Add<BreedingSelectionPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  auto image = [](const std::string& name, host::GameObject& parent, host::Vector2 size, host::Vector2 at) -> host::Image& {
    return parts::Element(name, parent, size, at).Add<host::Image>();
  };

  // The list of options on the left.
  host::GameObject& listObject = parts::Element("OptionsList", panel, {700, 900}, {-420, 0});
  host::GameObject& content = parts::Element("Content", listObject, {700, 0});
  ui::recycler::RecyclerScrollRectSettings<BreedingOptionView> list;
  list.content = &host::RectTransform::Ensure(content);
  list.viewport = &host::RectTransform::Ensure(listObject);
  list.scrollDirection = ui::recycler::Enums::ScrollDirection::Vertical;
  // Three columns fit the 700 wide list: 3 * 215 + 2 * 15 = 675. A fourth would need 4 * 215 + 3 *
  // 15 = 905.
  list.columns = 3;
  list.spacing = {15, 15};
  // The helper is captured by value because the template can create views after Build has
  // returned, when a reference to the local would dangle.
  list.viewTemplate = host::Template<BreedingOptionView>("BreedingOptionView", [image]() -> BreedingOptionView& {
    host::GameObject& root = host::GameObject::Create("BreedingOptionView");
    // Uses the same constants as BreedingOptionElement::Size(), so a view is as large as the cell
    // reported for its element.
    host::RectTransform::Ensure(root).SetSizeDelta({BreedingOptionElement::ElementWidth, BreedingOptionElement::ElementHeight});
    auto& view = root.Add<BreedingOptionView>();
    view._frameImage = &image("Frame", root, {200, 200}, {0, 30});
    view._portraitImage = &image("Portrait", root, {180, 180}, {0, 30});
    view._selectionFrame = &parts::Element("SelectionFrame", root, {215, 270});
    view._selectButton = &parts::Button("SelectArea", root, {200, 200}, {0, 30}, {});
    view._actionButton = &parts::Button("ActionButton", root, {200, 60}, {0, -100}, {});
    view._actionText = &parts::Label("ActionText", view._actionButton->gameObject(), {190, 50});
    return view;
  });
  // The settings are moved into the component here, so they must be complete by this point.
  popup._optionsList = &listObject.Add<BreedingOptionsRecyclerScrollRect>(std::move(list));

  // The selected option on the right.
  host::GameObject& detail = parts::Element("Detail", panel, {800, 900}, {380, 0});
  popup._detailGroup = &detail;
  popup._frameGradient = &image("FrameGradient", detail, {320, 320}, {-200, 250});
  popup._portraitImage = &image("Portrait", detail, {300, 300}, {-200, 250});
  popup._rarityBorder = &parts::Element("RarityBorder", detail, {340, 340}, {-200, 250});
  popup._chanceText = &parts::Label("ChanceText", detail, {200, 60}, {200, 250});
  host::GameObject& requirements = parts::Element("Requirements", detail, {760, 260}, {0, -60});
  popup._requirementsMaskTransform = &requirements;
  for (int i = 0; i < 2; ++i) {
    // The two slots land at x = -260 and -260 + 250 = -10, and the object slot below at 240
    // continues the step of 250. Each is 220 wide, which leaves gaps of 30.
    host::GameObject& slot = parts::Element("FamilyMember" + std::to_string(i), requirements, {220, 240}, {-260.0f + 250.0f * i, 0});
    auto& member = slot.Add<FamilyMemberRequirementSlot>();
    member._portraitImage = &image("Portrait", slot, {180, 180}, {0, 20});
    member._borderFrame = &parts::Element("Border", slot, {200, 200}, {0, 20});
    member._label = &parts::Label("Label", slot, {220, 50}, {0, -100});
    // The push order is the index ShowSelected uses to match members to views.
    popup._familyMemberRequirementSlots.push_back(&member);
  }
  host::GameObject& objectSlot = parts::Element("ObjectRequirement", requirements, {220, 240}, {240, 0});
  auto& object = objectSlot.Add<HabitatObjectRequirementSlot>();
  object._backgroundImage = &image("Background", objectSlot, {200, 200}, {0, 20});
  object._objectImage = &image("Object", objectSlot, {160, 160}, {0, 20});
  object._unlockedMarker = &parts::Element("Unlocked", objectSlot, {60, 60}, {80, 100});
  object._borderFrame = &parts::Element("Border", objectSlot, {200, 200}, {0, 20});
  object._label = &parts::Label("Label", objectSlot, {220, 50}, {0, -100});
  popup._objectRequirementSlot = &object;
  popup._actionButton = &parts::Button("ActionButton", detail, {360, 120}, {0, -330}, {});
  popup._actionText = &parts::Label("ActionText", popup._actionButton->gameObject(), {340, 100});
  // Points at the button's own object, not at a separate mask, so it moves and hides with the
  // button.
  popup._actionButtonMaskTransform = &popup._actionButton->gameObject();
  popup._checkMark = &parts::Element("CheckMark", detail, {60, 60}, {220, -330});
  popup._infoButton = &parts::Button("InfoButton", panel, {90, 90}, {-730, 430}, "info_symbol");
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {730, 430}, "cancel");
  return popup;
}

// Hands over Build as a callable, so no popup is created by this call itself.
PopupTemplate BreedingSelectionPopup::Template() {
  return PopupTemplate::Of<BreedingSelectionPopup>(
      std::function<BreedingSelectionPopup&()>(&BreedingSelectionPopup::Build));
}

}  // namespace fernwake::views
