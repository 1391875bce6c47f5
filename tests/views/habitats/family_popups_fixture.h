#pragma once
// The ground of the habitat family, object and naming popups' tests: the economy popup scene (the
// real popup queue and view, shipped texts and art) with the five popups and a plain test popup,
// over the shipped balance with the test habitat of the habitat tests and name suggestions the test
// sets, the real game state, statistics and helicopter pool, and the animal slots and habitat
// objects made from the test habitat's records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/modules/helicopter_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "habitats/habitat_animal_slot.h"
#include "habitats/habitat_base_object.h"
#include "habitats/habitat_fixture.h"
#include "host/storage/resources.h"
#include "support/minimal_balance.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/habitats/family_popup_templates.h"

namespace fernwake::views::testing {

// Name suggestions: two for a father, one for a mother, none for a son (the Triceratops has no
// list of its own here).
inline std::string FamilyNamesText() {
  return "nameSuggestions.Any.maleNames = [Rocky, Bruno]\nnameSuggestions.Any.femaleNames = [Daisy]\n"
         "nameSuggestions.Any.sonNames = []\nnameSuggestions.Any.daughterNames = [Pearl, Fern]\n";
}

// A habitat that stands for no building, as breeding's test habitats do.
class FamilyTestHabitat final : public island::IHabitatBuilding {
 public:
  island::BuildingState State() const override { return island::BuildingState::Normal; }
  const app::UpspeedableProcessBase* ConstructionUpspeedableProcess() const override { return nullptr; }
  std::vector<island::IHabitatAnimalSlot*> AnimalSlots() const override { return {}; }
};

class FamilyPopupsTest : public EconomyPopupTest {
 protected:
  // Level and object entries of the test habitat.
  static constexpr size_t Father = 1, Mother = 2, Son = 3, Daughter = 4;
  static constexpr size_t Bush = 0, Nest = 2, Toy = 3, Tray = 4;

  FamilyPopupsTest() {
    fx.model.Balance = &properties;
    fx.model.Game = &gameState;
    std::vector<popups::PopupTemplate> templates = FamilyPopupTemplates();
    templates.push_back(popups::testing::TestPopupTemplate());
    fx.Initialize(std::move(templates));
    Logs().Clear();
  }

  const app::HabitatBuildingProperties& Habitat() const {
    return dynamic_cast<const app::HabitatBuildingProperties&>(
        *properties.BuildingPropertiesList().GetBuildingProperties("testHabitat"));
  }
  const app::AnimalProperties& Species() const {
    for (const auto& species : properties.AllAnimalProperties())
      if (species.AnimalType() == Habitat().AnimalType()) return species;
    throw std::runtime_error("no species");
  }
  habitats::HabitatAnimalSlot& Slot(size_t level) {
    slots.push_back(std::make_unique<habitats::HabitatAnimalSlot>(
        persistence::StorageDictionary{}, fx.ui.timing, gameState, stats, runner, helicopters,
        properties.GoldCostBucketsProperties(), Habitat(), Habitat().LevelPropertiesList().at(level), Species(),
        fx.Manager()));
    return *slots.back();
  }
  habitats::HabitatBaseObject& Object(size_t entry) {
    objects.push_back(habitats::HabitatBaseObject::Create(
        persistence::StorageDictionary{}, Habitat().ObjectPropertiesList().at(entry), properties.AllHabitatObjectProperties(),
        habitats::HabitatObjectServices{gameState, helicopters, runner, fx.ui.timing,
                                        properties.GoldCostBucketsProperties(), fx.Manager(), tutorialIntermediary}));
    return *objects.back();
  }
  template <class P>
  P* View() const {
    auto it = fx.view.CreatedPopups().find(std::string(P::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<P*>(it->second.get());
  }
  void Give(const app::Currency& currency) {
    gameState.EarnCurrencies(currency, foundation::CurrenciesEarnedReason::UnitTest);
  }
  int64_t BalanceOf(const std::string& name) const { return gameState.Balance().GetValue(name); }
  void OccupyHelicopter() { helicopters.TrackDelivery("someone-else", fx.ui.timing.GameTime() + 100000); }
  void FreeHelicopters() {
    std::vector<std::string> ids;
    for (const auto& [id, job] : helicopters.Jobs()) ids.push_back(id);
    for (const auto& id : ids) helicopters.FinishTracking(id);
  }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  app::Properties properties{
      app::PropertiesFileParser::ParsePropertyFileFormat(
          fernwake::testing::WithoutKeys(*host::Resources::LoadText("fern.objects.properties"), "nameSuggestions.") +
          "\n" + FamilyNamesText() + habitats::testing::TestHabitatText()),
      "Resources"};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, fx.ui.timing,
                                      app::GameEventSequenceProperties{10, 3}, runner, "FRIEND-1"};
  economy::GameStats stats{persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(properties)};
  economy::GameState gameState{persistence::StorageDictionary{}, properties.MultiplierProperties(), fx.Manager(), runner,
                               properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}};
  buildings::HelicopterManager helicopters{persistence::StorageDictionary{}, fx.ui.timing};
  app::TutorialIntermediary tutorialIntermediary{persistence::StorageDictionary{}};
  FamilyTestHabitat habitat;
  std::vector<std::unique_ptr<habitats::HabitatAnimalSlot>> slots;
  std::vector<std::unique_ptr<habitats::HabitatBaseObject>> objects;
};

}  // namespace fernwake::views::testing
