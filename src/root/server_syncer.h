#pragma once
// Keeps the game API and the remote configuration in sync while the game scene lives: after each
// server sync it waits 900 s (after a success) or 60 s (after a failure) of the engine's frame
// clock, which stands still while the app is in the background and is never scaled by the game,
// then syncs again; the end of that sync starts the next wait. The first wait follows the sync
// that ran while the game loaded.

#include <optional>

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/routines/routine.h"

namespace fernwake::root {

class Game;

// The three things the syncer uses of the game server hub (`GameServer`).
class IGameServerSync {
 public:
  virtual ~IGameServerSync() = default;
  // Raised with the result at the end of every server sync.
  virtual host::Event<bool>& ServerSyncEvent() = 0;
  virtual bool LastSyncSuccess() const = 0;
  // Syncs the game's data with the servers; its end raises ServerSyncEvent.
  virtual host::Routine SyncWithServer(Game& game) = 0;
};

class ServerSyncer : public host::Behaviour {
 public:
  static constexpr double SuccessWaitTime = 900;
  static constexpr double ErrorWaitTime = 60;

  // Both must outlive the component or its destruction.
  void Initialize(IGameServerSync& gameServer, Game& game);

  bool IsWaiting() const { return _waitRoutine.has_value(); }

 protected:
  void OnDestroy() override;

 private:
  void OnServerSync(bool success);
  host::Routine WaitAndSync(double seconds);

  IGameServerSync* _gameServer = nullptr;
  Game* _game = nullptr;
  host::EventSubscription<bool> _serverSync;
  std::optional<host::Routine> _waitRoutine;
};

}  // namespace fernwake::root
