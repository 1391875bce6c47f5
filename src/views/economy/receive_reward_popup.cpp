/*
 * Shows a received reward as a row of cards and hands it out once its request closes. Opening a
 * request stores it in _heldRequests, turns its reward into item data and gives that to the list,
 * where each card picks the picture, name and amount for its item. Closing the request removes it
 * from the held ones and pays it, so the collect button only starts the closing and pays nothing
 * itself. The unlimited frame rate is held from opening until the popup closes or is destroyed,
 * with _holdsFrameRate keeping the two from releasing it twice.
 */
#include "views/economy/receive_reward_popup.h"

#include <algorithm>

#include "app/services/fps_limiter.h"
#include "views/economy/template_parts.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/layout_element.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/presentation_collections.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/layout/vrn_layout_group.h"

namespace fernwake::views {
using namespace economy;

using foundation::Localization;

// ---- one card ----

void ReceiveRewardPopupScrollRectItem::ShowOnly(host::GameObject* preview) {
  // Refs may be empty, so each is checked. Passing null matches no live object and therefore hides
  // every listed preview.
  for (const host::Ref<host::GameObject>& object : _previewObjects) {
    if (object) object->SetActive(object.get() == preview);
  }
  // The loop reaches only objects listed in _previewObjects; a preview that is not in the list
  // still has to be switched on here.
  if (preview != nullptr) preview->SetActive(true);
}

// A null amount hides the label instead of leaving it empty, so a card filled again for an item
// without an amount does not keep showing the earlier one.
void ReceiveRewardPopupScrollRectItem::ShowAmount(const foundation::LocalizedString& amount) {
  if (!_amountText) return;
  _amountText->gameObject().SetActive(amount != nullptr);
  if (amount) _amountText->SetLocalizedString(amount);
}

// The kinds are tried in a fixed order and the first match wins: building, walker, then currency.
// Each branch sets _kind, the visible preview and the amount itself, because the same card may
// have shown another kind before. Authored parts are optional, so a missing image still leaves the
// name readable.
void ReceiveRewardPopupScrollRectItem::Initialize(const RewardItemData& data, const app::Properties& properties) {
  if (const app::TARNBuildingProperties* building = data.BuildingProperties()) {
    _kind = Kind::Building;
    ShowOnly(_buildingImage ? &_buildingImage->gameObject() : nullptr);
    if (_buildingImage) {
      _buildingImage->Initialize(*building, ui::MaterialType::UITransparent,
                                 ui::BuildingImageFilterFallback::FullyLocked, 0);
    }
    if (_nameText) _nameText->SetLocalizedString(building->LocalizedName());
    ShowAmount(nullptr);
    return;
  }
  if (const app::WalkerProperties* walker = data.WalkerProperties()) {
    _kind = Kind::Walker;
    ShowOnly(_walkerImage ? &_walkerImage->gameObject() : nullptr);
    if (_walkerImage) _walkerImage->Initialize(*walker);
    if (_nameText) _nameText->SetLocalizedString(Localization::Key(walker->StringReference()));
    ShowAmount(nullptr);
    return;
  }
  // An item with no building, walker or currency shows no preview and no amount. Returning here
  // also guards the dereference of the currency below.
  if (!data.Currency()) {
    _kind = Kind::None;
    ShowOnly(nullptr);
    ShowAmount(nullptr);
    return;
  }
  const app::Currency& currency = *data.Currency();
  // TryShowCard runs only for card currencies. When it returns false the item falls through to
  // ShowCurrency, so a card that cannot be drawn still appears as a currency with its amount.
  if (currency.ToCurrencyType() == foundation::CurrencyType::Card && TryShowCard(currency, properties)) {
    ShowAmount(data.AmountText());
    return;
  }
  ShowCurrency(currency, data.AmountText());
}

// Finds the card record by the currency's name and draws it in the animal card preview. It returns
// false without a record, without a preview object, or when the preview refuses the card; the
// caller must then show something else. The amount is left to the caller in either case.
bool ReceiveRewardPopupScrollRectItem::TryShowCard(const app::Currency& currency, const app::Properties& properties) {
  const auto& cards = properties.AllCardProperties();
  const auto card = std::find_if(cards.begin(), cards.end(),
                                 [&](const app::CardProperties& c) { return c.CurrencyName() == currency.Name(); });
  if (card == cards.end()) {
    host::EngineLog::Error("[ReceiveRewardPopupScrollRectItem] The card currency '" + currency.Name() +
                           "' has no card record; it is shown as a plain currency");
    return false;
  }
  if (!_animalCardPreview) return false;
  ShowOnly(&_animalCardPreview->gameObject());
  // The preview logs a card whose animal has no record, and shows nothing.
  if (!_animalCardPreview->Initialize(cards, properties.AllAnimalProperties(), currency, popups::CardFrameSize::Large,
                                      ui::MaterialType::UITransparent, popups::CardFrameView::LockedState::None)) {
    // The card object is already switched on at this point. The caller's fallback to ShowCurrency
    // calls ShowOnly again, which hides it.
    return false;
  }
  // Set only after the preview has accepted the card, so _kind never says Card for an item that
  // ends up as a plain currency.
  _kind = Kind::Card;
  if (_nameText) _nameText->SetLocalizedString(Localization::Key(card->StringReference()));
  return true;
}

void ReceiveRewardPopupScrollRectItem::ShowCurrency(const app::Currency& currency,
                                                    const foundation::LocalizedString& amount) {
  _kind = Kind::Currency;
  ShowOnly(_currencyIcon ? &_currencyIcon->gameObject() : nullptr);
  if (_currencyIcon) {
    _currencyIcon->SetSprite(
        ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency, ui::CurrencySpriteSize::Large));
  }
  if (_nameText) {
    // The second argument depends on the amount: 1 passes false and 5 passes true, so the name can
    // differ between one and several.
    _nameText->SetLocalizedString(
        foundation::EnumExtensions::ToLocalization(currency.ToCurrencyType(), currency.Value() > 1));
  }
  ShowAmount(amount);
}

ReceiveRewardPopupScrollRectItem& ReceiveRewardPopupScrollRectItem::Build() {
  host::GameObject& root = host::GameObject::Create("ReceiveRewardCard");
  host::RectTransform::Ensure(root).SetSizeDelta({260, 340});
  root.Add<host::LayoutElement>().SetPreferredWidth(280);
  auto& item = root.Add<ReceiveRewardPopupScrollRectItem>();
  // Everything visible hangs under this child, and the slide-in tweener scales it from 0 to 1. The
  // root keeps its 260 by 340 size meanwhile, so the row does not shift while cards grow.
  host::GameObject& scale = parts::Element("Scale", root, {260, 340});
  item._scaleContainer = &scale.transform();
  item._slideInTweener = &parts::ScaleTweener("SlideIn", root, scale.transform(), 0.0f, 1.0f, 0.3f);
  parts::Picture("Background", scale, {260, 340});

  item._currencyIcon = &parts::Picture("CurrencyIcon", scale, {180, 180}, {0, 40});
  host::GameObject& card = parts::Element("Card", scale, {200, 240}, {0, 40});
  auto& preview = card.Add<popups::AnimalCardPreviewView>();
  host::GameObject& frameObject = parts::Element("Frame", card, {200, 240});
  auto& frame = frameObject.Add<popups::CardFrameView>();
  frame._background = &frameObject.Add<host::Image>();
  frame._portraitFrameGradient = &frameObject.Add<ui::FrameGradient>();
  frame._sprite = &parts::Picture("Portrait", frameObject, {180, 180});
  frame._frameSprite = &parts::Picture("FrameSprite", frameObject, {200, 240});
  frame._shadow = &parts::Picture("Shadow", frameObject, {200, 240}, {6, -6});
  frame._rareParticles = &parts::Element("RareParticles", frameObject);
  frame._legendaryParticles = &parts::Element("LegendaryParticles", frameObject);
  frame._questionmarkObject = &parts::Label("Questionmark", frameObject, {60, 60}).gameObject();
  preview._animalCardFrames.emplace_back(&frame);
  item._animalCardPreview = &preview;

  item._nameText = &parts::Label("Name", scale, {250, 60}, {0, -110});
  item._amountText = &parts::Label("Amount", scale, {250, 60}, {0, -150});
  // ShowOnly hides just the objects listed here. A further kind of preview has to join the list,
  // or it would stay visible behind the next one.
  item._previewObjects = {host::Ref<host::GameObject>(item._currencyIcon->gameObject()),
                          host::Ref<host::GameObject>(card)};
  return item;
}

host::Template<ReceiveRewardPopupScrollRectItem> ReceiveRewardPopupScrollRectItem::Template() {
  return host::Template<ReceiveRewardPopupScrollRectItem>("ReceiveRewardCard",
                                                          &ReceiveRewardPopupScrollRectItem::Build);
}

// ---- the popup ----

void ReceiveRewardPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _rewardDistributor = model.RewardDistributor();
  _rewardDistributorView = popupViewModel.RewardDistributorView();
  // The Active checks here and for the overlay make a repeated Initialize harmless: a second
  // subscription would run the handler twice per click.
  if (_collectButton && !_collectClicked.Active()) {
    // The cast gives the target the same type as the member pointer, since OnCloseClicked is
    // addressed through the base class.
    _collectClicked = host::EventSubscription<>::WhileAlive(
        *_collectButton, _collectButton->onClick, {static_cast<popups::Popup*>(this), &popups::Popup::OnCloseClicked});
  }
  ReceiveRewardPopupScrollRect* list = _rewardsPopupScrollRect.get();
  host::Button* overlay =
      list != nullptr && list->_animationOverlay ? list->_animationOverlay->Get<host::Button>() : nullptr;
  if (overlay != nullptr && !_overlayClicked.Active()) {
    _overlayClicked = host::EventSubscription<>::WhileAlive(
        *overlay, overlay->onClick,
        {static_cast<ui::RewardsScrollRectBase<ReceiveRewardPopupScrollRectItem>*>(list),
         &ui::RewardsScrollRectBase<ReceiveRewardPopupScrollRectItem>::OnAnimationOverlayClicked});
  }
}

void ReceiveRewardPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto receive = GetRequest<app::ReceiveRewardPopupRequest>();
  // A request of another type leaves before anything is held, so there is no frame rate to release
  // and nothing to pay later.
  if (!receive) return;
  app::FPSLimiter::PushUnlimitedFPSRequest(app::FPSLimitRequestSource::ReceiveRewardPopup);
  _holdsFrameRate = true;
  // The same request can be opened more than once, yet it is held once and so paid once. It is a
  // list because a different request may open while an earlier one is still held.
  if (std::find(_heldRequests.begin(), _heldRequests.end(), receive) == _heldRequests.end()) {
    _heldRequests.push_back(receive);
  }

  if (ReceiveRewardPopupScrollRect* list = _rewardsPopupScrollRect.get()) {
    const std::vector<RewardItemData> items = _rewardDistributorView
                                                  ? _rewardDistributorView->GetRewardItemDatas(receive->Reward)
                                                  : GetRewardItemDatas(receive->Reward);
    // The list needs its items before the animation starts, so Initialize comes first.
    list->Initialize(items, receive->Properties);
    list->StartAnimation();
  }
  if (_headerTitleText) {
    _headerTitleText->SetLocalizedString(foundation::EnumExtensions::ToLocalizedString(receive->RewardHeaderTitleType));
  }
  if (_headerTweener) {
    // Ends what may be left of an earlier opening, so that the title's tween starts afresh for
    // this request.
    _headerTweener->StopAndReset(false);
    _headerTweener->Play();
  }
}

// Requests are matched by identity, not by content, so two requests with equal rewards are paid
// separately. One that was never held, or was already paid, gets only the base handling: a second
// close of the same request finds no entry and returns.
void ReceiveRewardPopup::OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) {
  Popup::OnPopupRequestClosed(request, instant);
  const auto it =
      std::find_if(_heldRequests.begin(), _heldRequests.end(), [&](const auto& held) { return held == request; });
  if (it == _heldRequests.end()) return;
  // Let go before paying: what the callback does can never pay this request again.
  const std::shared_ptr<app::ReceiveRewardPopupRequest> closed = *it;
  // The copy in closed keeps the request alive after its entry is gone. The iterator must not be
  // used from here on.
  _heldRequests.erase(it);
  Pay(*closed);
}

// Distribution and callback are independent: a request may use either, both or neither. With both,
// the reward is added first, so the callback runs after the distributor has received it. If no
// distributor or popup manager is there, the error is logged and the callback still runs.
void ReceiveRewardPopup::Pay(const app::ReceiveRewardPopupRequest& request) {
  if (request.DistributeRewards) {
    if (_rewardDistributor != nullptr && PopupManager() != nullptr) {
      _rewardDistributor->AddPendingReward(request.Reward, request.WarehouseSource, request.CurrenciesEarnedReason,
                                           foundation::BuildingObtainSource::Reward, foundation::decimal(1), nullptr);
    } else {
      host::EngineLog::Error("[ReceiveRewardPopup] No running game takes the reward " + request.Reward.ToString());
    }
  }
  // Also without distributing: the requester may hand the reward out itself.
  if (request.OnCollect) request.OnCollect(request.Reward);
}

void ReceiveRewardPopup::OnPopupClosed() {
  // Clearing the flag after the release keeps a later OnDestroy from popping a second time. Held
  // requests are left alone here; only OnPopupRequestClosed and OnDestroy let them go.
  if (_holdsFrameRate) app::FPSLimiter::PopUnlimitedFPSRequest(app::FPSLimitRequestSource::ReceiveRewardPopup);
  _holdsFrameRate = false;
  if (_rewardsPopupScrollRect) _rewardsPopupScrollRect->Deinitialize();
  Popup::OnPopupClosed();
}

void ReceiveRewardPopup::OnDestroy() {
  // Covers a popup destroyed while still open, which would otherwise leave the frame rate
  // unlimited for good.
  if (_holdsFrameRate) app::FPSLimiter::PopUnlimitedFPSRequest(app::FPSLimitRequestSource::ReceiveRewardPopup);
  _holdsFrameRate = false;
  // Gone with the scene: the requesters still hold what was not paid.
  _heldRequests.clear();
  _collectClicked.Reset();
  _overlayClicked.Reset();
  Popup::OnDestroy();
}

// ---- template ----

ReceiveRewardPopup& ReceiveRewardPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("ReceiveRewardPopup", {1000, 900});
  auto& popup = frame.root.Add<ReceiveRewardPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;

  ui::VRNText& header = parts::Label("Header", panel, {700, 100}, {0, 350});
  popup._headerTitleText = &header;
  popup._headerTweener = &parts::ScaleTweener("HeaderTween", panel, header.gameObject().transform(), 0.6f, 1.0f, 0.3f);

  host::GameObject& listObject = parts::Element("RewardList", panel, {900, 400}, {0, 50});
  // One pitch wide and centred: with the content at (0, 0) the first card stands in the middle,
  // and the row runs on to the right, a card (260) and the spacing (20) per pitch (280, the card's
  // preferred width).
  host::GameObject& content = parts::Element("Content", listObject, {280, 340});
  auto& row = content.Add<ui::layout::HorizontalLayoutGroup>();
  // The row does not resize its cards, so each keeps the 260 by 340 set in its own Build.
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetSpacing(20);
  // One card and its paddings fill the content exactly: 10 + 260 + 10 = 280, which puts the card's
  // centre at 140, the middle of the content.
  row.SetPadding({10, 10, 0, 0});
  row.SetChildAlignment(host::TextAnchor::MiddleCenter);
  auto& list = listObject.Add<ReceiveRewardPopupScrollRect>();
  list.content = &host::RectTransform::Ensure(content);
  list.horizontal = true;
  list.vertical = false;
  // The list moves its content itself, snapping from card to card and to the nearest card after a
  // drag; the row is wider than its one-pitch content, so bounds would pull every snap back to 0.
  list.movementType = host::ScrollView::MovementType::Unrestricted;
  // Without inertia a released drag does not coast on against the list's own snapping.
  list.inertia = false;
  list._itemTemplate = ReceiveRewardPopupScrollRectItem::Template();
  list._backToCenterSnapCurve = host::AnimationCurve::EaseInOut(0, 0, 1, 1);
  list._slideInSnapCurve = host::AnimationCurve::EaseInOut(0, 0, 1, 1);
  list._focusSnapCurve = host::AnimationCurve::EaseInOut(0, 0, 1, 1);
  // The scale runs from 1 at 0 down to 0.8 at 600, so 300 gives 0.9.
  list._itemScaleCurve = host::AnimationCurve::EaseInOut(0, 1, 600, 0.8f);
  list._scaleItems = true;
  list._slideItemDelay = 0.1f;
  host::GameObject& overlay = parts::Picture("AnimationOverlay", listObject, {900, 400}).gameObject();
  // A tap on the list during the intro skips it.
  overlay.Add<host::Button>();
  // The overlay spans the whole 900 by 400 list and would take the taps meant for the cards, so it
  // starts switched off.
  overlay.SetActive(false);
  list._animationOverlay = &overlay;
  popup._rewardsPopupScrollRect = &list;

  ui::VRNText* label = nullptr;
  popup._collectButton = &parts::Button("CollectButton", panel, label, {360, 120}, {0, -330}, "collect");
  return popup;
}

popups::PopupTemplate ReceiveRewardPopup::Template() {
  return popups::PopupTemplate::Of<ReceiveRewardPopup>(&ReceiveRewardPopup::Build);
}

}  // namespace fernwake::views
