#pragma once
// The ghost of the building being placed or moved, which the player drags over the grid: the
// building's own picture in its colours where it can stand and tinted red where it cannot, the
// floor and hole drawn for its footprint with an arrow at each corner, the range of a lounge or a
// trash can as an underlay, and its intro, idle, flip and outro animations with their sounds.
//
// The builder owns the preview and drops it when the mode ends, so the view lets go of it once it
// is cancelled or placed (and finds it gone should the builder go first): the outro that may still
// play reads only what the view kept. Whatever the
// view started (its frame-rate request while dragged, its pulse, its tweener handlers) ends with
// the view, even one destroyed in the middle of a drag.

#include <memory>
#include <optional>
#include <vector>

#include "buildings/tarn_building.h"
#include "buildings/tarn_building_preview.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/input/colliders2d.h"
#include "host/input/event_handlers.h"
#include "host/math/color.h"
#include "host/render/sprite_renderer.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "island/input/pinch_event_data.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/particles/building_particles.h"
#include "ui/tweening/tweener.h"
#include "views/buildings/building_image.h"
#include "views/buildings/building_underlay.h"

namespace fernwake::views {

class IsometricGridView;
class IGridObjectViewDependencies;

// Set in the template; the particles and the currency source may be absent.
struct BuildingPreviewViewParts {
  host::Ref<BuildingSprite> buildingSprite;
  host::Ref<host::PolygonCollider2D> buildingCollider;
  host::Ref<host::PolygonCollider2D> floorCollider;
  // Lifts the building sprite; the drag moves it with the finger between cells.
  host::Ref<host::Transform> hoverTransform;
  std::vector<host::Ref<host::Transform>> floorTileTransforms;
  host::Ref<ui::CurrencyAnimationSource> currencyAnimationSource;
  host::Ref<ui::tweening::Tweener> buildIntroTweener;
  host::Ref<ui::tweening::Tweener> moveIntroTweener;
  host::Ref<ui::tweening::Tweener> outroTweener;
  host::Ref<ui::tweening::Tweener> idleTweener;
  host::Ref<ui::tweening::Tweener> flipIntroTweener;
  host::Ref<ui::tweening::Tweener> flipOutroTweener;
  host::Ref<host::Transform> arrowNW;
  host::Ref<host::Transform> arrowNE;
  host::Ref<host::Transform> arrowSW;
  host::Ref<host::Transform> arrowSE;
  host::Ref<ui::BuildingParticles> outroParticles;
  host::Ref<ui::BuildingParticles> buildIntroParticles;
  host::Ref<ui::BuildingParticles> moveIntroParticles;
  host::Ref<host::SpriteRendererComponent> floorRenderer;
  host::Ref<host::SpriteRendererComponent> holeRenderer;
  host::Ref<BuildingUnderlay> underlay;
};

class BuildingPreviewView final : public host::Behaviour,
                                  public host::IBeginDragHandler,
                                  public host::IDragHandler,
                                  public host::IEndDragHandler,
                                  public host::IPointerEnterHandler,
                                  public island::IBeginPinchHandler,
                                  public island::IPinchHandler,
                                  public island::IEndPinchHandler {
 public:
  // The footprint the template's floor is drawn for.
  static constexpr foundation::GridSize DefaultHoleSize{2, 2};
  static constexpr host::Vector3 DefaultArrowNWLocalPosition{-50, 75, 0};
  static constexpr host::Vector3 DefaultArrowNELocalPosition{50, 75, 0};
  static constexpr host::Vector3 DefaultArrowSWLocalPosition{-50, 25, 0};
  static constexpr host::Vector3 DefaultArrowSELocalPosition{50, 25, 0};
  static constexpr host::Color LoungeUnderlayColor{0, 1, 0.9f, 0.75f};
  static constexpr host::Color TrashCanUnderlayColor{1, 0.968f, 0, 1};
  static constexpr host::Color BlockedColor{1, 0, 0, 1};
  static constexpr float PulseInterval = 1;
  static constexpr const char* SortingLayerName = "BuildingPreview";
  static constexpr const char* NamePrefix = "(PREVIEW) ";

  explicit BuildingPreviewView(BuildingPreviewViewParts parts) : parts(std::move(parts)) {}
  ~BuildingPreviewView() override;

  // The preview must live until CancelPreview or PlaceBuilding; the dependencies (grid view,
  // timing) as long as the view.
  void Initialize(buildings::TARNBuildingPreview& preview, const IGridObjectViewDependencies& dependencies);
  void CancelPreview();
  void PlaceBuilding(buildings::TARNBuilding& building);

  // ---- the engine's pointer events on the colliders ----
  void OnBeginDrag(host::PointerData& data) override;
  void OnDrag(host::PointerData& data) override;
  void OnEndDrag(host::PointerData& data) override;
  void OnPointerEnter(host::PointerData& data) override;
  // A pinch over the ghost is taken so that it does not zoom the island, and does nothing.
  void OnBeginPinch(island::PinchEventData&) override {}
  void OnPinch(island::PinchEventData&) override {}
  void OnEndPinch(island::PinchEventData&) override {}

  // Within the grid: the preview goes there (its moved event places the view). Always re-tints.
  void MoveTo(foundation::GridIndex index);

  // None once the view let go of it.
  buildings::TARNBuildingPreview* Preview() const { return _preview.get(); }
  bool IsDragging() const { return _dragging; }
  bool IsPulseRunning() const { return _pulseRoutine.has_value(); }
  bool IsOutroPlaying() const { return _outroPlaying; }
  bool CanPlaceShown() const { return _canPlaceShown; }
  host::Vector3 TileScale() const { return _tileScale; }
  // The area of the underlay; none when it is hidden.
  std::optional<foundation::GridArea> UnderlayArea() const { return _underlayArea; }
  host::Color UnderlayColor() const { return _underlayColor; }
  host::Vector3 HoverBaseOffset() const { return _hoverBaseOffset; }

  // The game's preview: a stand-in picture of every part, built in code.
  static const host::Template<BuildingPreviewView>& DefaultTemplate();

  BuildingPreviewViewParts parts;

 protected:
  void OnDestroy() override;

 private:
  void SetTint(bool canPlace);
  void StartIntro(bool move);
  void PlayOutro();
  void OnIntroFinished(ui::tweening::Tweener&);
  void OnOutroFinished(ui::tweening::Tweener&);
  void FinishOutro();
  void OnFlipIntroFinished(ui::tweening::Tweener&);
  void OnPreviewMoved(island::IGridObject& preview, foundation::GridArea from);
  void OnPreviewFlipped(island::IGridObject& preview);
  void LetGoOfPreview();
  void EndDrag();
  void StopPulse();
  void SetCollidersEnabled(bool enabled);
  host::Routine PulseLoop();
  host::Routine Pulse(host::Color color, float duration);
  void PulseSelf(host::Color color, float duration);
  void Unsubscribe();

  host::LifetimePtr<buildings::TARNBuildingPreview> _preview;
  const foundation::Timing* _timing = nullptr;
  host::Ref<IsometricGridView> _gridView;
  // The kept parts of the preview, for the outro after it is gone.
  const app::TARNBuildingProperties* _record = nullptr;
  foundation::GridArea _area;
  // The building to show again when the outro ends.
  host::LifetimePtr<buildings::TARNBuilding> _buildingToReveal;
  host::Vector3 _hoverBaseOffset;
  host::Vector3 _tileScale{1, 1, 1};
  host::Color _underlayColor{1, 1, 1, 1};
  std::optional<int32_t> _underlayRange;
  std::optional<foundation::GridArea> _underlayArea;
  bool _canPlaceShown = true;
  bool _transferDrag = true;
  bool _dragging = false;
  bool _outroPlaying = false;
  bool _isFacility = false;
  std::optional<host::Routine> _pulseLoopRoutine;
  std::optional<host::Routine> _pulseRoutine;
  host::EventSubscription<ui::tweening::Tweener&> _introSubscription;
  host::EventSubscription<ui::tweening::Tweener&> _outroSubscription;
  host::EventSubscription<ui::tweening::Tweener&> _flipIntroSubscription;
  host::EventSubscription<island::IGridObject&, foundation::GridArea> _movedSubscription;
  host::EventSubscription<island::IGridObject&> _flippedSubscription;
};

}  // namespace fernwake::views
