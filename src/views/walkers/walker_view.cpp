/*
 * Ties one walker to its road agent view and to the balloon icon over it. Initialize hands the
 * walker on, readies the icon manager and subscribes to the walker's events; from then on a
 * balloon change reaches ApplyBalloon, which sets the icon for the balloon's kind or clears the
 * icons for none. Removal of the walker clears the icons and ends the subscriptions. The image
 * part sizes and fills a picture from a walker kind's first state.
 */
#include "views/walkers/walker_view.h"

#include <algorithm>

#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "views/walkers/road_agents_asset_collection.h"
#include "views/walkers/walker_balloon_views.h"

namespace fernwake::views {

void WalkerView::Initialize(walkers::Walker& walker, RoadAgentAssetSettingsPtr settings,
                            const RoadAgentViewDependencies& dependencies) {
  // Drops the subscriptions to a former walker first, so a second call does not leave its balloon
  // events arriving here.
  Forget();
  _walker = &walker;
  _island = &dependencies.Island;
  _islandLifetime = dependencies.Island.Lifetime();
  _timing = &dependencies.Timing;
  _overlayManager = dependencies.OverlayManager;
  if (RoadAgentView* agentView = _parts.roadAgentView.get()) agentView->Initialize(walker, std::move(settings), dependencies);
  GridTileIconManager* icons = _parts.iconManager.get();
  // Stays false without an overlay manager; ApplyBalloon and RemoveBalloonIcons then leave the
  // icon manager alone, as it was not initialized.
  _iconsReady = false;
  if (icons != nullptr && dependencies.OverlayManager != nullptr) {
    icons->Initialize(*dependencies.OverlayManager, dependencies.GameplayModeManager);
    _iconsReady = true;
  }
  _balloonSubscription = host::EventSubscription<walkers::WalkerBalloon*, walkers::Walker&>::WhileAlive(
      _islandLifetime, walker.WalkerBalloonChangedEvent, {this, &WalkerView::OnWalkerBalloonChanged});
  _removedSubscription = host::EventSubscription<walkers::RoadAgent&>::WhileAlive(
      _islandLifetime, walker.RemovedEvent, {this, &WalkerView::OnRemoved});
  // The event reports later changes, so a balloon the walker already carries has to be applied
  // here.
  ApplyBalloon(walker.GetWalkerBalloon());
}

void WalkerView::OnWalkerBalloonChanged(walkers::WalkerBalloon* balloon, walkers::Walker&) { ApplyBalloon(balloon); }

void WalkerView::OnRemoved(walkers::RoadAgent&) {
  // Its balloon expired with it; the view fades out without it.
  RemoveBalloonIcons();
  Forget();
}

// Clears the three icon types ApplyBalloon can set, since a null balloon does not tell which kind
// was shown.
void WalkerView::RemoveBalloonIcons() {
  GridTileIconManager* icons = _parts.iconManager.get();
  if (icons == nullptr || !_iconsReady) return;
  icons->RemoveIcon(GridTileIconType::WalkerBalloon);
  icons->RemoveIcon(GridTileIconType::VisitorQuestAvailable);
  icons->RemoveIcon(GridTileIconType::EventWalkerBalloon);
}

void WalkerView::ApplyBalloon(walkers::WalkerBalloon* balloon) {
  if (balloon == nullptr) {
    RemoveBalloonIcons();
    return;
  }
  GridTileIconManager* icons = _parts.iconManager.get();
  OverlayManager* overlays = _overlayManager.get();
  if (icons == nullptr || !_iconsReady || overlays == nullptr) return;
  // The icon's view shares ownership of the balloon, so the balloon must already be held by a
  // shared_ptr when it gets here.
  std::shared_ptr<walkers::WalkerBalloon> shared = balloon->shared_from_this();
  switch (balloon->WalkerBalloonType()) {
    case app::WalkerBalloonType::VisitorQuest: {
      auto question = std::dynamic_pointer_cast<walkers::VisitorQuestWalkerBalloon>(shared);
      // The view below takes the island and the walker by reference, so both must still be there
      // before an icon is set.
      if (question == nullptr || _walker == nullptr || _islandLifetime.expired()) return;
      auto* view = icons->SetIcon<VisitorQuestWalkerBalloonView>(GridTileIconType::VisitorQuestAvailable,
                                                                 island::GamePlayMode::Normal);
      if (view == nullptr) return;
      // Taken before the move, which leaves question empty. The click action owns nothing; the
      // view keeps the balloon while the icon lives.
      walkers::VisitorQuestWalkerBalloon* tapped = question.get();
      // Initialize tells the balloon of its view.
      view->Initialize(std::move(question), [tapped] { tapped->StartQuest(); }, *_timing, *_island, *_walker);
      return;
    }
    case app::WalkerBalloonType::Event: {
      auto event = std::dynamic_pointer_cast<walkers::EventWalkerBalloon>(shared);
      if (event == nullptr) return;
      if (auto* view = icons->SetIcon<EventWalkerBalloonView>(GridTileIconType::EventWalkerBalloon,
                                                              island::GamePlayMode::Normal))
        view->Initialize(std::move(event), *_timing, *overlays);
      return;
    }
    default:
      if (auto* view = icons->SetIcon<WalkerBalloonView>(GridTileIconType::WalkerBalloon, island::GamePlayMode::Normal))
        view->Initialize(std::move(shared), *_timing, *overlays);
      return;
  }
}

// Clearing the walker also makes Walker() return null and stops ApplyBalloon from setting a
// visitor's question.
void WalkerView::Forget() {
  _balloonSubscription.Reset();
  _removedSubscription.Reset();
  _walker = nullptr;
}

void WalkerImage::Initialize(const app::WalkerProperties& walker) {
  RoadAgentAssetSettingsPtr settings = RoadAgentsAssetCollection::Find(walker.BaseKey());
  foundation::AnimatedSpriteImage* image = _parts.animatedSpriteImage.get();
  if (settings == nullptr || image == nullptr) return;
  const auto& states = settings->BehaviourSettings().States();
  if (states.empty() || states.front()._roadAgentAnimationDefinition == nullptr) return;
  const foundation::AnimatedSpriteDefinition& definition = states.front()
                                                               ._roadAgentAnimationDefinition->DirectionalSprites()
                                                               .GetDirectionalSprite(0)
                                                               .GetAnimatedSpriteDefinition();
  image->ReplaceSprites(definition.Sprites(), definition.FPS());
  const foundation::SharedSpriteList& sprites = definition.Sprites();
  if (sprites == nullptr || sprites->empty() || sprites->front() == nullptr) return;
  // Without a maximum set (the built-in -1) the popup's own width stays.
  if (_parts.maxWidth < 0) return;
  // The first sprite's width, capped: with a maximum of 60, a sprite 80 wide gives 60 and one 40
  // wide gives 40.
  const float width = std::min(sprites->front()->rect.width, _parts.maxWidth);
  if (auto* rect = gameObject().Get<host::RectTransform>()) rect->SetSizeWithCurrentAnchors(host::RectTransform::Axis::Horizontal, width);
}

}  // namespace fernwake::views
