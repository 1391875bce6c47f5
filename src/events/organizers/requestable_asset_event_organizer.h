/*
 * Extends the time-based specs with two optional content keys and turns them into announcers and
 * popup requests. The specs classes are stacked, the start key on top of the pre-start key, and
 * each layer reads, compares and writes its own key after its base has handled the rest. The
 * organizer builds one announcer per usable key, and the popup builders take their content from
 * these announcers, whether the announcer or the base class asks. Without a key there is no
 * announcer, so the matching popup request comes out null with a warning.
 */
#pragma once
// The last generic organizer layer below every kind: a pre-start and a start announcement, each
// tied to a content key of its own from the feed and shown with the simple announcement popup once
// that content is on the device; no pre-start while a tutorial runs; the popups the running event
// asks for; and specs updates refused while a changed content key still matters.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "events/announcers/event_announcer.h"
#include "events/organizers/time_based_event_organizer.h"
#include "events/requests/simple_announcement_popup_request.h"

namespace fernwake::events {

// Not a template, so that Equals can read the key from any specs object without knowing its event
// specs class.
class IPreStartRequestableAssetEventOrganizerSpecs {
 public:
  virtual ~IPreStartRequestableAssetEventOrganizerSpecs() = default;
  virtual const std::optional<std::string>& EventPreStartRequestableAssetKey() const = 0;
};

// Separate from the pre-start interface because specs may carry a pre-start key without a start
// key.
class IRequestableAssetEventOrganizerSpecs {
 public:
  virtual ~IRequestableAssetEventOrganizerSpecs() = default;
  virtual const std::optional<std::string>& EventStartRequestableAssetKey() const = 0;
};

namespace requestable_detail {

// A stored key; none when missing, and none with a log when of another kind.
inline std::optional<std::string> ReadKey(persistence::StorageDictionary& storage, const char* key) {
  try {
    // Tells a missing key from a stored empty one. The empty one comes back as a set value, which
    // the announcer builders treat like none but Equals doesn't.
    if (!storage.Contains(key)) return std::nullopt;
    return storage.Get<std::string>(key, std::string());
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string("RequestableAssetEventOrganizerSpecs: ") + error.what() + "; \"" + key +
                           "\" reads as none");
    return std::nullopt;
  }
}

inline void WriteKey(persistence::StorageDictionary& storage, const char* key, const std::optional<std::string>& value) {
  // Given none, it removes the entry, so a dictionary that once held a key doesn't bring it back
  // on the next restore.
  storage.SetOrRemove(key, value);
}

}  // namespace requestable_detail

// T is the kind's event specs class. This layer can be used alone by kinds that announce only the
// pre-start.
template <class T>
class PreStartRequestableAssetEventOrganizerSpecs : public TimeBasedEventOrganizerSpecs<T>,
                                                    public IPreStartRequestableAssetEventOrganizerSpecs {
  using Base = TimeBasedEventOrganizerSpecs<T>;

 public:
  // Name of the storage entry that holds the content key. Changing it would make keys already
  // saved read as none.
  static constexpr const char* EventPreStartRequestableAssetKeyKey = "EventPreStartRequestableAssetKey";

  // Without a pre-start date and key.
  PreStartRequestableAssetEventOrganizerSpecs(T eventSpecs, int32_t minDaysPlayed, int32_t unlockLevel,
                                              foundation::DateTime startDate, foundation::DateTime endDate)
      : Base(std::move(eventSpecs), minDaysPlayed, unlockLevel, startDate, endDate) {}
  // The overloads without an unlock level use the base's default. They are told apart by the
  // argument after minDaysPlayed: a number is a level, a date is not.
  PreStartRequestableAssetEventOrganizerSpecs(T eventSpecs, int32_t minDaysPlayed, foundation::DateTime startDate,
                                              foundation::DateTime endDate)
      : Base(std::move(eventSpecs), minDaysPlayed, Base::DefaultUnlockLevel, startDate, endDate) {}
  // The pre-start date and key are separate options; nothing here requires that both are set or
  // both left out.
  PreStartRequestableAssetEventOrganizerSpecs(T eventSpecs, int32_t minDaysPlayed, int32_t unlockLevel,
                                              std::optional<foundation::DateTime> preStartDate,
                                              foundation::DateTime startDate, foundation::DateTime endDate,
                                              std::optional<std::string> preStartKey)
      : Base(std::move(eventSpecs), minDaysPlayed, unlockLevel, preStartDate, startDate, endDate),
        _preStartKey(std::move(preStartKey)) {}
  PreStartRequestableAssetEventOrganizerSpecs(T eventSpecs, int32_t minDaysPlayed,
                                              std::optional<foundation::DateTime> preStartDate,
                                              foundation::DateTime startDate, foundation::DateTime endDate,
                                              std::optional<std::string> preStartKey)
      : Base(std::move(eventSpecs), minDaysPlayed, Base::DefaultUnlockLevel, preStartDate, startDate, endDate),
        _preStartKey(std::move(preStartKey)) {}
  // The storage is passed on without being moved, because the key is read from it after the base
  // has been built.
  explicit PreStartRequestableAssetEventOrganizerSpecs(persistence::StorageDictionary storage)
      : Base(storage), _preStartKey(requestable_detail::ReadKey(storage, EventPreStartRequestableAssetKeyKey)) {}

  const std::optional<std::string>& EventPreStartRequestableAssetKey() const override { return _preStartKey; }

  bool Equals(const IEventOrganizerSpecs& other) const override {
    if (!Base::Equals(other)) return false;
    // A cross-cast to the interface. Specs of a kind without this layer give null and count as
    // different.
    auto* layer = dynamic_cast<const IPreStartRequestableAssetEventOrganizerSpecs*>(&other);
    // Two missing keys are equal, while a missing key and a set one differ, so a feed that only
    // adds a key is noticed as a change.
    return layer != nullptr && layer->EventPreStartRequestableAssetKey() == _preStartKey;
  }
  persistence::StorageDictionary Serialize() const override {
    // The base returns the dictionary with its own entries already set, and this layer adds its
    // key to it.
    persistence::StorageDictionary storage = Base::Serialize();
    requestable_detail::WriteKey(storage, EventPreStartRequestableAssetKeyKey, _preStartKey);
    return storage;
  }

 private:
  std::optional<std::string> _preStartKey;
};

// Adds the start key. A kind's organizer specs build on this class to be usable with
// RequestableAssetEventOrganizer, which reads both keys.
template <class T>
class RequestableAssetEventOrganizerSpecs : public PreStartRequestableAssetEventOrganizerSpecs<T>,
                                            public IRequestableAssetEventOrganizerSpecs {
  using Base = PreStartRequestableAssetEventOrganizerSpecs<T>;

 public:
  static constexpr const char* EventStartRequestableAssetKeyKey = "EventStartRequestableAssetKey";

  // Without a pre-start date and pre-start key.
  RequestableAssetEventOrganizerSpecs(T eventSpecs, int32_t minDaysPlayed, int32_t unlockLevel,
                                      foundation::DateTime startDate, foundation::DateTime endDate,
                                      std::optional<std::string> startKey)
      : Base(std::move(eventSpecs), minDaysPlayed, unlockLevel, startDate, endDate), _startKey(std::move(startKey)) {}
  // Like the overload above, but with the default unlock level, which the base constructor fills
  // in.
  RequestableAssetEventOrganizerSpecs(T eventSpecs, int32_t minDaysPlayed, foundation::DateTime startDate,
                                      foundation::DateTime endDate, std::optional<std::string> startKey)
      : Base(std::move(eventSpecs), minDaysPlayed, startDate, endDate), _startKey(std::move(startKey)) {}
  // The pre-start key comes before the start key. Both have the same type, so swapped arguments
  // compile and would show each announcement with the other's content.
  RequestableAssetEventOrganizerSpecs(T eventSpecs, int32_t minDaysPlayed, int32_t unlockLevel,
                                      std::optional<foundation::DateTime> preStartDate, foundation::DateTime startDate,
                                      foundation::DateTime endDate, std::optional<std::string> preStartKey,
                                      std::optional<std::string> startKey)
      : Base(std::move(eventSpecs), minDaysPlayed, unlockLevel, preStartDate, startDate, endDate,
             std::move(preStartKey)),
        _startKey(std::move(startKey)) {}
  RequestableAssetEventOrganizerSpecs(T eventSpecs, int32_t minDaysPlayed,
                                      std::optional<foundation::DateTime> preStartDate, foundation::DateTime startDate,
                                      foundation::DateTime endDate, std::optional<std::string> preStartKey,
                                      std::optional<std::string> startKey)
      : Base(std::move(eventSpecs), minDaysPlayed, preStartDate, startDate, endDate, std::move(preStartKey)),
        _startKey(std::move(startKey)) {}
  // As in the base, the storage must not be moved before this layer has read its key.
  explicit RequestableAssetEventOrganizerSpecs(persistence::StorageDictionary storage)
      : Base(storage), _startKey(requestable_detail::ReadKey(storage, EventStartRequestableAssetKeyKey)) {}

  const std::optional<std::string>& EventStartRequestableAssetKey() const override { return _startKey; }

  bool Equals(const IEventOrganizerSpecs& other) const override {
    // The base has already compared the pre-start key, so only the start key is left to check
    // here.
    if (!Base::Equals(other)) return false;
    auto* layer = dynamic_cast<const IRequestableAssetEventOrganizerSpecs*>(&other);
    return layer != nullptr && layer->EventStartRequestableAssetKey() == _startKey;
  }
  // The result holds the entries of all layers. EventOrganizerOf stores it as a child node of the
  // organizer's own.
  persistence::StorageDictionary Serialize() const override {
    persistence::StorageDictionary storage = Base::Serialize();
    requestable_detail::WriteKey(storage, EventStartRequestableAssetKeyKey, _startKey);
    return storage;
  }

 private:
  std::optional<std::string> _startKey;
};

// T is a RequestableAssetEventOrganizerSpecs of the kind's event specs.
template <class T>
class RequestableAssetEventOrganizer : public TimeBasedEventOrganizer<T> {
  using Base = TimeBasedEventOrganizer<T>;

 public:
  using Dependencies = EventOrganizerDependencies;

  // Which label the announcements' start button shows.
  virtual AnnouncementButtonType GetAnnouncementButtonType() const { return AnnouncementButtonType::ShowMe; }
  // The event calendar's play button.
  void HandleEventCalendarPlayAction() override { OnStartButtonClicked(); }

  void ResolveDependencies(const Dependencies& dependencies) override {
    // A new organizer got its checker in the constructor, while a restored one gets it on the
    // first call here. The flag keeps later calls from adding a second one.
    const bool first = !_tutorialCheckerAdded;
    Base::ResolveDependencies(dependencies);
    if (first) AddTutorialChecker(dependencies);
  }

 protected:
  // The dependencies are at hand, so the tutorial gate is in place before Initialize can lead to a
  // pre-start.
  RequestableAssetEventOrganizer(T specs, const Dependencies& dependencies) : Base(std::move(specs), dependencies) {
    AddTutorialChecker(dependencies);
  }
  // No checker can be added yet, since the tutorial service arrives only with ResolveDependencies.
  explicit RequestableAssetEventOrganizer(persistence::StorageDictionary storage) : Base(std::move(storage)) {}

  // Where the announcement's button sends the player; nowhere here.
  virtual void OnStartButtonClicked() {}

  std::unique_ptr<EventAnnouncer> ConstructPreStartEventAnnouncer(std::optional<persistence::StorageDictionary> storage,
                                                                  const Dependencies& dependencies) override {
    const auto& key = this->Specs().EventPreStartRequestableAssetKey();
    // An event without a usable key simply has no pre-start announcement; this isn't logged.
    if (!key || key->empty()) return nullptr;
    // The announcer is given the start date here and the end date in the start version. Its
    // callback passes on the announcer it receives, so it doesn't depend on PreStartAnnouncer
    // being set already.
    return std::make_unique<RequestableAssetsAnnouncer>(
        std::move(storage), this->Describe(), *key, this->Specs().StartDate(),
        [this](EventAnnouncer& announcer) { return GetEventPreStartPopupRequest(announcer, nullptr); },
        dependencies.PopupManager, dependencies.RequestableAssets, std::vector<ConditionUtilityConstructor>{});
  }
  std::unique_ptr<EventAnnouncer> ConstructStartEventAnnouncer(std::optional<persistence::StorageDictionary> storage,
                                                               const Dependencies& dependencies) override {
    const auto& key = this->Specs().EventStartRequestableAssetKey();
    // Without a start announcer, the started, info and event popups built by this layer have no
    // content either and come out null.
    if (!key || key->empty()) return nullptr;
    // The callback captures this and looks up the event only when called, because no event needs
    // to exist when the announcer is built.
    return std::make_unique<RequestableAssetsAnnouncer>(
        std::move(storage), this->Describe(), *key, this->Specs().EndDate(),
        [this](EventAnnouncer& announcer) { return GetEventStartPopupRequest(announcer); }, dependencies.PopupManager,
        dependencies.RequestableAssets, std::vector<ConditionUtilityConstructor>{});
  }
  // No kind has an end announcement.
  std::unique_ptr<EventAnnouncer> ConstructEndEventAnnouncer(std::optional<persistence::StorageDictionary>,
                                                             const Dependencies&) override {
    return nullptr;
  }

  // Returning false makes UpdateSpecs refuse the new specs, and the roster then replaces the
  // organizer. For example, a start key changed from "a" to "b" is refused in Pending and PreStart
  // but accepted in Active, while a changed pre-start key is refused only in Pending.
  bool CanUpdateSpecs(const T& specs) const override {
    // The time-based rules come first; this layer can only refuse more, never allow what the base
    // refused.
    if (!Base::CanUpdateSpecs(specs)) return false;
    const T& current = this->Specs();
    switch (this->State()) {
      // Both announcements may still be ahead, so both keys must stay as they are.
      case EventOrganizerState::Pending:
        return current.EventPreStartRequestableAssetKey() == specs.EventPreStartRequestableAssetKey() &&
               current.EventStartRequestableAssetKey() == specs.EventStartRequestableAssetKey();
      case EventOrganizerState::PreStart:
        // The pre-start announcement is over.
        return current.EventStartRequestableAssetKey() == specs.EventStartRequestableAssetKey();
      // From Active on, neither key blocks an update. Cancelled never gets here, since UpdateSpecs
      // turns it away earlier.
      default:
        return true;
    }
  }

  // Used by the announcer's callback; the overload below serves RequestPreStartEventPopup and uses
  // the stored announcer.
  app::PopupManager::RequestPtr GetEventPreStartPopupRequest(EventAnnouncer& announcer, const EventPopupRequestData* data) {
    return PreStartRequest(&announcer, data, "GetEventPreStartPopupRequest");
  }
  app::PopupManager::RequestPtr GetEventPreStartPopupRequest(const EventPopupRequestData* data) override {
    return PreStartRequest(this->PreStartAnnouncer(), data, "GetEventPreStartPopupRequest");
  }
  // The start announcer's builder: the started popup of the running event, none without one.
  app::PopupManager::RequestPtr GetEventStartPopupRequest(EventAnnouncer&) {
    EventBase* event = nullptr;
    // Asks the director by identifier instead of using the held pointer, so an event the director
    // no longer knows gives no popup.
    if (this->Director() == nullptr || !this->Director()->TryGetEventById(this->Identifier(), event) || event == nullptr)
      return nullptr;
    return GetEventStartedPopupRequest(*event, nullptr);
  }
  // This and the next two builders show the same start announcement and differ only in the name
  // they log. A kind with popups of its own overrides them.
  app::PopupManager::RequestPtr GetEventStartedPopupRequest(EventBase& event, const EventPopupRequestData* data) override {
    return StartRequest(event, data, "GetEventStartedPopupRequest");
  }
  app::PopupManager::RequestPtr GetEventInfoPopupRequest(EventBase& event, const EventPopupRequestData* data) override {
    return StartRequest(event, data, "GetEventInfoPopupRequest");
  }
  app::PopupManager::RequestPtr GetEventPopupRequest(EventBase& event, const EventPopupRequestData* data) override {
    return StartRequest(event, data, "GetEventPopupRequest");
  }

 private:
  void AddTutorialChecker(const Dependencies& dependencies) {
    // Set even when there is no tutorial service. The organizer then runs without this gate, and a
    // later ResolveDependencies doesn't add it.
    _tutorialCheckerAdded = true;
    if (dependencies.TutorialIntermediary != nullptr)
      this->TryPreStartConditions().AddCondition(
          MakeCondition<NoActiveTutorialConditionChecker>(*dependencies.TutorialIntermediary));
  }

  static std::shared_ptr<const LoadedAsset> LoadedContent(EventAnnouncer* announcer) {
    // Gives null for a missing announcer as well as for one of another type, so callers needn't
    // check before passing it in.
    auto* withContent = dynamic_cast<RequestableAssetsAnnouncer*>(announcer);
    return withContent != nullptr ? withContent->GetLoadedAsset() : nullptr;
  }
  // The builder's name tells which popup was asked for, as several of them share the same content.
  void LogMissing(const char* builder) const {
    host::EngineLog::Warning("Missing RequestableAsset to create the " + std::string(builder) + " for EventType " +
                             foundation::EnumExtensions::EnumName(this->EventType()) + " (Identifier: " + this->Identifier() + ")");
  }
  // The event popup data names only the sequence: such requests are enqueued and not first.
  app::PopupManager::RequestPtr PreStartRequest(EventAnnouncer* announcer, const EventPopupRequestData*,
                                                const char* builder) {
    auto content = LoadedContent(announcer);
    // Returning null is enough to drop the popup, because RequestInSequence ignores empty
    // requests.
    if (!content) {
      LogMissing(builder);
      return nullptr;
    }
    // Tied to the organizer's own lifetime and start process, since no event is running yet. The
    // last argument is null, so the button of this popup doesn't lead to OnStartButtonClicked.
    return std::make_shared<SimpleAnnouncementPopupRequest>(
        SimpleAnnouncementPopupRequest::AnnouncementType::EventPreStartAnnouncement, GetAnnouncementButtonType(),
        std::move(content), this->EventStartProcess(), this->Lifetime(), true, false, nullptr);
  }
  app::PopupManager::RequestPtr StartRequest(EventBase& event, const EventPopupRequestData*, const char* builder) {
    // Every popup for a running event uses the start announcer's content, even when the request
    // came from the event or the player and not from the announcer.
    auto content = LoadedContent(this->StartAnnouncer());
    if (!content) {
      LogMissing(builder);
      return nullptr;
    }
    // The request is given the event's lifetime, but its callback uses this organizer, which can
    // go first: Release lets go of the event while it keeps running. The weak pointer covers that
    // case.
    std::weak_ptr<const void> alive = this->Lifetime();
    return std::make_shared<SimpleAnnouncementPopupRequest>(
        SimpleAnnouncementPopupRequest::AnnouncementType::EventStartAnnouncement, GetAnnouncementButtonType(),
        std::move(content), event.EventProcess(), event.Lifetime(), true, false, [this, alive] {
          // With the organizer gone, the click does nothing here.
          if (!alive.expired()) OnStartButtonClicked();
        });
  }

  // Not saved, so a restored organizer starts with false and gets its checker from
  // ResolveDependencies.
  bool _tutorialCheckerAdded = false;
};

}  // namespace fernwake::events
