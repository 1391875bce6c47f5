/*
 * Turns one ad into a promotion the game can show, and counts what happens to it. TryCreate reads
 * the creative from the cache, builds the sprite and hands over an object that keeps the ad, its
 * campaign and the statistics alive through shared pointers. AddView and Click report to those
 * statistics behind one flag each, so a promotion adds at most one view and one click. Click also
 * goes on to StoreUrl and opens the link.
 */
#include "ads/crosspromo/cross_promo_ad.h"

#include "host/loop/app.h"
#include "host/render/sprite.h"
#include "host/render/texture.h"

namespace fernwake::ads {

namespace {

// Only `text` is folded to lower case, so `start` must already be lower case or it can never
// match.
bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != start[i]) return false;
  }
  return true;
}

std::optional<uint32_t> CampaignId(const std::shared_ptr<AdCampaign>& campaign) {
  if (!campaign) return std::nullopt;
  return campaign->Id;
}

}  // namespace

std::shared_ptr<CrossPromoAd> CrossPromoAd::TryCreate(std::shared_ptr<Ad> ad, std::shared_ptr<AdCampaign> campaign,
                                                      std::shared_ptr<CrossPromoStatistics> statistics,
                                                      const std::string& currentAppId) {
  if (!ad || !ad->Downloaded()) return nullptr;
  std::vector<uint8_t> bytes;
  try {
    bytes = ad->LoadImage();
  } catch (const std::exception& e) {
    CrossPromoLogger().LogWarning("Could not read the creative " + ad->AssetFile + ": " + e.what());
    return nullptr;
  }
  auto texture = std::make_shared<host::Texture>(2, 2);
  if (!texture->LoadImage(bytes)) {
    CrossPromoLogger().LogWarning("The creative " + ad->AssetFile + " is not an image.");
    return nullptr;
  }
  const std::string name = ad->CreativeName();
  texture->name = name;
  // The rectangle takes the texture's size, so this has to follow LoadImage; before it the texture
  // is still the 2 by 2 one made above.
  auto sprite = host::Sprite::Create(
      texture, host::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
      host::Vector2{0.5f, 0.5f});
  sprite->name = name;
  std::shared_ptr<CrossPromoAd> promotion(new CrossPromoAd());
  promotion->statistics_ = std::move(statistics);
  promotion->currentAppId_ = currentAppId;
  promotion->ad_ = std::move(ad);
  promotion->campaign_ = std::move(campaign);
  promotion->sprite_ = std::move(sprite);
  return promotion;
}

void CrossPromoAd::AddView() {
  if (viewed_) return;
  const std::optional<uint32_t> gameId = ad_->Game ? std::optional<uint32_t>(ad_->Game->Id) : std::nullopt;
  statistics_->AddAdView(ad_->Id, ad_->Type, gameId, CampaignId(campaign_));
  viewed_ = true;
}

void CrossPromoAd::AddViewIfFullyVisible(const host::Rect& creative, const host::Rect& viewport) {
  if (viewed_) return;
  const host::Vector2 corners[] = {{creative.xMin(), creative.yMin()},
                                   {creative.xMin(), creative.yMax()},
                                   {creative.xMax(), creative.yMin()},
                                   {creative.xMax(), creative.yMax()}};
  // Both shapes are rectangles, so four corners inside mean the whole creative is inside.
  for (const host::Vector2& corner : corners) {
    if (!viewport.Contains(corner)) return;
  }
  AddView();
}

void CrossPromoAd::Click() {
  // A click implies a view, so the view is counted first even if no visibility check ever passed.
  // The store opens on each click, while the click is counted once.
  if (!viewed_) AddView();
  if (!clicked_) {
    statistics_->AddAdClick(ad_->Id, ad_->Type, CampaignId(campaign_));
    clicked_ = true;
  }
  OpenAppInStore();
}

// Taking the texture out of the sprite drops it for other holders of the sprite as well.
// Afterwards IsValid is false, but the ad and the statistics stay, so Click still works.
void CrossPromoAd::Release() {
  if (sprite_) sprite_->texture.reset();
  sprite_.reset();
}

std::optional<std::string> CrossPromoAd::StoreUrl() const {
  const std::string url = ad_->Game ? ad_->Game->DownloadUrl : std::string();
  if (!StartsWithNoCase(url, "https://") && !StartsWithNoCase(url, "market://")) {
    CrossPromoLogger().LogWarning("Refused to open a store link that is neither https nor market: " + url);
    return std::nullopt;
  }
  std::string out = url;
  out += url.find('?') != std::string::npos ? "&" : "?";
  // The referrer is one query value that holds its own list of pairs, so its "=" and "&" are
  // written as %3D and %26; plain ones would end the value early. A creative named "summer sale"
  // gives utm_campaign%3Dsummer%20sale.
  out += "referrer=utm_source%3D";
  out += CrossPromoConstants::PercentEncode(currentAppId_);
  out += "%26utm_campaign%3D";
  out += CrossPromoConstants::PercentEncode(ad_->CreativeName());
  out += "%26utm_medium%3Dcrosspromo";
  return out;
}

void CrossPromoAd::OpenAppInStore() const {
  if (const std::optional<std::string> url = StoreUrl()) host::Application::OpenURL(*url);
}

}  // namespace fernwake::ads
