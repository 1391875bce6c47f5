#pragma once
// The parts of the breeding option list: one option (a habitat's baby of one gender that still
// needs breeding), its item view, the virtualised list that selects one option at a time, and the
// two requirement slots the selection popup shows beside the selected option. Also the look the
// breeding popups share: the rarity's frame sprite and button style, and a baby's portrait.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/popups/popup_manager.h"
#include "foundation/text/enum_types.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_park.h"
#include "habitats/breeding/breeding_slot.h"
#include "habitats/habitat_animal_slot.h"
#include "habitats/habitat_base_object.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "island/islands_manager.h"
#include "ui/buttons/vrn_button.h"
#include "ui/ports/habitats.h"
#include "ui/recycler/recycler_scroll_rect.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {
using namespace habitats;

namespace breeding {

// Common RectangleGreen, Rare RectangleGold, Legendary RectanglePurple.
foundation::ButtonStyleType ActionButtonStyle(foundation::AnimalRarity rarity);
// Styles the button when the scene has the button styles.
void StyleButton(ui::buttons::VRNButton& button, foundation::ButtonStyleType style);
// The frame sprite of the rarity among the three authored ones (common for anything else).
std::shared_ptr<host::Sprite> FrameSprite(foundation::AnimalRarity rarity, const std::shared_ptr<host::Sprite>& common,
                                          const std::shared_ptr<host::Sprite>& rare,
                                          const std::shared_ptr<host::Sprite>& legendary);
// The portrait of that animal (none when the collection has none; the collection logs it).
std::shared_ptr<host::Sprite> Portrait(foundation::AnimalType type, foundation::AnimalGender gender,
                                       foundation::AnimalAge age);
// The species' localized name: the habitat's species text, else the species' key.
foundation::LocalizedString SpeciesName(const IBreedingHabitat* habitat, foundation::AnimalType type);
// "breed" when the habitat can breed that gender now, else "to_habitat".
const char* ActionKey(bool canBreed);
// Scrolls the island camera to the habitat over 0.6 s (nothing without its building or island)
// and closes every popup at once.
void GoToHabitat(island::IslandsManager* islandsManager, app::PopupManager* popupManager, IBreedingHabitat& habitat);

inline constexpr float CameraScrollDuration = 0.6f;

}  // namespace breeding

class BreedingOptionElement final : public ui::recycler::IRecyclerElement {
 public:
  static constexpr float ElementWidth = 215.0f;
  static constexpr float ElementHeight = 270.0f;

  // The habitat must say when it goes (its Lifetime): an element outlives nothing but its list.
  BreedingOptionElement(IBreedingHabitat& habitat, foundation::AnimalGender gender, foundation::AnimalRarity rarity,
                        int32_t sortingPriority)
      : _habitat(habitat), _gender(gender), _rarity(rarity), _sortingPriority(sortingPriority) {}

  host::Vector2 Size() const override { return {ElementWidth, ElementHeight}; }
  // None once the habitat is gone.
  IBreedingHabitat* HabitatBuilding() const { return _habitat.get(); }
  foundation::AnimalGender Gender() const { return _gender; }
  foundation::AnimalRarity Rarity() const { return _rarity; }
  int32_t SortingPriority() const { return _sortingPriority; }
  bool IsSelected() const { return _isSelected; }
  // Sets the flag and fires SelectionChangedEvent.
  void UpdateSelected(bool selected);
  // Whether the habitat can breed that gender now (false once it is gone).
  bool CanBreed() const;

  host::Event<> SelectionChangedEvent;

 private:
  host::LifetimePtr<IBreedingHabitat> _habitat;
  foundation::AnimalGender _gender;
  foundation::AnimalRarity _rarity;
  int32_t _sortingPriority;
  bool _isSelected = false;
};

class BreedingOptionView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _portraitImage;
  host::Ref<host::Image> _frameImage;
  host::Ref<host::GameObject> _selectionFrame;
  host::Ref<ui::buttons::VRNButton> _selectButton;
  host::Ref<ui::buttons::VRNButton> _actionButton;
  host::Ref<ui::VRNText> _actionText;
  std::shared_ptr<host::Sprite> _commonFrameSprite, _rareFrameSprite, _legendaryFrameSprite;

  // Drops the previous element first. Every collaborator must outlive the binding (until the next
  // Initialize or Deinitialize).
  void Initialize(const std::shared_ptr<BreedingOptionElement>& element, BreedingSlot* breedingSlot,
                  app::PopupManager* popupManager, island::IslandsManager* islandsManager);
  void Deinitialize();
  void OnSelectClicked();
  void OnActionClicked();

  const std::shared_ptr<BreedingOptionElement>& Element() const { return _element; }

  // The select area was tapped, or the element became selected through the list.
  host::Event<const std::shared_ptr<BreedingOptionElement>&> ItemSelectedEvent;

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  void Draw();
  void OnSelectionChanged();

  std::shared_ptr<BreedingOptionElement> _element;
  host::LifetimePtr<BreedingSlot> _breedingSlot;
  app::PopupManager* _popupManager = nullptr;
  island::IslandsManager* _islandsManager = nullptr;
  host::EventSubscription<> _selectionChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

// What an option's action button does: the breed popup for a habitat that can breed that gender
// now, else the camera goes to the habitat and every popup closes.
void RunBreedingOptionAction(const BreedingOptionElement& element, BreedingSlot* breedingSlot,
                             app::PopupManager* popupManager, island::IslandsManager* islandsManager);

class BreedingOptionsRecyclerScrollRect final
    : public ui::recycler::RecyclerScrollRect<BreedingOptionElement, BreedingOptionView> {
 public:
  using RecyclerScrollRect::Initialize;
  using RecyclerScrollRect::RecyclerScrollRect;
  using RecyclerScrollRect::ScrollToElement;

  // Once, by the popup; each must outlive the list.
  void Initialize(island::IslandsManager* islandsManager, app::PopupManager* popupManager,
                  BreedingManager* breedingManager);
  // The options of the current island: every habitat in island order, Male then Female, sorted
  // stably by priority (those that can breed now first).
  static std::vector<std::shared_ptr<BreedingOptionElement>> GetBreedingOptions(const BreedingManager& breedingManager);
  // Fills the list for the slot and selects the option of the previously selected habitat and
  // gender, else the first one; an empty list selects nothing.
  void UpdateContent(BreedingSlot& breedingSlot);
  // Marks the first element of that habitat (and gender) selected and scrolls to it; none: nothing.
  void ScrollToElement(const IBreedingHabitat& habitat, std::optional<foundation::AnimalGender> gender);
  // Forgets the slot, the elements and the selection.
  void Clear();

  const std::shared_ptr<BreedingOptionElement>& SelectedElement() const { return _selectedElement; }

  host::Event<const std::shared_ptr<BreedingOptionElement>&> OnItemSelectedEvent;

 protected:
  void InitializeElementView(BreedingOptionView& view, const std::shared_ptr<BreedingOptionElement>& element) override;
  void DeinitializeElementView(BreedingOptionView& view) override;

 private:
  void Select(const std::shared_ptr<BreedingOptionElement>& element);
  void OnItemSelected(const std::shared_ptr<BreedingOptionElement>& element);

  island::IslandsManager* _islandsManager = nullptr;
  app::PopupManager* _popupManager = nullptr;
  BreedingManager* _breedingManager = nullptr;
  host::LifetimePtr<BreedingSlot> _breedingSlot;
  std::shared_ptr<BreedingOptionElement> _selectedElement;
  std::map<const BreedingOptionView*, host::EventSubscription<const std::shared_ptr<BreedingOptionElement>&>>
      _viewSubscriptions;
};

class FamilyMemberRequirementSlot final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _portraitImage;
  host::Ref<host::GameObject> _borderFrame;
  host::Ref<ui::VRNText> _label;

  void Initialize(const HabitatAnimalSlot& animalSlot);
  // "baby_male", "baby_female", "adult_male" or "adult_female".
  static const char* LabelKey(foundation::AnimalAge age, foundation::AnimalGender gender);
};

class HabitatObjectRequirementSlot final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _backgroundImage;
  host::Ref<host::Image> _objectImage;
  host::Ref<host::GameObject> _unlockedMarker;
  host::Ref<host::GameObject> _borderFrame;
  host::Ref<ui::VRNText> _label;
  std::shared_ptr<host::Sprite> _shedSprite, _toySprite, _decorationSprite;

  // The element views give the object's picture; none leaves it empty.
  void Initialize(const HabitatBaseObject& habitatObject, const ui::IHabitatElementViews* elementViews);
};

}  // namespace fernwake::views
