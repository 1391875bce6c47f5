#pragma once
// The five counters of one island. Each change also moves the game state's global counter of the
// same name. In this game only happiness changes (the island's base happiness once unlocked); the
// others stay 0 and are corrected back to 0 at load.

#include <cstdint>

#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

class IslandState final : public persistence::IStorable {
 public:
  static constexpr std::string_view HappinessKey = "Happiness";
  static constexpr std::string_view PopulationKey = "Population";
  static constexpr std::string_view HousingKey = "Housing";
  static constexpr std::string_view EmployeesKey = "Employees";
  static constexpr std::string_view JobsKey = "Jobs";

  // The game state must outlive it.
  IslandState(const persistence::StorageDictionary& storage, foundation::IslandId islandId,
              economy::GameState& gameState);

  int32_t Happiness() const { return _happiness; }
  int32_t Population() const { return _population; }
  int32_t Housing() const { return _housing; }
  int32_t Employees() const { return _employees; }
  int32_t Jobs() const { return _jobs; }
  int32_t AvailableHappiness() const { return _gameState.GlobalHappiness().Value(); }
  int32_t AvailablePopulation() const { return _gameState.GlobalPopulation().Value(); }

  void AddHappiness(int32_t amount);
  void AddPopulation(int32_t amount);
  void AddHousing(int32_t amount);
  void AddEmployees(int32_t amount);
  void AddJobs(int32_t amount);
  // Sets each counter that differs from its expected value, with a logged error.
  void CorrectIslandStatsIfNeeded(int32_t population, int32_t housing, int32_t happiness, int32_t employees,
                                  int32_t jobs);

  persistence::StorageDictionary Serialize() const override;

 private:
  foundation::IslandId _islandId;
  economy::GameState& _gameState;
  int32_t _happiness = 0;
  int32_t _population = 0;
  int32_t _housing = 0;
  int32_t _employees = 0;
  int32_t _jobs = 0;
};

}  // namespace fernwake::island
