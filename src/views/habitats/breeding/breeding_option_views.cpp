/*
 * Turns the habitats of the current island into a sorted list of breeding options, draws each as a
 * selectable frame with an action button, and fills the slots that show a habitat's animal and
 * object requirements. The list owns the selection: a tap on a view raises an event, the list
 * moves the selected flag from the old option to the new one, and each option's own event makes
 * its view redraw. The action button either requests the breed popup or goes to the habitat,
 * depending on whether the option can breed at that moment. The list needs its managers before
 * content is filled in, and the breeding slot before views are bound.
 */
#include "views/habitats/breeding/breeding_option_views.h"

#include <algorithm>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "habitats/breeding/breeding_popup_requests.h"
#include "habitats/habitat_building.h"
#include "island/island.h"
#include "ui/buttons/button_style.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {
using foundation::AnimalAge;
using foundation::AnimalGender;
using foundation::AnimalRarity;
using foundation::Localization;

namespace breeding {

// Rare gives gold and legendary purple; every other rarity falls through to green, so a newly
// added rarity would look common until it gets a case here.
foundation::ButtonStyleType ActionButtonStyle(AnimalRarity rarity) {
  switch (rarity) {
    case AnimalRarity::Rare: return foundation::ButtonStyleType::RectangleGold;
    case AnimalRarity::Legendary: return foundation::ButtonStyleType::RectanglePurple;
    default: return foundation::ButtonStyleType::RectangleGreen;
  }
}

std::shared_ptr<host::Sprite> FrameSprite(AnimalRarity rarity, const std::shared_ptr<host::Sprite>& common,
                                          const std::shared_ptr<host::Sprite>& rare,
                                          const std::shared_ptr<host::Sprite>& legendary) {
  if (rarity == AnimalRarity::Rare) return rare;
  if (rarity == AnimalRarity::Legendary) return legendary;
  return common;
}

// Null when the collection has nothing for the species. Draw and the family slot pass the result
// straight to SetSprite, so a null reaches the image.
std::shared_ptr<host::Sprite> Portrait(foundation::AnimalType type, AnimalGender gender, AnimalAge age) {
  if (!ui::AnimalPortraitSpritesAssetCollection::ContainsAsset(type)) return nullptr;
  return ui::AnimalPortraitSpritesAssetCollection::GetAsset(type, gender, age);
}

// The building's own string reference wins. Without a habitat, or with one that has no building,
// the enum's name itself serves as the localization key, so such a key has to exist.
foundation::LocalizedString SpeciesName(const IBreedingHabitat* habitat, foundation::AnimalType type) {
  if (const HabitatBuilding* building = habitat != nullptr ? habitat->Building() : nullptr) {
    return Localization::Key(building->HabitatProperties().SpeciesStringReference());
  }
  return Localization::Key(foundation::EnumExtensions::EnumName(type));
}

void StyleButton(ui::buttons::VRNButton& button, foundation::ButtonStyleType style) {
  // A scene without the styles keeps the authored look.
  if (ui::buttons::ButtonStyleAssetCollection::Instance() != nullptr) button.SetInteractableStyle(style);
}

const char* ActionKey(bool canBreed) { return canBreed ? "breed" : "to_habitat"; }

// The camera scrolls only when there is both a current island and a building, but the popups are
// closed in either case.
void GoToHabitat(island::IslandsManager* islandsManager, app::PopupManager* popupManager, IBreedingHabitat& habitat) {
  island::Island* island = islandsManager != nullptr ? islandsManager->CurrentIsland() : nullptr;
  if (const HabitatBuilding* building = habitat.Building(); building != nullptr && island != nullptr) {
    island->CameraOperator().ScrollTo(*building, CameraScrollDuration);
  }
  if (popupManager != nullptr) popupManager->CloseAllPopups(true);
}

}  // namespace breeding

// ---- option

void BreedingOptionElement::UpdateSelected(bool selected) {
  // The flag is set before the event, because listeners read IsSelected() while they handle it.
  // The event is raised even when the value stays the same.
  _isSelected = selected;
  SelectionChangedEvent.Raise();
}

// Asked of the habitat on every call, unlike the sorting priority, which is fixed when the list is
// built.
bool BreedingOptionElement::CanBreed() const {
  const IBreedingHabitat* habitat = HabitatBuilding();
  return habitat != nullptr && habitat->CanBreedAnimal(_gender);
}

void RunBreedingOptionAction(const BreedingOptionElement& element, BreedingSlot* breedingSlot,
                             app::PopupManager* popupManager, island::IslandsManager* islandsManager) {
  IBreedingHabitat* habitat = element.HabitatBuilding();
  if (habitat == nullptr || popupManager == nullptr) return;
  // Decided at the tap, not from the label drawn earlier: if the habitat's answer has changed
  // since the last Draw, the tap follows the new answer.
  if (element.CanBreed()) {
    // An option that can breed but has no slot does nothing; it does not fall through to the
    // habitat.
    if (breedingSlot == nullptr) return;
    popupManager->RequestInActiveSequence(
        std::make_shared<BreedPopupRequest>(*habitat, element.Gender(), element.Rarity(), *breedingSlot, nullptr));
    return;
  }
  breeding::GoToHabitat(islandsManager, popupManager, *habitat);
}

// ---- option view

void BreedingOptionView::Initialize(const std::shared_ptr<BreedingOptionElement>& element, BreedingSlot* breedingSlot,
                                    app::PopupManager* popupManager, island::IslandsManager* islandsManager) {
  // Views are reused for other elements, so the old element's subscription must go first, or its
  // selection changes would still redraw this view.
  Deinitialize();
  _element = element;
  _breedingSlot = breedingSlot != nullptr ? host::LifetimePtr<BreedingSlot>(*breedingSlot) : host::LifetimePtr<BreedingSlot>();
  _popupManager = popupManager;
  _islandsManager = islandsManager;
  // The click subscriptions are made once and survive Deinitialize. That is why both click
  // handlers check for an element: a tap on an unbound view does nothing.
  if (_clicks.empty()) {
    if (_selectButton)
      _clicks.push_back(host::EventSubscription<>::WhileAlive(*_selectButton, _selectButton->onClick,
                                                              {this, &BreedingOptionView::OnSelectClicked}));
    if (_actionButton)
      _clicks.push_back(host::EventSubscription<>::WhileAlive(*_actionButton, _actionButton->onClick,
                                                              {this, &BreedingOptionView::OnActionClicked}));
  }
  if (_element) _selectionChanged = host::EventSubscription<>(_element->SelectionChangedEvent, [this] { OnSelectionChanged(); });
  // Needed even though changes redraw the view: the element may have been selected before this
  // view was bound to it.
  Draw();
}

void BreedingOptionView::Deinitialize() {
  _selectionChanged.Reset();
  _element.reset();
  _breedingSlot.reset();
  _popupManager = nullptr;
  _islandsManager = nullptr;
}

void BreedingOptionView::OnSelectionChanged() {
  // When the list itself made the selection, this comes back to its Select, which returns at once
  // because the element is already the selected one.
  Draw();
  // A selection made by the list or by a scroll reaches the list as an item selection.
  if (_element && _element->IsSelected()) ItemSelectedEvent.Raise(_element);
}

void BreedingOptionView::Draw() {
  if (!_element) return;
  const IBreedingHabitat* habitat = _element->HabitatBuilding();
  // The portrait is the baby's, since the option stands for the baby to be bred. Without a habitat
  // the previous portrait stays.
  if (_portraitImage && habitat != nullptr) {
    _portraitImage->SetSprite(breeding::Portrait(habitat->AnimalType(), _element->Gender(), AnimalAge::Baby));
  }
  if (_frameImage) {
    _frameImage->SetSprite(breeding::FrameSprite(_element->Rarity(), _commonFrameSprite, _rareFrameSprite,
                                                 _legendaryFrameSprite));
  }
  if (_selectionFrame) _selectionFrame->SetActive(_element->IsSelected());
  if (_actionButton) breeding::StyleButton(*_actionButton, breeding::ActionButtonStyle(_element->Rarity()));
  if (_actionText) _actionText->SetLocalizedString(Localization::Key(breeding::ActionKey(_element->CanBreed())));
}

void BreedingOptionView::OnSelectClicked() {
  if (_element) ItemSelectedEvent.Raise(_element);
}

void BreedingOptionView::OnActionClicked() {
  if (_element) RunBreedingOptionAction(*_element, _breedingSlot.get(), _popupManager, _islandsManager);
}

// ---- option list

void BreedingOptionsRecyclerScrollRect::Initialize(island::IslandsManager* islandsManager,
                                                   app::PopupManager* popupManager, BreedingManager* breedingManager) {
  _islandsManager = islandsManager;
  _popupManager = popupManager;
  _breedingManager = breedingManager;
}

// Gives at most two options per habitat, male before female, with those that can breed moved to
// the front. Example: habitat A can breed only a male and B both, all valid; the order built is A
// male, A female, B male, B female with priorities 1, 0, 1, 1, which sorts to A male, B male, B
// female, A female.
std::vector<std::shared_ptr<BreedingOptionElement>> BreedingOptionsRecyclerScrollRect::GetBreedingOptions(
    const BreedingManager& breedingManager) {
  std::vector<std::shared_ptr<BreedingOptionElement>> options;
  for (IBreedingHabitat* habitat : breedingManager.CurrentIslandHabitats()) {
    for (AnimalGender gender : {AnimalGender::Male, AnimalGender::Female}) {
      if (!breedingManager.IsValidBreedingOption(*habitat, gender)) continue;
      // The baby slot supplies the rarity that picks frame and button; a habitat without one for
      // this gender offers no option.
      const HabitatAnimalSlot* baby = habitat->TryGetHabitatAnimal(AnimalAge::Baby, gender);
      if (baby == nullptr) continue;
      options.push_back(std::make_shared<BreedingOptionElement>(*habitat, gender, baby->AnimalRarity(),
                                                                habitat->CanBreedAnimal(gender) ? 1 : 0));
    }
  }
  // Stable, so options of equal priority keep the island's order.
  std::stable_sort(options.begin(), options.end(),
                   [](const auto& a, const auto& b) { return a->SortingPriority() > b->SortingPriority(); });
  return options;
}

void BreedingOptionsRecyclerScrollRect::UpdateContent(BreedingSlot& breedingSlot) {
  // Set before Initialize(options), because InitializeElementView passes this slot on to the views
  // it binds.
  _breedingSlot = host::LifetimePtr<BreedingSlot>(breedingSlot);
  const std::shared_ptr<BreedingOptionElement> previous = _selectedElement;
  // Cleared up front so that an empty list leaves nothing selected. In that case
  // OnItemSelectedEvent is not raised either.
  _selectedElement.reset();
  std::vector<std::shared_ptr<BreedingOptionElement>> options;
  if (_breedingManager != nullptr) options = GetBreedingOptions(*_breedingManager);
  Initialize(options);
  if (options.empty()) return;
  std::shared_ptr<BreedingOptionElement> chosen = options.front();
  if (previous) {
    const IBreedingHabitat* habitat = previous->HabitatBuilding();
    for (const auto& option : options) {
      // The options are new objects on each update, so the earlier choice is found again by
      // habitat and gender, not by pointer. If it is no longer offered, the first option stays
      // chosen.
      if (habitat != nullptr && option->HabitatBuilding() == habitat && option->Gender() == previous->Gender()) {
        chosen = option;
        break;
      }
    }
  }
  Select(chosen);
  RecyclerScrollRect::ScrollToElement(chosen);
}

// Without a gender the first match in sorted order is taken, so a habitat that can breed only a
// female yields the female. With no match, selection and position stay as they are.
void BreedingOptionsRecyclerScrollRect::ScrollToElement(const IBreedingHabitat& habitat,
                                                       std::optional<AnimalGender> gender) {
  if (!Elements()) return;
  for (const auto& element : *Elements()) {
    if (element->HabitatBuilding() != &habitat || (gender && element->Gender() != *gender)) continue;
    Select(element);
    RecyclerScrollRect::ScrollToElement(element);
    return;
  }
}

// Forgets the selection without raising any event; the next UpdateContent then starts from the
// first option.
void BreedingOptionsRecyclerScrollRect::Clear() {
  Deinitialize();
  _breedingSlot.reset();
  _selectedElement.reset();
}

void BreedingOptionsRecyclerScrollRect::Select(const std::shared_ptr<BreedingOptionElement>& element) {
  if (!element || element == _selectedElement) return;
  if (_selectedElement) _selectedElement->UpdateSelected(false);
  // Must be stored before UpdateSelected(true): that call can come back here through the view's
  // event, and the check at the top ends it only if the element is already recorded. Listeners of
  // the list are thus told once per change.
  _selectedElement = element;
  element->UpdateSelected(true);
  OnItemSelectedEvent.Raise(element);
}

void BreedingOptionsRecyclerScrollRect::OnItemSelected(const std::shared_ptr<BreedingOptionElement>& element) {
  Select(element);
}

void BreedingOptionsRecyclerScrollRect::InitializeElementView(BreedingOptionView& view,
                                                              const std::shared_ptr<BreedingOptionElement>& element) {
  view.Initialize(element, _breedingSlot.get(), _popupManager, _islandsManager);
  // Keyed by the view's address, so binding the same view again replaces its subscription and a
  // tap is not heard twice.
  _viewSubscriptions[&view] = host::EventSubscription<const std::shared_ptr<BreedingOptionElement>&>(
      view.ItemSelectedEvent, [this](const std::shared_ptr<BreedingOptionElement>& e) { OnItemSelected(e); });
}

void BreedingOptionsRecyclerScrollRect::DeinitializeElementView(BreedingOptionView& view) {
  _viewSubscriptions.erase(&view);
  view.Deinitialize();
}

// ---- requirement slots

const char* FamilyMemberRequirementSlot::LabelKey(AnimalAge age, AnimalGender gender) {
  // Every age other than baby is labelled adult, and every gender other than female is labelled
  // male.
  if (age == AnimalAge::Baby) return gender == AnimalGender::Female ? "baby_female" : "baby_male";
  return gender == AnimalGender::Female ? "adult_female" : "adult_male";
}

// A locked animal hides portrait and border but keeps its label, so the player can still read
// which family member is required.
void FamilyMemberRequirementSlot::Initialize(const HabitatAnimalSlot& animalSlot) {
  const bool unlocked = animalSlot.IsUnlocked();
  if (_portraitImage) {
    _portraitImage->gameObject().SetActive(unlocked);
    if (unlocked) _portraitImage->SetSprite(breeding::Portrait(animalSlot.AnimalType(), animalSlot.Gender(), animalSlot.Age()));
  }
  if (_borderFrame) _borderFrame->SetActive(unlocked);
  if (_label) _label->SetLocalizedString(Localization::Key(LabelKey(animalSlot.Age(), animalSlot.Gender())));
}

void HabitatObjectRequirementSlot::Initialize(const HabitatBaseObject& habitatObject,
                                              const ui::IHabitatElementViews* elementViews) {
  const foundation::HabitatObjectType type = habitatObject.ObjectType();
  if (_label) _label->SetLocalizedString(foundation::EnumExtensions::ToLocalizedString(type));
  if (_backgroundImage) {
    // Types other than sleeping hut and toy share the decoration background.
    _backgroundImage->SetSprite(type == foundation::HabitatObjectType::SleepingHut ? _shedSprite
                                : type == foundation::HabitatObjectType::Toy       ? _toySprite
                                                                                   : _decorationSprite);
  }
  if (_objectImage) {
    _objectImage->SetSprite(elementViews != nullptr
                                ? elementViews->ObjectSprite(habitatObject.HabitatObjectProperties().BaseKey())
                                : nullptr);
  }
  // Only the Unlocked state shows the marker and border; any other state hides both.
  const bool unlocked = habitatObject.CurrentState() == HabitatBaseObject::State::Unlocked;
  if (_unlockedMarker) _unlockedMarker->SetActive(unlocked);
  if (_borderFrame) _borderFrame->SetActive(unlocked);
}

}  // namespace fernwake::views
