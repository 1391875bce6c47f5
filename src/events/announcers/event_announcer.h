#pragma once
// One announcement popup of an event (before it starts, as it starts, or as it ends), shown once per
// save as soon as its show conditions allow. The organizer builds the request; the announcer keeps
// "AnnouncementSeen" in its own dictionary, a child of the organizer's.
//
// A builder that gives no request (the content is unreadable, the event is not running) ends the
// announcement for this session only: the organizer moves on as if it had been shown, but the save
// keeps it unseen, so the next load asks again.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "events/conditions/condition_collection.h"
#include "events/ports/requestable_assets.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::events {

class EventAnnouncer {
 public:
  static constexpr const char* AnnouncementSeenKey = "AnnouncementSeen";
  using GetPopupRequestDelegate = std::function<app::PopupManager::RequestPtr(EventAnnouncer&)>;

  // `owner` names the event in the announcer's logs. A stored "AnnouncementSeen" of another kind
  // reads as false, logged.
  EventAnnouncer(std::optional<persistence::StorageDictionary> storage, std::string owner,
                 GetPopupRequestDelegate getPopupRequest, app::PopupManager* popupManager,
                 const std::vector<ConditionUtilityConstructor>& showConditions);
  virtual ~EventAnnouncer();
  EventAnnouncer(const EventAnnouncer&) = delete;
  EventAnnouncer& operator=(const EventAnnouncer&) = delete;

  // True when the announcement is over: shown now, shown before, or given up for this session.
  // False while a show condition is unmet; the first unmet one then watches and asks again.
  bool TryShowAnnouncementPopup();
  // Stops watching the show conditions; a later TryShowAnnouncementPopup watches again.
  void CancelAnnouncement();
  bool AnnouncementSeen() const { return _announcementSeen; }
  // Seen, or given up for this session.
  bool AnnouncementOver() const { return _announcementSeen || _givenUp; }
  const std::string& Owner() const { return _owner; }
  // Raised with the announcer when the announcement is over (not for one seen in an earlier run).
  host::Event<EventAnnouncer&> AnnouncementShownEvent;

  virtual void Release();
  virtual persistence::StorageDictionary Serialize();

 protected:
  ConditionCollection& ShowConditions() { return _showConditions; }

 private:
  persistence::StorageDictionary _storage;
  std::string _owner;
  GetPopupRequestDelegate _getPopupRequest;
  app::PopupManager* _popupManager;
  ConditionCollection _showConditions;
  bool _announcementSeen = false;
  // Over for this session without a popup: not asked again until the next load.
  bool _givenUp = false;
};

// An announcement whose popup needs no downloaded content: shown as soon as its show conditions
// allow.
class SimplePopupAnnouncer final : public EventAnnouncer {
 public:
  using EventAnnouncer::EventAnnouncer;
};

// An announcement whose popup shows downloadable content: the download starts at once, and the
// popup waits for it after the given show conditions.
class RequestableAssetsAnnouncer final : public EventAnnouncer {
 public:
  RequestableAssetsAnnouncer(std::optional<persistence::StorageDictionary> storage, std::string owner,
                             const std::string& contentKey, std::optional<foundation::DateTime> contentExpiry,
                             GetPopupRequestDelegate getPopupRequest, app::PopupManager* popupManager,
                             RequestableAssets* requestableAssets,
                             const std::vector<ConditionUtilityConstructor>& showConditions);
  ~RequestableAssetsAnnouncer() override;

  // The loaded content, or none before it is loaded (or without a content source).
  std::shared_ptr<const LoadedAsset> GetLoadedAsset() const;
  RequestableAsset* Asset() const { return _requestableAsset.get(); }
  void Release() override;

 private:
  std::unique_ptr<RequestableAsset> _requestableAsset;
};

}  // namespace fernwake::events
