/*
 * Sends one request for the feed when constructed and applies the answer to the event roster. The
 * answer comes back through OnWebRequestCompleted, which hands a successful one to
 * ParseWebRequest. That works in three passes: it reads the records and creates, updates or
 * cancels organizers, then initializes the organizers it got back, and finally cancels live-ops
 * organizers that were not listed. The last pass depends on the whole answer having been read
 * without an error.
 */
#include "events/feed/live_ops_events_web_manager.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/device/user.h"
#include "app/native/native_bindings.h"
#include "app/properties/properties.h"
#include "app/version/vrn_game_version.h"
#include "events/feed/event_identifiers.h"
#include "events/feed/live_ops_event_parser.h"
#include "foundation/build/game_constants.h"
#include "foundation/text/json_vrn.h"
#include "host/core/log.h"

namespace fernwake::events {

LiveOpsEventsWebManager::LiveOpsEventsWebManager(const app::User& user, LiveEventRoster& roster,
                                                 foundation::RoutineRunner& runner, const app::Properties& properties,
                                                 std::shared_ptr<LiveOpsSource> source)
    : _user(user), _eventRoster(roster), _routineRunner(runner), _properties(properties), _source(std::move(source)) {
  if (!_source) {
    host::EngineLog::Log(NoServiceMessage);
    return;
  }
  // The callback holds only a weak reference. When the manager is destroyed _alive goes with it,
  // and the callback then returns without touching the dangling this.
  std::weak_ptr<bool> alive = _alive;
  _source->Send(BuildForm(_user), _routineRunner, [this, alive](const LiveOpsAnswer& answer) {
    if (!alive.expired()) OnWebRequestCompleted(answer);
  });
}

LiveOpsEventsWebManager::~LiveOpsEventsWebManager() = default;

host::HttpForm LiveOpsEventsWebManager::BuildForm(const app::User& user) {
  host::HttpForm form;
  form.AddField("gameId", foundation::VRNGameConstants::AppIdentifier());
  form.AddField("platform", foundation::VRNGameConstants::CurrentPlatform);
  form.AddField("gameVersion", app::VRNGameVersion::GetCurrentVersion().ToString());
  form.AddField("countryCode", app::NativeBindings::CountryCode());
  form.AddField("installId", user.InstallId());
  return form;
}

// A failed pull ends in a warning and leaves the roster alone.
void LiveOpsEventsWebManager::OnWebRequestCompleted(const LiveOpsAnswer& answer) {
  if (answer.Success) {
    ParseWebRequest(answer.Text);
    return;
  }
  std::string message = "Error pulling Live Ops Events: " + answer.Error;
  if (!answer.Text.empty()) message += ": " + answer.Text;
  host::EngineLog::Warning(message);
}

void LiveOpsEventsWebManager::ParseWebRequest(const std::string& rawJson) {
  foundation::JsonValue root;
  try {
    root = foundation::vrn::Json::Deserialize(rawJson);
  } catch (const std::exception&) {
    // Malformed JSON takes the same path as a root that is not an object: a warning, and no change
    // to the roster.
    root = nullptr;
  }
  const foundation::JsonObject* members = root.Get<foundation::JsonObject>();
  if (members == nullptr) {
    host::EngineLog::Warning("Can't deserialize LiveOps JSON");
    return;
  }

  // Cleared by any record or member that cannot be used. Such a record may stand for an event that
  // is still running, so the final pass must not treat it as unlisted.
  bool allParsed = true;
  std::vector<std::string> activeLiveOpsEvents;
  std::vector<std::string> seen;
  // Identifier beside each pointer: a later record may replace an organizer created earlier.
  std::vector<std::pair<std::string, EventOrganizerBase*>> created;
  // Every member of the root must be an array of records; the member's name is not used.
  for (const auto& [name, value] : *members) {
    const foundation::JsonArray* records = value.Get<foundation::JsonArray>();
    if (records == nullptr) {
      allParsed = false;
      continue;
    }
    // Each record on its own: a failure in one leaves the others read.
    for (const foundation::JsonValue& element : *records) {
      try {
        const foundation::JsonObject* record = element.Get<foundation::JsonObject>();
        foundation::EventType type = foundation::EventType::None;
        std::unique_ptr<IEventOrganizerSpecs> specs;
        // The order counts: the null test protects the dereference, and Validate sees only records
        // that were parsed.
        if (record == nullptr || !LiveOpsEventParser::TryParse(*record, type, specs) ||
            !LiveOpsEventValidator::Validate(specs.get(), _properties)) {
          allParsed = false;
          continue;
        }
        const std::string identifier =
            specs ? specs->Identifier()
                  : EventIdentifiers::CreateFromLiveOpsID(LiveOpsEventParser::RecordId(*record).value_or(0));
        // A second record of one event would undo the first on every pull: the first one counts.
        if (std::find(seen.begin(), seen.end(), identifier) != seen.end()) {
          host::EngineLog::Error("[" + identifier + "] More than one Live Ops Event record; the first one counts");
          allParsed = false;
          continue;
        }
        // Cancelled records are noted too, so a cancellation followed by an active record of the
        // same event stays a cancellation.
        seen.push_back(identifier);
        if (!specs) {
          // A cancellation applies whatever else the answer holds.
          if (EventOrganizerBase* existing = _eventRoster.FindOrganizerById(identifier)) existing->Cancel();
          continue;
        }
        // Listed before the roster is asked, so the event counts as listed even when no organizer
        // comes back.
        activeLiveOpsEvents.push_back(specs->Identifier());
        if (EventOrganizerBase* organizer = _eventRoster.CreateOrUpdateEventOrganizer(type, *specs, false))
          created.emplace_back(specs->Identifier(), organizer);
      } catch (const std::exception& error) {
        host::EngineLog::Error(std::string("Live Ops Event record could not be handled: ") + error.what());
        allParsed = false;
      }
    }
  }

  for (const auto& [identifier, organizer] : created) {
    // Only the address is compared, so a pointer to an organizer that has since been replaced is
    // never followed.
    if (_eventRoster.FindOrganizerById(identifier) != organizer) continue;
    try {
      // A failure here is logged but does not clear allParsed: the record itself was read, so the
      // final pass still runs.
      organizer->Initialize();
    } catch (const std::exception& error) {
      host::EngineLog::Error("Live Ops Event '" + identifier + "' failed to initialize: " + error.what());
    }
  }

  if (!allParsed) return;
  // If the roster holds R-5, R-6 and L-1 and the answer lists R-5, only R-6 is picked. A readable
  // answer with no records at all picks every live-ops organizer.
  auto unlisted = _eventRoster.FindEventOrganizers([&activeLiveOpsEvents](const EventOrganizerBase& organizer) {
    if (!EventIdentifiers::IsLiveOpsID(organizer.Identifier())) return false;
    for (const std::string& listed : activeLiveOpsEvents)
      if (listed == organizer.Identifier()) return false;
    return true;
  });
  // The identifiers are copied and looked up again one by one, so a Cancel that changes the roster
  // cannot leave this loop with a stale pointer.
  std::vector<std::string> ids;
  for (EventOrganizerBase* organizer : unlisted) ids.push_back(organizer->Identifier());
  for (const std::string& identifier : ids)
    if (EventOrganizerBase* organizer = _eventRoster.FindOrganizerById(identifier)) organizer->Cancel();
}

}  // namespace fernwake::events
