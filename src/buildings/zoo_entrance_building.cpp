/*
 * Runs the park entrance tile by tying its modules together: the zoo level drives the profit
 * module, and a tap flips the buttons overlay. The constructor files the modules, loads the name,
 * subscribes to both events and registers for notifications. Release takes those ties down again,
 * and the destructor calls it too. Serialize writes under the same keys the constructor reads.
 */
#include "buildings/zoo_entrance_building.h"

#include <atomic>
#include <stdexcept>
#include <utility>

#include "app/device/record_reads.h"
#include "foundation/text/localization.h"
#include "foundation/values/utf.h"
#include "host/core/log.h"

namespace fernwake::buildings {

namespace {

constexpr std::string_view Owner = "ZooEntranceBuilding";

// Called from the constructor's initializer list, so a missing link throws before the entrance has
// subscribed or registered anywhere.
app::TutorialIntermediary& TutorialLink(const GridTileDependencies& dependencies) {
  if (!dependencies.TutorialIntermediary)
    throw std::invalid_argument("[ZooEntranceBuilding]: the dependencies lack the tutorial link");
  return *dependencies.TutorialIntermediary;
}

}  // namespace

std::string ZooEntranceBuilding::CutName(std::string_view name) {
  // The limit counts UTF-16 units, not bytes or characters. With 23 letters and an emoji the name
  // has 25 units; the cut at 24 would keep only the emoji's first half, so it moves back to 23.
  std::u16string units = foundation::Utf8ToUtf16(name);
  if (units.size() <= MaxNameLength) return std::string(name);
  size_t cut = MaxNameLength;
  // A high surrogate as the last unit kept would be half a character.
  if (units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;
  return foundation::Utf16ToUtf8(std::u16string_view(units).substr(0, cut));
}

// Members are built in the order the class declares them, so the timing module must stay declared
// ahead of the profit module, which takes its TimeGroup() here.
ZooEntranceBuilding::ZooEntranceBuilding(persistence::StorageDictionary storage,
                                         const app::ZooEntranceBuildingProperties& properties,
                                         const GridTileDependencies& dependencies, foundation::GridIndex index)
    : GridTile(std::move(storage), properties, index),
      _dependencies(dependencies),
      _timingModule(app::records::Child(Storage(), SuspendableTimingModuleKey, Owner)),
      _upgradeModule(dependencies.GameState),
      _profitModule(app::records::Child(Storage(), ProfitBuildingModule::StorageKey, Owner), dependencies.RoutineRunner,
                    dependencies.GameState, dependencies.GameStats, _timingModule.TimeGroup(),
                    TutorialLink(dependencies)) {
  AddModule(_timingModule);
  AddModule(_profitModule);
  AddModule(_popupModule);
  _zooName = app::records::ReadText(Storage(), ZooNameKey, "", Owner);
  _levelSubscription = host::EventSubscription<int32_t>(_upgradeModule.UpgradedEvent(),
                                                        [this](int32_t level) { OnZooLevelChanged(level); });
  // The subscription only reports later upgrades, so the current level is handed to the profit
  // module once by hand.
  OnZooLevelChanged(_upgradeModule.Level());
  _clickSubscription = host::EventSubscription<>(_popupModule.ZooEntranceClickedEvent, [this] {
    _overlayShown = !_overlayShown;
    ZooEntranceButtonsOverlayVisibilityChangedEvent.Raise(_overlayShown);
  });
  if (dependencies.LocalNotificationManager) {
    dependencies.LocalNotificationManager->RegisterNotificationProvider(this);
    _registered = true;
  } else {
    // Shared by all entrances, so the message is logged once per run of the program.
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
      host::EngineLog::Log("[ZooEntranceBuilding]: No local notifications; the entrance's profit reminder is off.");
  }
}

ZooEntranceBuilding::~ZooEntranceBuilding() { ZooEntranceBuilding::Release(); }

void ZooEntranceBuilding::SetName(const std::optional<std::string>& name) {
  if (name && !name->empty()) {
    _zooName = CutName(*name);
  } else if (_zooName.empty()) {
    // The translated text itself is stored and saved, so a later change of language leaves the
    // name as it is.
    _zooName = foundation::Localization::Key(std::string(DefaultNameKey))->Translate();
  }
}

void ZooEntranceBuilding::UpdateZooEntranceButtonOverlay(bool visible) {
  if (visible == _overlayShown) return;
  // Set before the event, so a handler that asks IsButtonsOverlayShown() gets the new state.
  _overlayShown = visible;
  ZooEntranceButtonsOverlayVisibilityChangedEvent.Raise(visible);
}

std::vector<island::NotificationData> ZooEntranceBuilding::GetNotifications() {
  auto* manager = _dependencies.LocalNotificationManager;
  if (!manager || !manager->CanScheduleNotifications(island::NotificationChannelId::ZooEntrance) ||
      _profitModule.IsFull()) {
    return {};
  }
  island::NotificationData notification;
  notification.Id = static_cast<int32_t>(island::NotificationId::ZooEntrance);
  notification.Channel = island::NotificationChannelId::ZooEntrance;
  // Whole seconds, the fraction dropped; a clock that never fills gives no sane number to cast.
  const double seconds = _profitModule.TimeLeftUntilFull();
  // Written as a negation so that NaN is refused along with negative times; the upper bound
  // refuses infinity and keeps the cast within int64_t. 125.9 passes and becomes 125.
  if (!(seconds >= 0) || seconds > 9.0e15) return {};
  notification.Seconds = static_cast<int64_t>(seconds);
  notification.DescriptionKey = std::string(NotificationTextKey);
  notification.DescriptionArgumentKeys = {std::string(NotificationArgumentKey)};
  notification.Sound = false;
  return {notification};
}

// Can run twice, once explicitly and again from the destructor; _registered keeps the second run
// from unregistering again.
void ZooEntranceBuilding::Release() {
  // A released entrance must not be asked for notifications on the next pause.
  if (_registered) {
    _dependencies.LocalNotificationManager->UnregisterNotificationProvider(this);
    _registered = false;
  }
  // Both handlers capture this and reach into the modules, so they go before the modules are
  // released.
  _levelSubscription.Reset();
  _clickSubscription.Reset();
  GridTile::Release();
  // Never passed to AddModule, so it needs its own release here.
  _upgradeModule.Release();
  _profitModule.Release();
}

persistence::StorageDictionary ZooEntranceBuilding::Serialize() const {
  persistence::StorageDictionary node = GridTile::Serialize();
  node.Set(SuspendableTimingModuleKey, _timingModule.Serialize());
  node.Set(ProfitBuildingModule::StorageKey, _profitModule.Serialize());
  node.Set(ZooNameKey, _zooName);
  return node;
}

}  // namespace fernwake::buildings
