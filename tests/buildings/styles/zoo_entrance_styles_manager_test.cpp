/*
 * Checks how the park entrance's styles are loaded, applied, previewed and saved, on an islands
 * manager instead of the single island of the base fixture. Styles builds the manager under test
 * from a save node and replaces the one before it, so a restart is a save followed by a second
 * Styles call. Entrance places the building on demand and records in shown the looks it is told,
 * while WatchEvents records the styles' own change events. The flag strings of SavedStyles and
 * Flags stand for whole save nodes.
 */
#include "buildings/styles/zoo_entrance_styles_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/performance/performance_monitor.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/balance_groups.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/builder/building_builder.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/park_fixture.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "host/core/log.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::ZooEntranceStyleType;
using persistence::SaveValue;
using persistence::StorageDictionary;

// Three styles: the plain one saves under its base key, the others under their identifiers.
constexpr const char* StyleBalance = R"(zooEntranceStyles.plain.type = zooEntranceStyle
zooEntranceStyles.plain.style = Default
zooEntranceStyles.snow.type = zooEntranceStyle
zooEntranceStyles.snow.style = Arctic
zooEntranceStyles.snow.identifier = style_snow
zooEntranceStyles.jungle.type = zooEntranceStyle
zooEntranceStyles.jungle.style = Jungle
zooEntranceStyles.jungle.identifier = style_jungle
)";

// The text is parsed as a properties file, so a test adds a style by appending lines to
// StyleBalance.
app::ZooEntranceStylesProperties StylesFrom(const std::string& text) {
  auto tree = app::PropertiesFileParser::ParsePropertyFileFormat(text);
  return app::ZooEntranceStylesProperties(app::records_detail::RootNode(*tree, "zooEntranceStyles"));
}

// "plain=T,style_snow=-" : T and F a saved "IsActive", - a node without one, I a whole number in
// its place.
StorageDictionary SavedStyles(const std::string& spec) {
  StorageDictionary styles;
  size_t at = 0;
  while (at < spec.size()) {
    // With "plain=T,style_snow=-" the first entry ends at the comma at 7 and the next starts at 8.
    // The last has no comma, so its end is the size, 20, and at becomes 21, which ends the loop.
    size_t end = spec.find(',', at);
    if (end == std::string::npos) end = spec.size();
    const std::string entry = spec.substr(at, end - at);
    const std::string identifier = entry.substr(0, entry.find('='));
    const char value = entry.back();
    StorageDictionary node;
    // A - matches neither test and leaves the node empty, yet the entry is still written under its
    // identifier.
    if (value == 'T' || value == 'F') node.Set(ZooEntranceStyle::IsActiveKey, value == 'T');
    if (value == 'I') node.Set(ZooEntranceStyle::IsActiveKey, int32_t{1});
    styles.Set(identifier, node);
    at = end + 1;
  }
  StorageDictionary root;
  root.Set(ZooEntranceStylesManager::ZooEntranceStylesKey, styles);
  return root;
}

// The saved flags in the same form, in saved order.
std::string Flags(StorageDictionary node) {
  std::string out;
  StorageDictionary styles = node.GetStorageDict(ZooEntranceStylesManager::ZooEntranceStylesKey);
  // Walks the raw map, as unknown identifiers have to show up too; each entry must be a node. A
  // missing flag reads as false, so it prints as F and not as -.
  for (auto it = styles.InternalDictionary()->begin(); it != styles.InternalDictionary()->end(); ++it) {
    StorageDictionary style(*it.value().MapHandle());
    if (!out.empty()) out += ',';
    out += it.key() + "=" + (style.Get<bool>(ZooEntranceStyle::IsActiveKey, false) ? "T" : "F");
  }
  return out;
}

// A new game's islands manager on the park balance; the current island gets an entrance on demand.
class EntranceStylesTest : public ParkTest {
 protected:
  void SetUp() override {
    ParkTest::SetUp();
    // Set before the factory is made from these dependencies.
    dependencies->TutorialIntermediary = &tutorialLink;
    // The base fixture's island is dropped; the tests here use the current island of the islands
    // manager instead.
    island.reset();
    factory = std::make_unique<GridTileFactory>(*dependencies);
    warehouse = std::make_unique<BuildingWarehouseManager>(persistence::StorageDictionary{},
                                                           world->parts.properties.BuildingPropertiesList(), *factory);
    island::IslandServices services{world->parts.properties, *factory, *world->gameState, *world->stats,
                                    *world->cranes, *world->requirements, steps, popups, timing, runner,
                                    nullptr, nullptr, nullptr, {}, {}};
    // Called later on behalf of an island, so it is set before services is passed on, and
    // warehouse has to exist whenever a builder is made.
    services.makeBuildingBuilder = [this](island::Island& i) {
      return std::make_unique<BuildingBuilder>(i, *warehouse);
    };
    services.random = [this] { return NextRandom(); };
    islands = std::make_unique<island::IslandsManager>(root.GetStorageDict(island::IslandsManager::StorageKey), root,
                                                       std::vector<const island::IslandSetup*>{&world->setup},
                                                       services, monitor);
  }
  // Users go before what they use: styles was built on *islands, and the islands' builders on
  // *warehouse.
  void DropBuildings() override {
    styles.reset();
    islands.reset();
    warehouse.reset();
  }

  // The new manager is built before the assignment destroys the old one. A reference returned
  // earlier must not be used after this, and WatchEvents has to be called again for the new
  // styles.
  ZooEntranceStylesManager& Styles(StorageDictionary node = {}) {
    styles = std::make_unique<ZooEntranceStylesManager>(std::move(node), properties, *islands);
    return *styles;
  }
  // Throws instead of returning null, so a mistyped identifier fails the test at once.
  ZooEntranceStyle& Style(const std::string& identifier) {
    for (const auto& style : styles->ZooEntranceStyles())
      if (style->Identifier() == identifier) return *style;
    throw std::runtime_error("no style " + identifier);
  }
  std::string ActiveIdentifier() const { return styles->ActiveStyle() ? styles->ActiveStyle()->Identifier() : ""; }
  // The current island's entrance, placed when it has none; records the looks it is told to show.
  ZooEntranceBuilding& Entrance() {
    island::Island& current = *islands->CurrentIsland();
    ZooEntranceBuilding* entrance = nullptr;
    // Fills entrance on success. After the placement it is asked a second time, because made is
    // just a grid tile and not the building type needed here.
    if (!current.GetBuildingOfType(entrance)) {
      island::GridTile* made = nullptr;
      EXPECT_TRUE(current.TryBuildSpecialGridTile(world->parts.properties.BuildingPropertiesList().ZooEntranceProperties(),
                                                  foundation::GridIndex(3, 3),
                                                  foundation::BuildingObtainSource::Initial, made));
      EXPECT_TRUE(current.GetBuildingOfType(entrance));
    }
    // Subscribed once per test, as a second subscription would record each look twice. It starts
    // after the placement, so anything raised while placing is not in shown.
    if (!watched) {
      entrance->ZooEntranceStyleChangedEvent.Subscribe([this](ZooEntranceStyleType s) { shown.push_back(s); });
      watched = true;
    }
    return *entrance;
  }
  // "id:1" or "id:0" for every active-changed event, in order.
  void WatchEvents() {
    for (const auto& style : styles->ZooEntranceStyles()) {
      // The pointer is captured by value, since style is the loop's own reference. The event
      // carries no argument, so the identifier and the flag are read from the style at the moment
      // it fires.
      ZooEntranceStyle* s = style.get();
      s->ActiveChangedEvent.Subscribe([this, s] { events.push_back(s->Identifier() + (s->IsActive() ? ":1" : ":0")); });
    }
  }

  // Members are built in this order and destroyed in reverse, so monitor comes after the
  // properties it takes, and the managers at the end go before the data they were given.
  app::ZooEntranceStylesProperties properties = StylesFrom(StyleBalance);
  app::TutorialIntermediary tutorialLink{StorageDictionary{}};
  persistence::StorageDictionary root;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  std::unique_ptr<GridTileFactory> factory;
  std::unique_ptr<BuildingWarehouseManager> warehouse;
  std::unique_ptr<island::IslandsManager> islands;
  std::unique_ptr<ZooEntranceStylesManager> styles;
  bool watched = false;
  std::vector<ZooEntranceStyleType> shown;
  std::vector<std::string> events;
};

TEST_F(EntranceStylesTest, LoadsAtMostOneActiveStyleAndWritesEveryStyleBack) {
  struct Case {
    const char* name;
    const char* saved;  // none: no "ZooEntranceStyles" at all
    const char* active;
    const char* written;
    const char* error;  // a fragment of the one error logged, or none
  };
  // An empty active means that no style is. In the row with two active, snow is loaded first and
  // jungle second, so jungle keeps its flag and snow is written back as F. The retired entry is
  // written last, after the three known styles.
  const Case cases[] = {
      {"a new game: Default is active", nullptr, "plain", "plain=T,style_snow=F,style_jungle=F", nullptr},
      {"Default without a value, Jungle saved inactive", "plain=-,style_jungle=F", "plain",
       "plain=T,style_snow=F,style_jungle=F", nullptr},
      {"Jungle chosen", "plain=F,style_snow=F,style_jungle=T", "style_jungle", "plain=F,style_snow=F,style_jungle=T",
       nullptr},
      {"nothing saved active stays so", "plain=F,style_snow=F,style_jungle=F", "", "plain=F,style_snow=F,style_jungle=F",
       nullptr},
      {"two active: the later stays, the earlier is cleared", "plain=F,style_snow=T,style_jungle=T", "style_jungle",
       "plain=F,style_snow=F,style_jungle=T", "'style_snow' and 'style_jungle' were both saved active"},
      {"a wrong kind reads as the default", "plain=I,style_jungle=F", "plain", "plain=T,style_snow=F,style_jungle=F",
       "The default is used"},
      {"an unknown identifier is kept and counts for nothing", "retired=T,plain=F,style_jungle=T", "style_jungle",
       "plain=F,style_snow=F,style_jungle=T,retired=T", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so the error count below belongs to this case alone.
    host::LogCapture logs;
    Styles(c.saved ? SavedStyles(c.saved) : StorageDictionary{});
    EXPECT_EQ(ActiveIdentifier(), c.active);
    int active = 0;
    for (const auto& style : styles->ZooEntranceStyles()) active += style->IsActive() ? 1 : 0;
    EXPECT_LE(active, 1);
    EXPECT_EQ(Flags(styles->Serialize()), c.written);
    // Guards the [0] in the message below. A wrong count ends the whole test, so the later cases
    // do not run.
    ASSERT_EQ(logs.Count(host::LogLevel::Error), c.error ? 1u : 0u);
    if (c.error) {
      EXPECT_TRUE(logs.Contains(host::LogLevel::Error, c.error)) << logs.Texts(host::LogLevel::Error)[0];
    }
    // What was written loads as written, without a word.
    host::LogCapture again;
    // Taken before Styles replaces the manager it comes from.
    const StorageDictionary written = styles->Serialize();
    Styles(written);
    EXPECT_EQ(ActiveIdentifier(), c.active);
    EXPECT_EQ(again.Count(host::LogLevel::Error), 0u);
  }
}

TEST_F(EntranceStylesTest, KeepsUnknownEntriesAndBadNodesAsTheyWereSaved) {
  StorageDictionary saved = SavedStyles("plain=F,style_jungle=T");
  // entries writes through to the node inside saved, so the Set calls below change what Styles
  // loads.
  StorageDictionary entries = saved.GetStorageDict(ZooEntranceStylesManager::ZooEntranceStylesKey);
  StorageDictionary retired;
  retired.Set(ZooEntranceStyle::IsActiveKey, true);
  // An extra key beside the flag, so that the comparison at the end covers the whole node.
  retired.Set("Since", int64_t{42});
  entries.Set("retired", retired);
  entries.Set("odd", std::string("text"));
  // A known identifier holding something that is no node starts over.
  entries.Set("style_snow", int32_t{3});
  host::LogCapture logs;
  Styles(saved);
  EXPECT_EQ(ActiveIdentifier(), "style_jungle");
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "No style has the identifier 'retired'"));
  // Two entries hold no node, odd and style_snow, yet exactly one error is expected for the whole
  // load.
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 1u);

  StorageDictionary written = styles->Serialize().GetStorageDict(ZooEntranceStylesManager::ZooEntranceStylesKey);
  EXPECT_EQ(*written.InternalDictionary()->find("retired").value().AsMap(), *retired.InternalDictionary());
  EXPECT_EQ(written.Get<std::string>("odd", ""), "text");
  // The default is true, so a missing flag would fail here: false has to have been written.
  EXPECT_FALSE(written.GetStorageDict("style_snow").Get<bool>(ZooEntranceStyle::IsActiveKey, true));
}

TEST_F(EntranceStylesTest, ASecondEntryWithATakenIdentifierIsLeftOut) {
  // Appended after the three styles, so snow holds the identifier first and copy is the one
  // refused. Arctic, not SeaLife, then shows which record the saved flag reached.
  properties = StylesFrom(std::string(StyleBalance) +
                          "zooEntranceStyles.copy.type = zooEntranceStyle\nzooEntranceStyles.copy.style = SeaLife\n"
                          "zooEntranceStyles.copy.identifier = style_snow\n");
  host::LogCapture logs;
  Styles(SavedStyles("plain=F,style_snow=T"));
  ASSERT_EQ(styles->ZooEntranceStyles().size(), 3u);
  EXPECT_EQ(styles->ActiveStyle()->Style(), ZooEntranceStyleType::Arctic);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "The style 'copy' has the identifier 'style_snow' of the style 'snow'"));
}

TEST_F(EntranceStylesTest, ApplyingFiresTheOldStyleFirstAndShowsTheNewOne) {
  // Placed before Styles so that shown covers the manager's construction as well: the two Jungle
  // looks expected below leave no room for an extra one.
  Entrance();
  Styles();
  WatchEvents();
  styles->ApplyZooEntranceStyle(&Style("style_jungle"));
  EXPECT_EQ(events, (std::vector<std::string>{"plain:0", "style_jungle:1"}));
  // The active style again: both events, of the one style.
  styles->ApplyZooEntranceStyle(static_cast<island::IZooEntranceStyle&>(Style("style_jungle")));
  EXPECT_EQ(events, (std::vector<std::string>{"plain:0", "style_jungle:1", "style_jungle:0", "style_jungle:1"}));
  EXPECT_EQ(shown, (std::vector<ZooEntranceStyleType>{ZooEntranceStyleType::Jungle, ZooEntranceStyleType::Jungle}));

  // A preview changes the look only; returning puts the active one back.
  styles->PreviewZooEntranceStyle(ZooEntranceStyleType::Arctic);
  styles->ReturnToActiveStyle();
  EXPECT_EQ(ActiveIdentifier(), "style_jungle");
  // Two looks from applying, one from the preview and one from the return.
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[2], ZooEntranceStyleType::Arctic);
  EXPECT_EQ(shown[3], ZooEntranceStyleType::Jungle);

  // None: nothing is active and the entrance is told nothing.
  events.clear();
  styles->ApplyZooEntranceStyle(nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"style_jungle:0"}));
  EXPECT_EQ(styles->ActiveStyle(), nullptr);
  EXPECT_EQ(shown.size(), 4u);
  // With no active style there is no look to return to, so the count stays at four.
  styles->ReturnToActiveStyle();
  EXPECT_EQ(shown.size(), 4u);
}

TEST_F(EntranceStylesTest, WithoutAnEntranceTheChoiceWaitsForTheIslandView) {
  Styles();
  styles->ApplyZooEntranceStyle(&Style("style_snow"));
  EXPECT_TRUE(Style("style_snow").IsActive());
  EXPECT_FALSE(Style("plain").IsActive());
  // Placed only now, after the style was applied. The entrance learns of the choice through
  // OnIslandViewLoaded and not by being built.
  Entrance();
  EXPECT_TRUE(shown.empty());
  styles->OnIslandViewLoaded();
  EXPECT_EQ(shown, (std::vector<ZooEntranceStyleType>{ZooEntranceStyleType::Arctic}));
  // Released: nothing is shown any more.
  styles->Release();
  // Neither call may reach the entrance after Release, although it still stands and is still being
  // watched.
  styles->OnIslandViewLoaded();
  styles->PreviewZooEntranceStyle(ZooEntranceStyleType::Jungle);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(EntranceStylesTest, JungleAppliedSavedAndRestartedStaysJungle) {
  Styles();
  styles->ApplyZooEntranceStyle(&Style("style_jungle"));
  const StorageDictionary saved = styles->Serialize();
  EXPECT_EQ(Flags(saved), "plain=F,style_snow=F,style_jungle=T");
  // Placed after the style was applied, so applying showed nothing and the single Jungle below
  // comes after the restart.
  Entrance();
  Styles(saved);
  EXPECT_EQ(ActiveIdentifier(), "style_jungle");
  styles->OnIslandViewLoaded();
  EXPECT_EQ(shown, (std::vector<ZooEntranceStyleType>{ZooEntranceStyleType::Jungle}));
}

TEST_F(EntranceStylesTest, EveryStyleIsPurchasedAndOnlyTheParksOwnCanBeApplied) {
  Styles();
  for (const auto& style : styles->ZooEntranceStyles()) EXPECT_TRUE(style->IsPurchased()) << style->Identifier();
  // Built on the same records and islands, so its styles carry identifiers this manager has too.
  // Only the objects differ, and that has to be enough for a refusal.
  ZooEntranceStylesManager other(StorageDictionary{}, properties, *islands);
  // Started once both managers exist, so the one error counted is from the apply call.
  host::LogCapture logs;
  styles->ApplyZooEntranceStyle(static_cast<island::IZooEntranceStyle&>(*other.ZooEntranceStyles()[1]));
  EXPECT_EQ(ActiveIdentifier(), "plain");
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace fernwake::buildings::testing
