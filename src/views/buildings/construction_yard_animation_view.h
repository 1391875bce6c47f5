#pragma once
// The construction site drawn over a building while it is built: the yard base, an optional yard
// animation and the smoke and bang effects, ordered just above the building's own sprite. The site
// takes the building's material, so it greys out with the building.

#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/render/sprite_renderer.h"

namespace fernwake::views {

class TARNBuildingView;

struct ConstructionYardParts {
  host::Ref<host::SpriteRendererComponent> yardBase;
  // Either may be absent.
  host::Ref<host::SpriteRendererComponent> yardAnimation;
  host::Ref<host::SpriteRendererComponent> smokeParticles;
  host::Ref<host::SpriteRendererComponent> bangParticles;
};

class ConstructionYardAnimationView : public host::Behaviour {
 public:
  explicit ConstructionYardAnimationView(ConstructionYardParts parts = {}) : parts(parts) {}

  // The building view must be bound; the yard follows its grey mode until destroyed.
  void Initialize(TARNBuildingView& buildingView);
  // The yard's sprites take the building's current main material.
  void UpdateRendererMaterials();
  void OnHiddenChanged(bool hidden);

  TARNBuildingView* BuildingView() const { return _buildingView.get(); }

  // The yard of a footprint when no art is authored: a flat site as big as the building's cells.
  static ConstructionYardAnimationView& CreateStandIn(host::GameObject& parent, int32_t u, int32_t v);

  ConstructionYardParts parts;

 protected:
  void OnDestroy() override;

 private:
  host::Ref<TARNBuildingView> _buildingView;
  host::EventSubscription<> _grayModeSubscription;
};

}  // namespace fernwake::views
