/*
 * Layers a construction site over a building's main sprite and keeps its materials in step with
 * that sprite. Initialize reads the sorting order once, subscribes to the building's grey-mode
 * event and then copies the material, which each later event copies again. The parts are optional
 * throughout, so a site made by CreateStandIn, which has just a base, runs through the same code.
 * Its caller still has to call Initialize.
 */
#include "views/buildings/construction_yard_animation_view.h"

#include <string>

#include "views/buildings/buildings_asset_collection.h"
#include "views/buildings/tarn_building_view.h"

namespace fernwake::views {

void ConstructionYardAnimationView::Initialize(TARNBuildingView& buildingView) {
  _buildingView = &buildingView;
  host::SpriteRendererComponent* main = buildingView.Group() != nullptr ? buildingView.Group()->SpriteRenderer() : nullptr;
  // With a main order of 12 the base gets 12, the animation 13, and smoke and bang 14 each.
  // Without a main sprite the count starts at 0.
  const int order = main != nullptr ? main->sortingOrder : 0;
  if (auto* base = parts.yardBase.get()) base->sortingOrder = order;
  if (auto* animation = parts.yardAnimation.get()) animation->sortingOrder = order + 1;
  if (auto* smoke = parts.smokeParticles.get()) smoke->sortingOrder = order + 2;
  if (auto* bang = parts.bangParticles.get()) bang->sortingOrder = order + 2;
  _grayModeSubscription = host::EventSubscription<>::WhileAlive(buildingView, buildingView.BuildingGrayModeChangedEvent,
                                                                [this] { UpdateRendererMaterials(); });
  // The event reports changes, so a building that is already grey needs this first copy.
  UpdateRendererMaterials();
}

void ConstructionYardAnimationView::UpdateRendererMaterials() {
  TARNBuildingView* view = _buildingView.get();
  host::SpriteRendererComponent* main = view != nullptr && view->Group() != nullptr ? view->Group()->SpriteRenderer() : nullptr;
  if (main == nullptr) return;
  const std::shared_ptr<host::Material> material = main->sharedMaterial();
  if (auto* base = parts.yardBase.get()) base->SetSharedMaterial(material);
  if (auto* animation = parts.yardAnimation.get()) animation->SetSharedMaterial(material);
}

void ConstructionYardAnimationView::OnHiddenChanged(bool hidden) { gameObject().SetActive(!hidden); }

// The handler captures a raw this, so the subscription has to end with the component.
void ConstructionYardAnimationView::OnDestroy() {
  _grayModeSubscription.Reset();
  _buildingView = nullptr;
}

ConstructionYardAnimationView& ConstructionYardAnimationView::CreateStandIn(host::GameObject& parent, int32_t u,
                                                                            int32_t v) {
  host::GameObject& root = host::GameObject::Create("ConstructionYard", &parent);
  root.SetLayer(parent.layer());
  auto& base = root.Add<host::SpriteRendererComponent>();
  base.sprite = BuildingViewTemplate::StandIn("ConstructionYard", foundation::GridSize{u, v})->Main().sprite;
  base.color = host::Color{0.62f, 0.48f, 0.3f, 1};
  return root.Add<ConstructionYardAnimationView>(ConstructionYardParts{&base, {}, {}, {}});
}

}  // namespace fernwake::views
