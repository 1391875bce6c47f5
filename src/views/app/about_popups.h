#pragma once
// Two small popups: the about screen with the maker's terms and privacy links (opened from the
// settings popup), and the cross-promotion popup that shows one creative of the maker's other games
// (requested by the cross-promotion scheduler).

#include <memory>
#include <string>

#include "app/ads/cross_promo_ad.h"
#include "app/popups/popup_types.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/flying/interface_ref.h"
#include "ui/ports/ad_consent.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {
using namespace popups;

class AboutBrevantPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::AboutBrevantPopup;
  static constexpr const char* ScreenName = "about_brevant";
  static constexpr const char* GameTitle = "Fernwake";

  // Authored.
  host::Ref<ui::VRNText> _descriptionText;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  // Open the build's addresses in the browser; a build without one warns and opens nothing.
  void OnTermsOfServiceClicked();
  void OnPrivacyPolicyClicked();

  static AboutBrevantPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
};

class CrossPromoPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::CrossPromoPopup;
  static constexpr const char* ScreenName = "cross_promo";

  // Authored: the picture fits inside this box with the creative's aspect ratio.
  host::Ref<host::Image> _image;
  host::Vector2 _imageMaxSize{800, 1000};

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  // The base and the game's scheduler (none without the ads subsystem).
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  // The creative's button: counts the click and opens the promoted game's store page.
  void OnPromoClicked();

  const std::shared_ptr<app::ICrossPromoAd>& CrossPromoAd() const { return _crossPromoAd; }

  // The scheduler hears of each shown request once it has closed.
  void OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) override;

  static CrossPromoPopup& Build();
  static PopupTemplate Template();

 protected:
  // Takes the request's creative, counts a view and shows its picture.
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;

 private:
  ui::InterfaceRef<ui::ICrossPromoPopupScheduler> _crossPromoPopupScheduler;
  std::shared_ptr<app::ICrossPromoAd> _crossPromoAd;
};

}  // namespace fernwake::views
