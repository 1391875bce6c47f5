#pragma once
// One promotion handed to the game: an ad's creative loaded as a sprite, counting its own view and
// click once and opening the promoted game's store page.

#include <memory>
#include <optional>
#include <string>

#include "ads/crosspromo/cross_promo_rules.h"
#include "app/ads/cross_promo_ad.h"

namespace fernwake::ads {

class CrossPromoAd final : public app::ICrossPromoAd {
 public:
  // None without an ad or its creative file, or when the file does not decode as an image.
  static std::shared_ptr<CrossPromoAd> TryCreate(std::shared_ptr<Ad> ad, std::shared_ptr<AdCampaign> campaign,
                                                 std::shared_ptr<CrossPromoStatistics> statistics,
                                                 const std::string& currentAppId);
  ~CrossPromoAd() override = default;

  uint32_t Id() const { return ad_->Id; }
  std::string DisplayName() const { return ad_->Game ? ad_->Game->Name : std::string(); }
  const Ad& Creative() const { return *ad_; }
  const AdCampaign* Campaign() const { return campaign_.get(); }

  std::shared_ptr<host::Sprite> Sprite() const override { return sprite_; }
  bool IsValid() const override { return sprite_ != nullptr; }
  bool IsInstalled() const { return ad_->Game && ad_->Game->IsInstalled(); }
  bool IsViewed() const { return viewed_; }
  bool IsClicked() const { return clicked_; }
  void AddView() override;
  void AddViewIfFullyVisible(const host::Rect& creative, const host::Rect& viewport) override;
  void Click() override;
  void Release() override;

  // The store link with its campaign referrer; none (logged) when the game's download URL is not
  // https or the store's market scheme.
  std::optional<std::string> StoreUrl() const;
  void OpenAppInStore() const;

 private:
  CrossPromoAd() = default;

  std::shared_ptr<CrossPromoStatistics> statistics_;
  std::string currentAppId_;
  std::shared_ptr<Ad> ad_;
  std::shared_ptr<AdCampaign> campaign_;
  std::shared_ptr<host::Sprite> sprite_;
  bool viewed_ = false;
  bool clicked_ = false;
};

}  // namespace fernwake::ads
