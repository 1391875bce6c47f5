/*
 * Joins the enabled offers of the balance with the store's Shop and ShopSale products, and grants
 * those products when they are bought. CreateProductBundles builds the lists at construction and
 * again when the store reports that it is initialized. The product on offer is not stored: bundles
 * and sale queries ask the shop events on each call, so a sale that starts or ends needs no
 * rebuild, only the notice the manager passes on. Granting runs through two popups, and the
 * buyer's flow is answered when the reward is collected. Bundles point into the properties and
 * shop events, which must outlive them.
 */
#include "shop/shop_manager.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/popups/reward_popup_requests.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::shop {

using app::StoreProductCategory;
using app::StoreProductSaleType;
using foundation::CurrencyType;

namespace {

// Further currencies do not matter: a product with cash and gold also passes for cash alone, so
// the game product name has to keep such entries apart.
bool HasAllCurrencies(const app::FERNStoreProduct& product, std::span<const CurrencyType> wanted) {
  return std::all_of(wanted.begin(), wanted.end(), [&](CurrencyType type) { return product.Currencies.Contains(type); });
}

// The category's number is the index, so the table must follow the enum's order. Index 2 gives
// "ShopSale"; a value past the table, such as 12, comes back as "12".
std::string CategoryName(StoreProductCategory category) {
  static constexpr std::array<const char*, 12> Names = {
      "Unknown", "Shop", "ShopSale", "OriginalPrice", "Cranes", "SpecialDeal", "CardPack", "VIP",
      "ZooEntranceStyle", "ContentPack", "PreRegistrationReward", "GoldPass"};
  const auto index = static_cast<size_t>(category);
  return index < Names.size() ? Names[index] : std::to_string(static_cast<int32_t>(category));
}

// GetShopBundles returns a reference, so its empty answer needs a list that outlives the call.
const std::vector<CurrencyShopProductBundle>& NoBundles() {
  static const std::vector<CurrencyShopProductBundle> none;
  return none;
}

}  // namespace

CurrencyShopProductBundle::CurrencyShopProductBundle(StoreProductPtr normal,
                                                     std::vector<StoreProductPtr> discountStoreProducts,
                                                     std::vector<StoreProductPtr> multipliedStoreProducts,
                                                     const app::CurrencyIapProperties& properties,
                                                     const IShopEvents& shopEvents)
    : ShopProductBundleBase(std::move(normal)),
      _discountStoreProducts(std::move(discountStoreProducts)),
      _multipliedStoreProducts(std::move(multipliedStoreProducts)),
      _properties(&properties),
      _shopEvents(&shopEvents) {}

StoreProductPtr CurrencyShopProductBundle::WithSaleType(const std::vector<StoreProductPtr>& products,
                                                        StoreProductSaleType type) {
  // The whole sale type must be equal, and the first match in product order wins. Null makes
  // ActiveProduct try the next sale.
  for (const StoreProductPtr& product : products) {
    if (product->SaleType == type) return product;
  }
  return nullptr;
}

StoreProductPtr CurrencyShopProductBundle::ActiveProduct() const {
  const CurrencyType currencyType = NormalCurrency().ToCurrencyType();
  const std::string& identifier = _properties->Identifier();
  // Each step needs both a running sale and a variant of that sale's type. With a currency
  // discount running but no discount variant, and an extra value sale of this offer that has its
  // variant, the first step falls through and the fourth answers. Passing false admits sales
  // without an end timer too.
  if (auto sale = _shopEvents->FindCurrencySale(currencyType, StoreProductSaleType::Discount25, false)) {
    if (StoreProductPtr product = WithSaleType(_discountStoreProducts, sale->SaleType)) return product;
  }
  if (auto sale = _shopEvents->FindCurrencySale(currencyType, StoreProductSaleType::ExtraValue20, false)) {
    if (StoreProductPtr product = WithSaleType(_multipliedStoreProducts, sale->SaleType)) return product;
  }
  if (auto sale = _shopEvents->FindSingleSale(identifier, StoreProductSaleType::Discount25, false)) {
    if (StoreProductPtr product = WithSaleType(_discountStoreProducts, sale->SaleType)) return product;
  }
  if (auto sale = _shopEvents->FindSingleSale(identifier, StoreProductSaleType::ExtraValue20, false)) {
    if (StoreProductPtr product = WithSaleType(_multipliedStoreProducts, sale->SaleType)) return product;
  }
  return NormalStoreProduct();
}

// ActiveProduct looks up currency sales by this type, so the normal product's first currency
// decides which sales apply, whatever the variants contain.
app::Currency CurrencyShopProductBundle::NormalCurrency() const {
  return NormalStoreProduct() ? NormalStoreProduct()->Currencies.GetCurrency(0) : app::Currency::Invalid();
}

// Works out the active product anew, so two reads can differ when a sale starts or ends between
// them.
app::Currency CurrencyShopProductBundle::ActiveCurrency() const {
  StoreProductPtr product = ActiveProduct();
  return product ? product->Currencies.GetCurrency(0) : app::Currency::Invalid();
}

ShopManager::ShopManager(IAPStore& store, app::PopupManager& popupManager, const app::Properties& properties,
                         IShopEvents& shopEvents)
    : _store(store), _popupManager(popupManager), _properties(properties), _shopEvents(shopEvents) {
  _eventAdded = host::EventSubscription<>(_shopEvents.EventAddedEvent, [this] { EventStateChangedEvent.Raise(); });
  _eventRemoved = host::EventSubscription<>(_shopEvents.EventRemovedEvent, [this] { EventStateChangedEvent.Raise(); });
  CreateProductBundles();
  // The first build uses whatever products the store has by now; this subscription replaces the
  // lists once the store is initialized.
  _storeInitialized = host::EventSubscription<>(_store.InitializedEvent, [this] { CreateProductBundles(); });
}

// Afterwards the bundles keep their last contents and sale changes are no longer passed on.
void ShopManager::Release() {
  _storeInitialized.Reset();
  _eventAdded.Reset();
  _eventRemoved.Reset();
}

void ShopManager::CreateProductBundles() {
  const std::vector<StoreProductPtr> products = _store.GetProducts(
      [](const app::FERNStoreProduct& product) {
        return product.Category == StoreProductCategory::Shop || product.Category == StoreProductCategory::ShopSale;
      },
      false);
  // The products of one entry: all wanted currencies and its game product name, in product order.
  auto entryProducts = [&products](const app::IapBaseProperties& entry, std::span<const CurrencyType> wanted,
                                   StoreProductPtr& normal, std::vector<StoreProductPtr>& discount,
                                   std::vector<StoreProductPtr>& multiplied) {
    for (const StoreProductPtr& product : products) {
      if (product->GameProductName != entry.Identifier() || !HasAllCurrencies(*product, wanted)) continue;
      // The first Default product of category Shop becomes the normal one; later matches are
      // ignored.
      if (!normal && product->Category == StoreProductCategory::Shop &&
          product->SaleType == StoreProductSaleType::Default) {
        normal = product;
      }
      if (product->Category != StoreProductCategory::ShopSale) continue;
      // Discount is tested first, so a type containing both kinds of sale is listed as a discount
      // only.
      if (foundation::EnumExtensions::Contains(product->SaleType, StoreProductSaleType::Discount25)) {
        discount.push_back(product);
      } else if (foundation::EnumExtensions::Contains(product->SaleType, StoreProductSaleType::ExtraValue20)) {
        multiplied.push_back(product);
      }
    }
    // An entry without a normal product gets no bundle, even if it has sale variants, because
    // there would be nothing to sell once the sale ends.
    if (!normal) {
      host::EngineLog::Warning("There is no FERNStoreProduct in StoreProductCategory Shop with GameProductName '" +
                               entry.Identifier() + "'");
    }
    return normal != nullptr;
  };
  auto currencyBundles = [&](const app::CurrencyIapsProperties& group, CurrencyType type) {
    std::vector<CurrencyShopProductBundle> bundles;
    const std::array<CurrencyType, 1> wanted = {type};
    for (const app::CurrencyIapProperties& entry : group.IapProperties()) {
      if (!entry.Enabled()) continue;
      StoreProductPtr normal;
      std::vector<StoreProductPtr> discount, multiplied;
      if (!entryProducts(entry, wanted, normal, discount, multiplied)) continue;
      bundles.emplace_back(std::move(normal), std::move(discount), std::move(multiplied), entry, _shopEvents);
    }
    return bundles;
  };
  std::vector<CurrencyShopProductBundle> cash = currencyBundles(_properties.CashIapsProperties(), CurrencyType::Cash);
  std::vector<CurrencyShopProductBundle> gold = currencyBundles(_properties.GoldIapsProperties(), CurrencyType::Gold);
  std::vector<CombiDealShopProductBundle> combi;
  const std::array<CurrencyType, 2> both = {CurrencyType::Gold, CurrencyType::Cash};
  for (const app::CombiDealIapProperties& entry : _properties.CombiDealIapsProperties().IapProperties()) {
    if (!entry.Enabled()) continue;
    StoreProductPtr normal;
    // The helper fills these lists, but they are dropped here: a combined offer sells its normal
    // product whatever sale is running.
    std::vector<StoreProductPtr> discount, multiplied;
    if (!entryProducts(entry, both, normal, discount, multiplied)) continue;
    combi.emplace_back(std::move(normal), entry);
  }
  // The lists are replaced once all three are built, and listeners are told last, so they never
  // see new cash offers beside old gold ones. Pointers to single bundles from before are invalid
  // from here on.
  _cashBundles = std::move(cash);
  _goldBundles = std::move(gold);
  _combiDealBundles = std::move(combi);
  ShopProductBundlesChangedEvent.Raise();
}

const std::vector<CurrencyShopProductBundle>& ShopManager::GetShopBundles(CurrencyType currencyType) const {
  if (currencyType == CurrencyType::Cash) return _cashBundles;
  if (currencyType == CurrencyType::Gold) return _goldBundles;
  host::EngineLog::Error("Can't determine CurrencyShopProductBundle for currency " +
                         foundation::EnumExtensions::EnumName(currencyType));
  return NoBundles();
}

// Cash is searched first, so a name in both lists gives Cash. Only offers with a bundle are found;
// a disabled or combined offer gives nullopt.
std::optional<CurrencyType> ShopManager::GetCurrencyType(std::string_view gameProductName) const {
  auto named = [gameProductName](const CurrencyShopProductBundle& bundle) {
    return bundle.CurrencyIapProperties().Identifier() == gameProductName;
  };
  if (std::any_of(_cashBundles.begin(), _cashBundles.end(), named)) return CurrencyType::Cash;
  if (std::any_of(_goldBundles.begin(), _goldBundles.end(), named)) return CurrencyType::Gold;
  return std::nullopt;
}

// No sale type is named, so any sale counts, with or without an end timer. For a currency other
// than cash or gold only the currency-wide search can succeed, and the bundle lookup after it logs
// an error.
bool ShopManager::HasAnyActiveSaleEvent(CurrencyType currencyType) const {
  if (_shopEvents.FindCurrencySale(currencyType, std::nullopt, false)) return true;
  for (const CurrencyShopProductBundle& bundle : GetShopBundles(currencyType)) {
    if (_shopEvents.FindSingleSale(bundle.CurrencyIapProperties().Identifier(), std::nullopt, false)) return true;
  }
  return false;
}

bool ShopManager::TryGetAnyActiveSaleEventProcess(CurrencyType currencyType,
                                                  foundation::IRoutineAction*& process) const {
  // Cleared first, so an answer of false always comes with a null process.
  process = nullptr;
  if (auto sale = _shopEvents.FindCurrencySale(currencyType, std::nullopt, true)) {
    process = sale->Process;
    return process != nullptr;
  }
  for (const CurrencyShopProductBundle& bundle : GetShopBundles(currencyType)) {
    if (auto sale = _shopEvents.FindSingleSale(bundle.CurrencyIapProperties().Identifier(), std::nullopt, true)) {
      process = sale->Process;
      return process != nullptr;
    }
  }
  return false;
}

std::pair<const foundation::EventBase*, app::Currency> ShopManager::GetFirstBonusCurrency(
    std::span<const app::Currency> bonusCurrencies) const {
  std::vector<CurrencyType> types;
  for (const app::Currency& currency : bonusCurrencies) types.push_back(currency.ToCurrencyType());
  // The event is chosen across all the currencies first; the caller's order matters only within
  // that event. For bonuses A and B, where the chosen event earns only B, the result is that event
  // with B.
  const foundation::EventBase* event = _shopEvents.FirstEventEarning(types);
  if (event == nullptr) return {nullptr, app::Currency::Invalid()};
  for (const app::Currency& currency : bonusCurrencies) {
    if (_shopEvents.EventEarns(*event, currency.ToCurrencyType())) return {event, currency};
  }
  return {nullptr, app::Currency::Invalid()};
}

bool ShopManager::ShouldConsumeProduct(const economy::ConsumableProduct& product) const {
  return std::find(Categories.begin(), Categories.end(), product.Category()) != Categories.end();
}

// True means only that the gift box was requested; consumed follows when the reward is collected.
// On false the callback is never called, so the caller has to end the purchase itself.
bool ShopManager::ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) {
  const std::string& name = product.Product().GameProductName;
  // Bonuses are found by game product name, in the cash offers and then the gold ones. A name in
  // neither, such as one used only by a combined offer, is granted without a bonus.
  const std::vector<app::Currency>* bonus = _properties.CashIapsProperties().GetBonusCurrencies(name);
  if (bonus == nullptr) bonus = _properties.GoldIapsProperties().GetBonusCurrencies(name);
  std::optional<app::Reward> reward = product.ToReward(_properties.BuildingPropertiesList());
  if (!reward) {
    host::EngineLog::Error("Can't consume product '" + product.Title() +
                           "' because it could not be converted to a valid reward.");
    return false;
  }
  if (bonus != nullptr) {
    // Each currency is checked on its own: of two bonuses with only one earnable now, just that
    // one is added. The reward is copied for the popup afterwards, so an event that ends before
    // the gift box is opened takes nothing away.
    for (const app::Currency& currency : *bonus) {
      if (_shopEvents.CanEarnEventCurrencyOfType(currency.ToCurrencyType())) reward->AddCurrency(currency);
    }
  }
  if (!ShouldConsumeProduct(product)) {
    host::EngineLog::Error("Can't consume product '" + product.Title() +
                           "' because the product category is not handled as expected: " +
                           CategoryName(product.Category()));
    return false;
  }
  // The callback needs the very request it is passed to, so this shared cell starts empty and is
  // filled once the request exists. It holds a weak pointer, since a strong one would let the
  // request own itself through its callback and never be freed.
  auto giftBox = std::make_shared<std::weak_ptr<app::GiftBoxRewardPopupRequest>>();
  std::weak_ptr<const void> alive = Lifetime();
  auto onContinue = [this, alive, giftBox, granted = *reward, consumed] {
    // The popup may outlast the manager, so its lifetime is checked before any member is used.
    if (alive.expired()) return;
    auto onCollect = [this, alive, box = *giftBox, consumed](const app::Reward&) {
      if (alive.expired()) return;
      if (auto request = box.lock()) {
        // The gift box stays requested until the reward is collected, and may be gone by then.
        if (_popupManager.IsPopupRequested(request)) _popupManager.RemovePopupRequest(request, false);
      }
      // Only here does the purchase flow learn of the grant, so the transaction is recorded and
      // saved after the reward is collected.
      if (consumed) consumed(true);
    };
    _popupManager.RequestInActiveSequence(std::make_shared<app::ReceiveRewardPopupRequest>(
        granted, foundation::CurrenciesEarnedReason::IAP, foundation::WarehouseSource::IAP, _properties, false,
        std::move(onCollect), true, foundation::RewardHeaderTitleType::Congratulations, std::nullopt));
  };
  auto request = std::make_shared<app::GiftBoxRewardPopupRequest>(
      foundation::GiftBoxType::PurpleYellow, std::move(onContinue), nullptr, false, false, std::nullopt, nullptr, false);
  *giftBox = request;
  // The cell must be filled before this line, because the move leaves request empty.
  _popupManager.RequestInActiveSequence(std::move(request));
  return true;
}

}  // namespace fernwake::shop
