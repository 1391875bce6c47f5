#pragma once
// The receive-reward popup: a reward shown as an animated list of cards, one per building, walker
// and currency it holds. Closing the popup hands the reward to the reward queue (when the request
// asks for that) and then to the requester's collect callback.
//
// One view shows every receive-reward request: a second one refreshes the view over the first,
// which shows again when the second closes. Each request pays when that request closes in the
// queue, whichever one the view shows then, and only once; a refresh pays nothing, and a request
// the queue drops or whose view goes with the scene pays nothing (its requester still holds the
// reward and offers it again).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/popup_types.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/rewards/reward_distributor_view.h"
#include "economy/rewards/reward_item_data.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "popups/card_frame_view.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/ports/buildings.h"
#include "ui/ports/walkers.h"
#include "ui/rewardlists/receive_rewards_popup_scroll_rect.h"
#include "ui/rewardlists/reward_scroll_rect_item.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {
using namespace economy;

// One card of the list: a building, a walker, an animal card or a currency with its amount.
class ReceiveRewardPopupScrollRectItem : public ui::RewardScrollRectItem {
 public:
  // What the card shows.
  enum class Kind { None, Building, Walker, Card, Currency };

  // Authored. The building and walker images come with their subsystems; until then a template
  // has none and such a card shows its name only.
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<host::Image> _currencyIcon;
  host::Ref<popups::AnimalCardPreviewView> _animalCardPreview;
  host::Ref<ui::WalkerImage> _walkerImage;
  host::Ref<ui::VRNText> _nameText;
  host::Ref<ui::VRNText> _amountText;
  // The pictures' objects: only the one of the card's kind is shown.
  std::vector<host::Ref<host::GameObject>> _previewObjects;

  // A card currency without a card record (a damaged save or server reward) is logged with its
  // name and shown as a plain currency.
  void Initialize(const RewardItemData& data, const app::Properties& properties);

  Kind Shown() const { return _kind; }

  // The stand-in card, without building or walker images.
  static ReceiveRewardPopupScrollRectItem& Build();
  static host::Template<ReceiveRewardPopupScrollRectItem> Template();

 private:
  void ShowOnly(host::GameObject* preview);
  void ShowAmount(const foundation::LocalizedString& amount);
  bool TryShowCard(const app::Currency& currency, const app::Properties& properties);
  void ShowCurrency(const app::Currency& currency, const foundation::LocalizedString& amount);

  Kind _kind = Kind::None;
};

using ReceiveRewardPopupScrollRect = ui::ReceiveRewardsPopupScrollRect<ReceiveRewardPopupScrollRectItem>;

class ReceiveRewardPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::ReceiveRewardPopup;
  static constexpr const char* ScreenName = "receive_currencies";

  // Authored.
  host::Ref<ReceiveRewardPopupScrollRect> _rewardsPopupScrollRect;
  host::Ref<ui::tweening::Tweener> _headerTweener;
  host::Ref<ui::VRNText> _headerTitleText;
  host::Ref<ui::buttons::VRNButton> _collectButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) override;

  // The requests shown and not yet paid, in the order they were first shown.
  const std::vector<std::shared_ptr<app::ReceiveRewardPopupRequest>>& HeldRequests() const { return _heldRequests; }

  static ReceiveRewardPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void Pay(const app::ReceiveRewardPopupRequest& request);

  RewardDistributor* _rewardDistributor = nullptr;
  host::Ref<RewardDistributorView> _rewardDistributorView;
  std::vector<std::shared_ptr<app::ReceiveRewardPopupRequest>> _heldRequests;
  bool _holdsFrameRate = false;
  host::EventSubscription<> _collectClicked;
  host::EventSubscription<> _overlayClicked;
};

}  // namespace fernwake::views
