// Feeds arbitrary bytes through the save reader as the node of one running event of a small test
// kind or, for inputs whose size is a multiple of three, of the content-pack kind over a balance of
// two packs, or, for the other sizes one above a multiple of five, of whichever store sale kind the
// node names (through the event factory); restores it (a refused node is fine), resolves and
// initializes it, and saves it twice. Whatever the node holds, restoring never throws, and the
// second save equals the first.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "events/director/event_factory.h"
#include "events/kinds/content_pack_event.h"
#include "events/kinds/store_sale_events.h"
#include "persistence/savegame/save_game_serialization.h"
// The test kind, shared with the tests.
#include "../tests/events/test_event.h"
#include "event_world.h"

using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace events = fernwake::events;
namespace foundation = fernwake::foundation;

namespace {

struct World : fernwake::fuzzing::EventWorld {
  events::EventDirector::EventDependencies dependencies;
  fernwake::app::DialogIntermediary dialogs;
  fernwake::app::PopupManager popups{dialogs};
  fernwake::app::Properties packs{
      // The shipped balance, so that every group the records read is there, with two packs of its own.
      fernwake::app::PropertiesFileParser::ParsePropertyFileFormat(
          *::host::Resources::LoadText("fern.objects.properties") +
          "\nalphaPack.type = contentPack\nalphaPack.contentPackEventType = MammothMania\n"
          "alphaPack.isExclusive = false\nalphaPack.availableInPremiumShop = true\n"
          "alphaPack.a.type = contentPackVariant\nalphaPack.a.iap = alpha_sale\n"
          "betaPack.type = contentPack\nbetaPack.contentPackEventType = SneakySwamp\n"
          "betaPack.isExclusive = false\nbetaPack.availableInPremiumShop = false\n"),
      "Resources"};
};

// Resolves, runs and saves one restored event; aborts when two saves differ.
template <class T>
void Run(World& world, std::unique_ptr<T> event) {
  if (event == nullptr) return;
  event->ResolveDependencies(world.dependencies);
  event->Initialize();
  const std::vector<uint8_t> first = SaveGameSerialization::ToBytes(*event->Serialize().InternalDictionary());
  const std::vector<uint8_t> second = SaveGameSerialization::ToBytes(*event->Serialize().InternalDictionary());
  if (first != second) std::abort();
  event->Release();
  world.popups.CloseAllPopups(true);
}

// Restores one node as the kind T and runs it.
template <class T>
void RoundTrip(World& world, StorageDictionary node, bool endWhenExpired) {
  auto event = events::RestoreEvent<T>(std::move(node));
  if constexpr (std::is_same_v<T, events::testing::TestEvent>)
    if (event) event->endWhenExpired = endWhenExpired;
  Run(world, std::move(event));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = [] {
    auto* w = fernwake::fuzzing::StartEventWorld<World>();
    w->dependencies.RoutineRunner = &w->runner;
    w->dependencies.RequestableAssets = &w->assets;
    w->dependencies.PopupManager = &w->popups;
    w->dependencies.Properties = &w->packs;
    events::RegisterStoreSaleEventKinds();
    return w;
  }();

  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  if (size % 3 == 0)
    RoundTrip<events::LiveContentPackEvent>(*world, StorageDictionary(root), false);
  else if (size % 5 == 1)
    Run(*world, events::EventFactory::ConstructEvent(StorageDictionary(root)));
  else
    RoundTrip<events::testing::TestEvent>(*world, StorageDictionary(root), (size % 2) == 1);
  world->assets.made.clear();
  world->assets.expiries.clear();
  return 0;
}
