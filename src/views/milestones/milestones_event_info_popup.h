#pragma once
// The info popup of a running milestone event, in two pages. EventInfo: a row of steps (manage the
// park, collect the event's points, earn rewards, complete tasks), in the order and with the
// button actions of the event kind's info items, with arrows between them and the gold pass below.
// CollectEventCurrencyInfo: the park actions that can make the event's points pop up. A step's
// button may open the event popup on a tab: an event popup already under the info popup switches
// its tab rather than opening a second one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/localized_string.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "host/ui/scroll_view.h"
#include "milestones/ports/milestones_events.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/pool/template_pool.h"
#include "ui/text/vrn_text.h"
#include "ui/widgets/event_image.h"
#include "views/milestones/milestones_event_popup.h"

namespace fernwake::views {

using tutorials::MilestonesEventInfoActionType;
using tutorials::MilestonesEventInfoItemType;
using tutorials::MilestonesEventInfoPopupContentType;

// The title and button keys of a step; its title is formatted with the currency's name text.
struct MilestonesEventInfoItemTexts {
  foundation::LocalizedString title;
  foundation::LocalizedString button;
};
MilestonesEventInfoItemTexts GetMilestonesEventInfoItemTexts(MilestonesEventInfoItemType type,
                                                             const foundation::LocalizedString& currencyNameText);

// ---------------------------------------------------------------- pages

class MilestonesEventInfoPopupContentView : public host::Behaviour {
 public:
  virtual void Show() { gameObject().SetActive(true); }
  virtual void Hide() { gameObject().SetActive(false); }
  bool IsShown() const { return gameObject().activeSelf(); }
};

// The art of one item type in a step: only the containers of the step's own type show.
class MilestonesEventInfoPopupEventInfoContentItemContainerView final : public host::Behaviour {
 public:
  // Authored.
  MilestonesEventInfoItemType _itemType = MilestonesEventInfoItemType::ManageYourPark;
  std::vector<host::Ref<ui::widgets::EventImage>> _eventImages;
};

class MilestonesEventInfoPopupEventInfoContentItemView final : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _buttonText;
  host::Ref<ui::buttons::VRNButton> _button;
  std::vector<host::Ref<MilestonesEventInfoPopupEventInfoContentItemContainerView>> _containerViews;

  void Initialize(MilestonesEventInfoItemType type, events::RequestableAsset* eventAsset, const std::string& currencyName,
                  const foundation::LocalizedString& currencyNameText, std::function<void()> buttonAction);
  // Unbinds the event images and drops the action.
  void Deinitialize() override;
  void OnButtonClicked();
  MilestonesEventInfoItemType ItemType() const { return _itemType; }

 private:
  MilestonesEventInfoItemType _itemType = MilestonesEventInfoItemType::ManageYourPark;
  std::function<void()> _buttonAction;
  host::EventSubscription<> _clicked;
};

// The arrow between two steps.
class MilestonesEventInfoPopupEventInfoContentArrowView final : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  void Deinitialize() override {}
};

class MilestonesEventInfoPopupEventInfoContentItemViewPool final
    : public ui::TemplatePool<MilestonesEventInfoPopupEventInfoContentItemView> {
 public:
  using TemplatePool::TemplatePool;
};
class MilestonesEventInfoPopupEventInfoContentArrowViewPool final
    : public ui::TemplatePool<MilestonesEventInfoPopupEventInfoContentArrowView> {
 public:
  using TemplatePool::TemplatePool;
};

class MilestonesEventInfoPopupEventInfoContentView final : public MilestonesEventInfoPopupContentView {
 public:
  struct Actions {
    std::function<void(MilestonesEventInfoPopupContentType)> switchContent;
    std::function<void()> close;
    std::function<void()> openGoldPass;
    std::function<void(MilestonesEventTab)> openEventPopup;
  };

  // Authored.
  host::Ref<MilestonesEventInfoPopupEventInfoContentItemViewPool> _itemPool;
  host::Ref<MilestonesEventInfoPopupEventInfoContentArrowViewPool> _arrowPool;
  host::Ref<host::GameObject> _itemContainer;
  host::Ref<ui::VRNText> _goldPassDescriptionText;
  host::Ref<host::ScrollView> _scrollArea;
  host::Ref<ui::buttons::VRNButton> _goldPassButton;

  void Setup(const tutorials::MilestonesEventInfoItems& infoItems, events::RequestableAsset* eventAsset,
             const std::string& currencyName, const foundation::LocalizedString& currencyNameText, Actions actions);
  void Clear();
  void OnGoldPassButtonClicked();

  const std::vector<MilestonesEventInfoPopupEventInfoContentItemView*>& Items() const { return _items; }
  size_t ArrowCount() const { return _arrows.size(); }

 private:
  std::function<void()> ButtonAction(MilestonesEventInfoActionType type) const;

  Actions _actions;
  std::vector<MilestonesEventInfoPopupEventInfoContentItemView*> _items;
  std::vector<MilestonesEventInfoPopupEventInfoContentArrowView*> _arrows;
  host::EventSubscription<> _goldPassClicked;
};

class MilestonesEventInfoPopupCollectEventCurrencyInfoContentItemView final : public host::Behaviour,
                                                                             public ui::IObjectPoolElement {
 public:
  // Authored.
  host::Ref<host::Image> _actionImage;
  host::Ref<ui::VRNText> _actionText;

  void Initialize(foundation::ActionType actionType);
  void Deinitialize() override {}
  foundation::ActionType ActionType() const { return _actionType; }

 private:
  foundation::ActionType _actionType = foundation::ActionType::CollectAppeal;
};

class MilestonesEventInfoPopupCollectEventCurrencyInfoContentItemViewPool final
    : public ui::TemplatePool<MilestonesEventInfoPopupCollectEventCurrencyInfoContentItemView> {
 public:
  using TemplatePool::TemplatePool;
};

class MilestonesEventInfoPopupCollectEventCurrencyInfoContentView final : public MilestonesEventInfoPopupContentView {
 public:
  // Authored.
  host::Ref<MilestonesEventInfoPopupCollectEventCurrencyInfoContentItemViewPool> _itemPool;
  host::Ref<host::GameObject> _itemContainer;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<host::ScrollView> _scrollArea;
  host::Ref<ui::buttons::VRNButton> _okButton;

  void Setup(milestones::IMilestonesEvent& event, const foundation::LocalizedString& currencyNameText,
             std::function<void(MilestonesEventInfoPopupContentType)> switchContent);
  void Clear();

  const std::vector<MilestonesEventInfoPopupCollectEventCurrencyInfoContentItemView*>& Items() const { return _items; }

 private:
  std::function<void(MilestonesEventInfoPopupContentType)> _switchContent;
  std::vector<MilestonesEventInfoPopupCollectEventCurrencyInfoContentItemView*> _items;
  host::EventSubscription<> _okClicked;
};

// ---------------------------------------------------------------- popup

class MilestonesEventInfoPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = tutorials::MilestonesPopupTypes::MilestonesEventInfoPopup;
  static constexpr const char* ScreenName = "milestones_event_info";

  // Authored.
  host::Ref<ui::VRNText> _subtitleText;
  host::Ref<host::Image> _headerGradient;
  host::Ref<host::Image> _backgroundGradient;
  host::Ref<host::Image> _backgroundImage;
  host::Ref<MilestonesEventInfoPopupEventInfoContentView> _eventInfoContent;
  host::Ref<MilestonesEventInfoPopupCollectEventCurrencyInfoContentView> _collectEventCurrencyInfoContent;
  // Settable by tests: the art the popup looks up.
  const MilestonesEventAssetCollection* _assets = &MilestonesEventAssetCollection::StandIn();

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  // None while no page shows.
  std::optional<MilestonesEventInfoPopupContentType> ShownContent() const { return _shownContent; }
  milestones::IMilestonesEvent* MilestonesEvent() const { return _event.get(); }
  void SwitchContent(MilestonesEventInfoPopupContentType type);
  void OpenEventPopup(MilestonesEventTab tab);

  static MilestonesEventInfoPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

 private:
  void ClearContents();

  host::LifetimePtr<milestones::IMilestonesEvent> _event;
  std::optional<MilestonesEventInfoPopupContentType> _shownContent;
};

}  // namespace fernwake::views
