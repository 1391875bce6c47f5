/*
 * Shows queued notifications one at a time on an overlay panel. Show finds the open banner by its
 * root's name or opens one, queues the notification and starts it if nothing is up. From then on
 * the countdown in OnFrame and a tap both lead to ShowNext, which brings up the next notification
 * or destroys the banner when none waits. A _remaining above zero means that one is being shown.
 */
#include "host/sdk/notification_banner.h"

#include <memory>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/math/color.h"
#include "host/sdk/overlay.h"
#include "host/scenes/find.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/selectable.h"
#include "host/ui/text.h"

namespace host::sdk {
namespace {

constexpr const char* RootName = "NotificationBanner";

// Anchored to the parent's centre, so `y` is an offset from there, positive upwards.
Text& Label(GameObject& parent, const char* name, int size, float y, float height, Color color) {
  GameObject& object = GameObject::Create(name, &parent);
  RectTransform& rect = RectTransform::Ensure(object);
  rect.SetAnchorMin({0.5f, 0.5f});
  rect.SetAnchorMax({0.5f, 0.5f});
  rect.SetSizeDelta({900, height});
  rect.SetAnchoredPosition({0, y});
  Text& label = object.Add<Text>();
  label.SetFont(OverlayFont());
  label.SetFontSize(size);
  label.SetAlignment(TextAnchor::MiddleLeft);
  label.SetColor(color);
  return label;
}

}  // namespace

void NotificationBanner::InstallAsPresenter() {
  LocalNotifications::SetPresenter([](const ScheduledNotification& notification) { Show(notification); });
}

void NotificationBanner::Show(const ScheduledNotification& notification) {
  GameObject* existing = FindByName(RootName);
  // The name alone is not enough: an object so named without the banner component is passed over
  // and a new banner opened.
  NotificationBanner& banner = existing != nullptr && existing->Get<NotificationBanner>() != nullptr
                                   ? *existing->Get<NotificationBanner>()
                                   : Open();
  banner._waiting.push_back(notification);
  // A new banner starts at zero and shows its first entry here; while one is up, the new entry
  // only waits.
  if (banner._remaining <= 0) banner.ShowNext();
}

NotificationBanner& NotificationBanner::Open() {
  GameObject& root = OpenOverlay(RootName, SortingOrder);

  // Only the banner itself takes touches: the park below stays playable.
  GameObject& panel = GameObject::Create("Panel", &root);
  RectTransform& rect = RectTransform::Ensure(panel);
  rect.SetAnchorMin({0.5f, 1});
  rect.SetAnchorMax({0.5f, 1});
  rect.SetSizeDelta({1000, 190});
  rect.SetAnchoredPosition({0, -125});
  panel.Add<Image>().SetColor(Color{0.12f, 0.13f, 0.16f, 0.94f});

  auto& banner = root.Add<NotificationBanner>();
  banner._title = &Label(panel, "Title", 40, 40, 60, Color{1, 1, 1, 1});
  banner._description = &Label(panel, "Description", 32, -30, 90, Color{0.85f, 0.87f, 0.9f, 1});
  banner._panel = &panel.Add<Button>();
  banner._panel->onClick.Subscribe({&banner, &NotificationBanner::OnTap});
  return banner;
}

void NotificationBanner::ShowNext() {
  if (_waiting.empty()) {
    // Zeroed before the destroy, so a further OnFrame returns early and does not come back here.
    _remaining = 0;
    Destroy(gameObject());
    return;
  }
  // Refers into the queue, so the entry may be popped only after its last use.
  const ScheduledNotification& next = _waiting.front();
  // The texts are the game's own, shown as they are: never read as markup.
  _title->SetSupportRichText(false);
  _title->SetText(next.title);
  _description->SetSupportRichText(false);
  _description->SetText(next.description);
  _remaining = SecondsShown;
  EngineLog::Log("[Notifications] banner: " + next.title + ": " + next.description);
  _waiting.pop_front();
}

void NotificationBanner::OnFrame() {
  if (_remaining <= 0) return;
  // Real time: the game's clock may be slowed or paused.
  _remaining -= Host::Get().clocks().unscaledDeltaTime;
  // With two queued, the first runs from 4 seconds to zero, the second gets its own 4, and then
  // the empty queue takes the banner down.
  if (_remaining <= 0) ShowNext();
}

void NotificationBanner::OnTap() { ShowNext(); }

}  // namespace host::sdk
