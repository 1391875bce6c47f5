#pragma once
// Pictures from a live event's downloadable content. EventImage shows the sprite with its key once
// the content is downloaded (an image that waits shows up by itself when the download completes)
// and hides while it has none; the badge, the banner and the bonus-currency badge are built on it.

#include <string>

#include "app/currency/currency.h"
#include "host/core/component.h"
#include "host/core/delegate.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "ui/ports/content.h"
#include "ui/ports/live_events.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/routine_action_view.h"

namespace fernwake::ui::widgets {

class EventImage : public host::Behaviour {
 public:
  EventImage(host::Ref<host::Image> image = {}, bool useLocalImage = false)
      : _image(image), _useLocalImage(useLocalImage) {}

  // Unbinds the previous asset, binds this one (none: nothing to show) and shows the image. The
  // asset must stay alive while bound (until Deinitialize or the image's end).
  void Initialize(RequestableAsset* requestableAsset, std::string imageKey);
  // Hides the image and unbinds.
  void Deinitialize();
  // Shows the key's sprite when the asset has it: a local image always counts as found.
  void UpdateImage();
  // Shows or hides the object, then raises IsShowingChangedEvent.
  void ToggleImage(bool active);
  bool IsShowing() const { return gameObject().activeSelf(); }

  host::Event<> IsShowingChangedEvent;

 protected:
  void OnDestroy() override;

 private:
  void OnAssetDownloaded(RequestableAsset& asset);

  host::Ref<host::Image> _image;
  bool _useLocalImage;
  // The asset belongs to its event, which may go first.
  host::LifetimePtr<RequestableAsset> _requestableAsset;
  host::EventSubscription<RequestableAsset&> _assetDownloaded;
  std::string _imageKey;
};

struct EventBadgeSettings {
  host::Ref<EventImage> eventImage{};
  host::Ref<host::GameObject> multplierBadge{};
  host::Ref<VRNText> multiplierText{};
};

// A badge with an event picture and, for a multiplier above 1, "×n".
class EventBadge : public host::Behaviour {
 public:
  explicit EventBadge(EventBadgeSettings settings = {}) : _s(settings) {}

  void Show(const EventBase& eventBase, const std::string& imageKey, float multiplier);
  void Hide();

 private:
  EventBadgeSettings _s;
};

struct EventBannerSettings {
  host::Ref<EventImage> eventImage{};
  host::Ref<timers::RoutineActionView> timerView{};
};

// An event picture with the event's own countdown.
class EventBanner : public host::Behaviour {
 public:
  explicit EventBanner(EventBannerSettings settings = {}) : _s(settings) {}

  // The event must outlive the banner's showing (until Hide).
  void Show(const EventBase& eventBase, const std::string& imageKey);
  void Hide();

 private:
  EventBannerSettings _s;
};

struct EventBonusCurrencyBadgeSettings {
  host::Ref<EventImage> eventImage{};
  host::Ref<VRNText> currencyAmountText{};
};

// The event currency's icon with "+amount"; it hides itself when its event ends or is cancelled.
class EventBonusCurrencyBadge : public host::Behaviour {
 public:
  explicit EventBonusCurrencyBadge(EventBonusCurrencyBadgeSettings settings = {}) : _s(settings) {}

  // The event may go first: the badge then lets go of it unseen.
  void Show(EventBase& eventBase, const app::Currency& currency);
  void Hide();

 protected:
  void OnDestroy() override;

 private:
  void Deinitialize();
  void OnEventStateChanged(EventBase& eventBase);

  EventBonusCurrencyBadgeSettings _s;
  host::EventSubscription<EventBase&> _stateChanged;
};

}  // namespace fernwake::ui::widgets
