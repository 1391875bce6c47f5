#pragma once
// The view of one cell of road editing's preview: the previewed road's sprite falling into place
// over the cell's floor and hole, with the placement particles when it lands, and hiding the road
// it would replace or remove until the preview goes.

#include <optional>

#include "buildings/road.h"
#include "host/core/event_subscription.h"
#include "host/render/sprite_renderer.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "ui/tweening/tweener.h"
#include "views/buildings/road_view.h"
#include "views/island/ports/road_preview_views.h"

namespace fernwake::views {

// Set in the template; the tweener may be absent (the road then stands at once).
struct RoadPreviewViewParts {
  RoadViewParts road;
  host::Ref<ui::tweening::Tweener> placeRoadTweener;
  host::Ref<host::SpriteRendererComponent> floorRenderer;
  host::Ref<host::SpriteRendererComponent> holeRenderer;
};

class RoadPreviewView final : public RoadViewBase, public IRoadPreviewView {
 public:
  explicit RoadPreviewView(RoadPreviewViewParts parts);

  void Initialize(island::IslandRoadPreview& preview, const IGridObjectViewDependencies& dependencies) override;
  foundation::GridIndex Index() const override;
  void SetColor(host::Color color) override { RoadViewBase::SetColor(color); }
  void PlayPlaceAnimation(bool playAnimation) override;
  void DestroyRoadPreview(bool playParticles) override;

  // None before Initialize or once the preview is gone.
  island::IslandRoadPreview* Preview() const;
  bool IsPlacing() const { return _placeRoutine.has_value(); }
  RoadPreviewViewParts& Parts() { return _parts; }

  // The game's road preview: the road's sprite over a floor and hole, built in code.
  static const host::Template<RoadPreviewView>& DefaultTemplate();

 protected:
  void OnDestroy() override;

 private:
  using RoadViewBase::Initialize;
  host::Routine PlaceRoad();
  void SetFloorEnabled(bool enabled);
  void PlayParticles();
  void ShowCoveredRoad();

  RoadPreviewViewParts _parts;
  island::IslandRoadPreview* _preview = nullptr;
  std::weak_ptr<const void> _previewLifetime;
  // The road the preview covers, hidden while it shows.
  host::LifetimePtr<island::IslandRoad> _coveredRoad;
  std::optional<host::Routine> _placeRoutine;
  host::EventSubscription<> _roadTypeSubscription;
};

// The scene's road preview template, for road editing.
class RoadPreviewViewTemplate final : public IRoadPreviewViewTemplate {
 public:
  IRoadPreviewView* Instantiate(host::GameObject& parent) override;
  // The game's one.
  static RoadPreviewViewTemplate& Default();
};

}  // namespace fernwake::views
