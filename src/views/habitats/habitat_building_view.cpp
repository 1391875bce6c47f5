/*
 * Shows a habitat in the park, runs the helicopter flights that bring its animals and objects, and
 * lays out its picture. Initialize builds the element views, binds the module views and listens to
 * the model; state changes and finished flights lead to TryStartDelivery, which starts a flight
 * when none is under way. The crate's drop and the end of the flight may come in either order, and
 * the helicopter is removed for the next delivery once both have happened. LayoutOf supplies
 * positions and sorting offsets to both the live renderers and the still pictures, so that the two
 * agree.
 */
#include "views/habitats/habitat_building_view.h"

#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/fast_cast.h"
#include "host/core/log.h"
#include "host/core/game_object.h"
#include "host/core/layers.h"
#include "host/input/colliders2d.h"
#include "views/buildings/modules/action_based_event_reward_building_module_view.h"
#include "views/buildings/modules/profit_building_module_view.h"
#include "views/buildings/park_building_views.h"
#include "views/habitats/habitat_element_sprites.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

using habitats::HabitatAnimalSlot;
using habitats::HabitatBaseObject;
using ObjectState = HabitatBaseObject::State;
using SlotState = HabitatAnimalSlot::State;

namespace {

// Takes the first match in the module's own order, so when several slots are in the same state
// they are served one by one in that order. Null means that no slot is in that state.
HabitatAnimalSlot* FirstSlotIn(const habitats::HabitatBuilding& habitat, SlotState state) {
  for (const auto& slot : habitat.FamilyModule().HabitatAnimalSlots()) {
    if (slot->CurrentState() == state) return slot.get();
  }
  return nullptr;
}

HabitatBaseObject* FirstObjectIn(const habitats::HabitatBuilding& habitat, ObjectState state) {
  for (HabitatBaseObject* object : habitat.HabitatObjectsModule().AllHabitatObjects()) {
    if (object->CurrentState() == state) return object;
  }
  return nullptr;
}

}  // namespace

// The habitat is stored before the base class is initialized, because the element views are built
// from it. They are built only while the objects module has none, so a second call does not add
// the same renderers to the group again.
void HabitatBuildingView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  _habitat = dynamic_cast<habitats::HabitatBuilding*>(&gridObject);
  HabitatObjectsBuildingModuleView* objectsView = ObjectsModuleView();
  // Before the tile view's initialization, so that their renderers take its sorting order.
  if (_habitat != nullptr && objectsView != nullptr && objectsView->HabitatElementViews().empty() && Group() != nullptr) {
    objectsView->SetElementViews(BuildHabitatElementViews(*Group(), *_habitat));
  }
  TARNBuildingView::Initialize(gridObject, dependencies);
  habitats::HabitatBuilding* habitat = _habitat;
  GridTileIconManager* icons = IconManager();
  // Without a habitat or an icon manager only the base view is set up: no module view is bound, no
  // state change is listened to and no helicopter is called.
  if (habitat == nullptr || icons == nullptr) return;
  const GridObjectViewDependencies* services = Services();
  app::PopupManager* popups = services != nullptr ? services->PopupManager() : nullptr;
  economy::GameState* gameState = services != nullptr ? services->GameState() : nullptr;
  InitializeEventRewardView(habitat->ActionBasedEventRewardModule());
  if (HabitatUpgradeBuildingModuleView* upgradeView = UpgradeModuleView()) {
    upgradeView->Initialize(*habitat, habitat->UpgradeModule(), Overlays(), *icons, PlingManager(), GameplayModes());
  }
  if (objectsView != nullptr) objectsView->Initialize(*habitat, popups, Overlays(), *icons, GameplayModes(), gameState);
  if (HabitatFoodNeedsBuildingModuleView* needsView = FoodNeedsModuleView()) {
    needsView->Initialize(*habitat, *icons, PlingManager(), Overlays(), popups);
  }
  // A habitat draws no power: its profit has no power module.
  InitializeProfitView(habitat->ProfitModule(), nullptr);
  // The upgrade module announces the slots' changes, though the slots themselves are read from the
  // family module. The subscription is tied to the habitat's lifetime because the event belongs to
  // the habitat, which this view does not own.
  _slotSubscription = host::EventSubscription<>::WhileAlive(habitat->Lifetime(),
                                                           habitat->UpgradeModule().AnimalSlotStateChangedEvent,
                                                           [this] { OnSlotStateChanged(); });
  _objectSubscription = host::EventSubscription<HabitatBaseObject&>::WhileAlive(
      habitat->Lifetime(), habitat->HabitatObjectsModule().ObjectStateChangeEvent,
      [this](HabitatBaseObject&) { OnObjectStateChanged(); });
  // Something already on its way when the view is made (the island view reloaded mid-flight)
  // would otherwise wait for the next purchase.
  TryStartDelivery();
}

HelicopterOverlay* HabitatBuildingView::Helicopter() const { return _helicopter.get(); }

host::RectTransform* HabitatBuildingView::HabitatItemReadyMaskTransform() const {
  const HabitatObjectsBuildingModuleView* objects = ObjectsModuleView();
  return objects != nullptr ? objects->HabitatItemReadyIconMaskTransform() : nullptr;
}

bool HabitatBuildingView::HasRoadConnection() const {
  const habitats::HabitatBuilding* habitat = Habitat();
  if (habitat == nullptr) return false;
  // A habitat that does not check for roads has no road module: it counts as connected.
  const buildings::RoadBuildingModule* road = habitat->RoadModule();
  return road == nullptr || road->HasRoad();
}

// The event does not tell which slot changed, so the slots are looked through, and one on its way
// is enough to move the camera. A slot that is ready for delivery counts only if it was unlocked
// instantly; otherwise it waits for a press and the camera stays where it is.
void HabitatBuildingView::OnSlotStateChanged() {
  habitats::HabitatBuilding* habitat = Habitat();
  if (habitat == nullptr) return;
  bool scroll = false;
  for (const auto& slot : habitat->FamilyModule().HabitatAnimalSlots()) {
    const SlotState state = slot->CurrentState();
    scroll = scroll || state == SlotState::Unlocking || state == SlotState::Delivering ||
             (state == SlotState::ReadyForDelivery && slot->WasUnlockedInstantly());
  }
  const GridObjectViewDependencies* services = Services();
  if (scroll && services != nullptr && services->IslandCameraOperator() != nullptr) {
    services->IslandCameraOperator()->ScrollTo(habitat->Area().Top(), ScrollDuration);
  }
  TryStartDelivery();
}

// The object counterpart of OnSlotStateChanged. The subscription drops the object it is given, and
// the states of the habitat's objects are read afresh here.
void HabitatBuildingView::OnObjectStateChanged() {
  habitats::HabitatBuilding* habitat = Habitat();
  if (habitat == nullptr) return;
  bool scroll = false;
  for (const HabitatBaseObject* object : habitat->HabitatObjectsModule().AllHabitatObjects()) {
    const ObjectState state = object->CurrentState();
    scroll = scroll || state == ObjectState::Unlocking || state == ObjectState::Delivering ||
             (state == ObjectState::ReadyForDelivery && object->WasUnlockedInstantly());
  }
  const GridObjectViewDependencies* services = Services();
  if (scroll && services != nullptr && services->IslandCameraOperator() != nullptr) {
    services->IslandCameraOperator()->ScrollTo(habitat->Area().Top(), ScrollDuration);
  }
  TryStartDelivery();
}

// May be called at any moment, since it does nothing while a helicopter is present, no road is
// connected or nothing is in the Delivering state. Callers therefore need not check first, and the
// model's states serve as the queue: what is not flown now is found by a later call.
void HabitatBuildingView::TryStartDelivery() {
  habitats::HabitatBuilding* habitat = Habitat();
  OverlayManager* overlays = Overlays();
  if (habitat == nullptr || overlays == nullptr || _helicopter || !HasRoadConnection()) return;
  bool instant = false;
  const HabitatAnimalSlot* slot = FirstSlotIn(*habitat, SlotState::Delivering);
  // The thing that will be carried also picks the helicopter. With an ordinary animal and an
  // instantly unlocked toy both Delivering, the animal goes first and the plain helicopter comes;
  // the toy gets the gold one on the next flight.
  if (slot != nullptr) {
    instant = slot->WasUnlockedInstantly();
  } else if (const HabitatBaseObject* object = FirstObjectIn(*habitat, ObjectState::Delivering)) {
    instant = object->WasUnlockedInstantly();
  } else {
    return;
  }
  // Over the picture's outline (the collider's object), where the island's overlays find a size.
  host::GameObject& linked = Collider() != nullptr ? Collider()->gameObject() : gameObject();
  auto* helicopter = overlays->CreateOverlay<HelicopterOverlay>(
      linked, instant ? OverlayType::GoldHelicopter : OverlayType::Helicopter);
  // Nothing has been changed at this point, so the slot or object stays Delivering and the next
  // call tries again.
  if (helicopter == nullptr) return;
  _helicopter = helicopter;
  // Both flags belong to one flight. They are cleared, and both events subscribed, before Show, so
  // that nothing the helicopter reports from its start is missed or mixed with the flight before.
  _crateDropped = false;
  _sequenceCompleted = false;
  // Both end with this view: the crate of a view that is gone unlocks nothing.
  _crateSubscription = host::EventSubscription<>(helicopter->HelicopterCrateDroppedEvent, [this] { OnCrateDropped(); });
  _sequenceSubscription =
      host::EventSubscription<>(helicopter->HelicopterSequenceCompletedEvent, [this] { OnSequenceCompleted(); });
  helicopter->Show();
  host::EngineLog::Log(std::string("[HabitatBuildingView] The helicopter brings ") +
                       (slot != nullptr ? "an animal" : "an item") + " to " + habitat->BaseKey() + " at " +
                       habitat->Area().Index.ToString());
}

// The cargo is not remembered from the start of the flight but looked up again, animals first as
// in TryStartDelivery. If an animal turns Delivering while an object is in the air, this crate
// unlocks the animal and the object takes the next flight; either way one crate unlocks one thing.
void HabitatBuildingView::OnCrateDropped() {
  _crateSubscription.Reset();
  _crateDropped = true;
  habitats::HabitatBuilding* habitat = Habitat();
  if (habitat == nullptr) return;
  if (HabitatAnimalSlot* slot = FirstSlotIn(*habitat, SlotState::Delivering)) {
    // Unlocking may raise the state event, which leads back into TryStartDelivery before this
    // method ends. The helicopter is still held at that time, so no second flight starts from
    // there.
    slot->Unlock();
  } else if (HabitatBaseObject* object = FirstObjectIn(*habitat, ObjectState::Delivering)) {
    object->Unlock();
  }
  host::EngineLog::Log("[HabitatBuildingView] The helicopter's crate lands at " + habitat->BaseKey() + " at " +
                       habitat->Area().Index.ToString());
  // When the crate lands first, the helicopter stays to finish its flight, and the call below
  // returns at once because it is still held. When the flight ended first, it is removed here and
  // the call can start the next one.
  if (_sequenceCompleted) RemoveHelicopter();
  TryStartDelivery();
}

void HabitatBuildingView::OnSequenceCompleted() {
  _sequenceCompleted = true;
  // Removing it now would stop the crate's wait and lose the delivery.
  if (!_crateDropped) return;
  RemoveHelicopter();
  TryStartDelivery();
}

// The subscriptions go first, so that nothing raised by the removal comes back to this view. The
// reference must be emptied before TryStartDelivery is called again, as a held helicopter blocks
// the next flight.
void HabitatBuildingView::RemoveHelicopter() {
  _crateSubscription.Reset();
  _sequenceSubscription.Reset();
  if (HelicopterOverlay* helicopter = _helicopter.get()) helicopter->Remove();
  _helicopter = nullptr;
}

void HabitatBuildingView::OnPressDown(host::Vector2 position) {
  // No press, so no long press either, while the helicopter flies.
  if (_helicopter) return;
  TARNBuildingView::OnPressDown(position);
}

// One press sends for one thing: a ready animal, else a ready object, and only with neither does
// it act as an ordinary press on the building. Two ready animals therefore take two presses. The
// helicopter is tested here as well as in OnPressDown, since it may have come after the press
// began.
void HabitatBuildingView::OnPressed() {
  if (_helicopter) return;
  habitats::HabitatBuilding* habitat = Habitat();
  if (habitat != nullptr) {
    if (HabitatAnimalSlot* slot = FirstSlotIn(*habitat, SlotState::ReadyForDelivery)) {
      slot->Deliver();
      return;
    }
    if (HabitatBaseObject* object = FirstObjectIn(*habitat, ObjectState::ReadyForDelivery)) {
      object->Deliver();
      return;
    }
  }
  TARNBuildingView::OnPressed();
}

std::vector<BuildingImageChildDefinition> HabitatBuildingView::GetImageChildDefinitions(
    const app::GridTileProperties& properties, const island::GridTile* tile,
    GridObjectRendererGroup::FilterFallbackBehaviour filter) const {
  std::vector<BuildingImageChildDefinition> out;
  const HabitatObjectsBuildingModuleView* objects = ObjectsModuleView();
  if (const GridObjectRendererGroup* group = Group()) {
    for (const auto& child : group->ChildRenderers()) {
      const GridObjectRenderer* renderer = child.get();
      // BuildHabitatElementViews adds the element renderers to this same group. They are left out
      // here because the objects module supplies them below, by what has arrived; otherwise they
      // would be drawn twice, or before their delivery.
      if (renderer == nullptr || (objects != nullptr && objects->IsHabitatObjectRenderer(*renderer))) continue;
      out.emplace_back(*renderer);
    }
  }
  if (objects == nullptr) return out;
  const auto* record = dynamic_cast<const app::HabitatBuildingProperties*>(&properties);
  if (const auto* habitat = dynamic_cast<const habitats::HabitatBuilding*>(tile); habitat != nullptr) {
    for (auto& definition : objects->GetUnlockedHabitatObjectDefinitions(*habitat, habitat->HabitatProperties())) {
      out.push_back(std::move(definition));
    }
  } else if (tile == nullptr && record != nullptr) {
    const bool fullyUnlocked = filter == GridObjectRendererGroup::FilterFallbackBehaviour::FullyUnlocked;
    for (auto& definition : objects->GetAllHabitatObjectDefinitions(*record, fullyUnlocked)) {
      out.push_back(std::move(definition));
    }
  }
  return out;
}

void HabitatBuildingView::OnDestroy() {
  // The helicopter goes with the view: nothing it does afterwards reaches the habitat.
  _crateSubscription.Reset();
  _sequenceSubscription.Reset();
  // Destroyed at once instead of through Remove, as no view is left to wait for it. Its
  // subscriptions are already gone, so its end cannot unlock anything.
  if (HelicopterOverlay* helicopter = _helicopter.get()) host::DestroyNow(helicopter->gameObject());
  _helicopter = nullptr;
  TARNBuildingView::OnDestroy();
  _slotSubscription.Reset();
  _objectSubscription.Reset();
  _habitat = nullptr;
}

// ---- the template ----

namespace {

enum class ElementKind { Animal, Decoration, SleepingHut, Toy, FoodTray };

// One element of a habitat's picture, as the template places it.
struct ElementSpec {
  // The name by which the model is asked for this element: the result of AnimalKey for an animal,
  // the record's ObjectKey for an object.
  std::string key;
  ElementKind kind;
  std::shared_ptr<host::Sprite> sprite;
  host::Vector3 position;
  int sortingOffset;
};

// An object type without a case of its own is shown as a decoration.
ElementKind KindOf(foundation::HabitatObjectType type) {
  switch (type) {
    case foundation::HabitatObjectType::SleepingHut: return ElementKind::SleepingHut;
    case foundation::HabitatObjectType::Toy: return ElementKind::Toy;
    case foundation::HabitatObjectType::FoodTray: return ElementKind::FoodTray;
    default: return ElementKind::Decoration;
  }
}

std::shared_ptr<host::Sprite> ObjectStandIn(const std::string& key, ElementKind kind) {
  switch (kind) {
    case ElementKind::FoodTray: return HabitatFoodTraySprites::Get(key, habitats::AnimalNeeds::None);
    case ElementKind::SleepingHut: return HabitatElementSprites::StandIn("HabitatObject_" + key, {150, 110, 70, 255}, 90, 70);
    case ElementKind::Toy: return HabitatElementSprites::StandIn("HabitatObject_" + key, {230, 180, 40, 255}, 36, 36);
    default: return HabitatElementSprites::StandIn("HabitatObject_" + key, {60, 140, 60, 255}, 60, 70);
  }
}

// Joins type, age and gender with underscores. HabitatProgressParts looks up the animal's slot
// with this text, so it must keep the form that TryGetHabitatAnimal expects. Two levels with the
// same age and gender in one record give the same key.
std::string AnimalKey(const app::HabitatBuildingProperties& record, const app::HabitatBuildingLevelProperties& level) {
  return std::string(foundation::EnumExtensions::EnumName(record.AnimalType())) + "_" +
         std::string(foundation::EnumExtensions::EnumName(level.AnimalAge())) + "_" +
         std::string(foundation::EnumExtensions::EnumName(level.AnimalGender()));
}

// One element per animal slot (the level records after the first) and per object entry, spread
// over the habitat's ground from back to front, each above the picture's main part. An object's
// kind comes from the habitat's object, else from an earlier habitat's view of the same key.
std::vector<ElementSpec> LayoutOf(const app::HabitatBuildingProperties& record, const habitats::HabitatBuilding* habitat) {
  const auto& levels = record.LevelPropertiesList();
  const auto& entries = record.ObjectPropertiesList();
  // The empty list is tested first because its size is unsigned: taking 1 from 0 would wrap to a
  // huge count. Four level records and two object entries give 3 + 2 = 5 elements.
  const size_t count = (levels.empty() ? 0 : levels.size() - 1) + entries.size();
  std::vector<ElementSpec> specs;
  specs.reserve(count);
  // Each element stands in the middle of its share of a strip 300 wide, and every second one is 30
  // higher. With five elements x runs -120, -60, 0, 60, 120 and y runs 40, 70, 40, 70, 40. It is
  // called only from the loops below, which run only when there are elements, so the count is not
  // 0 here.
  auto place = [&](size_t i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    return host::Vector3{-150.0f + 300.0f * t, 40.0f + 30.0f * static_cast<float>(i % 2), 0};
  };
  for (size_t i = 1; i < levels.size(); ++i) {
    const app::HabitatBuildingLevelProperties& level = levels[i];
    const std::string key = AnimalKey(record, level);
    const bool baby = level.AnimalAge() == foundation::AnimalAge::Baby;
    const bool male = level.AnimalGender() == foundation::AnimalGender::Male;
    const host::Color32 color = male ? host::Color32{200, 120, 60, 255} : host::Color32{210, 100, 150, 255};
    auto sprite = HabitatElementSprites::StandIn("HabitatAnimal_" + key, color, baby ? 40 : 70, baby ? 35 : 60);
    // The list's size before the push is the element's index, so the first sorting offset is 1.
    // The objects carry on from the animals: after three animals the first object has index 3 and
    // offset 4.
    specs.push_back({key, ElementKind::Animal, std::move(sprite), place(specs.size()), static_cast<int>(specs.size()) + 1});
  }
  for (const app::HabitatBuildingObjectProperties& entry : entries) {
    const std::string& key = entry.ObjectKey();
    const HabitatBaseObject* object = habitat != nullptr ? habitat->TryGetHabitatObject(std::string_view(key)) : nullptr;
    ElementKind kind = object != nullptr ? KindOf(object->ObjectType()) : ElementKind::Decoration;
    // Only food trays are remembered by key. For a record without a habitat, a hut or a toy keeps
    // the decoration kind and its picture.
    if (object == nullptr && HabitatElementViewSprites::Instance().IsFoodTray(key)) kind = ElementKind::FoodTray;
    specs.push_back({key, kind, ObjectStandIn(key, kind), place(specs.size()), static_cast<int>(specs.size()) + 1});
  }
  return specs;
}

// An empty sprite means the spec's own picture; a food tray in a placed habitat passes the one for
// its current food instead.
BuildingImageChildDefinition DefinitionOf(const ElementSpec& spec, std::shared_ptr<host::Sprite> sprite = {}) {
  return BuildingImageChildDefinition(sprite ? std::move(sprite) : spec.sprite, spec.position, {1, 1, 1}, false, false,
                                      spec.sortingOffset, true);
}

// The picture's progress parts of a habitat record: what has arrived in a placed habitat, or for
// the record alone everything (fully unlocked) or what comes unlocked.
std::vector<BuildingImageChildDefinition> HabitatProgressParts(const app::GridTileProperties& properties,
                                                               const island::GridTile* tile,
                                                               GridObjectRendererGroup::FilterFallbackBehaviour filter) {
  std::vector<BuildingImageChildDefinition> out;
  const auto* record = dynamic_cast<const app::HabitatBuildingProperties*>(&properties);
  if (record == nullptr) return out;
  const auto* habitat = dynamic_cast<const habitats::HabitatBuilding*>(tile);
  for (const ElementSpec& spec : LayoutOf(*record, habitat)) {
    if (habitat != nullptr) {
      if (spec.kind == ElementKind::Animal) {
        const HabitatAnimalSlot* slot = habitat->TryGetHabitatAnimal(spec.key);
        // An animal that is bought but still on its way is left out, as is a key for which the
        // habitat has no slot.
        if (slot != nullptr && slot->CurrentState() == SlotState::Unlocked) out.push_back(DefinitionOf(spec));
        continue;
      }
      const HabitatBaseObject* object = habitat->TryGetHabitatObject(std::string_view(spec.key));
      if (object == nullptr || !object->Unlocked()) continue;
      if (const auto* tray = dynamic_cast<const habitats::HabitatFoodTrayObject*>(object)) {
        out.push_back(DefinitionOf(spec, HabitatFoodTraySprites::Get(spec.key, tray->FoodType())));
      } else {
        out.push_back(DefinitionOf(spec));
      }
      continue;
    }
    // A tile that is not a habitat gets no parts, even when the record is a habitat's.
    if (tile != nullptr) continue;
    // Unless everything is asked for, an element counts only if an object entry with its key is
    // unlocked by default. Animals are not among those entries, so a bare record shows them only
    // with the FullyUnlocked filter.
    bool counted = filter == GridObjectRendererGroup::FilterFallbackBehaviour::FullyUnlocked;
    for (const auto& entry : record->ObjectPropertiesList()) {
      counted = counted || (entry.UnlockedByDefault() && entry.ObjectKey() == spec.key);
    }
    if (counted) out.push_back(DefinitionOf(spec));
  }
  return out;
}

GridObjectRenderer& MakeElementRenderer(const ElementSpec& spec, const std::string& name, host::GameObject& parent) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  object.SetLayer(parent.layer());
  object.transform().SetLocalPosition(spec.position);
  auto& renderer = object.Add<host::SpriteRendererComponent>();
  renderer.sprite = spec.sprite;
  // Shares the material of the first sprite renderer found under the parent instead of making one
  // for each element.
  if (const host::SpriteRendererComponent* main = parent.GetInChildren<host::SpriteRendererComponent>()) {
    renderer.SetSharedMaterial(main->sharedMaterial());
  }
  // Added after the sprite renderer, since its parts hold a pointer to it. The offset is the one
  // the still pictures use, which keeps the same drawing order in both.
  return object.Add<GridObjectRenderer>(GridObjectRendererParts{&renderer, {}, {}, spec.sortingOffset, true});
}

}  // namespace

std::vector<host::Ref<HabitatElementBaseView>> BuildHabitatElementViews(GridObjectRendererGroup& group,
                                                                        const habitats::HabitatBuilding& habitat) {
  std::vector<host::Ref<HabitatElementBaseView>> views;
  host::GameObject& parent = group.gameObject();
  HabitatElementViewSprites& sprites = HabitatElementViewSprites::Instance();
  for (const ElementSpec& spec : LayoutOf(habitat.HabitatProperties(), &habitat)) {
    const bool animal = spec.kind == ElementKind::Animal;
    GridObjectRenderer& renderer = MakeElementRenderer(spec, (animal ? "Animal_" : "Object_") + spec.key, parent);
    group.AddChildRenderer(renderer);
    host::GameObject& element = renderer.gameObject();
    const host::Ref<GridObjectRenderer> ref(&renderer);
    // Lets later pictures of a bare record find out that this key is a food tray, which LayoutOf
    // cannot learn without a habitat.
    sprites.Register(spec.key, spec.sprite, spec.kind == ElementKind::FoodTray);
    switch (spec.kind) {
      case ElementKind::Animal:
        views.emplace_back(&element.Add<HabitatAnimalObjectView>(spec.key, ref));
        break;
      case ElementKind::FoodTray: {
        // Taps reach the tray through its own outline.
        float w = 30, h = 30;
        // Turns the sprite's pixels into local units: half the width to each side and the full
        // height upwards from the element's position. A sprite of 120 by 80 pixels at 2 pixels per
        // unit gives an outline from -30 to 30 across and 0 to 40 up. Without a usable sprite the
        // outline stays 60 by 30, and the test also prevents a division by zero.
        if (const host::Sprite* sprite = spec.sprite.get(); sprite != nullptr && sprite->pixelsPerUnit > 0) {
          w = sprite->rect.width / sprite->pixelsPerUnit / 2;
          h = sprite->rect.height / sprite->pixelsPerUnit;
        }
        auto& collider = element.Add<host::PolygonCollider2D>();
        collider.SetPathCount(1);
        collider.SetPath(0, {{-w, 0}, {w, 0}, {w, h}, {-w, h}});
        HabitatFoodTrayParts trayParts{spec.key, renderer.Renderer(), &collider, &element.Add<GridTileIconManager>()};
        views.emplace_back(&element.Add<HabitatFoodTrayObjectView>(spec.key, ref, std::move(trayParts)));
        break;
      }
      case ElementKind::SleepingHut:
        views.emplace_back(&element.Add<HabitatSleepingHutObjectView>(spec.key, ref, &element.Add<GridTileIconManager>()));
        break;
      case ElementKind::Toy:
        views.emplace_back(&element.Add<HabitatToyObjectView>(spec.key, ref));
        break;
      case ElementKind::Decoration:
        views.emplace_back(&element.Add<HabitatDecorationObjectView>(spec.key, ref));
        break;
    }
  }
  return views;
}

void RegisterHabitatBuildingView(GridObjectViewFactory& factory) {
  // Pictures of habitats (building images, the shop, the warehouse) show them as they stand.
  BuildingViewTemplate::SetProgressPartsProvider(HabitatProgressParts);
  factory.RegisterViewClass<app::HabitatBuildingProperties>(
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& {
        TARNBuildingViewParts parts = AddBaseBuildingViewParts(root, tile);
        auto& eventReward = root.Add<ActionBasedEventRewardBuildingModuleView>();
        // The event reward and the profit each get a currency animation source of their own on the
        // same object.
        eventReward.currencyAnimationSource = &root.Add<ui::CurrencyAnimationSource>();
        parts.eventRewardModuleView = &eventReward;
        auto& profit = root.Add<ProfitBuildingModuleView>();
        profit.currencyAnimationSource = &root.Add<ui::CurrencyAnimationSource>();
        parts.profitModuleView = &profit;
        HabitatBuildingViewParts habitatParts;
        habitatParts.upgradeModuleView = &root.Add<HabitatUpgradeBuildingModuleView>();
        habitatParts.objectsModuleView = &root.Add<HabitatObjectsBuildingModuleView>();
        // The objects view must exist before this line, because the food needs view takes it in
        // its constructor.
        habitatParts.foodNeedsModuleView = &root.Add<HabitatFoodNeedsBuildingModuleView>(habitatParts.objectsModuleView);
        // Added last, as its constructor takes the finished sets of parts. The modules are only
        // linked here; HabitatBuildingView::Initialize binds them to a habitat later.
        return root.Add<HabitatBuildingView>(tile, parts, habitatParts);
      });
}

}  // namespace fernwake::views
