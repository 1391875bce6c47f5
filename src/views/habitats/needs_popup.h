#pragma once
// The base of the popups whose bar of currency buttons the player drags onto the island: food onto
// hungry habitats (feed mode), Water onto wilted decorations (water mode). While open the game is in
// the popup's gameplay mode; the buttons are sorted by the level that unlocks their currency's first
// building; a floating copy of the dragged button follows the finger, and the building under the
// finger (a ray from the island camera into the 2D colliders) gets the kind's drag handling.
//
// Everything the popup subscribes to or sets ends with it: the buttons' balance subscriptions and
// events, and the gameplay mode, which goes back to Normal only while it is still the popup's own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/building_properties.h"
#include "buildings/modes/gameplay_mode_manager.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/input/colliders2d.h"
#include "host/input/pointer_data.h"
#include "host/math/vector.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/popup.h"
#include "views/habitats/need_button.h"

namespace fernwake::views {

class TARNBuildingView;

// How the needs popups pay for what they drop. The game's form is the game state's spend, whose
// answer (success or not) comes through the callback, at once or once a get-more offer was
// answered; a spend refused outright never answers.
class NeedsPayment {
 public:
  using Answer = std::function<void(bool success)>;
  virtual ~NeedsPayment() = default;
  virtual void Spend(economy::GameState& gameState, const app::Currency& price,
                     foundation::CurrenciesSpentReason reason, Answer answer);
};

class NeedsPopup : public popups::Popup {
 public:
  using GamePlayModeType = island::GamePlayMode;

  // Authored.
  std::vector<host::Ref<NeedButton>> _needButtons;
  host::Ref<NeedButton> _draggableNeedButton;
  host::Ref<host::RectTransform> _rectTransform;
  host::Ref<host::Image> _raycastTarget;

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  // ---- the kind's operations
  virtual GamePlayModeType GamePlayMode() const = 0;
  virtual void HandleDragEvent(NeedButton& button, TARNBuildingView* buildingView, bool isDragging) = 0;
  virtual bool IsValidBuildingForPopup(const app::TARNBuildingProperties& building,
                                       foundation::CurrencyType currencyType) const = 0;

  // The first unlock level of the earliest building record this popup accepts for the currency; 0
  // without one (or without a balance).
  int32_t UnlockLevel(foundation::CurrencyType currencyType) const;
  // For tutorial pointers: the mask of the button of that currency, or none.
  host::RectTransform* GetNeedsButtonMaskTransform(foundation::CurrencyType currencyType) const;
  // The park building view under a screen point of the current island view, or none.
  TARNBuildingView* FindBuildingView(host::Vector2 screenPosition) const;
  // The buttons in the order they are laid out (after the last opening).
  const std::vector<host::Ref<NeedButton>>& SortedButtons() const { return _sortedButtons; }

  // The bar's stand-in layout: one button per currency along the bottom of the screen, the floating
  // copy and the full-screen target that keeps the island from taking the drag.
  static void BuildBar(NeedsPopup& popup, host::GameObject& root, host::GameObject& panel,
                       const std::vector<foundation::CurrencyType>& currencies);

  // Tests and fuzz targets stand in for the economy's answers.
  void SetPayment(std::shared_ptr<NeedsPayment> payment) { _payment = std::move(payment); }

  // ---- the buttons' events
  void OnButtonDraggingChanged(NeedButton& button, host::PointerData& data, bool isDragging);
  void OnButtonDrag(NeedButton& button, host::PointerData& data);
  void OnButtonTap(NeedButton& button, host::PointerData& data);

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

  economy::GameState* GameState() const { return _gameState; }
  NeedsPayment& Payment() const { return *_payment; }
  // Shows the dragged button's currency and amount on the floating copy.
  void CopyToDraggableButton(const NeedButton& button);

 private:
  void ReleaseButtons();
  void RestoreGameplayMode();

  economy::GameState* _gameState = nullptr;
  const app::Properties* _properties = nullptr;
  ui::IIslandsManagerView* _islandsManagerView = nullptr;
  buildings::GameplayModeManager* _gameplayModeManager = nullptr;
  std::weak_ptr<const void> _gameplayModeManagerLifetime;
  bool _ownsMode = false;
  std::shared_ptr<NeedsPayment> _payment = std::make_shared<NeedsPayment>();
  std::vector<host::Ref<NeedButton>> _sortedButtons;
  mutable std::vector<host::Collider2D*> _hits;
  std::vector<host::EventSubscription<NeedButton&, host::PointerData&, bool>> _draggingSubscriptions;
  std::vector<host::EventSubscription<NeedButton&, host::PointerData&>> _dragSubscriptions;
};

}  // namespace fernwake::views
