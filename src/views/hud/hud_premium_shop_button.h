#pragma once
// The HUD's premium-shop button: a sale banner while a content pack is on sale, and a carousel of
// the animals of the packs the shop sells now.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/properties/properties.h"
#include "app/records/content_pack_properties.h"
#include "app/records/feature_flag_properties.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "ui/ports/live_events.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {

// Shows the animals of the content packs in turn: each image takes the next picture whenever its own
// tween restarts. Packs without a picture are skipped, at most one round. An image with no pack
// picture to show keeps the sprite it was authored with.
class AnimalImageCarousel : public host::Behaviour {
 public:
  // Authored.
  std::vector<host::Ref<host::Image>> _animalImages;

  // The packs' pictures in balance order: every pack that is not exclusive, and an exclusive one
  // while its event runs. The director may be none: then no event runs.
  void Initialize(const app::ContentPacksProperties& contentPacks, const ui::EventDirector* eventDirector);
  // Bound to the moment an image's tween restarts: that image shows the next picture.
  void OnTweenRefresh(ui::tweening::Tweener& tween);

  // One entry per pack shown; an entry is none where the pack has no picture.
  const std::vector<std::shared_ptr<host::Sprite>>& AnimalSprites() const { return _animalSprites; }

 private:
  void FillImages();
  void SetNextSprite(host::Image& image, const std::shared_ptr<host::Sprite>& authored);

  std::vector<std::shared_ptr<host::Sprite>> _animalSprites;
  // Each image's authored sprite, taken at the first fill, in image order.
  std::vector<std::shared_ptr<host::Sprite>> _authoredSprites;
  bool _authoredTaken = false;
  int32_t _currentIndex = 0;
  // Each image's own tween, in image order.
  std::vector<std::pair<host::Ref<ui::tweening::Tweener>, host::Ref<host::Image>>> _tweeners;
};

class HUDPremiumShopButtonView : public host::Behaviour {
 public:
  // Authored; each may be absent.
  host::Ref<host::GameObject> _saleBanner;
  host::Ref<AnimalImageCarousel> _animalImageCarousel;

  // The director may be none (the live events are not in the game): no sale and no exclusive pack.
  void Initialize(ui::EventDirector* eventDirector, const app::Properties& balanceRoot);

  // With "saleBannerForRegularBundlesEnabled", any active content-pack event; otherwise a running
  // event of an exclusive pack.
  bool HasActiveSale() const;

 protected:
  void OnDestroy() override;

 private:
  void OnEventChanged(ui::EventBase&) { Refresh(); }
  void Refresh();
  // The director while it lives.
  const ui::EventDirector* Director() const;

  ui::EventDirector* _eventDirector = nullptr;
  std::weak_ptr<const void> _directorLifetime;
  const app::FeatureFlagProperties* _featureFlagProperties = nullptr;
  const app::ContentPacksProperties* _contentPacksProperties = nullptr;
  host::EventSubscription<ui::EventBase&> _eventAdded;
  host::EventSubscription<ui::EventBase&> _eventRemoved;
};

}  // namespace fernwake::views
