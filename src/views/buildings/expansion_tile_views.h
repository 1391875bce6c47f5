#pragma once
// The views of an expansion block's treasure chest and sign, and of the scenery on locked land.
//
// The chest enters once in its life (a chest shown before is idle at once after a reload), then
// stands idle on land or water, locked or unlocked; collected, it shows its reward's plings, and
// when it leaves the grid it opens, rattles its coins, closes and goes. Scenery cleared with a
// delay vanishes with particles at a random moment within a second.
//
// Both routines are the view's own and outlive the tile: they take what they need when the tile
// leaves the grid and never read it again, and destroying the view ends them.

#include <array>
#include <memory>
#include <optional>

#include "buildings/expansion_chest.h"
#include "buildings/expansion_sign.h"
#include "buildings/scenery.h"
#include "foundation/anim/animated_sprite.h"
#include "host/core/event_subscription.h"
#include "host/routines/routine.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/plings/pling_manager.h"
#include "ui/tweening/tweener.h"
#include "views/buildings/grid_tile_view.h"
#include "views/island/icons/grid_tile_icon.h"

namespace fernwake::views {

class GridObjectViewFactory;
class Overlay;

// Set in the template; any part may be absent.
struct ExpansionChestViewParts {
  host::Ref<ui::PlingManager> plingManager;
  host::Ref<ui::CurrencyAnimationSource> currencyAnimationSource;
  host::Ref<ui::tweening::Tweener> enterTweener;
  host::Ref<foundation::AnimatedSprite> enterAnimatedSprite;
  // Locked on land, locked on water, unlocked on land, unlocked on water.
  std::array<host::Ref<host::GameObject>, 4> idleObjects;
  host::Ref<foundation::AnimatedSprite> openAnimatedSprite;
  host::Ref<foundation::AnimatedSprite> closeAnimatedSprite;
  host::Ref<foundation::AnimatedSprite> exitAnimatedSprite;
  host::Ref<ui::tweening::Tweener> exitTweener;
};

class ExpansionChestView : public GridTileView {
 public:
  static constexpr int CoinSounds = 10;
  static constexpr float CoinSoundInterval = 0.15f;
  static constexpr float CloseDelay = 0.2f;
  static constexpr float ExitDelay = 0.8f;

  ExpansionChestView(GridTileViewParts tile, ExpansionChestViewParts parts);

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  bool CanHide() const override { return false; }
  host::Color UnderlayColor() const override { return host::Color{1, 1, 1, 0.35f}; }

  // At most one idle object shows: the one of the surface and the lock state, while active.
  void SetIdleState(bool active, bool unlocked);
  bool IsEntering() const { return _enterRoutine.has_value(); }
  bool IsOpening() const { return _opening; }
  // Which idle object shows (index into the parts), or none.
  std::optional<size_t> ShownIdleObject() const;

  ExpansionChestViewParts parts;

 protected:
  void OnGridObjectViewRemoved() override;
  void OnDestroy() override;

 private:
  buildings::ExpansionChest* Chest() const;
  bool IsBlockUnlocked() const;
  void FollowBlock();
  void Unsubscribe();
  host::Routine EnterRoutine();
  host::Routine OpenRoutine();

  buildings::ExpansionChest* _chest = nullptr;
  std::weak_ptr<const void> _chestLifetime;
  bool _onWater = false;
  bool _opening = false;
  std::optional<host::Routine> _enterRoutine;
  host::EventSubscription<> _evaluatedSubscription;
  host::EventSubscription<island::ExpansionBlock&> _unlockedSubscription;
  host::EventSubscription<const app::Currency&, foundation::decimal> _collectedSubscription;
};

class SceneryView : public GridTileView {
 public:
  static constexpr float MaxRemoveDelaySeconds = 1.0f;

  using GridTileView::GridTileView;

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  bool CanHide() const override { return false; }
  bool IsRemoving() const { return _removing; }

 protected:
  void OnGridObjectViewRemoved() override;
  void OnDestroy() override;

 private:
  host::Routine RemoveRoutine(host::Vector3 centre, float wait);
  void DestroyWithParticles(host::Vector3 centre);

  buildings::Scenery* _scenery = nullptr;
  bool _removing = false;
};

// Set in the template; the animated sprite may be absent (the sign then keeps its picture).
struct ExpansionSignViewParts {
  host::Ref<foundation::AnimatedSprite> animatedSprite;
  foundation::SharedSpriteList landSprites;
  foundation::SharedSpriteList waterSprites;
  host::Ref<GridTileIconManager> iconManager;
};

// The sign of a buyable block: its animation on land or water, the progress bar while the block
// unlocks, and the ready icon and opening banner while the block waits for the player's tap. The
// block may be assigned after the view exists. Live events carry no sign art in this build, so the
// sign keeps its land or water sprites.
class ExpansionSignView : public GridTileView, public IExpansionSignView {
 public:
  ExpansionSignView(GridTileViewParts tile, ExpansionSignViewParts parts);

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies,
                  OverlayManager& overlayManager) override;
  bool CanHide() const override { return false; }

  island::ExpansionBlock* Block() const;
  Overlay* ProgressBar() const;
  GridTileIconManager* IconManager() const { return parts.iconManager.get(); }

  ExpansionSignViewParts parts;

 protected:
  void OnDestroy() override;

 private:
  void Follow(island::ExpansionBlock* block);
  void UpdateEventState();
  void UpdateProgressBar();
  void UpdateIcon();
  void UnlockFromIcon();

  buildings::ExpansionSign* _sign = nullptr;
  host::Ref<OverlayManager> _overlayManager;
  bool _onWater = false;
  island::ExpansionBlock* _block = nullptr;
  std::weak_ptr<const void> _blockLifetime;
  host::Ref<Overlay> _progressBar;
  // The bar reads the block's timer until its hide animation ends; the block lets go of the timer
  // as it finishes, so the view keeps it alive meanwhile.
  std::shared_ptr<app::UpspeedableProcessBase> _barProcess;
  bool _hasIcons = false;
  host::EventSubscription<island::ExpansionBlock*> _blockChangedSubscription;
  host::EventSubscription<island::ExpansionBlock&> _startSubscription;
  host::EventSubscription<island::ExpansionBlock&> _waitingSubscription;
  host::EventSubscription<island::ExpansionBlock&> _unlockedSubscription;
};

// Registers the chest's, the sign's and the scenery's views with the factory.
void RegisterExpansionTileViews(GridObjectViewFactory& factory);

}  // namespace fernwake::views
