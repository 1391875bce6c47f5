/*
 * Records what the popups ask of the buildings subsystem and the store, and answers only as far as
 * a test needs. The builder, the styles manager and the purchases append to lists that a test
 * compares afterwards; the building, the styles and the counts return public fields a test sets
 * beforehand. Answers that come later are held as callbacks: a confirm waits for AnswerFinish, a
 * purchase for CollectAll. The building and the requests refer to balance records they do not own,
 * and a watcher refers to its store's product list, so records and store must outlive them.
 */
#pragma once
// Stand-ins for what the island popups drive of the buildings subsystem: the build-mode builder
// (which writes down every call and answers its events as the real one does), a placed building,
// the three builder requests, the warehouse counts, the entrance styles with their manager, and a
// store whose purchases wait until the test collects them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "island/ports/building_builder.h"
#include "island/ports/building_warehouse.h"
#include "island/ports/zoo_entrance_styles.h"
#include "ui/ports/store_purchases.h"

namespace fernwake::views::testing {

// Keeps one process at a time, marked by busy. Every call is written down before busy is looked
// at, so a call that has no effect still shows in the list.
class FakeBuildModeBuilder final : public island::IBuildModeBuilder {
 public:
  // The request and the hint are replaced even while a process is running; only the start event is
  // held back then.
  void StartBuilding(const std::shared_ptr<island::BuildingBuilderRequest>& request, foundation::GridIndex hintCell,
                     bool moveCameraToTarget) override {
    calls.push_back("build");
    hint = hintCell;
    started = request;
    Start(moveCameraToTarget);
  }
  // Shares the started field with building, so a test tells the two apart by the calls list or by
  // the request's type. The hint keeps its earlier value.
  void StartMoving(const std::shared_ptr<island::MoveBuildingBuilderRequest>& request, bool moveCameraToTarget) override {
    calls.push_back("move");
    started = request;
    Start(moveCameraToTarget);
  }
  void CancelProcess() override {
    calls.push_back("cancel");
    if (!busy) return;
    // Cleared before the event goes out, so a listener that starts the next process from inside it
    // is not turned away by Start.
    busy = false;
    StopBuildingEvent.Raise(preview);
  }
  void FinishProcess(std::function<void()> callback) override {
    calls.push_back("finish");
    // Only the latest confirm is kept: a second one before AnswerFinish replaces the first, whose
    // callback then never runs.
    pendingFinish = std::move(callback);
  }
  void FlipPreviewBuilding() override { calls.push_back("flip"); }
  void StoreBuildingInWarehouse() override { calls.push_back("store"); }
  // The builder has dealt with the last confirm.
  void AnswerFinish() {
    // The field is emptied before the callback runs. A callback that confirms again can therefore
    // leave a new one waiting, and a second AnswerFinish without a new confirm does nothing.
    if (auto callback = std::exchange(pendingFinish, nullptr)) callback();
  }

  std::vector<std::string> calls;
  std::shared_ptr<island::BuildingBuilderRequest> started;
  foundation::GridIndex hint;
  bool busy = false;
  std::function<void()> pendingFinish;
  island::TARNBuildingPreview preview;

 private:
  // A start during a running process raises no second start event; the process has to be cancelled
  // first.
  void Start(bool moveCameraToTarget) {
    if (busy) return;
    busy = true;
    StartBuildingEvent.Raise(preview, moveCameraToTarget);
  }
};

// A placed building whose state is plain fields for the test to set; demolishing only counts, and
// leaves onIsland as it was.
class FakeTARNBuilding final : public island::ITARNBuilding {
 public:
  explicit FakeTARNBuilding(const app::TARNBuildingProperties& properties) : properties(&properties) {}
  const app::TARNBuildingProperties& BuildingProperties() const override { return *properties; }
  foundation::BuildingObtainSource ObtainSource() const override { return foundation::BuildingObtainSource::ShopPurchase; }
  bool IsOnIsland() const override { return onIsland; }
  std::optional<island::UpgradeState> UpgradeModuleState() const override { return upgrade; }
  bool IsUnlockingAnimal() const override { return unlockingAnimal; }
  bool IsUnlockingObject() const override { return unlockingObject; }
  bool HasBabyAnimalInBreedingCenter() const override { return babyInBreedingCenter; }
  void StartDemolishing() override { ++demolished; }

  const app::TARNBuildingProperties* properties;
  bool onIsland = true;
  std::optional<island::UpgradeState> upgrade;
  bool unlockingAnimal = false;
  bool unlockingObject = false;
  bool babyInBreedingCenter = false;
  int demolished = 0;
};

class TestShopRequest final : public island::ShopBuildingBuilderRequest {
 public:
  TestShopRequest(const app::TARNBuildingProperties& properties, app::Currency price)
      : properties(properties), price(std::move(price)) {}
  const app::TARNBuildingProperties& BuildingProperties() const override { return properties; }
  app::Currency Price() const override { return price; }
  const app::TARNBuildingProperties& properties;
  app::Currency price;
};

class TestWarehouseRequest final : public island::WarehouseBuildingBuilderRequest {
 public:
  TestWarehouseRequest(const app::TARNBuildingProperties& properties, double seconds, bool instant)
      : properties(properties), seconds(seconds), instant(instant) {}
  const app::TARNBuildingProperties& BuildingProperties() const override { return properties; }
  // The fraction is cut off toward zero: 59.9 seconds are reported as 59.
  int32_t DurationSeconds() const override { return static_cast<int32_t>(seconds); }
  bool IsInstantBuild() const override { return instant; }
  const app::TARNBuildingProperties& properties;
  double seconds;
  bool instant;
};

// Takes its record from the building it moves, so the two cannot disagree. The building is held by
// reference and must outlive the request.
class TestMoveRequest final : public island::MoveBuildingBuilderRequest {
 public:
  explicit TestMoveRequest(FakeTARNBuilding& building) : building(building) {}
  const app::TARNBuildingProperties& BuildingProperties() const override { return building.BuildingProperties(); }
  island::ITARNBuilding* Building() const override { return &building; }
  FakeTARNBuilding& building;
};

class FakeWarehouseCounts final : public island::IBuildingWarehouseCounts {
 public:
  // A key that was never set counts as 0, and asking does not add it to the map. The map's keys
  // are strings, so the view is copied into one for the lookup.
  int32_t GetBuildingCount(std::string_view baseKey) const override {
    auto it = counts.find(std::string(baseKey));
    return it == counts.end() ? 0 : it->second;
  }
  // The source is ignored: for each source the answer is the full count of the key.
  int32_t GetObtainedBuildingCount(std::string_view baseKey, foundation::BuildingObtainSource) const override {
    return GetBuildingCount(baseKey);
  }
  std::map<std::string, int32_t> counts;
};

class FakeZooEntranceStyle final : public island::IZooEntranceStyle {
 public:
  FakeZooEntranceStyle(foundation::ZooEntranceStyleType style, std::string product) : style(style), product(std::move(product)) {}
  foundation::ZooEntranceStyleType Style() const override { return style; }
  bool IsPurchased() const override { return purchased; }
  bool IsActive() const override { return active; }
  const std::string& StoreProductName() const override { return product; }
  // Raises the event on every call, also when the value stays the same.
  void SetActive(bool value) {
    active = value;
    ActiveChangedEvent.Raise();
  }

  foundation::ZooEntranceStyleType style;
  std::string product;
  bool purchased = false;
  bool active = false;
};

// Writes "preview Arctic", "apply Arctic", "return" and keeps which style shows on the entrance.
class FakeZooEntranceStylesManager final : public island::IZooEntranceStylesManager {
 public:
  void PreviewZooEntranceStyle(foundation::ZooEntranceStyleType styleType) override {
    calls.push_back("preview " + foundation::EnumExtensions::EnumName(styleType));
    shown = styleType;
  }
  // Marks the style as purchased but leaves its active flag and event alone; a test that needs
  // those calls SetActive. Applying Arctic and then returning keeps Arctic shown, whereas
  // previewing Arctic and then returning shows Default again.
  void ApplyZooEntranceStyle(island::IZooEntranceStyle& style) override {
    calls.push_back("apply " + foundation::EnumExtensions::EnumName(style.Style()));
    if (auto* fake = dynamic_cast<FakeZooEntranceStyle*>(&style)) fake->purchased = true;
    activeStyle = style.Style();
    shown = activeStyle;
  }
  void OnIslandViewLoaded() override { calls.push_back("loaded"); }
  void ReturnToActiveStyle() override {
    calls.push_back("return");
    shown = activeStyle;
  }
  std::vector<std::string> calls;
  foundation::ZooEntranceStyleType activeStyle = foundation::ZooEntranceStyleType::Default;
  foundation::ZooEntranceStyleType shown = foundation::ZooEntranceStyleType::Default;
};

// Looks for its products each time it is enabled.
class FakeWatcher final : public ui::ToggleableIAPWatcher {
 public:
  FakeWatcher(const std::vector<ui::StoreProductPtr>& products, ui::IAPStoreWatchers::ProductPredicate predicate,
              ui::IAPStoreWatchers::ProductPredicate oldPricePredicate = nullptr)
      : products(products), predicate(std::move(predicate)), oldPricePredicate(std::move(oldPricePredicate)) {}
  // A disabled watcher reports no product even though the last one found is still stored.
  ui::StoreProductPtr IAP() const override { return enabled ? product : nullptr; }
  ui::StoreProductPtr OldPriceIAP() const override { return enabled ? oldPrice : nullptr; }
  // Starts from nothing and searches the store's list as it is now, so products added since the
  // last time are found. When several match, the last in the list wins. The old price search is
  // optional, the main predicate is not. The event is raised at the end, when both getters already
  // give the values it carries, and also when nothing was found.
  void Enable() override {
    enabled = true;
    product = nullptr;
    oldPrice = nullptr;
    for (const auto& p : products) {
      if (predicate(*p)) product = p;
      if (oldPricePredicate && oldPricePredicate(*p)) oldPrice = p;
    }
    IAPsChangedEvent.Raise(product, oldPrice);
  }
  void Disable() override { enabled = false; }
  const std::vector<ui::StoreProductPtr>& products;
  ui::IAPStoreWatchers::ProductPredicate predicate;
  ui::IAPStoreWatchers::ProductPredicate oldPricePredicate;
  ui::StoreProductPtr product;
  ui::StoreProductPtr oldPrice;
  bool enabled = false;
};

// Hands out watchers over its own product list. They are made disabled and find nothing until
// Enable is called.
class FakeStore final : public ui::IAPStoreWatchers {
 public:
  using ui::IAPStoreWatchers::CreateIAPWatcher;
  std::unique_ptr<ui::ToggleableIAPWatcher> CreateIAPWatcher(ProductPredicate predicate,
                                                             ProductPredicate oldPrice) override {
    auto watcher = std::make_unique<FakeWatcher>(products, std::move(predicate), std::move(oldPrice));
    // The caller owns the watcher; this raw pointer is good only for as long as the caller keeps
    // it.
    watchers.push_back(watcher.get());
    return watcher;
  }
  std::vector<ui::StoreProductPtr> products;
  std::vector<FakeWatcher*> watchers;
};

// Each purchase waits until the test collects it.
class FakePurchases final : public ui::PurchaseHandler {
 public:
  // The failure callback is dropped, as a purchase here can only wait or be collected.
  void InitiatePurchase(const ui::StoreProductPtr& product, std::function<void()> collected,
                        std::function<void()>) override {
    bought.push_back(product->GameProductName);
    pending.push_back(std::move(collected));
  }
  void InitiatePurchase(const ui::StoreProductPtr& product, CollectedPurchase collected,
                        std::function<void()> failed) override {
    // Passes through the other overload so that both kinds wait in one list, in the order they
    // were bought. The lambda holds the product until then and builds the purchase from it on
    // collection.
    InitiatePurchase(
        product, [product, collected] { collected(app::StorePurchase{*product, "fake-transaction", {}}); },
        std::move(failed));
  }
  void CollectAll() {
    // The list is swapped for an empty one first: a purchase started from inside a callback waits
    // for the next CollectAll and does not disturb this loop.
    for (auto& callback : std::exchange(pending, {})) {
      if (callback) callback();
    }
  }
  std::vector<std::string> bought;
  std::vector<std::function<void()>> pending;
};

// The price text is the same for every product, so predicates have to tell products apart by name.
inline ui::StoreProductPtr Product(const std::string& name) {
  auto product = std::make_shared<app::FERNStoreProduct>();
  product->GameProductName = name;
  product->FormattedPrice = "1.99";
  return product;
}

}  // namespace fernwake::views::testing
