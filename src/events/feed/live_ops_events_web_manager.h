#pragma once
// Pulls the live-ops feed once per game start and brings the roster in line with it: each valid
// record creates, updates in place, or cancels and replaces its organizer; a cancelled record
// cancels its organizer at once; and, when the whole answer was read without an error, every
// live-ops organizer the answer no longer lists is cancelled. A failed pull or an unreadable
// answer changes nothing. There is no retry: the next attempt is the next game start.

#include <memory>
#include <string>

#include "events/director/event_roster.h"
#include "events/ports/live_ops_source.h"

namespace fernwake::app {
class Properties;
class User;
}  // namespace fernwake::app
namespace fernwake::foundation {
class RoutineRunner;
}  // namespace fernwake::foundation

namespace fernwake::events {

class LiveOpsEventsWebManager {
 public:
  static constexpr const char* NoServiceMessage = "No live-ops service is configured; the event roster keeps what it has";

  // Sends the request at once through the source; without a source nothing is sent (logged).
  LiveOpsEventsWebManager(const app::User& user, LiveEventRoster& roster, foundation::RoutineRunner& runner,
                          const app::Properties& properties, std::shared_ptr<LiveOpsSource> source);
  ~LiveOpsEventsWebManager();
  LiveOpsEventsWebManager(const LiveOpsEventsWebManager&) = delete;
  LiveOpsEventsWebManager& operator=(const LiveOpsEventsWebManager&) = delete;

  // The request's fields, in the service's order.
  static host::HttpForm BuildForm(const app::User& user);

  void OnWebRequestCompleted(const LiveOpsAnswer& answer);
  void ParseWebRequest(const std::string& rawJson);

 private:
  const app::User& _user;
  LiveEventRoster& _eventRoster;
  foundation::RoutineRunner& _routineRunner;
  const app::Properties& _properties;
  std::shared_ptr<LiveOpsSource> _source;
  // The answer may come after the manager is gone (a game released early).
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace fernwake::events
