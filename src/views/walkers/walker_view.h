#pragma once
// The view of one walker: its road agent view, which draws and drives it, and the icon of the
// balloon it carries (over the walker, through its grid-tile icon manager, in gameplay mode
// Normal). WalkerImage draws a walker kind in the interface: the first frames of its first state,
// facing heading 0.

#include <memory>

#include "app/records/walker_properties.h"
#include "foundation/anim/animated_sprite.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/ui/image.h"
#include "ui/ports/walkers.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/walkers/road_agent_view.h"
#include "walkers/walker.h"

namespace fernwake::views {

// Set with the template.
struct WalkerViewParts {
  host::Ref<RoadAgentView> roadAgentView;
  host::Ref<GridTileIconManager> iconManager;
};

class WalkerView : public host::Behaviour {
 public:
  explicit WalkerView(WalkerViewParts parts = {}) : _parts(parts) {}

  // The walker until its removal, the settings and the dependencies outlive the view.
  void Initialize(walkers::Walker& walker, RoadAgentAssetSettingsPtr settings,
                  const RoadAgentViewDependencies& dependencies);

  RoadAgentView* AgentView() const { return _parts.roadAgentView.get(); }
  GridTileIconManager* IconManager() const { return _parts.iconManager.get(); }
  // None once the walker was removed or the island went.
  walkers::Walker* Walker() const { return _islandLifetime.expired() ? nullptr : _walker; }

 protected:
  void OnDestroy() override { Forget(); }

 private:
  void OnWalkerBalloonChanged(walkers::WalkerBalloon* balloon, walkers::Walker& walker);
  void OnRemoved(walkers::RoadAgent&);
  void ApplyBalloon(walkers::WalkerBalloon* balloon);
  void RemoveBalloonIcons();
  void Forget();

  WalkerViewParts _parts;
  walkers::Walker* _walker = nullptr;
  island::BaseIsland* _island = nullptr;
  std::weak_ptr<const void> _islandLifetime;
  const foundation::Timing* _timing = nullptr;
  host::Ref<OverlayManager> _overlayManager;
  bool _iconsReady = false;
  host::EventSubscription<walkers::WalkerBalloon*, walkers::Walker&> _balloonSubscription;
  host::EventSubscription<walkers::RoadAgent&> _removedSubscription;
};

// Set on the component.
struct WalkerImageParts {
  // The widest the image may be; the built-in -1 is no usable width, so each popup sets its own.
  float maxWidth = -1;
  host::Ref<foundation::AnimatedSpriteImage> animatedSpriteImage;
};

class WalkerImage final : public ui::WalkerImage {
 public:
  explicit WalkerImage(WalkerImageParts parts = {}) : _parts(parts) {}
  // A kind without settings is logged (with its key) and shows nothing.
  void Initialize(const app::WalkerProperties& walker) override;
  float MaxWidth() const { return _parts.maxWidth; }

 private:
  WalkerImageParts _parts;
};

}  // namespace fernwake::views
