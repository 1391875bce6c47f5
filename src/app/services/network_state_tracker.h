#pragma once
// Measures how long the player is online, offline or away: probes the game API's host with a tiny
// form POST every 300 s of frame time and hands each result, and every pause, resume and quit, to
// the game state, which credits the seconds since its previous report to that state. Nothing in
// the game waits on the result. With no game API host set the probe fails at once (Offline) and
// nothing leaves the machine.

#include <cstdint>
#include <optional>
#include <string>

#include "app/services/game_state_ports.h"
#include "host/routines/routine.h"

namespace fernwake::foundation {
class RoutineRunner;
}

namespace fernwake::app {

class NetworkStateTracker {
 public:
  static constexpr double WaitTime = 300.0;
  static constexpr int ProbeTimeoutSeconds = 5;
  static constexpr const char* ContextTag = "NetworkStateTracker";
  static constexpr const char* ProbePage = "time.html";

  // Starts the probe loop on the runner at once; both must outlive the tracker.
  NetworkStateTracker(foundation::RoutineRunner& routineRunner, INetworkTimeTracking& gameState);
  ~NetworkStateTracker();
  NetworkStateTracker(const NetworkStateTracker&) = delete;
  NetworkStateTracker& operator=(const NetworkStateTracker&) = delete;

  void ApplicationPause(bool paused);
  void ApplicationQuit();

  NetworkConnectionState LastState() const { return _lastState; }
  // How many probes have started: lets a measurement tell the probe's frames apart.
  int64_t ProbeCount() const { return _probeCount; }
  // The game API's scheme and host + "/time.html".
  static std::string ProbeUrl();

 private:
  host::Routine ProbeLoop();
  host::Routine Probe();
  void Stop();

  foundation::RoutineRunner& _routineRunner;
  INetworkTimeTracking& _gameState;
  std::optional<host::Routine> _routine;
  NetworkConnectionState _lastState = NetworkConnectionState::Undetermined;
  int64_t _probeCount = 0;
};

}  // namespace fernwake::app
