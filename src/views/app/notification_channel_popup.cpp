/*
 * Builds one row for each notification channel that is shown in the settings, and lets a row's
 * check box flip its channel directly. The channel itself holds the state and a row reads it
 * whenever it draws, so there is no separate model, and closing the popup has no choice to apply.
 * Opening scrolls the list and holds the frame rate; closing or destruction releases it.
 */
#include "views/app/notification_channel_popup.h"

#include <utility>

#include "host/core/log.h"
#include "host/math/color.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "views/app/popup_scroll_list.h"

namespace fernwake::views {
using namespace popups;

// Stores the channel without drawing; the caller has to follow with UpdateVisuals, or the row
// keeps the template's look.
void NotificationChannelPopupItemView::Initialize(std::shared_ptr<app::INotificationChannel> channel) {
  _notificationChannel = std::move(channel);
}

void NotificationChannelPopupItemView::UpdateVisuals() {
  if (!_notificationChannel) return;
  const app::NotificationChannelSettings& settings = _notificationChannel->Settings();
  // Read once, so that both texts and the check mark show the same state.
  const bool enabled = _notificationChannel->IsEnabled();
  const ui::TextStyleType style = enabled ? ui::TextStyleType::BlackShSt : ui::TextStyleType::DarkBeigeGr;
  if (ui::VRNText* title = _titleText.get()) {
    title->SetLocalizedString(settings.Name);
    title->ApplyStyle(style);
  }
  if (ui::VRNText* description = _descriptionText.get()) {
    description->SetLocalizedString(settings.Action);
    description->ApplyStyle(style);
  }
  if (host::GameObject* checkMark = _checkMarkObject.get()) checkMark->SetActive(enabled);
}

void NotificationChannelPopupItemView::OnCheckboxClicked() {
  if (!_notificationChannel) return;
  // The flip comes before the redraw, which asks the channel for its state again instead of
  // assuming the result. When an enabled channel is turned off, the mark disappears and both texts
  // take the disabled style.
  _notificationChannel->ToggleEnabled();
  UpdateVisuals();
}

void NotificationChannelPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  host::GameObject* container = _notificationChannelPopupItemViewContainer.get();
  for (const std::shared_ptr<app::INotificationChannel>& channel : app::NativeBindings::AllNotificationChannels()) {
    // Null and hidden channels get no row, so a row's index is not its channel's index: of three
    // channels with the second hidden, ItemViews() has two entries, and its second is the third
    // channel.
    if (!channel || !channel->Settings().ShowInSettings) continue;
    // Tested inside the loop, so a popup with no channel to show logs nothing, while the first one
    // that needs a row logs a single error and ends the building.
    if (!_notificationChannelPopupItemViewTemplate || container == nullptr) {
      host::EngineLog::Error("[NotificationChannelPopup] No row template to list the notification channels with");
      return;
    }
    NotificationChannelPopupItemView& view = host::Instantiate(*_notificationChannelPopupItemViewTemplate, container);
    view.gameObject().SetActive(true);
    view.Initialize(channel);
    // Needed here because Initialize on the row does not draw.
    view.UpdateVisuals();
    _notificationChannelPopupItemViews.emplace_back(&view);
  }
}

void NotificationChannelPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  if (host::ScrollView* scroll = _scrollRect.get()) scroll->SetVerticalNormalizedPosition(1);
  _frameRate.Hold();
}

void NotificationChannelPopup::OnPopupClosed() {
  _frameRate.Release();
  Popup::OnPopupClosed();
}

void NotificationChannelPopup::OnDestroy() {
  // Covers a popup destroyed while open, when the release in OnPopupClosed has not run.
  _frameRate.Release();
  _notificationChannelPopupItemViews.clear();
  Popup::OnDestroy();
}

NotificationChannelPopup& NotificationChannelPopup::Build() {
  PopupFrame frame = BuildPopupFrame("NotificationChannelPopup", {900, 1200});
  auto& popup = frame.root.Add<NotificationChannelPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {800, 100}, {0, 530}, "notifications");
  parts::Button("CloseButton", panel, {100, 100}, {400, 550}, "close_symbol")
      .onClick.Subscribe({static_cast<Popup*>(&popup), &Popup::OnCloseClicked});
  // Measured from the panel's centre, 960 at y -40 reaches from 440 down to -520, below the
  // title's lower edge at 480 and inside the panel's half height of 600.
  const PopupScrollList list = BuildPopupScrollList(panel, {800, 960}, {0, -40});
  popup._scrollRect = &list.scroll;
  popup._notificationChannelPopupItemViewContainer = &list.content;
  popup._notificationChannelPopupItemViewTemplate = host::Template<NotificationChannelPopupItemView>(
      "NotificationChannelItem", []() -> NotificationChannelPopupItemView& {
        host::GameObject& row = host::GameObject::Create("NotificationChannelItem");
        host::RectTransform::Ensure(row).SetSizeDelta({760, 110});
        auto& view = row.Add<NotificationChannelPopupItemView>();
        view._titleText = &parts::Label("TitleText", row, {560, 60}, {-80, 20});
        view._descriptionText = &parts::Label("DescriptionText", row, {560, 40}, {-80, -30});
        // The texts are 560 wide at x -80 and so end at 200; the box is 90 wide at x 300 and
        // starts at 255. Wider texts would soon run under it.
        auto& checkbox = parts::Button("Checkbox", row, {90, 90}, {300, 0}, {});
        checkbox.onClick.Subscribe({&view, &NotificationChannelPopupItemView::OnCheckboxClicked});
        host::GameObject& checkMark = parts::Element("CheckMark", checkbox.gameObject(), {60, 60});
        checkMark.Add<host::Image>().SetColor(host::Color{0.2f, 0.5f, 0.2f, 1});
        // The mark is kept apart from the box, so UpdateVisuals can hide it while the box still
        // takes clicks.
        view._checkMarkObject = &checkMark;
        return view;
      });
  return popup;
}

PopupTemplate NotificationChannelPopup::Template() {
  return PopupTemplate::Of<NotificationChannelPopup>(
      std::function<NotificationChannelPopup&()>(&NotificationChannelPopup::Build));
}

}  // namespace fernwake::views
