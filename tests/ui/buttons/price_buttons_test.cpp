/*
 * Tests two buttons that show store prices. The price button compares a product with a second one
 * and shows the old price and a discount badge when that one costs more. The IAP button follows a
 * watcher: it redraws when the watcher raises its event or when the interactable flag changes, and
 * shows a loading look while there is no product. Both pass their current product to a callback on
 * a click. Fixtures build the element tree by hand and keep pointers to its parts for the checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "ui/buttons/iap_button.h"
#include "ui/buttons/price_button.h"
#include "ui/text/localized_cultures.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::buttons {
namespace {

using foundation::ButtonStyleType;
using foundation::decimal;
using foundation::Localization;

// The formatted text is what the labels show, while the numbers serve for comparing products. Euro
// and dollar prices default to 0, which means the price is not known in that currency.
StoreProductPtr Product(std::string formatted, decimal price, decimal euro = decimal(0), decimal dollar = decimal(0)) {
  auto p = std::make_shared<app::FERNStoreProduct>();
  p->FormattedPrice = std::move(formatted);
  p->Price = price;
  p->EuroPrice = euro;
  p->DollarPrice = dollar;
  return p;
}

class PriceButtonTest : public ::testing::Test {
 protected:
  // Parents are made before their children, since the comparison and badge labels sit inside the
  // objects that are shown and hidden with them. The tweener has an element of its own beside the
  // badge.
  PriceButtonTest() {
    host::GameObject& object = ui.Element("PriceButton");
    comparison = &ui.Element("Comparison", &object);
    comparisonLabel = &ui.Element("ComparisonLabel", comparison).Add<VRNText>();
    badge = &ui.Element("Badge", &object);
    badgeLabel = &ui.Element("BadgeLabel", badge).Add<VRNText>();
    tweener = &ui.Element("BadgeTweener", &object).Add<tweening::Tweener>();
    priceLabel = &ui.Element("Price", &object).Add<VRNText>();
    button = &object.Add<PriceButton>(PriceButtonSettings{comparison, comparisonLabel, badge, badgeLabel, tweener,
                                                          priceLabel});
  }

  testing::LocalizedCultures cultures;
  testing::UiFixture ui;
  host::GameObject* comparison = nullptr;
  VRNText* comparisonLabel = nullptr;
  host::GameObject* badge = nullptr;
  VRNText* badgeLabel = nullptr;
  tweening::Tweener* tweener = nullptr;
  VRNText* priceLabel = nullptr;
  PriceButton* button = nullptr;
};

TEST_F(PriceButtonTest, ShowsTheDiscountOnlyAgainstAnotherProductThatCostsMore) {
  const StoreProductPtr product = Product("€3.00", decimal(3));
  // The price is 3 / 4 = 0.75 of the comparison, so 0.25 is taken off. The expected text goes
  // through the same localization as the badge, so it follows the culture in use.
  const std::string quarterOff = Localization::Percentage(0.25f, 0)->Translate() + "\nOff";
  // Showing the comparison and showing the badge are separate results: forcing the badge off
  // leaves the old price visible. In the last case one product has only a local price and the
  // other only a dollar price, so there is no pair to divide and no discount.
  struct Case {
    const char* name;
    StoreProductPtr comparison;
    bool forceBadgeDisabled;
    bool comparisonShown;
    bool badgeShown;
    bool badgePlays;
  } cases[] = {
      {"ratio 0.75", Product("€4.00", decimal(4)), false, true, true, true},
      {"ratio 0.75 with the badge forced off", Product("€4.00", decimal(4)), true, true, false, false},
      {"ratio 1: the same price", Product("€3.00", decimal(3)), false, false, false, false},
      {"the comparison costs less", Product("€2.00", decimal(2)), false, false, false, false},
      {"against itself", product, false, false, false, false},
      {"no comparison", nullptr, false, false, false, false},
      {"no price source positive in both gives ratio 0", Product("$4.00", decimal(0), decimal(0), decimal(4)), false,
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A previous discount is taken down again.
    button->Initialize(product, Product("€4.00", decimal(4)), nullptr);
    // The same button is used again right after showing a discount, so in the cases without one
    // this call has to hide what the previous call turned on.
    button->Initialize(product, c.comparison, nullptr, c.forceBadgeDisabled);
    EXPECT_EQ(priceLabel->text(), "€3.00");
    EXPECT_EQ(comparison->activeSelf(), c.comparisonShown);
    EXPECT_EQ(badge->activeSelf(), c.badgeShown);
    EXPECT_EQ(tweener->IsPlaying(), c.badgePlays);
    // Hiding the badge is not enough: the tweener was set playing by the call before, and must be
    // stopped and put back to its start.
    if (!c.badgePlays) {
      EXPECT_TRUE(tweener->IsAtStart());
    }
    if (c.comparisonShown) {
      EXPECT_EQ(comparisonLabel->text(), "€4.00");
      EXPECT_EQ(badgeLabel->text(), quarterOff);
    }
  }
}

TEST_F(PriceButtonTest, EuroPricesCountWhenTheLocalOnesAreUnknown) {
  // A local price of 0 on both sides is passed over and the euro prices decide: 3 / 6 = 0.5, so
  // half is taken off.
  button->Initialize(Product("€3.00", decimal(0), decimal(3)), Product("€6.00", decimal(0), decimal(6)), nullptr);
  EXPECT_TRUE(comparison->activeSelf());
  EXPECT_EQ(badgeLabel->text(), Localization::Percentage(0.5f, 0)->Translate() + "\nOff");
}

TEST_F(PriceButtonTest, AClickHandsTheStoredProductToTheCallback) {
  const StoreProductPtr product = Product("€3.00", decimal(3));
  std::vector<StoreProductPtr> clicked;
  button->OnClicked();  // no callback yet: nothing
  button->Initialize(product, nullptr, [&](const StoreProductPtr& p) { clicked.push_back(p); });
  button->OnClicked();
  // Shared pointers compare by address, so this asks for the very product that was passed in, not
  // an equal one.
  EXPECT_EQ(clicked, std::vector<StoreProductPtr>{product});
}

class FakeWatcher final : public IAPWatcher {
 public:
  StoreProductPtr IAP() const override { return iap; }
  StoreProductPtr OldPriceIAP() const override { return old; }
  // The new products are stored before the event is raised, so a listener that asks the watcher
  // instead of using the arguments gets the same pair.
  void Load(StoreProductPtr product, StoreProductPtr oldPrice) {
    iap = std::move(product);
    old = std::move(oldPrice);
    IAPsChangedEvent.Raise(iap, old);
  }
  StoreProductPtr iap, old;
};

class IAPButtonTest : public ::testing::Test {
 protected:
  IAPButtonTest() {
    // The two styles differ in their sprite alone, so the sprite on the background tells which
    // style the button took. Both sprites are member initialisers and exist before this body runs.
    for (auto [type, sprite] : {std::pair{ButtonStyleType::RectangleGreen, green}, {ButtonStyleType::RectangleGrey, grey}}) {
      styles.Assets().emplace_back(type, std::make_shared<const ButtonStyleSettings>(sprite, TextStyleType::None,
                                                                                     FontSize::None));
    }
    styles.Initialize();
    host::GameObject& object = ui.Element("IAPButton");
    background = &object.Add<host::Image>();
    vrnButton = &object.Add<VRNButton>(VRNButtonSettings{
        .interactableSettings = ButtonSettings(ButtonStyleType::RectangleGreen, MaterialType::None),
        .uninteratableSettings = ButtonSettings(ButtonStyleType::RectangleGrey, MaterialType::None),
        .buttonImage = background});
    spinner = &ui.Element("Spinner", &object);
    oldPrice = &ui.Element("OldPrice", &object);
    oldPriceLabel = &ui.Element("OldPriceLabel", oldPrice).Add<VRNText>();
    priceLabel = &ui.Element("Price", &object).Add<VRNText>();
    button = &object.Add<IAPButton>(IAPButtonSettings{vrnButton, spinner, oldPrice, oldPriceLabel, priceLabel});
  }

  testing::LocalizedCultures cultures;
  testing::UiFixture ui;
  ButtonStyleAssetCollection styles;
  std::shared_ptr<host::Sprite> green = host::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 100);
  std::shared_ptr<host::Sprite> grey = host::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 100);
  host::Image* background = nullptr;
  VRNButton* vrnButton = nullptr;
  host::GameObject* spinner = nullptr;
  host::GameObject* oldPrice = nullptr;
  VRNText* oldPriceLabel = nullptr;
  VRNText* priceLabel = nullptr;
  IAPButton* button = nullptr;
  // Declared last and so destroyed first: a test that leaves the button bound ends with the
  // watcher going before the UI fixture.
  FakeWatcher watcher;
};

TEST_F(IAPButtonTest, FollowsTheWatcherFromLoadingToPrices) {
  std::vector<StoreProductPtr> clicked;
  // The watcher holds no product yet; the button only subscribes here and waits for an event to
  // draw itself.
  button->Initialize(watcher, [&](const StoreProductPtr& p) { clicked.push_back(p); });
  // Initialising does not refresh the look.
  EXPECT_EQ(background->sprite(), nullptr);
  EXPECT_EQ(priceLabel->text(), "");

  // The grey style has two causes: no product, even with the flag on, or the flag off, even with a
  // product loaded. The spinner depends on the product alone.
  struct Step {
    const char* name;
    StoreProductPtr product, old;
    bool interactable;
    std::shared_ptr<host::Sprite> style;
    std::string price, oldPriceText;
    bool spinnerShown;
  } steps[] = {
      {"store failed", nullptr, nullptr, true, grey, "social_loading", "", true},
      {"loaded without an old price", Product("€5", decimal(5)), nullptr, true, green, "€5", "", false},
      {"loaded with an old price", Product("€5", decimal(5)), Product("€9", decimal(9)), true, green, "€5", "€9", false},
      {"not interactable", Product("€5", decimal(5)), Product("€9", decimal(9)), false, grey, "€5", "€9", false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // The flag is set before the load, so the redraw caused by the event already sees it.
    button->SetInteractable(s.interactable);
    watcher.Load(s.product, s.old);
    EXPECT_EQ(background->sprite(), s.style);
    EXPECT_EQ(priceLabel->text(), s.price);
    // The old price object is shown whenever there is a product. Without an old price it is still
    // active, and just its label is empty.
    EXPECT_EQ(oldPrice->activeSelf(), s.product != nullptr);
    EXPECT_EQ(oldPriceLabel->text(), s.oldPriceText);
    EXPECT_EQ(spinner->activeSelf(), s.spinnerShown);
    // Called directly on the IAP button, the click is passed on in every step, with a null product
    // in the first one, so a callback must be ready for null.
    button->OnClicked();
    EXPECT_EQ(clicked.back(), s.product);
  }

  // A change of the flag refreshes the look from the watcher.
  vrnButton->SetInteractable(true);
  EXPECT_EQ(background->sprite(), green);

  // Both subscriptions have to go, the one to the watcher and the one to the inner button.
  button->Deinitialize();
  EXPECT_EQ(watcher.IAPsChangedEvent.Count(), 0u);
  EXPECT_EQ(vrnButton->InteractableChangedEvent.Count(), 0u);
}

// The watcher goes with its offer, which may be before the button is destroyed.
TEST_F(IAPButtonTest, TheWatcherGoesBeforeTheButton) {
  std::vector<StoreProductPtr> clicked;
  auto gone = std::make_unique<FakeWatcher>();
  // The product is set directly, without an event, since the test is about what remains after the
  // watcher is gone.
  gone->iap = Product("€5", decimal(5));
  button->Initialize(*gone, [&](const StoreProductPtr& p) { clicked.push_back(p); });
  // The button was given a reference and does not own the watcher, so from here on it must notice
  // that the watcher no longer exists.
  gone.reset();
  button->OnClicked();
  EXPECT_EQ(clicked, std::vector<StoreProductPtr>{nullptr}) << "no watcher: no product";
  vrnButton->SetInteractable(false);  // refreshes from no watcher
  EXPECT_EQ(priceLabel->text(), "social_loading");
  // Destroying the button now runs its clean-up when there is no watcher event left to unsubscribe
  // from.
  host::DestroyNow(button->gameObject());
}

}  // namespace
}  // namespace fernwake::ui::buttons
