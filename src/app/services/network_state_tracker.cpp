#include "app/services/network_state_tracker.h"

#include "app/web/server_settings.h"
#include "app/web/vrn_web_request.h"
#include "foundation/routines/routine_runner.h"

namespace fernwake::app {

NetworkStateTracker::NetworkStateTracker(foundation::RoutineRunner& routineRunner, INetworkTimeTracking& gameState)
    : _routineRunner(routineRunner), _gameState(gameState) {
  _routine = ProbeLoop();
  _routineRunner.StartRoutine(*_routine);
}

NetworkStateTracker::~NetworkStateTracker() { Stop(); }

std::string NetworkStateTracker::ProbeUrl() {
  return ServerSettings::Settings().GameApiScheme + "://" + ServerSettings::Settings().GameApiHost + "/" + ProbePage;
}

void NetworkStateTracker::ApplicationPause(bool paused) {
  // The time up to a pause counts for the last measured state; the time away as Background.
  _gameState.TrackNetworkConnectionState(paused ? _lastState : NetworkConnectionState::Background);
}

void NetworkStateTracker::ApplicationQuit() {
  _gameState.TrackNetworkConnectionState(_lastState);
  Stop();
}

void NetworkStateTracker::Stop() {
  if (!_routine) return;
  _routineRunner.StopRoutine(*_routine);
  _routine.reset();
}

host::Routine NetworkStateTracker::ProbeLoop() {
  while (true) {
    co_yield Probe();
    co_yield host::Seconds{WaitTime};
  }
}

host::Routine NetworkStateTracker::Probe() {
  ++_probeCount;
  // Held by the routine, so a stopped routine still releases the request.
  std::unique_ptr<VRNWebRequest> request =
      VRNWebRequest::Post(ContextTag, ProbeUrl(), host::HttpForm{}, ProbeTimeoutSeconds);
  co_yield request->SendWebRequest();
  if (!request->IsError()) {
    _lastState = NetworkConnectionState::Online;
  } else {
    const VRNWebRequestError& error = *request->Error();
    // Any answer of the server, an error code too, proves the connection.
    const bool answered = error.WebRequestResultType() == host::HttpResult::Success || error.ResponseCode() > 0;
    _lastState = !error.HasTimedOut() && answered ? NetworkConnectionState::Online : NetworkConnectionState::Offline;
  }
  _gameState.TrackNetworkConnectionState(_lastState);
  request->Dispose();
}

}  // namespace fernwake::app
