/*
 * Keeps syncs going as a chain: the end of a sync raises the event that makes OnServerSync start a
 * countdown, and WaitAndSync runs the next sync when that countdown expires.
 */
#include "root/server_syncer.h"

#include <string>

#include "host/core/log.h"
#include "host/loop/host.h"

namespace fernwake::root {

void ServerSyncer::Initialize(IGameServerSync& gameServer, Game& game) {
  _gameServer = &gameServer;
  _game = &game;
  _serverSync = host::EventSubscription<bool>(gameServer.ServerSyncEvent(), {this, &ServerSyncer::OnServerSync});
  OnServerSync(gameServer.LastSyncSuccess());
}

void ServerSyncer::OnDestroy() {
  _serverSync.Reset();
  _waitRoutine.reset();
}

void ServerSyncer::OnServerSync(bool success) {
  // A sync that ends while a wait runs (another caller's) starts the wait over.
  if (_waitRoutine) StopRoutine(*_waitRoutine);
  _waitRoutine.reset();
  const double seconds = success ? SuccessWaitTime : ErrorWaitTime;
  host::EngineLog::Log("[ServerSyncer] Next server sync in " + std::to_string(static_cast<int>(seconds)) + " s");
  host::Routine wait = WaitAndSync(seconds);
  _waitRoutine = wait;
  StartRoutine(wait);
}

host::Routine ServerSyncer::WaitAndSync(double seconds) {
  const double end = host::Host::Get().clocks().unscaledTime + seconds;
  while (host::Host::Get().clocks().unscaledTime < end) co_yield host::NextFrame{};
  // Cleared before the sync starts: the sync's end raises the event while this routine still
  // carries it, and OnServerSync would stop the routine if the handle were still set.
  _waitRoutine.reset();
  if (_gameServer != nullptr && _game != nullptr) co_yield _gameServer->SyncWithServer(*_game);
}

}  // namespace fernwake::root
