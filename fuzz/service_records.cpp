// Reads arbitrary bytes through the save reader as a game root and builds from it the saved
// application services: a performance listener, the update check manager and a daily manager,
// then writes them back. Whatever the bytes hold, building never fails, and a second build on the
// bytes written reads without a single error and writes the same bytes again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/device/record_reads.h"
#include "app/performance/performance_monitor.h"
#include "app/popups/popup_manager.h"
#include "app/services/critical_processes.h"
#include "app/services/daily_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/update/update_check_manager.h"
#include "device_environment.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "save_round_trip.h"
#include "persistence/savegame/save_game_serialization.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;

namespace {

class Daily final : public app::DailyManager {
 public:
  Daily(StorageDictionary node, foundation::RoutineRunner& runner) : DailyManager(node, runner) {}

 protected:
  void OnDayLapsed(foundation::TimeSpan) override {}
};

struct Services {
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::CriticalProcesses processes;
  app::DialogIntermediary intermediary;
  app::PopupManager popups{intermediary};
};

std::vector<uint8_t> BuildAndWrite(const SaveValue::MapPtr& root) {
  static Services services;
  StorageDictionary game(root);
  {
    app::PerformanceListener listener(app::records::Child(game, "AntiAliasingPerformanceListener", "Fuzz"),
                                      services.timing);
    listener.Serialize();
  }
  {
    app::UpdateCheckManager update(app::records::Child(game, "UpdateCheckManager", "Fuzz"), services.runner,
                                   services.processes, services.popups);
    update.Serialize();
    update.Release();
  }
  {
    Daily daily(app::records::Child(game, "DailyBonusManager", "Fuzz"), services.runner);
    daily.TryLapseDay();
    daily.Serialize();
  }
  return SaveGameSerialization::ToBytes(*root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  return fernwake::fuzzing::CheckSaveRoundTrip(data, size, BuildAndWrite);
}
