/*
 * Runs the event that offers a content pack, and handles the purchase of one. The live event looks
 * its pack up in the balance by the base key in its specs, asks for the popup when it is
 * initialized while active, and stores whether the pack was purchased. The organizer turns such an
 * event into a popup request. The product consumer works apart from the event: it finds the pack
 * variant by product name and pays out the reward through two popups. A restored event needs
 * ResolveDependencies before Initialize, since its storage holds no pack.
 */
#include "events/kinds/content_pack_event.h"

#include <exception>
#include <memory>
#include <string>

#include "app/popups/content_pack_popup_request.h"
#include "app/popups/hud_popup_requests.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/telemetry/telemetry.h"
#include "events/conditions/condition_checkers.h"
#include "events/director/event_factory.h"
#include "host/core/log.h"

namespace fernwake::events {

LiveContentPackEvent::LiveContentPackEvent(double durationInSeconds, PropertiesEventSpecs specs,
                                           const Dependencies& dependencies)
    : EventBaseOf(durationInSeconds, std::move(specs), dependencies) {
  Setup(dependencies);
}

// For a restored event; properties, popup manager and pack are still unset until
// ResolveDependencies runs Setup.
LiveContentPackEvent::LiveContentPackEvent(persistence::StorageDictionary storage) : EventBaseOf(std::move(storage)) {
  // A stored value that cannot be read as a bool costs only this flag, not the whole event.
  try {
    _isPurchased = _storage.Get<bool>(IsPurchasedKey, false);
  } catch (const std::exception& error) {
    host::EngineLog::Error("ContentPack Event '" + Identifier() + "': " + error.what() + "; \"" + IsPurchasedKey +
                           "\" reads as false");
    _isPurchased = false;
  }
}

void LiveContentPackEvent::ResolveDependencies(const Dependencies& dependencies) {
  EventBaseOf::ResolveDependencies(dependencies);
  Setup(dependencies);
}

// Shared by both ways an event comes to life: the constructor for a new one and
// ResolveDependencies for a restored one. Without a popup manager the two popup conditions are not
// added.
void LiveContentPackEvent::Setup(const Dependencies& dependencies) {
  _properties = dependencies.Properties;
  _popupManager = dependencies.PopupManager;
  LookUpPack();
  if (_popupManager != nullptr) {
    TryEndConditions().AddCondition(MakeCondition<PopupClosedConditionChecker<app::ContentPackPopupRequest>>(*_popupManager));
    TryEndConditions().AddCondition(MakeCondition<PopupClosedConditionChecker<app::PremiumShopPopupRequest>>(*_popupManager));
  }
}

// Null has two meanings, no balance at hand or a key the balance does not know; Initialize tells
// them apart by testing _properties as well.
void LiveContentPackEvent::LookUpPack() {
  _eventProperties =
      _properties != nullptr ? _properties->ContentPacksProperties().GetProperties(Specs().PropertiesBaseKey) : nullptr;
}

void LiveContentPackEvent::Initialize() {
  EventBaseOf::Initialize();
  // The state is read after the base class has initialized, which may have changed it. An expired
  // event goes on too, so that one with an unknown pack is cancelled below.
  if (State() != EventState::Active && State() != EventState::Expired) return;
  if (_properties != nullptr && _eventProperties == nullptr) {
    // The balance no longer sells this pack (a restored event): no popup could show it.
    host::EngineLog::Error("ContentPack Event '" + Identifier() + "': the content pack '" + Specs().PropertiesBaseKey +
                           "' is not in the balance; the event is cancelled");
    Cancel();
    return;
  }
  // Only an active event with a known, unpurchased pack asks for its popup.
  if (State() != EventState::Active || _isPurchased || _eventProperties == nullptr) return;
  const app::ContentPackProperties* pack = _eventProperties;
  // Skips the request if a popup for this very pack is already requested; packs are compared by
  // address, not by content.
  if (_popupManager != nullptr &&
      _popupManager->IsPopupRequested<app::ContentPackPopupRequest>(
          [pack](const app::ContentPackPopupRequest& request) { return request.ContentPackProperties == pack; }))
    return;
  EventPopupRequestedEvent.Raise(*this, EventPopupRequestData{});
}

persistence::StorageDictionary LiveContentPackEvent::Serialize() {
  persistence::StorageDictionary storage = EventBaseOf::Serialize();
  // Uses the same key that the storage constructor reads.
  storage.Set(IsPurchasedKey, _isPurchased);
  return storage;
}

std::unique_ptr<EventAnnouncer> ContentPackEventOrganizer::ConstructStartEventAnnouncer(
    std::optional<persistence::StorageDictionary> storage, const Dependencies& dependencies) {
  // The callback captures this, so the organizer has to outlive any call the announcer makes to
  // it.
  return std::make_unique<SimplePopupAnnouncer>(
      std::move(storage), Describe(), [this](EventAnnouncer& announcer) { return GetEventStartPopupRequest(announcer); },
      dependencies.PopupManager, std::vector<ConditionUtilityConstructor>{});
}

app::PopupManager::RequestPtr ContentPackEventOrganizer::GetEventStartedPopupRequest(EventBase& event,
                                                                                     const EventPopupRequestData*) {
  auto* pack = dynamic_cast<LiveContentPackEvent*>(&event);
  // No popup for an event of another class or one whose pack was not found.
  if (pack == nullptr || pack->EventProperties() == nullptr) return nullptr;
  return std::make_shared<app::ContentPackPopupRequest>(pack->EventProperties(), false, nullptr);
}

app::PopupManager::RequestPtr ContentPackEventOrganizer::GetEventPopupRequest(EventBase& event,
                                                                              const EventPopupRequestData* data) {
  // The same popup serves the start of the event and later requests.
  return GetEventStartedPopupRequest(event, data);
}

// True means that the gift box was requested, not that the reward was given: consumed(true)
// follows later from the reward popup. On false, consumed is not called.
bool ContentPackProductConsumer::ConsumeProduct(const economy::ConsumableProduct& product,
                                                const ConsumedCallback& consumed) {
  const std::string& name = product.Product().GameProductName;
  const app::ContentPackVariantProperties* variant =
      _properties.ContentPacksProperties().GetContentPackVariant([&name](const app::ContentPackVariantProperties& v) {
        // A pack may be bought at its event price or its full price; either product name leads to
        // the same variant.
        return v.IAPGameProductName() == name || v.FullPriceIAPGameProductName() == name;
      });
  if (variant == nullptr || name.empty()) {
    host::EngineLog::Error("Can't consume product '" + product.Title() +
                           "' because it could not be converted to valid ContentPackVariantProperties.");
    return false;
  }
  // The gift box's continue action holds the box only weakly: the box owns that action.
  auto giftBox = std::make_shared<std::weak_ptr<app::PopupRequest>>();
  // Plain pointers are captured instead of this, so the popup actions need the popup manager and
  // the properties to stay alive, but not this consumer. The product name is captured as a copy.
  app::PopupManager* popups = &_popupManager;
  const app::Properties* properties = &_properties;
  auto request = std::make_shared<app::GiftBoxRewardPopupRequest>(
      foundation::GiftBoxType::PurpleYellow,
      [popups, properties, variant, giftBox, name, consumed] {
        // Runs on the gift box's continue action and puts the reward popup in the active sequence.
        // The box stays open until the reward popup's own callback.
        popups->RequestInActiveSequence(std::make_shared<app::ReceiveRewardPopupRequest>(
            variant->Reward(), foundation::CurrenciesEarnedReason::IAP, foundation::WarehouseSource::IAP, *properties,
            false,
            [popups, giftBox, name, consumed](const app::Reward&) {
              // The box may already be gone, in which case closing is skipped; the analytics and
              // the consumed callback still run.
              if (auto box = giftBox->lock()) popups->ClosePopup(box, true);
              app::ContentPackAnalytics::ContentPackPurchased(name);
              if (consumed) consumed(true);
            },
            true, foundation::RewardHeaderTitleType::Congratulations, std::nullopt));
      },
      nullptr, false, false, std::nullopt, nullptr, false);
  *giftBox = request;
  _popupManager.RequestInActiveSequence(request);
  return true;
}

void RegisterContentPackEventKind() {
  // Ties the organizer to its live event class in the factory; it has to run before the factory is
  // asked for this kind.
  EventFactory::RegisterTypes<ContentPackEventOrganizer, LiveContentPackEvent>();
}

}  // namespace fernwake::events
