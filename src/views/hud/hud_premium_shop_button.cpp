/*
 * Keeps the premium-shop button in step with the running live events. The view stores the event
 * director and the balance, subscribes to events being added and removed, and on each change sets
 * the banner and hands the carousel a fresh pack list. The carousel rebuilds its sprite list from
 * that and fills its images; between refreshes each tween restart moves one image on. All images
 * share one running index, so an advance by one image decides where the next one continues.
 */
#include "views/hud/hud_premium_shop_button.h"

#include "ui/collections/content_pack_asset_collection.h"

namespace fernwake::views {

// AnimalImageCarousel

void AnimalImageCarousel::Initialize(const app::ContentPacksProperties& contentPacks,
                                     const ui::EventDirector* eventDirector) {
  // Only the list is rebuilt; _currentIndex carries over, so a refresh continues the rotation
  // rather than starting it again.
  _animalSprites.clear();
  for (const app::ContentPackProperties& pack : contentPacks.ContentPacks()) {
    const foundation::ContentPackType packType = pack.ContentPackEventType();
    const bool shown = !pack.IsExclusive() || ui::HasEvent(eventDirector, [packType](const ui::ContentPackEvent& event) {
                         const app::ContentPackProperties* properties = event.EventProperties();
                         return properties != nullptr && properties->ContentPackEventType() == packType;
                       });
    if (!shown) continue;
    std::shared_ptr<const ui::ContentPackAssetData> asset;
    if (ui::ContentPackAssetCollection::ContainsAsset(packType)) asset = ui::ContentPackAssetCollection::GetAsset(packType);
    // A pack without a picture still takes a slot; SetNextSprite steps over it when its turn
    // comes.
    _animalSprites.push_back(asset ? asset->HUDButtonPremiumShopSprite : nullptr);
  }
  FillImages();
}

void AnimalImageCarousel::FillImages() {
  // Taken once only, because later fills find pack pictures in the images and would record those
  // as the authored sprites.
  if (!_authoredTaken) {
    _authoredTaken = true;
    for (const host::Ref<host::Image>& ref : _animalImages)
      _authoredSprites.push_back(ref.get() != nullptr ? ref->sprite() : nullptr);
  }
  _tweeners.clear();
  for (size_t i = 0; i < _animalImages.size(); ++i) {
    host::Image* image = _animalImages[i].get();
    if (image == nullptr) continue;
    const std::shared_ptr<host::Sprite> authored = i < _authoredSprites.size() ? _authoredSprites[i] : nullptr;
    SetNextSprite(*image, authored);
    if (auto* tween = image->gameObject().Get<ui::tweening::Tweener>()) _tweeners.emplace_back(tween, image);
  }
}

// The index moves before it is read: with pictures A, none, C and index 0, the first call passes
// the empty slot 1 and shows C at 2, and the next call wraps to A at 0. If every slot is empty the
// loop stops back at its start and the authored sprite is used.
void AnimalImageCarousel::SetNextSprite(host::Image& image, const std::shared_ptr<host::Sprite>& authored) {
  if (_animalSprites.empty()) {
    image.SetSprite(authored);
    return;
  }
  const auto count = static_cast<int32_t>(_animalSprites.size());
  // The index may stand past a list that shrank since the last fill.
  _currentIndex %= count;
  const int32_t start = _currentIndex;
  do {
    _currentIndex = (_currentIndex + 1) % count;
    image.SetSprite(_animalSprites[static_cast<size_t>(_currentIndex)]);
  } while (image.sprite() == nullptr && _currentIndex != start);
  if (image.sprite() == nullptr) image.SetSprite(authored);
}

void AnimalImageCarousel::OnTweenRefresh(ui::tweening::Tweener& tween) {
  for (const auto& [tweenRef, imageRef] : _tweeners) {
    if (tweenRef.get() != &tween) continue;
    host::Image* image = imageRef.get();
    if (image == nullptr) return;
    std::shared_ptr<host::Sprite> authored;
    // Looked up by image, since _tweeners leaves out absent images and those without a tween, so
    // its positions need not match _authoredSprites.
    for (size_t i = 0; i < _animalImages.size() && i < _authoredSprites.size(); ++i)
      if (_animalImages[i].get() == image) authored = _authoredSprites[i];
    SetNextSprite(*image, authored);
    return;
  }
}

// HUDPremiumShopButtonView

void HUDPremiumShopButtonView::Initialize(ui::EventDirector* eventDirector, const app::Properties& balanceRoot) {
  _eventDirector = eventDirector;
  // Only addresses are kept, so the balance must outlive this view's refreshes.
  _featureFlagProperties = &balanceRoot.FeatureFlagProperties();
  _contentPacksProperties = &balanceRoot.ContentPacksProperties();
  if (eventDirector != nullptr) {
    _directorLifetime = eventDirector->Lifetime();
    _eventAdded = decltype(_eventAdded)::WhileAlive(_directorLifetime, eventDirector->EventAddedEvent,
                                                    {this, &HUDPremiumShopButtonView::OnEventChanged});
    _eventRemoved = decltype(_eventRemoved)::WhileAlive(_directorLifetime, eventDirector->EventRemovedEvent,
                                                        {this, &HUDPremiumShopButtonView::OnEventChanged});
  }
  // Events already running when the view subscribes are picked up here.
  Refresh();
}

const ui::EventDirector* HUDPremiumShopButtonView::Director() const {
  return _directorLifetime.expired() ? nullptr : _eventDirector;
}

bool HUDPremiumShopButtonView::HasActiveSale() const {
  const ui::EventDirector* director = Director();
  if (_featureFlagProperties != nullptr && _featureFlagProperties->SaleBannerForRegularBundlesEnabled()) {
    return ui::HasActiveEvent(director, foundation::EventType::ContentPack);
  }
  return ui::HasEvent(director, [](const ui::ContentPackEvent& event) {
    const app::ContentPackProperties* properties = event.EventProperties();
    return properties != nullptr && properties->IsExclusive();
  });
}

void HUDPremiumShopButtonView::Refresh() {
  if (host::GameObject* banner = _saleBanner.get()) banner->SetActive(HasActiveSale());
  if (AnimalImageCarousel* carousel = _animalImageCarousel.get(); carousel && _contentPacksProperties) {
    carousel->Initialize(*_contentPacksProperties, Director());
  }
}

void HUDPremiumShopButtonView::OnDestroy() {
  _eventAdded.Reset();
  _eventRemoved.Reset();
  _eventDirector = nullptr;
}

}  // namespace fernwake::views
