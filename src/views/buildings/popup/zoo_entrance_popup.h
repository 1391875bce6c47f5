#pragma once
// The park entrance's information popup: the player's level, name and invite code, the park's
// name, zoo level, appeal and the entrance's profit and capacity with what the next zoo level adds,
// the entrance styles to pick from, and tabs. The Style and Inventory tabs are not built yet: they
// show the work-in-progress message and return to Info.
//
// The style views are made once, when the popup is initialised; each follows its style's active flag while
// the popup is open. The tab last shown is remembered while the popup object lives.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/device/user.h"
#include "app/profile/about_you_data.h"
#include "buildings/styles/zoo_entrance_styles_manager.h"
#include "buildings/zoo_entrance_building.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/text/localized_string.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/canvas.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/buttons/vrn_button_components.h"
#include "ui/tabs/tab_controller.h"
#include "ui/text/vrn_text.h"
#include "views/island/building_info_elements.h"

namespace fernwake::views {

using island::ZooEntranceTabType;

// A tab button on its own canvas, so that the selected tab can be drawn over the others.
class ZooEntranceTabView final : public ui::tabs::TabView<ZooEntranceTabType> {
 public:
  // Authored.
  host::Ref<host::Canvas> _canvas;
  // The looks that follow the button's interactable flag (the selected tab's is off).
  std::vector<host::Ref<ui::buttons::VRNButtonComponent>> _buttonStyleObjects;

  void Initialize(OnClickedCallback onClicked) override;
  void SetSortingOrder(int order);
};

class ZooEntranceTabController final : public ui::tabs::TabController<ZooEntranceTabView, ZooEntranceTabType> {
 public:
  static constexpr int TabSortingOffset = 1;
  static constexpr int SelectedTabSortingOffset = 2;

  // Every tab one above the popup, the selected one two above.
  void UpdateSortingOrders(int popupSortingOrder);
};

// What one tab shows.
class ZooEntrancePopupContent final : public host::Behaviour {
 public:
  // Authored.
  ZooEntranceTabType _tabType = ZooEntranceTabType::Info;

  ZooEntranceTabType TabType() const { return _tabType; }
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
};

class ZooEntrancePopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = island::IslandPopupTypes::ZooEntrancePopup;
  static constexpr const char* ComingSoonKey = "velto.coming";
  static constexpr const char* UnknownInviteCode = "Unknown";
  static constexpr const char* AppealInformationKey = "park_entrance_appeal_information";
  static constexpr const char* AppealKey = "stat.appeal";
  static constexpr const char* EditPlayerNameHeaderKey = "edit_your_name";
  static constexpr const char* EditParkNameHeaderKey = "edit_your_park_name";
  static constexpr int32_t MaxPlayerNameCharacters = 12;
  static constexpr int32_t MaxParkNameCharacters = 24;

  // Authored.
  host::Ref<ui::VRNText> _playerLevelText;
  host::Ref<ui::VRNText> _playerNameText;
  host::Ref<ui::VRNText> _openedOnText;
  host::Ref<ui::VRNText> _visitedByText;
  host::Ref<ui::VRNText> _heartsReceivedText;
  host::Ref<ui::VRNText> _inviteCodeText;
  host::Ref<ui::VRNText> _xpToNextLevelText;
  host::Ref<ui::VRNText> _parkNameText;
  host::Ref<ui::VRNText> _zooLevelText;
  host::Ref<ui::VRNText> _appealDescriptionText;
  host::Ref<ui::VRNText> _appealText;
  host::Ref<ui::VRNText> _appealToNextZooLevelText;
  host::Ref<ui::VRNText> _profitText;
  host::Ref<ui::VRNText> _nextLevelProfitText;
  host::Ref<ui::VRNText> _capacityText;
  host::Ref<ui::VRNText> _nextLevelCapacityText;
  std::optional<host::Template<ZooEntrancePopupStyleView>> _styleViewTemplate;
  host::Ref<host::GameObject> _styleViewContainer;
  host::Ref<ZooEntranceTabController> _tabController;
  std::vector<host::Ref<ZooEntrancePopupContent>> _contents;
  host::Ref<ui::buttons::VRNButton> _editPlayerNameButton;
  host::Ref<ui::buttons::VRNButton> _editParkNameButton;
  host::Ref<ui::buttons::VRNButton> _copyButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return std::string(island::ZooEntrancePopupRequest::AnalyticsScreenName); }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void UpdateSortingOrder() override;

  // What the next zoo level adds: "+N" for a gain, "−N" for a loss, "0" for none.
  static foundation::LocalizedString NextLevelValueText(int64_t extra);

  void OnEditPlayerNameClicked();
  void OnEditParkNameClicked();
  // Puts the shown invite code on the clipboard.
  void OnCopyClicked();

  // None while closed or once the entrance is gone.
  buildings::ZooEntranceBuilding* Building() const { return _building.get(); }
  const std::vector<host::Ref<ZooEntrancePopupStyleView>>& StyleViews() const { return _styleViews; }
  std::optional<ZooEntranceTabType> LastActiveTab() const { return _lastActiveTab; }
  // The invite code the popup shows: the user key, or "Unknown" without one.
  std::string InviteCode() const;

  static ZooEntrancePopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

 private:
  void CreateStyleViews();
  void UpdateTexts();
  void ShowContent(ZooEntranceTabType tab);
  void OnTabChanged(ZooEntranceTabType tab) { ShowContent(tab); }
  void OnStyleSelected(island::IZooEntranceStyle& style);
  void SetPlayerName(const std::string& name);
  void SetParkName(const std::string& name);

  economy::GameState* _gameState = nullptr;
  economy::GameStats* _gameStats = nullptr;
  app::AboutYouData* _aboutYouData = nullptr;
  app::User* _user = nullptr;
  buildings::ZooEntranceStylesManager* _stylesManager = nullptr;
  ui::PurchaseHandler* _purchaseHandler = nullptr;
  ui::IAPStoreWatchers* _store = nullptr;
  host::LifetimePtr<buildings::ZooEntranceBuilding> _building;
  std::vector<host::Ref<ZooEntrancePopupStyleView>> _styleViews;
  bool _styleViewsCreated = false;
  std::optional<ZooEntranceTabType> _lastActiveTab;
  host::EventSubscription<ZooEntranceTabType> _tabChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
