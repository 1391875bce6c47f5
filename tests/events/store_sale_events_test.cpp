/*
 * Runs the store sale events on a live director with a clock the tests move by hand, checking when
 * a sale opens the currency shop, when it ends and which running sale the shop is told about. The
 * first fixture builds a sale through an organizer, which starts its event on the director;
 * Restart saves both as text and rebuilds them as a load does. The second fixture starts events
 * straight on the director and questions DirectorShopEvents about them. Popups outlive a restart,
 * so a test closes them first when it wants to see a new shop open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/currency_iap_shop_popup_request.h"
#include "app/popups/reward_popup_requests.h"
#include "economy/state/game_state_fixture.h"
#include "events/director/director_shop_events.h"
#include "events/director/event_director.h"
#include "events/director/event_factory.h"
#include "events/kinds/store_sale_events.h"
#include "events/model/event_dependencies.h"
#include "events/test_event.h"
#include "persistence/storage/storage.h"

namespace fernwake::events {
namespace {

using app::StoreProductSaleType;
using foundation::CurrencyType;

// Going through text makes a restart read what a save would hold, with no node shared between the
// old objects and the new ones.
std::string SaleNodeText(const persistence::StorageDictionary& node) {
  return persistence::Storage::DictToString(*node.InternalDictionary());
}

// A running event that earns the currencies it is given, as the milestone events do.
class EarningEvent final : public EventBaseOf<testing::TestSpecs> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::ZovUzid;
  EarningEvent(double duration, testing::TestSpecs specs, const Dependencies& dependencies,
               std::vector<CurrencyType> currencies)
      : EventBaseOf(duration, std::move(specs), dependencies) {
    // Assigned in the body because _eventCurrencies is inherited, and an initializer list can name
    // only the class's own members and its bases.
    _eventCurrencies = std::move(currencies);
  }
  foundation::EventType EventType() const override { return Type; }

 protected:
  bool CanUpdateSpecs(const testing::TestSpecs&) const override { return true; }
  void OnSpecsUpdated(const testing::TestSpecs&) override {}
  void OnExpiring() override {}
  // Ends the event as soon as it has expired, so nothing else has to take it off the director. A
  // sale differs: it can stay Expired while a shop popup is open.
  void OnExpired() override { TryEndEvent(); }
  void OnEnded() override {}
  void OnCancelled() override {}
};

// Owns the director and the organizer, while the dependency structs hold raw pointers to them and
// to the fixture's other members. A new director has to come from StartDirector, which also renews
// the organizer's pointer to it.
class StoreSaleEventsTest : public economy::testing::GameStateTest {
 protected:
  StoreSaleEventsTest() {
    // The kinds go into the factory before any event is started or loaded. The registrations are
    // not tied to this object, so the destructor has to reset them for the next test.
    RegisterStoreSaleEventKinds();
    gameState = Build();
    StartDirector({});
    organizerDependencies.RoutineRunner = &runner;
    organizerDependencies.PopupManager = &popups;
    organizerDependencies.GameState = gameState.get();
    organizerDependencies.GameStats = &stats;
    organizerDependencies.RequestableAssets = &assets;
  }
  ~StoreSaleEventsTest() override {
    // The organizer goes before the director because its dependencies point at the director.
    DropOrganizer();
    if (director) director->Release();
    director.reset();
    EventFactory::ResetForTests();
  }

  template <class TOrganizer, class TSpecs>
  TOrganizer& New(TSpecs eventSpecs, double secondsLeft) {
    // The start date lies one second back and the end date secondsLeft ahead, so a sale made with
    // 60 is due to start at once and expires within a clock advance of 61.
    auto made = std::make_unique<TOrganizer>(
        typename TOrganizer::SpecsType(std::move(eventSpecs), 0, 1, std::nullopt, clock.UtcNow().AddSeconds(-1),
                                       clock.UtcNow().AddSeconds(secondsLeft), std::nullopt, std::nullopt),
        organizerDependencies);
    // Taken before the move, which leaves made null. The object itself stays where it is, so the
    // reference holds until the organizer is dropped or replaced.
    TOrganizer& organizerRef = *made;
    organizer = std::move(made);
    organizer->Initialize();
    // The start date has passed: the event starts on the next steps.
    fx.Step(2);
    return organizerRef;
  }
  CurrencyIAPSaleEventOrganizer& NewCurrencySale(CurrencyType type, double secondsLeft = 3600,
                                                 StoreProductSaleType sale = StoreProductSaleType::Discount25) {
    return New<CurrencyIAPSaleEventOrganizer>(CurrencyIAPSaleEventSpecs("R-1", "", type, sale), secondsLeft);
  }
  // Saves both, lets them go as the game does and loads them again through the factory, the
  // organizer first.
  void Restart() {
    // Both texts are taken before anything is released, so they hold the running state and not
    // what Release leaves behind.
    const std::string organizerText = SaleNodeText(organizer->Serialize());
    const std::string directorText = SaleNodeText(director->Serialize());
    DropOrganizer();
    director->Release();
    director.reset();
    // The new director is not initialized yet: the organizer has to be loaded and initialized
    // before it. StartDirector has already put the new pointer into organizerDependencies for the
    // calls below.
    StartDirector(persistence::StorageDictionary(persistence::Storage::StringToDict(directorText)), false);
    organizer = EventFactory::ConstructEventOrganizer(
        persistence::StorageDictionary(persistence::Storage::StringToDict(organizerText)));
    // A fatal assertion needs a function returning void, and on failure it leaves Restart, not the
    // test that called it.
    ASSERT_NE(organizer, nullptr);
    organizer->ResolveDependencies(organizerDependencies);
    organizer->Initialize();
    director->Initialize();
  }
  void DropOrganizer() {
    if (organizer) organizer->Release();
    organizer.reset();
  }
  template <class E>
  E* Running() const {
    // With several events of the type running, this gives the first in the director's list; with
    // none it gives null, which the tests use to see that a sale has ended.
    auto found = director->GetEvents<E>();
    return found.empty() ? nullptr : found.front();
  }
  std::vector<const app::CurrencyIAPShopPopupRequest*> Shops() const {
    // The pointers are borrowed from the popup manager's requests, so the tests call Shops again
    // after closing popups or restarting instead of keeping a list.
    std::vector<const app::CurrencyIAPShopPopupRequest*> found;
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto* typed = dynamic_cast<const app::CurrencyIAPShopPopupRequest*>(request.get())) found.push_back(typed);
    return found;
  }

  // Members are destroyed in reverse order, so the assets and the game state declared here outlive
  // the director and the organizer that point to them.
  testing::FakeRequestableAssets assets;
  std::unique_ptr<economy::GameState> gameState;
  EventDirector::EventDependencies eventDependencies;
  EventOrganizerDependencies organizerDependencies;
  std::unique_ptr<LiveEventDirector> director;
  std::unique_ptr<EventOrganizerBase> organizer;

 private:
  // Pass false for initialize when an organizer must be loaded in between, as Restart does; the
  // caller then owes the director its Initialize call.
  void StartDirector(persistence::StorageDictionary node, bool initialize = true) {
    director = std::make_unique<LiveEventDirector>(std::move(node));
    eventDependencies.RoutineRunner = &runner;
    eventDependencies.RequestableAssets = &assets;
    eventDependencies.PopupManager = &popups;
    director->ResolveDependencies(eventDependencies);
    if (initialize) director->Initialize();
    organizerDependencies.EventDirector = director.get();
  }
};

TEST_F(StoreSaleEventsTest, ASaleOpensTheShopAtItsStartAndOncePerLoadNeverASecondOneAtOnce) {
  NewCurrencySale(CurrencyType::Gold);
  ASSERT_NE(Running<CurrencyIAPSaleEvent>(), nullptr);
  ASSERT_EQ(Shops().size(), 1u);
  EXPECT_EQ(Shops()[0]->Tab(), CurrencyType::Gold);
  // No product name is set: a currency sale points the shop at a tab, a single sale at a product.
  EXPECT_FALSE(Shops()[0]->GameProductName());

  // Loaded again while that shop is still open: no second one.
  Restart();
  ASSERT_NE(Running<CurrencyIAPSaleEvent>(), nullptr);
  EXPECT_EQ(Shops().size(), 1u);

  // Closed, every load opens it once more on the tab, and the announcement is not repeated.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    // With the old shop gone, the one found after the restart must come from this load. Two rounds
    // show that opening it is not used up by the first load.
    popups.CloseAllPopups(true);
    Restart();
    ASSERT_EQ(Shops().size(), 1u);
    EXPECT_EQ(Shops()[0]->Tab(), CurrencyType::Gold);
  }
}

TEST_F(StoreSaleEventsTest, ASingleSaleOpensTheShopOnItsProductAndAnOpenShopOfAnyKindHoldsItsPopupBack) {
  // The player already has the shop open on its first tab as the sale starts.
  popups.RequestSinglePopup(std::make_shared<app::CurrencyIAPShopPopupRequest>());
  // The sale starts but must not add a shop. The one still open has no product name, which tells
  // it apart from the sale's own request for gold_2.
  New<SingleIAPSaleEventOrganizer>(SingleIAPSaleEventSpecs("R-1", "", "gold_2", StoreProductSaleType::ExtraValue20), 3600);
  ASSERT_NE(Running<SingleIAPSaleEvent>(), nullptr);
  EXPECT_EQ(Shops().size(), 1u);
  EXPECT_FALSE(Shops()[0]->GameProductName());

  popups.CloseAllPopups(true);
  // The popup held back earlier is not lost: the next load finds no shop open and asks again, this
  // time with the product.
  Restart();
  ASSERT_EQ(Shops().size(), 1u);
  EXPECT_EQ(Shops()[0]->GameProductName(), "gold_2");
  EXPECT_FALSE(Shops()[0]->Tab());
}

TEST_F(StoreSaleEventsTest, AnExpiredSaleEndsOnlyOnceNoShopOrGetMorePopupIsQueuedOrOpen) {
  NewCurrencySale(CurrencyType::Cash, 60);
  ASSERT_EQ(Shops().size(), 1u);
  // The second kind of popup that holds an expired sale back, asked for here while the shop is
  // already open.
  auto getMore = std::make_shared<app::GetMoreCurrencyIAPPopupRequest>(app::Currencies(), nullptr);
  popups.RequestSinglePopup(getMore);
  // One second past the 60 second sale. The step lets the event notice it, and with popups still
  // there it stops at Expired instead of ending.
  clock.Advance(61);
  fx.Step(1);
  ASSERT_NE(Running<CurrencyIAPSaleEvent>(), nullptr);
  EXPECT_EQ(Running<CurrencyIAPSaleEvent>()->State(), EventState::Expired);

  // Closing the front request leaves the get-more popup, which alone must keep the event on the
  // director.
  popups.ClosePopup(popups.OpenedPopupRequests().front(), true);
  EXPECT_NE(Running<CurrencyIAPSaleEvent>(), nullptr) << "the get-more popup is still open";
  popups.CloseAllPopups(true);
  // There is no step since the popups closed, so the closing itself has to end the expired event.
  EXPECT_EQ(Running<CurrencyIAPSaleEvent>(), nullptr);
}

TEST_F(StoreSaleEventsTest, ASaleNotOpeningOnAnyShopEndsAtItsEndDate) {
  NewCurrencySale(CurrencyType::Gold, 60);
  // With no shop in the way, the single step below takes the event through expiry and off the
  // director.
  popups.CloseAllPopups(true);
  clock.Advance(61);
  fx.Step(1);
  EXPECT_EQ(Running<CurrencyIAPSaleEvent>(), nullptr);
}

TEST_F(StoreSaleEventsTest, ASpecsUpdateOfARunningSaleIsTakenFromThenOn) {
  NewCurrencySale(CurrencyType::Gold, 3600, StoreProductSaleType::Discount25);
  // Created before the update and kept through it, so the lookups below show that it answers from
  // the event's current specs and not from a copy made here.
  DirectorShopEvents shopEvents(*director);
  ASSERT_TRUE(shopEvents.FindCurrencySale(CurrencyType::Gold, StoreProductSaleType::Discount25, false));

  // Keeps the identifier R-1 but changes both the currency and the sale type. The start date is
  // still in the past, as it must be for an event that already runs.
  CurrencyIAPSaleEventOrganizerSpecs updated(
      CurrencyIAPSaleEventSpecs("R-1", "", CurrencyType::Cash, StoreProductSaleType::ExtraValue20), 0, 1, std::nullopt,
      clock.UtcNow().AddSeconds(-3), clock.UtcNow().AddSeconds(3600), std::nullopt, std::nullopt);
  EXPECT_TRUE(organizer->UpdateSpecs(updated));
  CurrencyIAPSaleEvent* sale = Running<CurrencyIAPSaleEvent>();
  ASSERT_NE(sale, nullptr);
  EXPECT_EQ(sale->CurrencyType(), CurrencyType::Cash);
  EXPECT_EQ(sale->EventSaleType(), StoreProductSaleType::ExtraValue20);
  // Passing no sale type matches any, so this rules out every leftover gold sale and not just the
  // old discount.
  EXPECT_FALSE(shopEvents.FindCurrencySale(CurrencyType::Gold, std::nullopt, false));
  auto found = shopEvents.FindCurrencySale(CurrencyType::Cash, StoreProductSaleType::ExtraValue20, false);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->SaleType, StoreProductSaleType::ExtraValue20);

  popups.CloseAllPopups(true);
  // It follows the director that the restart replaces.
  shopEvents.Release();
  Restart();
  ASSERT_EQ(Shops().size(), 1u);
  // The shop opens on the cash tab, so the updated specs were saved, not the ones the sale started
  // with.
  EXPECT_EQ(Shops()[0]->Tab(), CurrencyType::Cash);
}

TEST_F(StoreSaleEventsTest, ACurrencySaleOfNeitherCashNorGoldOpensNoShopAndSellsNoBundle) {
  NewCurrencySale(CurrencyType::Crane);
  ASSERT_NE(Running<CurrencyIAPSaleEvent>(), nullptr);
  EXPECT_TRUE(Shops().empty());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "the currency shop has no tab for Crane"));
  DirectorShopEvents shopEvents(*director);
  // The event runs, yet the shop is told of no sale for its own currency, nor for gold below.
  EXPECT_FALSE(shopEvents.FindCurrencySale(CurrencyType::Crane, std::nullopt, false));
  EXPECT_FALSE(shopEvents.FindCurrencySale(CurrencyType::Gold, std::nullopt, false));
  // Each load asks again and is refused again (the port followed the director the restart replaces).
  shopEvents.Release();
  Restart();
  EXPECT_TRUE(Shops().empty());
}

// Starts events without an organizer, so the inherited organizer stays null and end dates come
// from the seconds given. Restart needs an organizer and is not for these tests.
class DirectorShopEventsTest : public StoreSaleEventsTest {
 protected:
  DirectorShopEventsTest() {
    EventFactory::Kind earning;
    // The function keeps a pointer to this fixture and reads nextCurrencies when an event is made.
    // The base destructor's factory reset drops it. Specs of another type would make the reference
    // cast throw std::bad_cast.
    earning.NewEvent = [this](double duration, const EventSpecs& specs,
                              const EventBase::Dependencies& dependencies) -> std::unique_ptr<EventBase> {
      return std::make_unique<EarningEvent>(duration, dynamic_cast<const testing::TestSpecs&>(specs), dependencies,
                                            nextCurrencies);
    };
    EventFactory::Register(EarningEvent::Type, std::move(earning));
  }
  EventBase* Start(foundation::EventType type, double seconds, const EventSpecs& specs) {
    return director->StartEvent(type, seconds, specs);
  }
  EventBase* Currency(const std::string& id, CurrencyType type, StoreProductSaleType sale, double seconds) {
    return Start(CurrencyIAPSaleEvent::Type, seconds, CurrencyIAPSaleEventSpecs(id, "", type, sale));
  }
  EventBase* Single(const std::string& id, const std::string& product, StoreProductSaleType sale, double seconds) {
    return Start(SingleIAPSaleEvent::Type, seconds, SingleIAPSaleEventSpecs(id, "", product, sale));
  }
  EventBase* Earning(const std::string& id, std::vector<CurrencyType> currencies, double seconds) {
    // Must be set before Start, because the factory function reads it while the event is created.
    // The event gets its own copy, so a later call does not change earlier events.
    nextCurrencies = std::move(currencies);
    return Start(EarningEvent::Type, seconds, testing::TestSpecs(id, ""));
  }
  std::vector<CurrencyType> nextCurrencies;
};

TEST_F(DirectorShopEventsTest, SalesAreFoundByCurrencyOrProductAndSaleTypeTheOneWithLeastTimeLeftWinning) {
  // Three gold sales overlap with 900, 300 and 600 seconds left. The unknown currency has the
  // least time of all, 100, and still must not win any lookup.
  Currency("R-1", CurrencyType::Gold, StoreProductSaleType::Discount25, 900);
  Currency("R-2", CurrencyType::Gold, StoreProductSaleType::ExtraValue20, 300);
  Currency("R-3", CurrencyType::Gold, StoreProductSaleType::Discount25, 600);
  EventBase* single = Single("R-4", "cash_1", StoreProductSaleType::Discount25, 1200);
  Currency("R-5", CurrencyType::Unknown, StoreProductSaleType::Discount25, 100);
  DirectorShopEvents shopEvents(*director);

  struct Case {
    const char* name;
    std::optional<shop::ShopSale> found;
    std::optional<StoreProductSaleType> saleType;  // none: nothing found
    double secondsLeft;
  };
  // Without a sale type the gold sale with 300 seconds wins. Asking for Discount25 leaves 900 and
  // 600, so 600 wins although a sale of another type ends sooner.
  const Case cases[] = {
      {"any gold sale: the one ending first", shopEvents.FindCurrencySale(CurrencyType::Gold, std::nullopt, false),
       StoreProductSaleType::ExtraValue20, 300},
      {"a gold discount: the nearer of two", shopEvents.FindCurrencySale(CurrencyType::Gold, StoreProductSaleType::Discount25, false),
       StoreProductSaleType::Discount25, 600},
      {"no cash currency sale", shopEvents.FindCurrencySale(CurrencyType::Cash, std::nullopt, false), std::nullopt, 0},
      {"a default sale type matches no running sale",
       shopEvents.FindCurrencySale(CurrencyType::Gold, StoreProductSaleType::Default, false), std::nullopt, 0},
      {"an unknown currency is no sale", shopEvents.FindCurrencySale(CurrencyType::Unknown, std::nullopt, false),
       std::nullopt, 0},
      {"the offer's sale", shopEvents.FindSingleSale("cash_1", StoreProductSaleType::Discount25, true),
       StoreProductSaleType::Discount25, 1200},
      {"the offer's sale of another type", shopEvents.FindSingleSale("cash_1", StoreProductSaleType::ExtraValue20, false),
       std::nullopt, 0},
      {"another offer", shopEvents.FindSingleSale("cash_2", std::nullopt, false), std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fatal, because the checks below dereference both optionals.
    ASSERT_EQ(c.found.has_value(), c.saleType.has_value());
    if (!c.found) continue;
    EXPECT_EQ(c.found->SaleType, *c.saleType);
    ASSERT_NE(c.found->Process, nullptr);
    EXPECT_NEAR(c.found->Process->RemainingTimeSeconds(), c.secondsLeft, 1.0);
  }
  // The shop gets the event's own timer and not a copy, so its countdown follows the event.
  EXPECT_EQ(shopEvents.FindSingleSale("cash_1", std::nullopt, false)->Process, single->EventProcess());
}

TEST_F(DirectorShopEventsTest, AnExpiredSaleStillSellsUntilItEndsButNotToAskersForATimer) {
  Currency("R-1", CurrencyType::Cash, StoreProductSaleType::Discount25, 60);
  DirectorShopEvents shopEvents(*director);
  // The shop stays open past the end date.
  popups.RequestSinglePopup(std::make_shared<app::CurrencyIAPShopPopupRequest>());
  clock.Advance(61);
  fx.Step(1);
  ASSERT_NE(Running<CurrencyIAPSaleEvent>(), nullptr);
  ASSERT_EQ(Running<CurrencyIAPSaleEvent>()->State(), EventState::Expired);
  // The last argument asks for a sale whose time still runs. Without it the expired sale is found,
  // with it the same sale is left out.
  EXPECT_TRUE(shopEvents.FindCurrencySale(CurrencyType::Cash, StoreProductSaleType::Discount25, false));
  EXPECT_FALSE(shopEvents.FindCurrencySale(CurrencyType::Cash, std::nullopt, true));
  popups.CloseAllPopups(true);
  EXPECT_FALSE(shopEvents.FindCurrencySale(CurrencyType::Cash, std::nullopt, false));
}

TEST_F(DirectorShopEventsTest, EventCurrenciesAreAnsweredFromTheRunningEventsAndTheirChangesPassedOn) {
  DirectorShopEvents shopEvents(*director);
  int added = 0, removed = 0;
  // Subscribed before any event starts, so the three starts below give exactly three notices. The
  // counters are captured by reference and must outlive the subscriptions.
  shopEvents.EventAddedEvent.Subscribe([&] { ++added; });
  shopEvents.EventRemovedEvent.Subscribe([&] { ++removed; });

  const CurrencyType both[] = {CurrencyType::ZovUzidEventPoint, CurrencyType::ZuderAdazuvEventPoint};
  EXPECT_FALSE(shopEvents.CanEarnEventCurrencyOfType(CurrencyType::ZovUzidEventPoint));
  EXPECT_EQ(shopEvents.FirstEventEarning(both), nullptr);

  EventBase* later = Earning("R-1", {CurrencyType::ZovUzidEventPoint}, 900);
  EventBase* sooner = Earning("R-2", {CurrencyType::ZuderAdazuvEventPoint, CurrencyType::Gold}, 300);
  Currency("R-3", CurrencyType::Gold, StoreProductSaleType::Discount25, 60);
  EXPECT_EQ(added, 3);

  EXPECT_TRUE(shopEvents.CanEarnEventCurrencyOfType(CurrencyType::ZovUzidEventPoint));
  EXPECT_TRUE(shopEvents.CanEarnEventCurrencyOfType(CurrencyType::Gold));
  EXPECT_FALSE(shopEvents.CanEarnEventCurrencyOfType(CurrencyType::Cash)) << "a sale earns nothing";
  // Both events match, and the one with 300 seconds left beats the one with 900, although its
  // currency comes second in the list.
  EXPECT_EQ(shopEvents.FirstEventEarning(both), sooner);
  const CurrencyType first[] = {CurrencyType::ZovUzidEventPoint};
  EXPECT_EQ(shopEvents.FirstEventEarning(first), later);
  EXPECT_TRUE(shopEvents.EventEarns(*sooner, CurrencyType::ZuderAdazuvEventPoint));
  EXPECT_FALSE(shopEvents.EventEarns(*sooner, CurrencyType::ZovUzidEventPoint));

  popups.CloseAllPopups(true);
  // After 61 seconds the 60 second sale is gone, while the earning events of 300 and 900 seconds
  // still run, hence one removal.
  clock.Advance(61);
  fx.Step(1);
  EXPECT_EQ(removed, 1);
  // Released before the director: its notices no longer reach the shop.
  shopEvents.Release();
  // Now 361 seconds have passed and the 300 second event is over too, but the count stays at one
  // because the port was released.
  clock.Advance(300);
  fx.Step(1);
  EXPECT_EQ(removed, 1);
}

}  // namespace
}  // namespace fernwake::events
