#pragma once
// The economy's game state fixture over the shipped balance (so the wallets take the shipped
// cards), with card records parsed from small texts when a test needs its own.

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/card_pack_properties.h"
#include "app/records/card_properties.h"
#include "economy/state/game_state_fixture.h"

namespace fernwake::cards::testing {

class CardsTest : public economy::testing::GameStateTest {
 protected:
  static const app::Properties& Shipped() {
    static const app::Properties shipped{app::PropertiesFileParser::Providers{}};
    return shipped;
  }

  std::unique_ptr<economy::GameState> BuildShipped() {
    return std::make_unique<economy::GameState>(persistence::StorageDictionary{}, Shipped().MultiplierProperties(),
                                                popups, runner, Shipped().GameStateProperties(), steps, stats,
                                                Shipped().BalanceCurrencies());
  }

  const app::CardProperties& ShippedCard(const std::string& key) const {
    for (const app::CardProperties& card : Shipped().AllCardProperties())
      if (card.BaseKey() == key) return card;
    throw std::out_of_range(key);
  }

  // The card records of a text.
  std::vector<app::CardProperties> Cards(const std::string& text) {
    trees.push_back(app::PropertiesFileParser::ParsePropertyFileFormat(text));
    return app::CardProperties::CreateAll(*trees.back());
  }
  // The pack records of a text.
  std::vector<app::CardPackProperties> Packs(const std::string& text) {
    trees.push_back(app::PropertiesFileParser::ParsePropertyFileFormat(text));
    return app::CardPackProperties::CreateAll(*trees.back());
  }

  std::unique_ptr<economy::GameState> game = BuildShipped();
  std::vector<std::unique_ptr<app::PropertyDictionary>> trees;
};

}  // namespace fernwake::cards::testing
