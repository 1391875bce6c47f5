/*
 * Collects rewards from server properties and push messages and keeps them in two sums:
 * undelivered, not yet shown, and pending, shown but not yet collected. Both sources end in
 * ReceiveUndeliveredGifts, which moves the first sum into the second and requests a popup; the
 * popup's callback takes the collected reward out of pending again. The stored owner id and key
 * list decide which server entries are new, so they must be restored before the first pull is
 * handled. Saving adds both sums together, so a restart turns pending rewards back into
 * undelivered ones.
 */
#include "app/gifts/server_gifts.h"

#include <utility>

#include "app/device/record_reads.h"
#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/sdk/firebase_manager.h"
#include "foundation/collections/ordered_map.h"

namespace fernwake::app {

namespace {

constexpr const char* Owner = "ServerGifts";

// The stored gift keys; an entry that is no text is skipped (logged), the others kept, so that a
// damaged entry never makes the gifts it stood beside count as new.
std::vector<std::string> ReadGiftKeys(const persistence::StorageDictionary& node) {
  // Missing and unreadable lists both give an empty result, so the constructor carries on either
  // way.
  std::vector<std::string> keys;
  const persistence::SaveMap& map = *node.InternalDictionary();
  auto found = map.find(std::string(ServerGifts::ConsumedGiftsKey));
  if (found == map.end()) return keys;
  const persistence::SaveList* list = found->second.AsList();
  if (!list) {
    records::LogBadValue(Owner, std::string("\"") + ServerGifts::ConsumedGiftsKey + "\" holds " +
                                    persistence::storage_detail::FoundName(found->second) + " where a list of texts belongs.");
    return keys;
  }
  for (const persistence::SaveValue& item : list->items) {
    if (auto text = item.If<std::string>()) {
      keys.push_back(*text);
    } else {
      records::LogBadValue(Owner, std::string("An entry of \"") + ServerGifts::ConsumedGiftsKey + "\" holds " +
                                      persistence::storage_detail::FoundName(item) + " where a text belongs.");
    }
  }
  return keys;
}

// Falls back to an empty reward when nothing is stored or the stored one cannot be parsed; the
// parse error is logged and not passed on, so a damaged entry does not stop the constructor.
Reward ReadUndelivered(const persistence::StorageDictionary& node, const BuildingPropertiesList& buildings) {
  std::optional<persistence::StorageDictionary> stored = records::OptionalChild(node, ServerGifts::UndeliveredKey, Owner);
  if (!stored) return Reward();
  try {
    return Reward(*stored, buildings);
  } catch (const persistence::StorageError& e) {
    records::LogBadValue(Owner, std::string("The undelivered gifts cannot be read: ") + e.what());
  }
  return Reward();
}

}  // namespace

ServerGifts::ServerGifts(persistence::StorageDictionary storage, WebService& webService, PopupManager& popupManager,
                         const Properties& properties)
    : _storage(std::move(storage)), _webService(webService), _popupManager(popupManager), _properties(properties) {
  // A record without an owner reads as -1, which the pull handler treats as not registered.
  _ownerId = records::Read<int64_t>(_storage, OwnerIdKey, -1, Owner);
  _undeliveredReward = ReadUndelivered(_storage, _properties.BuildingPropertiesList());
  _consumedGiftIds = ReadGiftKeys(_storage);

  // Listening starts before the last pull is replayed by hand; the event covers later pulls, the
  // direct call the properties already there.
  _pullSubscription = host::EventSubscription<const WebService::PropertyMap&>(
      _webService.PullRequestCompletedEvent, {this, &ServerGifts::OnPullRequestCompleted});
  OnPullRequestCompleted(_webService.Properties());

  if (FirebaseManager::IsAvailable()) {
    _messagingGiftSubscription = host::EventSubscription<>(FirebaseManager::MessagingGifts().ReceivedGiftEvent(),
                                                           {this, &ServerGifts::OnReceivedFirebaseMessagingGift});
    if (FirebaseManager::MessagingGifts().HasUnclaimedGift()) AddGift(ClaimMessagingGifts());
  }
  // Shows what the messaging claim just added; if the pull handler has already moved everything to
  // pending, this returns at once.
  ReceiveUndeliveredGifts(true);
}

ServerGifts::~ServerGifts() = default;

void ServerGifts::Release() {
  _pullSubscription.Reset();
  _messagingGiftSubscription.Reset();
}

void ServerGifts::AddGift(const Reward& reward) { _undeliveredReward = _undeliveredReward + reward; }

void ServerGifts::AddGift(const Currencies& currencies) { _undeliveredReward.AddCurrencies(currencies); }

void ServerGifts::OnPullRequestCompleted(const WebService::PropertyMap& serverProperties) {
  OrderedMap<std::string, std::string> gifts;
  for (const auto& [key, value] : serverProperties) {
    // The whole key, prefix included, is stored and compared, so the prefix must not be stripped
    // on one side only.
    if (key.starts_with(GiftPrefix)) gifts.insert_or_assign(key, value);
  }

  const int64_t userId = _webService.UserId();
  // The sign test is needed because a fresh record has owner -1, which would otherwise equal an
  // unregistered user id of -1 and pay out gifts.
  if (userId < 0 || userId != _ownerId) {
    // Not registered yet, or another account: the gifts present now only count as seen.
    _ownerId = userId;
  } else {
    // With "gift.a" consumed and "gift.a" and "gift.b" in the pull, only "gift.b" is parsed and
    // added; afterwards both keys are on the list.
    for (const auto& [key, value] : gifts) {
      bool consumed = false;
      for (const std::string& id : _consumedGiftIds) {
        if (id == key) {
          consumed = true;
          break;
        }
      }
      if (!consumed) AddGift(Reward::ParseFromServer(value, _properties.BuildingPropertiesList()));
    }
  }

  // Keys no longer on the server are forgotten: one that comes back later counts as new.
  _consumedGiftIds.clear();
  for (const auto& [key, value] : gifts) _consumedGiftIds.push_back(key);
  ReceiveUndeliveredGifts(true);
}

void ServerGifts::OnReceivedFirebaseMessagingGift() {
  AddGift(ClaimMessagingGifts());
  ReceiveUndeliveredGifts(true);
}

Reward ServerGifts::ClaimMessagingGifts() {
  Reward sum;
  for (const auto& data : FirebaseManager::MessagingGifts().ClaimGiftMessages()) {
    sum = sum + Reward::ParseFromFirebaseMessage(data, _properties.BuildingPropertiesList());
  }
  return sum;
}

void ServerGifts::ReceiveUndeliveredGifts(bool enqueue) {
  if (_undeliveredReward.IsEmpty()) return;
  // Pending is raised before the popup is requested, so a collect report always subtracts from a
  // sum that already holds the reward.
  _pendingReward = _pendingReward + _undeliveredReward;
  std::weak_ptr<ServerGifts*> self = _self;
  auto onCollect = [self](const Reward& reward) {
    // The lock fails once the record is destroyed, and a late collect then does nothing.
    if (auto alive = self.lock(); alive && *alive) (*alive)->OnCollectedGift(reward);
  };
  Reward shown = _undeliveredReward;
  _undeliveredReward = Reward();
  _popupManager.RequestSinglePopup(std::make_shared<ReceiveRewardPopupRequest>(
      std::move(shown), foundation::CurrenciesEarnedReason::ServerGift, foundation::WarehouseSource::Gift, _properties,
      enqueue, std::move(onCollect), true, foundation::RewardHeaderTitleType::Default, std::nullopt));
}

void ServerGifts::OnCollectedGift(const Reward& reward) { _pendingReward = _pendingReward - reward; }

persistence::StorageDictionary ServerGifts::Serialize() const {
  // Works on a copy, so saving leaves the record unchanged and other entries of the restored
  // dictionary are kept.
  persistence::StorageDictionary storage = _storage;
  storage.Set(OwnerIdKey, _ownerId);
  // With 20 coins undelivered and 50 pending, 70 are saved; the next start reads all 70 as
  // undelivered.
  storage.Set(UndeliveredKey, _undeliveredReward + _pendingReward);
  storage.Set(ConsumedGiftsKey, _consumedGiftIds);
  return storage;
}

}  // namespace fernwake::app
