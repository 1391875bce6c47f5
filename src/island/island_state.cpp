/*
 * Holds one island's counters, loaded from its save node, and forwards every later change to the
 * game state's global counters. Loading and correcting set the local values alone, so the global
 * totals have to be brought in line separately, as IslandsManager does by summing its islands.
 */
#include "island/island_state.h"

#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "island/island_save_reads.h"

namespace fernwake::island {

IslandState::IslandState(const persistence::StorageDictionary& storage, foundation::IslandId islandId,
                         economy::GameState& gameState)
    : _islandId(islandId), _gameState(gameState) {
  // Assigned directly instead of through the Add methods, so that loading a saved value does not
  // add it to the global counter again.
  _happiness = ReadOrDefault<int32_t>(storage, HappinessKey, 0, "IslandState");
  _population = ReadOrDefault<int32_t>(storage, PopulationKey, 0, "IslandState");
  _housing = ReadOrDefault<int32_t>(storage, HousingKey, 0, "IslandState");
  _employees = ReadOrDefault<int32_t>(storage, EmployeesKey, 0, "IslandState");
  _jobs = ReadOrDefault<int32_t>(storage, JobsKey, 0, "IslandState");
}

// The amount is a difference, not a new value: 20 with an amount of -5 becomes 15, and the global
// counter also receives -5.
void IslandState::AddHappiness(int32_t amount) {
  _happiness += amount;
  _gameState.AddGlobalHappiness(amount);
}
void IslandState::AddPopulation(int32_t amount) {
  _population += amount;
  _gameState.AddGlobalPopulation(amount);
}
void IslandState::AddHousing(int32_t amount) {
  _housing += amount;
  _gameState.AddGlobalHousing(amount);
}
void IslandState::AddEmployees(int32_t amount) {
  _employees += amount;
  _gameState.AddGlobalEmployees(amount);
}
void IslandState::AddJobs(int32_t amount) {
  _jobs += amount;
  _gameState.AddGlobalJobs(amount);
}

void IslandState::CorrectIslandStatsIfNeeded(int32_t population, int32_t housing, int32_t happiness,
                                             int32_t employees, int32_t jobs) {
  const std::string name = foundation::EnumExtensions::EnumName(_islandId);
  // Writes through the reference into the member and leaves the global counter as it is.
  auto correct = [&](int32_t& value, int32_t expected, const char* what) {
    if (value == expected) return;
    host::EngineLog::Error(name + " " + what + " value is incorrect. Correcting...");
    value = expected;
  };
  correct(_population, population, "population");
  correct(_housing, housing, "housing");
  correct(_happiness, happiness, "happiness");
  correct(_employees, employees, "employees");
  correct(_jobs, jobs, "jobs");
}

// Uses the same keys as the constructor, so the two must change together.
persistence::StorageDictionary IslandState::Serialize() const {
  persistence::StorageDictionary d;
  d.Set(HappinessKey, _happiness);
  d.Set(PopulationKey, _population);
  d.Set(HousingKey, _housing);
  d.Set(EmployeesKey, _employees);
  d.Set(JobsKey, _jobs);
  return d;
}

}  // namespace fernwake::island
