#pragma once
// One record of the live-ops feed turned into organizer specs, and the balance check that follows.
// Every problem is logged with the record and fails only that record.

#include <cstdint>
#include <memory>
#include <optional>

#include "events/organizers/event_organizer.h"
#include "foundation/text/json_value.h"

namespace fernwake::app {
class Properties;
}  // namespace fernwake::app

namespace fernwake::events {

namespace LiveOpsEventParser {
// True for a usable record: with specs, or with none for a cancelled one (the type is set then).
// False, with the reason logged, for anything else; the outputs are then None and none.
bool TryParse(const foundation::JsonObject& record, foundation::EventType& eventType,
              std::unique_ptr<IEventOrganizerSpecs>& specs);
// The record's live-ops number, when it has a usable one.
std::optional<int64_t> RecordId(const foundation::JsonObject& record);
}  // namespace LiveOpsEventParser

namespace LiveOpsEventValidator {
// False, logged, for a content-pack record whose pack the balance does not know, or a record a
// kind's check refuses.
bool Validate(const IEventOrganizerSpecs* specs, const app::Properties& properties);
// A check a kind adds as it joins the game (kinds above this library); it answers true for records
// of other kinds.
using KindCheck = bool (*)(const IEventOrganizerSpecs& specs, const app::Properties& properties);
void AddKindCheck(KindCheck check);
// Forgets the kinds' checks; for tests.
void ResetKindChecksForTests();
}  // namespace LiveOpsEventValidator

}  // namespace fernwake::events
