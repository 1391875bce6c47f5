/*
 * Balance text comes first: SetUp appends the habitat records to the park's own and fills the icon
 * and overlay collections, so it must finish before a habitat or view is made. PlaceHabitat then
 * turns a record key and an optional stored node into a finished building on the island, and
 * ViewOf asks the view factory for its view. Node writes the stored state that lets a test begin
 * with members or objects already there. Views hang under parents listed in viewParents, which
 * DropView and TearDown use to destroy them. The collections and some module views keep static
 * state, which is reset around each test.
 */
#pragma once
// Habitats with their views, on the park tests' island: real habitats of a small Triceratops
// record (no road check, as a habitat on water), one that checks for roads, one with a single
// adult and one with a single baby; the real view factory, stand-in icon and overlay templates
// on an overlay canvas.

#include <memory>
#include <string>
#include <vector>

#include "../../buildings/park_fixture.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "habitats/habitat_building.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "support/minimal_balance.h"
#include "ui/ports/buildings.h"
#include "ui/ports/habitats.h"
#include "views/habitats/habitat_building_view.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/overlay_templates.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_manager.h"
#include "views/view_test_doubles.h"

namespace fernwake::views::testing {

// "<key>": levels empty, father, mother (adults), son, daughter (babies) unless `levels` names
// fewer; objects bush (Decoration), nest (SleepingHut), toy (Toy), tray (FoodTray) and "lost",
// whose catalogue record does not exist. All open at player level 1.
inline std::string HabitatViewRecord(const std::string& key, bool checkForRoad,
                                     std::vector<std::string> levels = {"empty", "father", "mother", "son", "daughter"}) {
  // Records are flat "key.field = value" lines, so with key "waterHabitat" the first one reads
  // "waterHabitat.type = habitat".
  const std::string k = key + ".";
  std::string text = k + "type = habitat\n" + k + "blocksX = 2\n" + k + "blocksY = 2\n" + k + "surface = Grass\n" + k +
                     "constructionDurationSeconds = 0\n" + k + "demolishDurationSeconds = 0\n" + k +
                     "stringReference = view_habitat\n" + k + "buildingRarity = Common\n" + k +
                     "availability = Shop\n" + k + "animalType = Triceratops\n" + k + "needsType = FoodVegetables\n" +
                     k + "speciesStringReference = triceratops\n" + k + "animalPrefabIdentifier = tri\n" + k +
                     "constructionCost = Cash,800\n" + k + "checkForRoad = " + (checkForRoad ? "true" : "false") +
                     "\n" + k + "movable = true\n";
  for (const std::string& name : levels) {
    // Age and gender follow from the name: "son" gives Baby and Male, "mother" gives Adult and
    // Female. A name outside the known five would also come out as Adult and Female.
    const bool baby = name == "son" || name == "daughter";
    // The empty level counts as male, so it has the same age and gender as the father; apart from
    // the name, its food need of 0 against 8 is what sets it apart.
    const bool male = name == "empty" || name == "father" || name == "son";
    // Levels nest one step deeper, as in "waterHabitat.father.animalAge".
    const std::string b = k + name + ".";
    text += b + "type = habitatLevel\n" + b + "animalAge = " + (baby ? "Baby" : "Adult") + "\n" + b +
            "animalGender = " + (male ? "Male" : "Female") + "\n" + b + "foodNeedsAmount = " +
            (name == "empty" ? "0" : "8") + "\n" + b + "unlockLevel = 1\n" + b + "cardCost = triCard,1\n" + b +
            "instantUnlockCost = Gold,5\n" + b + "timedUnlockCost = Cash,200\n" + b + "unlockDurationSeconds = 600\n" +
            b + "unlockReward = XP,1\n" + b + "profitMaxStacks = 3\n" + b + "profitIntervalSeconds = 120\n" + b +
            "profitPerStack = [Appeal,5]\n";
  }
  // The objectKey is "view" plus the name, so bush refers to viewbush. HabitatViewBalance builds
  // its record names the same way, and the two must change together.
  for (const char* name : {"bush", "nest", "toy", "tray", "lost"}) {
    const std::string b = k + name + ".";
    // The bush alone is unlocked by default; the others have to be unlocked by the test or arrive
    // through the stored node.
    text += b + "type = habitatBuildingObject\n" + b + "objectKey = view" + name + "\n" + b +
            "unlockedByDefault = " + (std::string(name) == "bush" ? "true" : "false") + "\n" + b +
            "cost = Cash,10\n" + b + "appeal = 1\n" + b + "unlockDurationSeconds = 60\n" + b +
            "unlockReward = XP,1\n" + b + "instantUnlockCost = Gold,1\n";
  }
  return text;
}

inline std::string HabitatViewBalance() {
  // The two short families let a test meet a habitat whose list ends after one member: {"empty",
  // "father"} has no baby and {"empty", "son"} has no adult besides the empty level.
  std::string text = HabitatViewRecord("waterHabitat", false) + HabitatViewRecord("roadHabitat", true) +
                     HabitatViewRecord("fatherHabitat", false, {"empty", "father"}) +
                     HabitatViewRecord("babyHabitat", false, {"empty", "son"});
  const struct {
    const char* name;
    const char* type;
  } records[] = {{"bush", "Decoration"}, {"nest", "SleepingHut"}, {"toy", "Toy"}, {"tray", "FoodTray"}};
  for (const auto& r : records) {
    const std::string record = std::string("view") + r.name;
    text += record + ".type = habitatObject\n" + record + ".areaTheme = Neutral\n" + record +
            ".spriteIdentifier = " + r.name + "\n" + record + ".objectType = " + r.type + "\n";
  }
  // The habitat records refer to tri as the animal prefab and to triCard in cardCost, so the
  // species and card records are made from the same "tri".
  return text + fernwake::testing::SpeciesRecordText("tri", "Triceratops", "Common") +
         fernwake::testing::CardRecordText("tri", "Triceratops");
}

using HabitatViewModes = ScriptedGameplayModes;

class HabitatViewsTest : public buildings::testing::ParkTest {
 protected:
  using SlotState = habitats::HabitatAnimalSlot::State;
  using ObjectState = habitats::HabitatBaseObject::State;
  using T = GridTileIconType;

  void SetUp() override {
    UseParkBalance(buildings::testing::ParkBalance() + HabitatViewBalance());
    // These pointers are read after UseParkBalance, so that they refer to the properties that
    // include the habitat records.
    dependencies->AllAnimalProperties = &world->parts.properties.AllAnimalProperties();
    dependencies->AllCardProperties = &world->parts.properties.AllCardProperties();
    dependencies->AllHabitatObjectProperties = &world->parts.properties.AllHabitatObjectProperties();
    dependencies->TutorialIntermediary = &tutorialLink;
    // Static state is cleared here as well as in TearDown, so a test doesn't depend on what ran
    // before it in the same process.
    ui::UpgradeBuildingModuleView::ResetForTesting();
    ui::HabitatFoodNeedsBuildingModuleView::ResetForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
    for (T type : {T::Demolish, T::MissingRoad, T::NewAnimalSlotAvailable, T::AnimalReadyForDelivery,
                   T::HabitatObjectReadyForDelivery, T::HabitatItemAvailable, T::HabitatMaxItems, T::NoFood, T::MaleCrib,
                   T::FemaleCrib, T::BabyBoyReveal, T::BabyGirlReveal, T::OpeningBanner}) {
      AddIcon(type, "ButtonGridTileIcon");
    }
    AddIcon(T::MultiTapCollect, "MultiTapCollectGridTileIcon");
    AddIcon(T::HabitatEmpty, "HabitatEmptyGridTileIcon");
    AddIcon(T::HabitatNeeds, "HabitatNeedsGridTileIcon");
    // Initialize comes after the last AddIcon, once the list of templates is complete.
    icons.Initialize();
    // Several types share one kind of overlay, as Helicopter and GoldHelicopter do, yet each gets
    // a template of its own, named after its enum value.
    const std::pair<OverlayType, const char*> kinds[] = {
        {OverlayType::Progress, "ProgressOverlay"},        {OverlayType::Profit, "ProfitProgressOverlay"},
        {OverlayType::Helicopter, "HelicopterOverlay"},    {OverlayType::GoldHelicopter, "HelicopterOverlay"},
        {OverlayType::AnimalDelivered, "ParticleOverlay"}, {OverlayType::FeedingSuccessful, "ParticleOverlay"},
        {OverlayType::FoodToTray, "FoodToFeedingTrayOverlay"}};
    for (auto [type, kind] : kinds) {
      overlayTemplates.Assets().emplace_back(
          type, overlay_templates::MakeOverlayTemplate(kind, std::string(foundation::EnumExtensions::EnumName(type)), nullptr));
    }
    overlayTemplates.Initialize();
    // The sorter is added before the manager because the manager's parts take a pointer to it.
    sorter = &canvas.Add<OverlayLinkSorter>();
    overlays = &canvas.Add<OverlayManager>(OverlayManagerParts{nullptr, sorter});
    // The views get this bundle by reference in ViewOf, so it has to outlive them; TearDown
    // destroys the views while deps still exists.
    deps = std::make_unique<GridObjectViewDependencies>(GridObjectViewDependencies::Fields{
        .Timing = &timing,
        .OverlayManager = overlays,
        .PopupManager = &popups,
        .GameplayModeManager = &modes,
        .GameState = world->gameState.get()});
    Pass(0);
  }
  // Views are destroyed first, while the canvas, the overlay manager and the buildings they were
  // initialised with still exist. The static collections are reset after that, and the base class
  // tears down last.
  void TearDown() override {
    for (host::GameObject* parent : viewParents) host::DestroyNow(*parent);
    viewParents.clear();
    // sorter and overlays point at components on the canvas, so neither may be used after this.
    host::DestroyNow(canvasRoot);
    GridTileIconAssetCollection::ResetForTesting();
    OverlayAssetCollection::ResetForTesting();
    ui::UpgradeBuildingModuleView::ResetForTesting();
    ui::HabitatFoodNeedsBuildingModuleView::ResetForTesting();
    BuildingsAssetCollection::ResetForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
    ParkTest::TearDown();
  }
  // Adds one template for the type, named after its enum value. It belongs before
  // icons.Initialize(), as in SetUp.
  void AddIcon(T type, const char* kind) {
    icons.Assets().emplace_back(
        type, overlay_templates::MakeIconTemplate(kind, std::string(foundation::EnumExtensions::EnumName(type)), 5, nullptr));
  }

  // The key must name a habitat in the balance; casting to a reference throws std::bad_cast if the
  // record is of another building type.
  const app::HabitatBuildingProperties& HabitatRecord(const std::string& key) const {
    return dynamic_cast<const app::HabitatBuildingProperties&>(
        *world->parts.properties.BuildingPropertiesList().GetBuildingProperties(key));
  }
  // A node whose named family members are bought and waiting for the helicopter, and whose
  // named objects have arrived.
  static persistence::StorageDictionary Node(std::initializer_list<const char*> ready,
                                             std::initializer_list<const char*> arrived = {},
                                             std::initializer_list<const char*> objects = {}) {
    // The result nests as node, upgrade module, animal slots, member name, flags, with the objects
    // module beside the upgrade module. For example, Node({"father"}, {"mother"}, {"bush"}) has
    // the father waiting, the mother living there and the bush unlocked.
    persistence::StorageDictionary node, family, slots, items, itemNodes;
    for (const char* member : ready) {
      persistence::StorageDictionary slot;
      slot.Set(habitats::HabitatAnimalSlot::IsBoughtKey, true);
      slot.Set(habitats::HabitatAnimalSlot::IsReadyForDeliveryKey, true);
      slots.Set(member, slot);
    }
    // An arrived member is bought and unlocked, where a waiting one is bought and ready for
    // delivery.
    for (const char* member : arrived) {
      persistence::StorageDictionary slot;
      slot.Set(habitats::HabitatAnimalSlot::IsBoughtKey, true);
      slot.Set(habitats::HabitatAnimalSlot::IsUnlockedKey, true);
      slots.Set(member, slot);
    }
    // The dictionaries are joined from the inside out: each is complete before it is set into its
    // parent, so nothing is added to one that is already stored.
    family.Set(habitats::HabitatUpgradeBuildingModule::AnimalSlotsStorageKey, slots);
    node.Set(habitats::HabitatUpgradeBuildingModule::StorageKey, family);
    for (const char* object : objects) {
      persistence::StorageDictionary item;
      // The state is stored as the enum's int32_t value, so renumbering the enum changes what this
      // node means.
      item.Set(habitats::HabitatBaseObject::CurrentStateKey, static_cast<int32_t>(ObjectState::Unlocked));
      itemNodes.Set(object, item);
    }
    items.Set(habitats::HabitatObjectsBuildingModule::HabitatObjectsStorageKey, itemNodes);
    node.Set(habitats::HabitatObjectsBuildingModule::StorageKey, items);
    return node;
  }
  // Made, put on the island (which owns it) and built.
  habitats::HabitatBuilding& PlaceHabitat(const std::string& key, persistence::StorageDictionary node = {},
                                          foundation::GridIndex index = {3, 3}) {
    std::unique_ptr<island::IslandBuilding> building = habitats::HabitatBuilding::Create(
        std::move(node), HabitatRecord(key), *dependencies, index, foundation::BuildingObtainSource::ShopPurchase);
    building->InitializeState();
    // The reference is taken before PlaceBuilding receives the pointer; it stays usable because
    // the island keeps the building. Each record here is 2 by 2 blocks, so a second habitat needs
    // an index clear of the default one.
    auto& placed = static_cast<habitats::HabitatBuilding&>(*building);
    EXPECT_TRUE(island->PlaceBuilding(building, index, false));
    placed.StartConstructing(true);
    placed.FinishConstruction();
    // Closes whatever popups the construction opened, so that the test starts without them.
    ClosePopups();
    return placed;
  }
  HabitatBuildingView& ViewOf(habitats::HabitatBuilding& habitat) {
    // Each view has a parent to itself, which lets DropView destroy one view and leave the others
    // alone.
    host::GameObject& parent = host::GameObject::Create("Views");
    viewParents.push_back(&parent);
    auto* view = dynamic_cast<HabitatBuildingView*>(objectViews.Factory().InstantiateBuildingView(habitat, parent));
    EXPECT_NE(nullptr, view);
    view->Initialize(habitat, *deps);
    return *view;
  }
  // Destroys a view before the test ends. Its parent leaves viewParents first, as TearDown would
  // otherwise destroy the same object again. The reference passed in is dead afterwards.
  void DropView(HabitatBuildingView& view) {
    host::GameObject* parent = view.gameObject().transform().parent() != nullptr
                                   ? &view.gameObject().transform().parent()->gameObject()
                                   : &view.gameObject();
    std::erase(viewParents, parent);
    host::DestroyNow(*parent);
  }
  // The habitat must have a level of this age and gender, because the result is dereferenced:
  // waterHabitat has all four pairs, fatherHabitat has just the adult male.
  static habitats::HabitatAnimalSlot& Member(habitats::HabitatBuilding& habitat, foundation::AnimalAge age,
                                             foundation::AnimalGender gender) {
    return *habitat.TryGetHabitatAnimal(age, gender);
  }
  // Calls the click handler directly with default pointer data, so no hit test decides whether the
  // view is reached.
  static void Tap(HabitatBuildingView& view) {
    host::PointerData data;
    view.OnPointerClick(data);
  }

  // The dependencies hold this object's address from SetUp on.
  app::TutorialIntermediary tutorialLink{persistence::StorageDictionary{}};
  GridTileIconAssetCollection icons;
  OverlayAssetCollection overlayTemplates;
  HabitatViewModes modes;
  // canvasRoot must stay declared above canvas: members are initialised in declaration order, and
  // canvas is made from it.
  host::GameObject& canvasRoot = MakeTestCanvas();
  host::GameObject& canvas = MakeTestElement("OverlayCanvas", canvasRoot);
  OverlayLinkSorter* sorter = nullptr;
  OverlayManager* overlays = nullptr;
  std::unique_ptr<GridObjectViewDependencies> deps;
  GridObjectViews objectViews;
  std::vector<host::GameObject*> viewParents;
};

}  // namespace fernwake::views::testing
