#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/json_vrn.h"
#include "host/assets/asset_store.h"
#include "host/testing/headless_host.h"
#include "host/ui/image.h"
#include "milestones/kinds/pass_events.h"
#include "quests/quest_list_entry.h"
#include "support/shipped_services.h"
#include "views/buildings/building_image.h"
#include "views/buildings/shipped_building_art.h"
#include "views/quests/quest_item_views.h"

namespace fernwake::views {
namespace {

using foundation::QuestType;

// The properties lines of the shipped feed's one event.
std::vector<std::string> ShippedEventLines(const std::string& relative) {
  std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  const foundation::JsonValue feed = foundation::vrn::Json::Deserialize(text.str());
  std::vector<std::string> lines;
  const auto* root = feed.Get<foundation::JsonObject>();
  if (root == nullptr) return lines;
  const auto* events = root->at("events").Get<foundation::JsonArray>();
  if (events == nullptr || events->empty()) return lines;
  const auto* properties = events->front().Get<foundation::JsonObject>()->at("properties").Get<foundation::JsonArray>();
  if (properties == nullptr) return lines;
  for (const foundation::JsonValue& line : *properties) {
    if (const auto* s = line.Get<std::string>()) lines.push_back(*s);
  }
  return lines;
}

// Every sprite the icon's tree draws: images that are active in the tree and enabled, with a
// sprite that was found.
std::vector<std::string> DrawnSprites(const host::GameObject& root) {
  std::vector<std::string> names;
  for (const host::Image* image : root.GetAllInChildren<host::Image>()) {
    if (image->enabled() && image->sprite() && !image->sprite()->missing) names.push_back(image->sprite()->name);
  }
  return names;
}

// Icons over the shipped art, the shipped balance and the shipped event's task quests.
class ShippedQuestIconTest : public ::testing::Test {
 protected:
  ShippedQuestIconTest() {
    collections = testing::LoadShippedBuildingArt(store, templates);
    GlobalObjectPools::Create();
    canvas = &host::GameObject::Create("Canvas");
    host::RectTransform::Ensure(*canvas);
    event = milestones::ZuderAdazuvEventProperties::ParseProperties(ShippedEventLines("data/events/zuder-adazuv.json"),
                                                                    services.properties.BuildingPropertiesList());
  }
  ~ShippedQuestIconTest() override {
    host::DestroyNow(*canvas);
    GlobalObjectPools::ResetForTesting();
    BuildingsAssetCollection::ResetForTesting();
  }

  // Every quest record the shipped data holds: ongoing, daily and all-daily quests, the story's
  // task quests and the event's task quests.
  std::vector<const app::QuestProperties*> ShippedRecords() const {
    std::vector<const app::QuestProperties*> records;
    const auto& quests = services.properties.QuestsManagerProperties();
    for (const auto& r : quests.OngoingQuestsManagerProperties().AllOngoingQuestProperties()) records.push_back(&r);
    for (const auto& r : quests.DailyQuestsManagerProperties().AllDailyQuestProperties()) records.push_back(&r);
    records.push_back(&quests.DailyQuestsManagerProperties().AllDailyQuestsQuestTargetProperties());
    for (const auto& chapter : services.properties.StoryChaptersProperties().StoryChapters()) {
      for (const auto& task : chapter.StoryChapterTasks()) {
        for (const auto& r : task.StoryChapterTaskQuests()) records.push_back(&r);
      }
    }
    if (event && event->MilestonesEventTasksProperties()) {
      for (const auto& r : event->MilestonesEventTasksProperties()->Quests()) records.push_back(&r);
    }
    return records;
  }

  host::HeadlessHost fx;
  host::LogCapture logs;
  host::AssetStore store;
  BuildingsAssetCollection templates;
  std::unique_ptr<ui::UiAssetCollections> collections;
  ::fernwake::testing::ShippedBalanceServices services{::fernwake::testing::ShippedRoutines::OnEngine, "F"};
  std::shared_ptr<const milestones::ZuderAdazuvEventProperties> event;
  host::GameObject* canvas = nullptr;
};

// What an icon of each quest type the shipped quests use shows, in both sizes: the type's own
// picture, or one drawn from the quest's details (a building, an animal), with the child picture
// the details give. A quest type that joins the shipped data must get a row here, so that its
// icon is looked at.
TEST_F(ShippedQuestIconTest, EveryShippedQuestShowsAnIconInBothSizes) {
  constexpr const char* kOwn = "own";  // the type's own sprite of the size: "Quest<type>Large"/"Small"
  struct Look {
    QuestType type;
    const char* main;      // kOwn, or the sprite named; "" when the building is shown instead
    bool building;         // the building image shows the quest's building
    const char* child;     // "" none
  };
  const Look looks[] = {
      {QuestType::AddHabitatObjectToSpecificHabitat, "", true, "QuestBuyHabitatToySmall"},
      {QuestType::AddSpecificFamilyMember, "PortraitTriceratopsAdultMale", false, ""},
      {QuestType::AllDailyQuests, kOwn, false, ""},
      {QuestType::BreedSpecificFamilyMember, "PortraitTriceratopsAdultMale", false, ""},
      {QuestType::BuildHabitat, kOwn, false, ""},
      {QuestType::BuildSpecificBuilding, "", true, ""},
      {QuestType::BuildingUpgrade, kOwn, false, ""},
      {QuestType::BuyExpansions, kOwn, false, ""},
      {QuestType::CollectAppeal, kOwn, false, ""},
      {QuestType::CollectEntranceProfit, kOwn, false, ""},
      {QuestType::CollectProfit, kOwn, false, ""},
      {QuestType::CollectProfitFromSpecificBuilding, "", true, "CurrencyCashMedium"},
      {QuestType::CollectVegetables, kOwn, false, ""},
      {QuestType::EmptyTrashcan, kOwn, false, ""},
      {QuestType::FeedAnimals, kOwn, false, ""},
      {QuestType::FeedSpecificAnimal, "PortraitTriceratopsAdultMale", false, "CurrencyFoodVegetablesMedium"},
      {QuestType::MoveSpecificBuilding, "", true, ""},
      {QuestType::PlayFiveMinuteSessions, kOwn, false, ""},
      {QuestType::SpendGold, kOwn, false, ""},
  };
  std::map<QuestType, const Look*> byType;
  for (const Look& look : looks) byType[look.type] = &look;

  const auto records = ShippedRecords();
  ASSERT_NE(event, nullptr);
  std::set<QuestType> seen;
  for (const app::QuestProperties* record : records) {
    const std::string typeName = foundation::EnumExtensions::EnumName(record->QuestType());
    const auto found = byType.find(record->QuestType());
    ASSERT_NE(found, byType.end()) << record->Identifier() << ": quest type " << typeName << " has no row";
    const Look& look = *found->second;
    seen.insert(look.type);
    for (const bool large : {true, false}) {
      SCOPED_TRACE(record->Identifier() + (large ? ", large" : ", small"));
      logs.Clear();
      QuestIconView& icon = QuestIconView::Build(*canvas, {90, 90}, large);
      icon.Initialize(*record);

      const std::string main = look.main == kOwn ? "Quest" + typeName + (large ? "Large" : "Small") : look.main;
      const auto sprite = icon._mainImage->sprite();
      EXPECT_EQ(sprite ? sprite->name : "", main);
      if (sprite) {
        EXPECT_FALSE(sprite->missing);
      }
      EXPECT_EQ(icon._mainImage->enabled(), !main.empty());
      const auto child = icon._childImage->sprite();
      EXPECT_EQ(icon._childImage->gameObject().activeSelf() && child ? child->name : "", look.child);

      EXPECT_EQ(icon.ShowsBuilding(), look.building);
      EXPECT_EQ(icon._buildingImage->gameObject().activeSelf(), look.building);
      if (look.building) {
        const app::TARNBuildingProperties* building = record->QuestBuildingProperties()->BuildingProperties();
        ASSERT_NE(building, nullptr);
        const auto drawn = DrawnSprites(icon._buildingImage->gameObject());
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Building_" + building->BaseKey()), drawn.end());
      }
      // Something is drawn, and the view found all it looked for.
      EXPECT_FALSE(DrawnSprites(icon.gameObject()).empty());
      EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
      host::DestroyNow(icon.gameObject());
    }
  }
  // Every row stands for a shipped quest: a row left behind by a removed quest type goes too.
  for (const Look& look : looks) EXPECT_TRUE(seen.count(look.type)) << foundation::EnumExtensions::EnumName(look.type);
}

}  // namespace
}  // namespace fernwake::views
