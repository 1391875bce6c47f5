#include "views/habitats/habitat_building_view.h"

#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/game_object.h"
#include "host/core/layers.h"
#include "host/input/colliders2d.h"
#include "views/habitats/habitat_food_tray_sprites.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

using habitats::HabitatAnimalSlot;
using habitats::HabitatBaseObject;
using ObjectState = HabitatBaseObject::State;
using SlotState = HabitatAnimalSlot::State;

namespace {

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
  if (habitat == nullptr || icons == nullptr) return;
  const GridObjectViewDependencies* services = Services();
  app::PopupManager* popups = services != nullptr ? services->PopupManager() : nullptr;
  economy::GameState* gameState = services != nullptr ? services->GameState() : nullptr;
  if (HabitatUpgradeBuildingModuleView* upgradeView = UpgradeModuleView()) {
    upgradeView->Initialize(*habitat, habitat->UpgradeModule(), Overlays(), *icons, PlingManager(), GameplayModes());
  }
  if (objectsView != nullptr) objectsView->Initialize(*habitat, popups, Overlays(), *icons, GameplayModes(), gameState);
  if (HabitatFoodNeedsBuildingModuleView* needsView = FoodNeedsModuleView()) {
    needsView->Initialize(*habitat, *icons, PlingManager(), Overlays(), popups);
  }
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

void HabitatBuildingView::TryStartDelivery() {
  habitats::HabitatBuilding* habitat = Habitat();
  OverlayManager* overlays = Overlays();
  if (habitat == nullptr || overlays == nullptr || _helicopter || !HasRoadConnection()) return;
  bool instant = false;
  if (const HabitatAnimalSlot* slot = FirstSlotIn(*habitat, SlotState::Delivering)) {
    instant = slot->WasUnlockedInstantly();
  } else if (const HabitatBaseObject* object = FirstObjectIn(*habitat, ObjectState::Delivering)) {
    instant = object->WasUnlockedInstantly();
  } else {
    return;
  }
  auto* helicopter = overlays->CreateOverlay<HelicopterOverlay>(
      gameObject(), instant ? OverlayType::GoldHelicopter : OverlayType::Helicopter);
  if (helicopter == nullptr) return;
  _helicopter = helicopter;
  // Both end with this view: the crate of a view that is gone unlocks nothing.
  _crateSubscription = host::EventSubscription<>(helicopter->HelicopterCrateDroppedEvent, [this] { OnCrateDropped(); });
  _sequenceSubscription =
      host::EventSubscription<>(helicopter->HelicopterSequenceCompletedEvent, [this] { OnSequenceCompleted(); });
  helicopter->Show();
}

void HabitatBuildingView::OnCrateDropped() {
  _crateSubscription.Reset();
  habitats::HabitatBuilding* habitat = Habitat();
  if (habitat == nullptr) return;
  if (HabitatAnimalSlot* slot = FirstSlotIn(*habitat, SlotState::Delivering)) {
    slot->Unlock();
  } else if (HabitatBaseObject* object = FirstObjectIn(*habitat, ObjectState::Delivering)) {
    object->Unlock();
  }
  TryStartDelivery();
}

void HabitatBuildingView::OnSequenceCompleted() {
  RemoveHelicopter();
  TryStartDelivery();
}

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
  if (HelicopterOverlay* helicopter = _helicopter.get()) host::DestroyNow(helicopter->gameObject());
  _helicopter = nullptr;
  TARNBuildingView::OnDestroy();
  _slotSubscription.Reset();
  _objectSubscription.Reset();
  _habitat = nullptr;
}

// ---- the template ----

namespace {

struct ElementLook {
  host::Color32 color;
  int width;
  int height;
};

ElementLook LookOf(foundation::HabitatObjectType type) {
  switch (type) {
    case foundation::HabitatObjectType::Decoration: return {{60, 140, 60, 255}, 60, 70};
    case foundation::HabitatObjectType::SleepingHut: return {{150, 110, 70, 255}, 90, 70};
    case foundation::HabitatObjectType::Toy: return {{230, 180, 40, 255}, 36, 36};
    case foundation::HabitatObjectType::FoodTray: return {{120, 90, 60, 255}, 60, 30};
    default: return {{200, 200, 200, 255}, 40, 40};
  }
}

GridObjectRenderer& MakeElementRenderer(const std::string& name, host::GameObject& parent,
                                        const std::shared_ptr<host::Sprite>& sprite, host::Vector3 position,
                                        int sortingOffset) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  object.SetLayer(parent.layer());
  object.transform().SetLocalPosition(position);
  auto& renderer = object.Add<host::SpriteRendererComponent>();
  renderer.sprite = sprite;
  if (const host::SpriteRendererComponent* main = parent.GetInChildren<host::SpriteRendererComponent>()) {
    renderer.SetSharedMaterial(main->sharedMaterial());
  }
  return object.Add<GridObjectRenderer>(GridObjectRendererParts{&renderer, {}, {}, sortingOffset, true});
}

}  // namespace

std::vector<host::Ref<HabitatElementBaseView>> BuildHabitatElementViews(GridObjectRendererGroup& group,
                                                                        const habitats::HabitatBuilding& habitat) {
  std::vector<host::Ref<HabitatElementBaseView>> views;
  host::GameObject& parent = group.gameObject();
  const app::HabitatBuildingProperties& record = habitat.HabitatProperties();
  const std::string species(foundation::EnumExtensions::EnumName(record.AnimalType()));
  const auto& levels = record.LevelPropertiesList();
  const auto& entries = record.ObjectPropertiesList();
  const size_t count = (levels.empty() ? 0 : levels.size() - 1) + entries.size();
  // Spread over the habitat's ground, back to front; each above the picture's main part.
  size_t placed = 0;
  auto position = [&]() {
    const float t = count > 0 ? (static_cast<float>(placed) + 0.5f) / static_cast<float>(count) : 0.5f;
    const float x = -150.0f + 300.0f * t;
    const float y = 40.0f + 30.0f * static_cast<float>(placed % 2);
    ++placed;
    return host::Vector3{x, y, 0};
  };
  for (size_t i = 1; i < levels.size(); ++i) {
    const app::HabitatBuildingLevelProperties& level = levels[i];
    const std::string key = species + "_" + std::string(foundation::EnumExtensions::EnumName(level.AnimalAge())) + "_" +
                            std::string(foundation::EnumExtensions::EnumName(level.AnimalGender()));
    const bool baby = level.AnimalAge() == foundation::AnimalAge::Baby;
    const bool male = level.AnimalGender() == foundation::AnimalGender::Male;
    const host::Color32 color = male ? host::Color32{200, 120, 60, 255} : host::Color32{210, 100, 150, 255};
    auto sprite = HabitatElementSprites::StandIn("HabitatAnimal_" + key, color, baby ? 40 : 70, baby ? 35 : 60);
    const int order = static_cast<int>(placed) + 1;
    GridObjectRenderer& renderer = MakeElementRenderer("Animal_" + key, parent, sprite, position(), order);
    group.AddChildRenderer(renderer);
    views.emplace_back(&renderer.gameObject().Add<HabitatAnimalObjectView>(key, host::Ref<GridObjectRenderer>(&renderer)));
  }
  for (const app::HabitatBuildingObjectProperties& entry : entries) {
    const std::string& key = entry.ObjectKey();
    const HabitatBaseObject* object = habitat.TryGetHabitatObject(std::string_view(key));
    const foundation::HabitatObjectType type =
        object != nullptr ? object->ObjectType() : foundation::HabitatObjectType::Decoration;
    const ElementLook look = LookOf(type);
    const int order = static_cast<int>(placed) + 1;
    std::shared_ptr<host::Sprite> sprite =
        type == foundation::HabitatObjectType::FoodTray
            ? HabitatFoodTraySprites::Get(key, habitats::AnimalNeeds::None)
            : HabitatElementSprites::StandIn("HabitatObject_" + key, look.color, look.width, look.height);
    GridObjectRenderer& renderer = MakeElementRenderer("Object_" + key, parent, sprite, position(), order);
    group.AddChildRenderer(renderer);
    host::GameObject& element = renderer.gameObject();
    const host::Ref<GridObjectRenderer> ref(&renderer);
    switch (type) {
      case foundation::HabitatObjectType::FoodTray: {
        auto& collider = element.Add<host::PolygonCollider2D>();
        const float w = static_cast<float>(look.width) / 2;
        collider.SetPathCount(1);
        collider.SetPath(0, {{-w, 0}, {w, 0}, {w, static_cast<float>(look.height)}, {-w, static_cast<float>(look.height)}});
        HabitatFoodTrayParts trayParts{key, renderer.Renderer(), &collider, &element.Add<GridTileIconManager>()};
        views.emplace_back(&element.Add<HabitatFoodTrayObjectView>(key, ref, std::move(trayParts)));
        break;
      }
      case foundation::HabitatObjectType::SleepingHut:
        views.emplace_back(&element.Add<HabitatSleepingHutObjectView>(key, ref, &element.Add<GridTileIconManager>()));
        break;
      case foundation::HabitatObjectType::Toy:
        views.emplace_back(&element.Add<HabitatToyObjectView>(key, ref));
        break;
      default:
        views.emplace_back(&element.Add<HabitatDecorationObjectView>(key, ref));
        break;
    }
  }
  return views;
}

void RegisterHabitatBuildingView(GridObjectViewFactory& factory) {
  factory.RegisterViewClass(
      [](const app::GridTileProperties& record) {
        return dynamic_cast<const app::HabitatBuildingProperties*>(&record) != nullptr;
      },
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& {
        TARNBuildingViewParts parts;
        auto& plings = root.Add<ui::SpriteRendererPlingManager>();
        GridObjectRendererGroup* group = tile.rendererGroup.get();
        parts.iconManager = group != nullptr && group->gameObject().Get<host::PolygonCollider2D>() != nullptr
                                ? &group->gameObject().Add<GridTileIconManager>()
                                : &root.Add<GridTileIconManager>();
        if (group != nullptr) {
          plings._renderer = group->SpriteRenderer();
          parts.collider = group->gameObject().Get<host::PolygonCollider2D>();
        }
        parts.plingManager = &plings;
        parts.roadModuleView = &root.Add<RoadBuildingModuleView>();
        HabitatBuildingViewParts habitatParts;
        habitatParts.upgradeModuleView = &root.Add<HabitatUpgradeBuildingModuleView>();
        habitatParts.objectsModuleView = &root.Add<HabitatObjectsBuildingModuleView>();
        habitatParts.foodNeedsModuleView = &root.Add<HabitatFoodNeedsBuildingModuleView>(habitatParts.objectsModuleView);
        return root.Add<HabitatBuildingView>(tile, parts, habitatParts);
      });
}

}  // namespace fernwake::views
