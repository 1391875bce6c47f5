/*
 * Ties the two pass events to the shared milestones parser, the event factory and the feed's
 * validator. A feed record under check and an event being set up both end in ParseKind, so their
 * texts are judged by the same code. RegisterPassEventKinds is what hands the kinds and the check
 * over.
 */
#include "milestones/kinds/pass_events.h"

#include "events/director/event_factory.h"
#include "events/feed/live_ops_event_parser.h"
#include "host/core/log.h"

namespace fernwake::milestones {
namespace {

using tutorials::MilestonesEventInfoActionType;
using tutorials::MilestonesEventInfoItemType;

// Root group and error name are static constants of TProps; a kind that lacks them does not
// compile here.
template <class TProps>
std::shared_ptr<const TProps> ParseKind(std::span<const std::string> lines, const app::BuildingPropertiesList& buildings,
                                        std::string& error) {
  return ParseMilestonesEventProperties<TProps>(lines, buildings, TProps::RootGroupKey, TProps::ParseErrorName, error);
}

// The way in for an event that is being set up: the text comes from its own specs, the buildings
// from the game's properties. MilestonesEvent::Setup keeps `error` for the message it logs on
// cancelling.
template <class TProps, class TSpecs>
std::shared_ptr<const TProps> ParseForEvent(const TSpecs& specs, const events::EventBase::Dependencies& dependencies,
                                            std::string& error) {
  // The building list is reached through Properties, so the parser cannot be called without them.
  // The failure is logged here because the parser never runs.
  if (dependencies.Properties == nullptr) {
    error = "no balance to read the buildings from";
    host::EngineLog::Error("Failed to parse " + std::string(TProps::ParseErrorName) + " properties:\n" + error);
    return nullptr;
  }
  return ParseKind<TProps>(specs.EventProperties, dependencies.Properties->BuildingPropertiesList(), error);
}

}  // namespace

std::shared_ptr<const ZovUzidEventProperties> ZovUzidEventProperties::ParseProperties(
    std::span<const std::string> lines, const app::BuildingPropertiesList& buildings, std::string& error) {
  return ParseKind<ZovUzidEventProperties>(lines, buildings, error);
}
// For callers that need only success or failure; the reason ends with the local string.
std::shared_ptr<const ZovUzidEventProperties> ZovUzidEventProperties::ParseProperties(
    std::span<const std::string> lines, const app::BuildingPropertiesList& buildings) {
  std::string error;
  return ParseProperties(lines, buildings, error);
}

std::shared_ptr<const ZuderAdazuvEventProperties> ZuderAdazuvEventProperties::ParseProperties(
    std::span<const std::string> lines, const app::BuildingPropertiesList& buildings, std::string& error) {
  return ParseKind<ZuderAdazuvEventProperties>(lines, buildings, error);
}
std::shared_ptr<const ZuderAdazuvEventProperties> ZuderAdazuvEventProperties::ParseProperties(
    std::span<const std::string> lines, const app::BuildingPropertiesList& buildings) {
  std::string error;
  return ParseProperties(lines, buildings, error);
}

std::shared_ptr<const ZovUzidEventProperties> ZovUzidEvent::ParseEventProperties(const Dependencies& dependencies,
                                                                                  std::string& error) {
  return ParseForEvent<ZovUzidEventProperties>(Specs(), dependencies, error);
}

std::shared_ptr<const ZuderAdazuvEventProperties> ZuderAdazuvEvent::ParseEventProperties(
    const Dependencies& dependencies, std::string& error) {
  return ParseForEvent<ZuderAdazuvEventProperties>(Specs(), dependencies, error);
}

tutorials::MilestonesEventInfoItems ZovUzidEventOrganizer::InfoItems() const {
  return {{MilestonesEventInfoItemType::ManageYourPark, MilestonesEventInfoActionType::ShowCollectEventCurrency},
          {MilestonesEventInfoItemType::CollectEventCurrency, MilestonesEventInfoActionType::ShowCollectEventCurrency},
          {MilestonesEventInfoItemType::EarnRewards, MilestonesEventInfoActionType::ShowRewards}};
}

// The first two rows lead to the tasks, in line with DefaultTab, which opens this kind's event
// popup on Tasks.
tutorials::MilestonesEventInfoItems ZuderAdazuvEventOrganizer::InfoItems() const {
  return {{MilestonesEventInfoItemType::CompleteTasks, MilestonesEventInfoActionType::ShowTasks},
          {MilestonesEventInfoItemType::CollectEventCurrency, MilestonesEventInfoActionType::ShowTasks},
          {MilestonesEventInfoItemType::EarnRewards, MilestonesEventInfoActionType::ShowRewards}};
}

// The kind is told by the runtime type of the nested specs. The parsed record is thrown away: the
// event parses its text again in Setup.
bool ValidatePassEventSpecs(const events::IEventOrganizerSpecs& specs, const app::Properties& properties) {
  const events::EventSpecs& eventSpecs = specs.GetEventSpecs();
  // Starts true, so specs that fail both casts are accepted without a parse.
  bool parsed = true;
  if (auto* zovUzid = dynamic_cast<const events::ZovUzidEventSpecs*>(&eventSpecs))
    parsed = ZovUzidEventProperties::ParseProperties(zovUzid->EventProperties, properties.BuildingPropertiesList()) != nullptr;
  else if (auto* zuderAdazuv = dynamic_cast<const events::ZuderAdazuvEventSpecs*>(&eventSpecs))
    parsed = ZuderAdazuvEventProperties::ParseProperties(zuderAdazuv->EventProperties,
                                                         properties.BuildingPropertiesList()) != nullptr;
  // The parser is not given the record's identifier; this line links its message to the feed
  // record.
  if (!parsed)
    host::EngineLog::Error("[" + specs.Identifier() + "] The event's properties could not be parsed; the record is refused.");
  return parsed;
}

// The check picks the kind itself, so it is added once for both.
void RegisterPassEventKinds() {
  events::EventFactory::RegisterTypes<ZovUzidEventOrganizer, ZovUzidEvent>();
  events::EventFactory::RegisterTypes<ZuderAdazuvEventOrganizer, ZuderAdazuvEvent>();
  events::LiveOpsEventValidator::AddKindCheck(&ValidatePassEventSpecs);
}

}  // namespace fernwake::milestones
