/*
 * Takes one announcement from its stored flag to a popup request. The condition collection calls
 * back into TryShowAnnouncementPopup, which owners can also call directly, so both routes meet in
 * one method that settles the announcement once. The variant with downloadable content adds a last
 * condition that refers to its asset, so the conditions have to be disposed of before the asset is
 * destroyed.
 */
#include "events/announcers/event_announcer.h"

#include <exception>
#include <utility>

#include "events/conditions/condition_checkers.h"
#include "host/core/log.h"

namespace fernwake::events {

EventAnnouncer::EventAnnouncer(std::optional<persistence::StorageDictionary> storage, std::string owner,
                               GetPopupRequestDelegate getPopupRequest, app::PopupManager* popupManager,
                               const std::vector<ConditionUtilityConstructor>& showConditions)
    : _storage(storage ? std::move(*storage) : persistence::StorageDictionary()),
      _owner(std::move(owner)),
      _getPopupRequest(std::move(getPopupRequest)),
      _popupManager(popupManager),
      _showConditions([this] { TryShowAnnouncementPopup(); }) {
  try {
    // If the read throws, the assignment never happens and the member keeps its initial false.
    _announcementSeen = _storage.Get<bool>(AnnouncementSeenKey, false);
  } catch (const std::exception& error) {
    host::EngineLog::Error("EventAnnouncer of " + _owner + ": " + error.what() + "; it reads as not seen");
  }
  for (const ConditionUtilityConstructor& condition : showConditions) _showConditions.AddCondition(condition);
}

// Members are destroyed in reverse order of declaration, so both flags would go before the
// collection whose callback reads them. Disposing here stops the checkers while the whole object
// is still there.
EventAnnouncer::~EventAnnouncer() { _showConditions.Dispose(); }

bool EventAnnouncer::TryShowAnnouncementPopup() {
  if (_announcementSeen || _givenUp) return true;
  // A checker met as the collection enables it asks again from inside, and may show it there.
  if (!_showConditions.TryPassConditions()) return _announcementSeen || _givenUp;
  // The call from inside may already have settled the announcement while this outer call sees its
  // conditions pass. Without this second look the popup would be requested twice.
  if (_announcementSeen || _givenUp) return true;
  app::PopupManager::RequestPtr request = _getPopupRequest ? _getPopupRequest(*this) : nullptr;
  if (request && _popupManager != nullptr) {
    _popupManager->RequestSinglePopup(std::move(request));
    // Set when the request is handed over, not when the popup opens, and before the event below,
    // so a handler that calls back in finds the announcement over.
    _announcementSeen = true;
  } else {
    _givenUp = true;
    host::EngineLog::Warning("EventAnnouncer: no announcement popup for " + _owner +
                             "; it stays unseen and is asked for again on the next load");
  }
  // Raised for a requested popup and for a given-up one alike; the early returns above skip it, so
  // an announcer raises it at most once.
  AnnouncementShownEvent.Raise(*this);
  return true;
}

void EventAnnouncer::CancelAnnouncement() { _showConditions.Reset(); }

void EventAnnouncer::Release() { _showConditions.Dispose(); }

persistence::StorageDictionary EventAnnouncer::Serialize() {
  // Only the seen flag is stored. A given-up announcement is written as false, which is what makes
  // the next load ask again.
  _storage.Set(AnnouncementSeenKey, _announcementSeen);
  return _storage;
}

RequestableAssetsAnnouncer::RequestableAssetsAnnouncer(std::optional<persistence::StorageDictionary> storage,
                                                       std::string owner, const std::string& contentKey,
                                                       std::optional<foundation::DateTime> contentExpiry,
                                                       GetPopupRequestDelegate getPopupRequest,
                                                       app::PopupManager* popupManager,
                                                       RequestableAssets* requestableAssets,
                                                       const std::vector<ConditionUtilityConstructor>& showConditions)
    : EventAnnouncer(std::move(storage), std::move(owner), std::move(getPopupRequest), popupManager, showConditions),
      _requestableAsset(RequestableAssets::ConstructRequestableAsset(contentKey, contentExpiry, requestableAssets)) {
  // Without an asset no download condition is added, so the given show conditions alone decide.
  if (!_requestableAsset) return;
  _requestableAsset->DownloadAsset();
  // Added after the base constructor has added the given conditions, which puts the download last.
  // MakeCondition holds the asset by reference here, not by ownership.
  ShowConditions().AddCondition(MakeCondition<RequestableAssetDownloadedConditionChecker>(*_requestableAsset));
}

// The download checker follows the asset: it goes before the asset does.
RequestableAssetsAnnouncer::~RequestableAssetsAnnouncer() { ShowConditions().Dispose(); }

std::shared_ptr<const LoadedAsset> RequestableAssetsAnnouncer::GetLoadedAsset() const {
  return _requestableAsset ? _requestableAsset->LoadAsset() : nullptr;
}

// The pointer is reset last because disposing of the conditions can make the download checker
// unsubscribe from the asset's event, which needs the asset object to exist.
void RequestableAssetsAnnouncer::Release() {
  if (_requestableAsset) _requestableAsset->Dispose();
  EventAnnouncer::Release();
  _requestableAsset.reset();
}

}  // namespace fernwake::events
