#pragma once
// The breeding center's screen: one slot view per breeding slot plus, while another slot can be
// bought, one that offers it; results that finish while the screen is on top open one after the
// other. And the explanation of breeding on two pages, whose frames lead to the habitats and to the
// card packs that give the gems.
//
// The overview follows the slot count for its whole life and the slot states while it is open;
// its slot views only grow and are bound again at every opening. A slot view unbound from its slot
// hears nothing more from it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/breeding_center_overview_popup_request.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_popup_requests.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"
#include "views/hud/hud_widgets.h"
#include "views/hud/popup_currency_bars.h"
#include "views/island/building_info_elements.h"

namespace fernwake::views {
using namespace popups;

class BreedingSlotView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::GameObject> _startGroup;
  host::Ref<host::GameObject> _lockedGroup;
  host::Ref<host::GameObject> _breedingGroup;
  host::Ref<host::Image> _portraitImage;
  host::Ref<host::Image> _frameImage;
  host::Ref<host::GameObject> _progressBar;
  host::Ref<host::Image> _progressForegroundFill;
  host::Ref<host::Image> _progressBackgroundFill;
  host::Ref<ui::VRNText> _chanceText;
  host::Ref<ui::timers::TimingTimerView> _countdown;
  host::Ref<ui::buttons::VRNButton> _revealButton;
  host::Ref<host::GameObject> _revealFallbackText;
  host::Ref<CardCurrencyView> _cardCostView;
  host::Ref<ui::buttons::VRNButton> _frameButton;
  host::Ref<ui::buttons::VRNButton> _startButton;
  host::Ref<ui::buttons::VRNButton> _purchaseButton;
  std::shared_ptr<host::Sprite> _commonFrameSprite, _rareFrameSprite, _legendaryFrameSprite;

  // Binds the view to the slot, or to none (the purchase view). The managers must outlive the view.
  // resultClosed runs after a breed popup this view opened has closed.
  void Initialize(habitats::BreedingSlot* breedingSlot, habitats::BreedingManager& breedingManager,
                  app::PopupManager& popupManager, std::function<void()> resultClosed = nullptr);
  // Leaves the slot's events and forgets it.
  void Unbind();
  void Draw();

  void OnFrameClicked();
  void OnStartClicked();
  void OnPurchaseClicked();

  habitats::BreedingSlot* Slot() const { return _breedingSlot.get(); }
  bool IsPurchaseView() const { return _isBound && _breedingSlot.address() == nullptr; }
  host::GameObject* ButtonMaskTransform() const { return _startButton ? &_startButton->gameObject() : nullptr; }
  host::GameObject* FrameMaskTransform() const { return _frameButton ? &_frameButton->gameObject() : nullptr; }

 protected:
  void OnDestroy() override;

 private:
  static void SetActive(const host::Ref<host::GameObject>& object, bool active);

  host::LifetimePtr<habitats::BreedingSlot> _breedingSlot;
  habitats::BreedingManager* _breedingManager = nullptr;
  app::PopupManager* _popupManager = nullptr;
  bool _isBound = false;
  std::function<void()> _resultClosed;
  host::EventSubscription<> _started;
  host::EventSubscription<> _chanceChanged;
  host::EventSubscription<habitats::BreedingSlot&> _routineEnded;
  std::vector<host::EventSubscription<>> _clicks;
  host::LifetimeToken _lifetime;
};

class BreedingCenterOverviewPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = buildings::BreedingPopupTypes::BreedingCenterOverviewPopup;

  // Authored.
  std::optional<host::Template<BreedingSlotView>> _slotViewTemplate;
  host::Ref<host::GameObject> _gridContainer;
  host::Ref<StaticPopupCurrencyBarsCurrencyBarView> _purpleGemBar;
  host::Ref<StaticPopupCurrencyBarsCurrencyBarView> _orangeGemBar;
  host::Ref<StaticPopupCurrencyBarsCurrencyBarView> _greenGemBar;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(buildings::BreedingCenterOverviewPopupRequest::AnalyticsScreenName);
  }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  // The view that shows that slot, or none.
  BreedingSlotView* GetBreedingSlotView(const habitats::BreedingSlot& slot) const;
  const std::vector<host::Ref<BreedingSlotView>>& SlotViews() const { return _slotViews; }

  static BreedingCenterOverviewPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

 private:
  void UpdateSlotViews();
  // The view of the slot that breeds that baby, else the first finished one not yet seen; its frame
  // is tapped.
  void OpenCompletedSlot(const habitats::HabitatAnimalSlot* firstRevealSlot);
  void OnSlotStateChanged();
  void UnbindAll();
  habitats::BreedingManager* Manager() const { return _managerLifetime.expired() ? nullptr : _breedingManager; }

  habitats::BreedingManager* _breedingManager = nullptr;
  std::weak_ptr<const void> _managerLifetime;
  std::vector<host::Ref<BreedingSlotView>> _slotViews;
  host::EventSubscription<> _slotCountChanged;
  host::EventSubscription<habitats::BreedingSlot&> _slotStateChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

class BreedingInfoPopup final : public Popup {
 public:
  using BreedingInfoFrameType = views::BreedingInfoFrameType;
  static constexpr app::PopupType Type = habitats::BreedingPopupTypes::BreedingInfoPopup;

  // Authored.
  host::Ref<ui::VRNText> _topText;
  host::Ref<ui::VRNText> _bottomText;
  host::Ref<host::GameObject> _firstPageFrames;
  host::Ref<host::GameObject> _secondPageFrames;
  host::Ref<ui::buttons::VRNButton> _pageButton;
  host::Ref<ui::VRNText> _pageButtonText;
  std::vector<host::Ref<BreedingInfoFrame>> _infoFrames;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(habitats::BreedingInfoPopupRequest::AnalyticsScreenName);
  }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  void OnPageButtonClicked();
  void OnFrameClicked(BreedingInfoFrameType type);
  bool IsSecondPage() const { return _secondPage; }

  static BreedingInfoPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

 private:
  void ShowPage();

  island::IslandsManager* _islandsManager = nullptr;
  habitats::BreedingManager* _breedingManager = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  bool _secondPage = false;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
