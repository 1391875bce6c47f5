/*
 * Feeds card rewards parsed from property text to a manager of three alternative count layouts and
 * reads back what each layout visibly shows. The text goes through the real property parser and
 * card pack reader, so the ranges come from the same path as real packs. The layouts are built by
 * hand as small object trees, and visibility in the hierarchy decides what counts as shown. One
 * manager is initialized again and again, so each round also has to clear what the round before
 * displayed.
 */
#include "views/cards/card_count_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

// Writes one card reward of the pack "Basic" as property lines. The key keeps rewards apart: "a"
// with 2 and 4 gives lines such as "Basic.a.minAmount = 2" and "Basic.a.maxAmount = 4".
std::string CountViewCard(const std::string& key, const std::string& rarity, int min, int max) {
  const std::string k = "Basic." + key + ".";
  return k + "type = rewardCardItem\n" + k + "isEnabled = true\n" + k + "chance = 1\n" + k +
         "minAmount = " + std::to_string(min) + "\n" + k + "maxAmount = " + std::to_string(max) + "\n" + k +
         "animalRarity = " + rarity + "\n";
}

class CardCountViewsTest : public testing::EconomyPopupTest {
 protected:
  // A list of three count views, as the layouts are authored.
  CardCountViewList& List(const std::string& name, host::GameObject& parent) {
    host::GameObject& root = fx.ui.Element(name, &parent);
    auto& list = root.Add<CardCountViewList>();
    for (int i = 0; i < 3; ++i) {
      host::GameObject& cell = fx.ui.Element(name + std::to_string(i), &root);
      auto& view = cell.Add<CardCountView>();
      view._cardImage = &fx.ui.Element("Image", &cell).Add<host::Image>();
      view._cardCountText = &fx.ui.Element("Text", &cell).Add<ui::VRNText>();
      list._cardViews.push_back(&view);
    }
    return list;
  }
  CardCountViewManager& Manager() {
    host::GameObject& root = fx.ui.Element("Counts");
    auto& manager = root.Add<CardCountViewManager>();
    manager._cardViewVersion1 = &List("Rows", root);
    manager._cardViewVersion2 = &List("TopLeft", root);
    manager._cardViewVersion3 = &List("BottomLeft", root);
    // Each sprite is a separate empty object, so comparing pointers is enough to tell which one a
    // view picked.
    for (auto* sprite : {&manager._commonCardSprite, &manager._rareCardSprite, &manager._legendaryCardSprite,
                         &manager._commonRareCardSprite, &manager._commonRareLegendaryCardSprite})
      *sprite = std::make_shared<host::Sprite>();
    return manager;
  }
  // What a list shows: the texts of its visible cells.
  static std::vector<std::string> ShownCounts(const CardCountViewList& list) {
    // A hidden layout returns an empty list, whatever texts its cells still hold from an earlier
    // round.
    std::vector<std::string> out;
    if (!list.gameObject().activeInHierarchy()) return out;
    for (const auto& view : list._cardViews)
      if (view->gameObject().activeInHierarchy()) out.push_back(Shown(view->_cardCountText));
    return out;
  }
  // The returned pointers refer to items this function does not hand over, so the tree and the
  // packs are kept as members. Another call replaces both; do not use a list from an earlier call
  // after that.
  std::vector<const app::RewardItemProperties*> Rewards(const std::string& items) {
    tree = app::PropertiesFileParser::ParsePropertyFileFormat("Basic.type = cardPack\n" + items);
    packs = app::CardPackProperties::CreateAll(*tree);
    return packs.at(0).Rewards();
  }
  std::unique_ptr<app::PropertyDictionary> tree;
  std::vector<app::CardPackProperties> packs;
};

TEST_F(CardCountViewsTest, OnlyTheLayoutTheBalanceNamesShowsItsCountsAndNoneWithoutCountViews) {
  using T = app::CardCountViewType;
  const std::vector<const app::RewardItemProperties*> rewards =
      Rewards(CountViewCard("a", "Common", 2, 4) + CountViewCard("b", "Rare", 1, 2) +
              CountViewCard("c", "Legendary", 0, 1));
  struct Case {
    bool has;
    T type;
    std::vector<std::string> rows, topLeft, bottomLeft;
  };
  // Rows run from the rarest down, one range each. The single-cell layouts add the ranges up:
  // minimums 2 + 1 + 0 = 3 and maximums 4 + 2 + 1 = 7 give "3-7".
  const Case cases[] = {
      {true, T::BottomLeftRows, {"0-1", "1-2", "2-4"}, {}, {}},
      {true, T::TopLeft, {}, {"3-7"}, {}},
      {true, T::BottomLeft, {}, {}, {"3-7"}},
      {false, T::BottomLeftRows, {}, {}, {}},
  };
  CardCountViewManager& manager = Manager();
  for (const Case& c : cases) {
    // The trace prints the layout's number, plus 10 when the pack has no count views, so the two
    // BottomLeftRows cases can be told apart.
    SCOPED_TRACE(static_cast<int>(c.type) + (c.has ? 0 : 10));
    manager.Initialize(c.has, c.type, rewards);
    EXPECT_EQ(ShownCounts(*manager._cardViewVersion1), c.rows);
    EXPECT_EQ(ShownCounts(*manager._cardViewVersion2), c.topLeft);
    EXPECT_EQ(ShownCounts(*manager._cardViewVersion3), c.bottomLeft);
  }
  manager.Initialize(true, T::BottomLeftRows, rewards);
  EXPECT_EQ(manager._cardViewVersion1->_cardViews[0]->_cardImage->sprite(), manager._legendaryCardSprite);
  manager.Initialize(true, T::TopLeft, rewards);
  // The combined view's sprite depends on which rarities are present; with all three it is the
  // common, rare and legendary one.
  EXPECT_EQ(manager._cardViewVersion2->_cardViews[0]->_cardImage->sprite(), manager._commonRareLegendaryCardSprite);

  // A pack of fewer rarities leaves the rows it lacks hidden.
  manager.Initialize(true, T::BottomLeftRows, Rewards(CountViewCard("a", "Common", 3, 5)));
  EXPECT_EQ(ShownCounts(*manager._cardViewVersion1), (std::vector<std::string>{"3-5"}));
}

}  // namespace
}  // namespace fernwake::views
