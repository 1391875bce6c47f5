/*
 * Implements two popups built in code: one with a description and two links, and one that shows a
 * promoted creative. In both, Build creates the objects and wires the buttons once per instance,
 * while OnPopupOpen fills in what depends on the opening. The promotion popup holds its creative
 * from the open until its request closes, and reports closed requests to the scheduler.
 */
#include "views/app/about_popups.h"

#include <algorithm>

#include "app/popups/settings_popup_requests.h"
#include "foundation/build/game_constants.h"
#include "foundation/text/localization.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"

namespace fernwake::views {
using namespace popups;
using foundation::Localization;

// ---------------------------------------------------------------- about

void AboutBrevantPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  if (ui::VRNText* text = _descriptionText.get()) {
    // The game title goes in as literal text, while the second argument is a key that is looked up
    // like the description itself.
    text->SetLocalizedString(Localization::Format(Localization::Key("about-brevant-description"),
                                                  {Localization::Literal(GameTitle), Localization::Key("velto.tq")}));
  }
}

void AboutBrevantPopup::OnTermsOfServiceClicked() {
  foundation::VRNGameConstants::OpenAddress(foundation::VRNGameConstants::Settings().TermsOfServiceUrl,
                                            "the terms of service");
}

void AboutBrevantPopup::OnPrivacyPolicyClicked() {
  foundation::VRNGameConstants::OpenAddress(foundation::VRNGameConstants::Settings().PrivacyPolicyUrl,
                                            "the privacy policy");
}

AboutBrevantPopup& AboutBrevantPopup::Build() {
  PopupFrame frame = BuildPopupFrame("AboutBrevantPopup", {900, 1000});
  auto& popup = frame.root.Add<AboutBrevantPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {800, 100}, {0, 430}, "about");
  parts::Button("CloseButton", panel, {100, 100}, {400, 450}, "close_symbol")
      .onClick.Subscribe({static_cast<Popup*>(&popup), &Popup::OnCloseClicked});
  popup._descriptionText = &parts::Label("DescriptionText", panel, {800, 400}, {0, 100});
  parts::Button("TermsOfServiceButton", panel, {380, 120}, {-200, -350}, "terms_of_service")
      .onClick.Subscribe({&popup, &AboutBrevantPopup::OnTermsOfServiceClicked});
  parts::Button("PrivacyPolicyButton", panel, {380, 120}, {200, -350}, "privacy_policy")
      .onClick.Subscribe({&popup, &AboutBrevantPopup::OnPrivacyPolicyClicked});
  return popup;
}

PopupTemplate AboutBrevantPopup::Template() {
  return PopupTemplate::Of<AboutBrevantPopup>(std::function<AboutBrevantPopup&()>(&AboutBrevantPopup::Build));
}

// ---------------------------------------------------------------- cross-promotion

void CrossPromoPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _crossPromoPopupScheduler = model.CrossPromoPopupScheduler();
}

void CrossPromoPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  // A null request, or one of another type, gives a null cast. The creative of an earlier opening
  // is then dropped, and the popup opens without counting a view.
  const auto promo = std::dynamic_pointer_cast<app::CrossPromoPopupRequest>(request);
  _crossPromoAd = promo ? promo->CrossPromoAd() : nullptr;
  if (!_crossPromoAd) return;
  _crossPromoAd->AddView();
  host::Image* image = _image.get();
  if (image == nullptr) return;
  const std::shared_ptr<host::Sprite> sprite = _crossPromoAd->Sprite();
  image->SetSprite(sprite);
  // An empty sprite rectangle would divide by zero below. In that case the image keeps the size it
  // had.
  if (!sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0) return;
  // The largest size of the creative's shape inside the box.
  const float scale = std::min(_imageMaxSize.x / sprite->rect.width, _imageMaxSize.y / sprite->rect.height);
  // One factor for both sides keeps the shape. In the 800 x 1000 box a 400 x 250 sprite gets
  // min(2, 4) = 2 and becomes 800 x 500; a 1600 x 1000 one gets min(0.5, 1) = 0.5 and ends at the
  // same size.
  image->rectTransform().SetSizeDelta({sprite->rect.width * scale, sprite->rect.height * scale});
}

void CrossPromoPopup::OnPromoClicked() {
  // A click that arrives once the popup no longer counts as open is ignored, even if the creative
  // is still held.
  if (IsOpen() && _crossPromoAd) _crossPromoAd->Click();
}

void CrossPromoPopup::OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) {
  if (ui::ICrossPromoPopupScheduler* scheduler = _crossPromoPopupScheduler.get()) scheduler->ShowedPromo();
  // If a different request closes while this popup is open, the creative stays, because it belongs
  // to the request still on display. The check comes before the base call, so it sees the state
  // from before the base handles the closing.
  if (request == Request() || !IsOpen()) _crossPromoAd = nullptr;
  Popup::OnPopupRequestClosed(request, instant);
}

CrossPromoPopup& CrossPromoPopup::Build() {
  PopupFrame frame = BuildPopupFrame("CrossPromoPopup", {900, 1200});
  auto& popup = frame.root.Add<CrossPromoPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  // Starts at the full box size; OnPopupOpen then sets the size that fits the creative.
  host::GameObject& picture = parts::Element("Image", panel, popup._imageMaxSize, {0, 60});
  popup._image = &picture.Add<host::Image>();
  parts::Button("PromoButton", panel, {420, 130}, {0, -500}, "download")
      .onClick.Subscribe({&popup, &CrossPromoPopup::OnPromoClicked});
  parts::Button("CloseButton", panel, {100, 100}, {400, 550}, "close_symbol")
      .onClick.Subscribe({static_cast<Popup*>(&popup), &Popup::OnCloseClicked});
  return popup;
}

PopupTemplate CrossPromoPopup::Template() {
  return PopupTemplate::Of<CrossPromoPopup>(std::function<CrossPromoPopup&()>(&CrossPromoPopup::Build));
}

}  // namespace fernwake::views
