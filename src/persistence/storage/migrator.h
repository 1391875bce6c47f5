#pragma once
// Numbered migration steps that bring a save root written by an older build to the current layout.
// Each root keeps the number of steps it has been through under "_migration_version_", so each step
// runs once per save. Steps work on the raw tree and carry their own copies of the enumeration
// numbers they read, so later changes to the game's enumerations never change what an old step does.
// A step is only ever appended: stored versions count positions.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::persistence {

class IMigrator {
 public:
  virtual ~IMigrator() = default;
  virtual void Migrate(SaveMap& storageRoot) const = 0;
  // The step's class name, for messages ("GameMigratorVersion03").
  virtual std::string_view Name() const = 0;
};

// The stored migration version is not a number of steps this build knows.
class MigrationVersionError : public std::runtime_error {
 public:
  MigrationVersionError(const std::string& message, std::optional<int32_t> storedVersion, int32_t stepCount)
      : std::runtime_error(message), storedVersion_(storedVersion), stepCount_(stepCount) {}
  // A save from a newer build: a valid count beyond the steps this build has.
  bool IsNewerBuild() const { return storedVersion_ && *storedVersion_ > stepCount_; }
  std::optional<int32_t> StoredVersion() const { return storedVersion_; }
  int32_t StepCount() const { return stepCount_; }

 private:
  std::optional<int32_t> storedVersion_;
  int32_t stepCount_;
};

// A step failed; the step's own failure is nested inside.
class MigrationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Migrator {
 public:
  static constexpr std::string_view MigrationVersionKey = "_migration_version_";
  using Steps = std::vector<const IMigrator*>;

  Migrator(std::string identifier, SaveValue::MapPtr storage, const Steps& migrators);

  static Migrator CreateZodurodMigrator(SaveValue::MapPtr storage);
  static Migrator CreateDeviceMigrator(SaveValue::MapPtr storage);
  static Migrator CreateGameMigrator(SaveValue::MapPtr storage);

  static const Steps& ZodurodMigrators();
  static const Steps& DeviceMigrators();
  static const Steps& GameMigrators();

  // Throws MigrationVersionError unless the stored value is an int from 0 to the number of steps.
  int32_t CurrentMigrationVersion() const;
  void SetCurrentMigrationVersion(int32_t value);
  // Whether the stored version counts more steps than this build has: a save of a newer build.
  bool IsFromNewerBuild() const;

  // Runs the pending steps, then stores the number of steps. A failing step throws MigrationError
  // and leaves the stored version as it was (the earlier steps' changes stay in memory).
  void Migrate();

  const std::string& Identifier() const { return _identifier; }

 private:
  SaveValue::MapPtr _storage;
  Steps _migrators;
  std::string _identifier;
};

// The steps' only access to the raw tree; every lookup is by exact key and exact kind.
namespace MigratorUtilities {

template <class M>
bool MigratorTryGetValue(const SaveMap& dictionary, std::string_view key, M& output) {
  auto it = dictionary.find(std::string(key));
  if (it != dictionary.end()) {
    if (auto v = it->second.If<M>()) {
      output = *v;
      return true;
    }
  }
  output = M{};
  return false;
}

// A new set of the elements when the key holds a list whose every element is of kind M.
template <class M>
bool MigratorTryGetValue(const SaveMap& dictionary, std::string_view key, std::optional<OrderedSet<M>>& output) {
  output.reset();
  auto it = dictionary.find(std::string(key));
  if (it == dictionary.end()) return false;
  const SaveList* list = it->second.AsList();
  if (!list) return false;
  OrderedSet<M> set;
  for (const SaveValue& e : list->items) {
    auto v = e.If<M>();
    if (!v) return false;
    set.insert(*v);
  }
  output = std::move(set);
  return true;
}

template <class M>
M MigratorGetValue(const SaveMap& dictionary, std::string_view key, M defaultValue) {
  M value{};
  return MigratorTryGetValue(dictionary, key, value) ? value : defaultValue;
}

bool MigratorTryGetStorage(const SaveMap& dictionary, std::string_view key, SaveValue::MapPtr& child);
// Follows the keys one level each; false (and no map) when any fails or there are no keys.
bool MigratorTryGetStorage(const SaveMap& dictionary, SaveValue::MapPtr& child,
                           std::initializer_list<std::string_view> keys);
// The child map, or a new empty map stored under the key (replacing a value of another kind).
SaveValue::MapPtr MigratorGetStorage(SaveMap& dictionary, std::string_view key);
void MigratorTryMoveStorage(SaveMap& from, SaveMap& to, std::string_view key);

}  // namespace MigratorUtilities

class GameMigratorVersion01 final : public IMigrator {
 public:
  void Migrate(SaveMap& storageRoot) const override;
  std::string_view Name() const override { return "GameMigratorVersion01"; }
};

class GameMigratorVersion02 final : public IMigrator {
 public:
  void Migrate(SaveMap& storageRoot) const override;
  std::string_view Name() const override { return "GameMigratorVersion02"; }
};

class GameMigratorVersion03 final : public IMigrator {
 public:
  enum class IslandId { Island01 = 0 };
  enum class WalkerBalloonType { Cash = 0, XP = 1, BasicToken = 2, VisitorQuest = 3, Event = 4 };
  void Migrate(SaveMap& storageRoot) const override;
  std::string_view Name() const override { return "GameMigratorVersion03"; }
};

class GameMigratorVersion04 final : public IMigrator {
 public:
  enum class TutorialType {
    None = 0,
    Introduction = 1,
    BuildFirstHabitat = 2,
    AddFirstHabitatAnimal = 3,
    BuildFirstFoodStorage = 4,
    BuildFirstEmployeeLounge = 5,
    BuildFirstFacility = 6,
    HighlightZooEntrance = 7,
    AddFirstHabitatItem = 8,
    HighlightBreedingRequirements = 9,
    BreedFirstAnimal = 10,
    HighlightStoryChapterTaskCompleted = 11,
    MoveFirstHabitat = 12,
    FeedFirstAnimal = 13,
    CollectFirstAppeal = 14,
    ZovUzidEvent = 15,
    BuildHabitatIntroduction = 16,
    BuildFirstFoodStorageIntroduction = 17,
    BuildFirstEmployeeLoungeIntroduction = 18,
    BuildFacilityIntroduction = 19,
    BuildFacilitiesEpilogue = 20,
    CollectFirstFood = 21,
    Outro = 22,
    BuildHabitatRoad = 23,
    BuildFoodRoad = 24,
    BuildEmployeeRoad = 25,
    BuildFacilityRoad = 26,
  };
  void Migrate(SaveMap& storageRoot) const override;
  std::string_view Name() const override { return "GameMigratorVersion04"; }
};

class GameMigratorVersion05 final : public IMigrator {
 public:
  void Migrate(SaveMap& storageRoot) const override;
  std::string_view Name() const override { return "GameMigratorVersion05"; }
};

}  // namespace fernwake::persistence
