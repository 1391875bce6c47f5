#pragma once
// What the game clocks and the popups use of the live-events framework: live queries over the
// running food-multiplier and expansion-discount events, the multipliers their specs carry, and
// the query of the running event of a kind (the generic popup's button badges). The
// framework implements these when it lands; until then only tests provide them.

#include <cstdint>
#include <memory>

#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "host/core/delegate.h"
#include "host/core/event.h"

namespace fernwake::foundation {

class EventBase {
 public:
  virtual ~EventBase() = default;
};

namespace EventQueryDelegates {
// Gets the event that was active before the change (none when there was none).
using ActiveEventChangedEventHandler = host::Delegate<void(const EventBase* oldEvent)>;
}  // namespace EventQueryDelegates

// A live query: the running event that matches it now, and a notice whenever that changes (an
// event starts, ends or is replaced).
template <class T>
class IEventQuery {
 public:
  virtual ~IEventQuery() = default;
  // None when no matching event runs.
  virtual const T* ActiveEvent() const = 0;
  virtual void SubscribeActiveEventChanged(EventQueryDelegates::ActiveEventChangedEventHandler handler) = 0;
  virtual void UnsubscribeActiveEventChanged(const EventQueryDelegates::ActiveEventChangedEventHandler& handler) = 0;
};

class MunchingMadnessEvent;
class EmergencyExpansionsEvent;

enum class MunchingMadnessFoodType { FoodVegetables = 1, FoodMeat = 2, FoodFish = 3 };
enum class EmergencyExpansionsDiscountType { TimerDuration = 1, ShovelCost = 2, CashCost = 3 };

struct MunchingMadnessEventSpecs {
  MunchingMadnessFoodType FoodType = MunchingMadnessFoodType::FoodVegetables;
  decimal Multiplier = decimal(1);
  // The multiplier for this food type, 1 for another.
  decimal GetMultiplier(MunchingMadnessFoodType foodType) const { return foodType == FoodType ? Multiplier : decimal(1); }
};

struct EmergencyExpansionsEventSpecs {
  EmergencyExpansionsDiscountType DiscountType = EmergencyExpansionsDiscountType::TimerDuration;
  decimal Multiplier = decimal(1);
  decimal GetMultiplier(EmergencyExpansionsDiscountType discountType) const {
    return discountType == DiscountType ? Multiplier : decimal(1);
  }
};

class MunchingMadnessEvent : public EventBase {
 public:
  using FoodType = MunchingMadnessFoodType;
  virtual const MunchingMadnessEventSpecs& Specs() const = 0;
};

class EmergencyExpansionsEvent : public EventBase {
 public:
  using DiscountType = EmergencyExpansionsDiscountType;
  virtual const EmergencyExpansionsEventSpecs& Specs() const = 0;
};

// The kinds of live event, by the numbers the event feed uses.
enum class EventType : int32_t {
  None = 0, EmergencyExpansions = 1, ContentPack = 2, MunchingMadness = 3, ZovUzid = 4, ZuderAdazuv = 5,
  SingleIAPSale = 6, CurrencyIAPSale = 7,
};

// The framework's cached queries (one per food type, one per discount type, one per event kind).
class EventQuerier {
 public:
  virtual ~EventQuerier() = default;
  // The running event of that kind, whatever its specs.
  virtual std::shared_ptr<IEventQuery<EventBase>> GetActiveEventQuery(EventType type) = 0;
  virtual std::shared_ptr<IEventQuery<MunchingMadnessEvent>> GetMunchingMadnessEventByFoodType(
      MunchingMadnessEvent::FoodType foodType) = 0;
  virtual std::shared_ptr<IEventQuery<EmergencyExpansionsEvent>> GetEmergencyExpansionsEventByDiscountType(
      EmergencyExpansionsEvent::DiscountType discountType) = 0;
};

}  // namespace fernwake::foundation

namespace fernwake::foundation {
template <>
struct EnumInfo<EventType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, EventType> Values[] = {
      {"None", EventType::None},
      {"EmergencyExpansions", EventType::EmergencyExpansions},
      {"ContentPack", EventType::ContentPack},
      {"MunchingMadness", EventType::MunchingMadness},
      {"ZovUzid", EventType::ZovUzid},
      {"ZuderAdazuv", EventType::ZuderAdazuv},
      {"SingleIAPSale", EventType::SingleIAPSale},
      {"CurrencyIAPSale", EventType::CurrencyIAPSale}};
};
}  // namespace fernwake::foundation
