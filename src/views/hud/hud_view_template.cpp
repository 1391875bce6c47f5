// The game scene's HUD: the elements the game binds today. Rows whose collaborators are not in the
// game yet have no element here (the HUD view skips them); each joins with its subsystem. Every
// icon and button face names its stand-in sprite (data/Assets/art.txtpb, collection_art.txtpb).

#include "foundation/text/localization.h"
#include "foundation/scene/component_extensions.h"
#include "host/ui/canvas_group.h"
#include "popups/hud/hud_region.h"
#include "popups/hud/hud_region_currency_element.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/flying/flying_currency.h"
#include "ui/safearea/safe_area_rect.h"
#include "ui/tweening/tracks.h"
#include "views/hud/hud_boost_event_templates.h"
#include "views/hud/hud_template_parts.h"
#include "views/hud/hud_view.h"

namespace fernwake::views {

namespace {

using foundation::CurrencyType;

// Makes the region's object under the parent and tags it with its type. The list of region
// elements starts empty: the caller has to register what the region shows, through RegionElement
// or by pushing into _hudRegionElements itself. Callers reach the new object through
// region.gameObject() and place their children in it.
popups::HUDRegion& Region(const char* name, host::GameObject& parent, app::HUDRegionType type, host::Vector2 size,
                          host::Vector2 position) {
  auto& region = parts::Element(name, parent, size, position).Add<popups::HUDRegion>();
  region._hudRegion = type;
  return region;
}

// The element that shows and hides the object with its region, with a short scale tween.
template <class E>
E& RegionElement(host::GameObject& object, popups::HUDRegion& region) {
  auto& element = object.Add<E>();
  // The tween drives the scale of the object that carries the element, so everything below that
  // object shrinks and grows with it. Punch tweens therefore aim at a child, such as an icon or a
  // label; aimed at the same transform, the two would overwrite each other's scale.
  element._buttonTweener = &parts::ScaleTweener("ShowHide", object, object.transform(), 0.0f, 1.0f, 0.2f);
  // This list is the link from region to element made here. An element left out of it would sit in
  // the object tree without its region knowing of it.
  region._hudRegionElements.push_back(host::Ref<popups::HUDRegionElement>(&element));
  return element;
}

// The target takes the rect of the object it is added to. The bar builders pass their root, so a
// flying currency aims at the bar as a whole and not at its icon.
ui::CurrencyAnimationTarget& Target(host::GameObject& object) {
  return object.Add<ui::CurrencyAnimationTarget>(&host::RectTransform::Ensure(object));
}

// Builds one bar and ties it to three places: the region's element list, the finder's target list
// and, through the returned reference, the field of the HUD view that the caller sets. The x
// offset is measured inside the region. Taken as centres, the cash bar at -380 with width 240
// spans -500 to -260, which starts right at the left edge of the 1000 wide region.
popups::HUDCurrencyBar& CurrencyBar(const char* name, CurrencyType type, const char* iconSprite,
                                    popups::HUDRegion& region, float x, HUDCurrencyAnimatorTargetFinder& finder) {
  host::GameObject& root = parts::Element(name, region.gameObject(), {240, 80}, {x, 0});
  auto& bar = root.Add<popups::HUDCurrencyBar>();
  bar._currencyType = type;
  bar._animationTarget = &Target(root);
  host::GameObject& icon = parts::Element("Icon", root, {70, 70}, {-80, 0});
  parts::WithSprite(icon.Add<host::Image>(), iconSprite);
  // The component sits on the root while the transform it scales is the icon's. The scale runs
  // from 1.3 down to 1.0, so the icon ends at its normal size.
  bar._iconTweener = &parts::ScaleTweener("Punch", root, icon.transform(), 1.3f, 1.0f, 0.2f);
  bar._currencyLabel = &parts::Label("Amount", root, {150, 60}, {35, 0});
  // Just cash and gold get a plus button. For another type _plusButton is left as the bar's class
  // initialises it, so code that reads it has to allow for that.
  if (type == CurrencyType::Cash || type == CurrencyType::Gold) {
    // Opens the currency shop on this currency's tab.
    ui::VRNText* plusLabel = nullptr;
    // Button hands its label back through the plusLabel reference, so this call has to come before
    // the text is set; until then the pointer is null.
    bar._plusButton = &parts::Button("PlusButton", root, plusLabel, {44, 44}, {100, 0}, {}, "HUDShopButton");
    plusLabel->SetLocalizedString(foundation::Localization::Literal("+"));
  }
  // The banner starts inactive. The bar gets both the banner's view and its root object, since the
  // object is what has to be switched on to bring the banner into sight.
  host::GameObject& banner = parts::Element("SaleBanner", root, {120, 30}, {0, -50});
  bar._saleBannerView = &banner.Add<ui::timers::SaleBannerView>();
  bar._salesBannerRoot = &banner;
  banner.SetActive(false);
  // The region element goes on the same root as the bar, so showing or hiding scales icon, amount,
  // plus button and banner together. The element reaches the bar through the tween helper pointer,
  // which only the currency variant of the element has to be given.
  RegionElement<popups::HUDRegionCurrencyElement>(root, region)._hudCurrencyTweenHelper = &bar;
  // The finder and the bar share one target object, so both lead to the same place for this type.
  // Designated initialisers have to follow the order in which the fields are declared.
  finder._currencyAnimationTargets.push_back({._currencyType = type, ._currencyAnimationTarget = bar._animationTarget});
  return bar;
}

// Wired like CurrencyBar, but narrower and without plus button or sale banner. The type goes into
// the finder entry alone; the bar's own fields do not receive it here.
LimitedWorkCurrencyBarHUD& WorkerBar(const char* name, CurrencyType type, const char* iconSprite,
                                     popups::HUDRegion& region, float x, HUDCurrencyAnimatorTargetFinder& finder) {
  host::GameObject& root = parts::Element(name, region.gameObject(), {180, 80}, {x, 0});
  auto& bar = root.Add<LimitedWorkCurrencyBarHUD>();
  bar._animationTarget = &Target(root);
  host::GameObject& icon = parts::Element("Icon", root, {60, 60}, {-55, 0});
  parts::WithSprite(icon.Add<host::Image>(), iconSprite);
  bar._iconTweener = &parts::ScaleTweener("Punch", root, icon.transform(), 1.3f, 1.0f, 0.2f);
  bar._currencyLabel = &parts::Label("Amount", root, {110, 60}, {30, 0});
  RegionElement<popups::HUDRegionCurrencyElement>(root, region)._hudCurrencyTweenHelper = &bar;
  finder._currencyAnimationTargets.push_back({._currencyType = type, ._currencyAnimationTarget = bar._animationTarget});
  return bar;
}

// A template because the level and appeal views are separate classes that are bound through the
// same field names. Another V has to offer all the fields set below and convert to the type of the
// element's tween helper.
template <class V>
V& LevelView(const char* name, CurrencyType type, const char* barSprite, popups::HUDRegion& region, float x,
             HUDCurrencyAnimatorTargetFinder& finder) {
  host::GameObject& root = parts::Element(name, region.gameObject(), {260, 90}, {x, 0});
  auto& view = root.Add<V>();
  view._animationTarget = &Target(root);
  view._levelLabel = &parts::Label("Level", root, {80, 70}, {-85, 0});
  view._levelProgressBar = &parts::Picture("Bar", root, {160, 30}, {45, 0}, barSprite);
  // The rect of the whole view is handed over, so it takes in the label and the progress bar
  // together.
  view._maskTransform = &host::RectTransform::Ensure(root);
  // This tweener and the level-up one below scale the same label. Both end at 1.0, so whichever
  // ran last leaves the label at its normal size; an end value other than 1.0 in one of them would
  // stay visible after it finished.
  view._iconTweener = &parts::ScaleTweener("Punch", root, view._levelLabel->gameObject().transform(), 1.2f, 1.0f, 0.2f);
  view._levelUpTweener =
      &parts::ScaleTweener("LevelUp", root, view._levelLabel->gameObject().transform(), 1.6f, 1.0f, 0.5f);
  RegionElement<popups::HUDRegionCurrencyElement>(root, region)._hudCurrencyTweenHelper = &view;
  finder._currencyAnimationTargets.push_back({._currencyType = type, ._currencyAnimationTarget = view._animationTarget});
  return view;
}

// Creates the object tree and binds the view's fields and click handlers; no manager is passed in
// here. The root and the finder have to exist before the bars, because each bar builder appends
// its target to the finder. The returned view sits on the root object, which has all the regions
// below it.
HUDView& BuildGameHUD() {
  host::GameObject& root = host::GameObject::Create("HUD");
  host::RectTransform& rect = host::RectTransform::Ensure(root);
  // Anchors in the parent's opposite corners together with a zero size delta stretch the root over
  // the whole parent, whatever the screen size.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  // The HUD keeps clear of notches and rounded corners.
  root.Add<ui::safearea::SafeAreaRect>();
  auto& group = root.Add<host::CanvasGroup>();
  auto& view = root.Add<HUDView>();
  view._hudCanvasGroup = &group;

  // The bar builders below fill this finder as a side effect. At the end of the build it holds
  // five entries, in the order XP, Appeal, Cash, Gold, Crane. These are the types for which
  // GameFlyingCurrencyTemplates makes flyers.
  auto& finder = host::GameObject::Create("CurrencyAnimatorTargetFinder", &root).Add<HUDCurrencyAnimatorTargetFinder>();
  view._hudCurrencyAnimatorTargetFinder = &finder;

  // The top rows stack without a gap. Taken as centres with a height of 100, level at 880 covers
  // 830 to 930, appeal at 780 covers 730 to 830 and the currency bars at 680 cover 630 to 730. A
  // change to one height or position has to be carried through the others.
  popups::HUDRegion& level = Region("Level", root, app::HUDRegionType::Level, {560, 100}, {-250, 880});
  view._levelView = &LevelView<HUDLevelView>("LevelView", CurrencyType::XP, "HUDLevelBar", level, -140, finder);
  popups::HUDRegion& appeal = Region("Appeal", root, app::HUDRegionType::Appeal, {280, 100}, {-250, 780});
  view._appealView = &LevelView<HUDAppealView>("AppealView", CurrencyType::Appeal, "HUDAppealBar", appeal, 0, finder);

  popups::HUDRegion& bars = Region("CurrencyBars", root, app::HUDRegionType::CurrencyBars, {1000, 100}, {0, 680});
  view._cashCurrencyBar = &CurrencyBar("CashBar", CurrencyType::Cash, "CurrencyCashMedium", bars, -380, finder);
  view._goldCurrencyBar = &CurrencyBar("GoldBar", CurrencyType::Gold, "CurrencyGoldMedium", bars, -130, finder);
  view._craneCurrencyBar = &WorkerBar("CraneBar", CurrencyType::Crane, "CurrencyCraneMedium", bars, 100, finder);
  // _helicopterCurrencyBar: joins with the helicopter's building, which brings its pool to the park.

  popups::HUDRegion& settings = Region("SettingsButton", root, app::HUDRegionType::SettingsButton, {130, 130}, {460, 880});
  ui::VRNText* settingsLabel = nullptr;
  // The label is an out parameter that Button requires; the face is a sprite, so the label is not
  // used afterwards. The roads, feed mode and other picture buttons below do the same.
  ui::buttons::VRNButton& settingsButton = parts::Button("SettingsButton", settings.gameObject(), settingsLabel, {120, 120}, {0, 0}, {}, "HUDSettingsButton");
  // The region element goes on the button's own object and not on the region's, so it is the
  // button that scales while the region object keeps its scale.
  RegionElement<popups::HUDRegionElement>(settingsButton.gameObject(), settings);
  // The handler carries the address of the view. Button and view belong to the same object tree,
  // with the view on its root.
  settingsButton.onClick.Subscribe({&view, &HUDView::OnSettingsClicked});

  popups::HUDRegion& magnifier =
      Region("MagnifyingGlassToggle", root, app::HUDRegionType::MagnifyingGlassToggle, {130, 130}, {460, 740});
  host::GameObject& toggleObject = parts::Element("HUDMagnifyingGlassToggle", magnifier.gameObject(), {110, 110});
  // The toggle is itself the region element, so one component handles both showing with the region
  // and the on and off state. For this its class has to derive from HUDRegionElement.
  auto& toggle = RegionElement<HUDMagnifyingGlassToggle>(toggleObject, magnifier);
  ui::VRNText* toggleLabel = nullptr;
  ui::buttons::VRNButton& toggleButton = parts::Button("Button", toggleObject, toggleLabel, {110, 110}, {0, 0}, {}, "HUDMagnifyingGlassButton");
  // The cast gives the object pointer the class that the method pointer names, so that both halves
  // of the handler agree on ToggleButton.
  toggleButton.onClick.Subscribe({static_cast<ToggleButton*>(&toggle), &ToggleButton::OnToggleClicked});
  host::GameObject& on = parts::Element("On", toggleObject, {110, 110});
  parts::WithSprite(on.Add<host::Image>(), "HUDMagnifyingGlassOn");
  // Inactive from the start, so the toggle looks switched off until its active object is turned
  // on.
  on.SetActive(false);
  toggle._activeObject = &on;
  view._magnifyingGlassToggle = &toggle;

  // Without an island open (or without the islands manager in the game) a tap asks for nothing.
  popups::HUDRegion& roads = Region("RoadsButton", root, app::HUDRegionType::RoadsButton, {130, 130}, {460, 600});
  ui::VRNText* roadsLabel = nullptr;
  ui::buttons::VRNButton& roadsButton = parts::Button("RoadsButton", roads.gameObject(), roadsLabel, {120, 120}, {0, 0}, {}, "HUDRoadsButton");
  RegionElement<popups::HUDRegionElement>(roadsButton.gameObject(), roads);
  roadsButton.onClick.Subscribe({&view, &HUDView::OnRoadsClicked});
  // The rect is the button's, 120 by 120, and not that of the slightly larger region around it.
  view._roadsButtonMaskTransform = &host::RectTransform::Ensure(roadsButton.gameObject());

  // Feed mode: the bar of foods to drag onto hungry habitats. The first feeding's tutorial points
  // at this button.
  popups::HUDRegion& feedMode =
      Region("FeedModeButton", root, app::HUDRegionType::FeedModeButton, {130, 130}, {-450, -400});
  ui::VRNText* feedModeLabel = nullptr;
  // The button has no picture of its own name: its face is the sprite of the vegetable food
  // currency.
  ui::buttons::VRNButton& feedModeButton = parts::Button("FeedModeButton", feedMode.gameObject(), feedModeLabel,
                                                         {120, 120}, {0, 0}, {}, "CurrencyFoodVegetablesMedium");
  RegionElement<popups::HUDRegionElement>(feedModeButton.gameObject(), feedMode);
  feedModeButton.onClick.Subscribe({&view, &HUDView::OnFeedModeClicked});
  view._feedModeButtonMaskTransform = &host::RectTransform::Ensure(feedModeButton.gameObject());

  // The stored buildings; its badge tells of rewards not yet seen there.
  popups::HUDRegion& warehouse =
      Region("WarehouseButton", root, app::HUDRegionType::WarehouseButton, {130, 130}, {460, 460});
  // Three layers: the region's object, this object with the button component and the region
  // element, and below it the clickable child and the badge. Scaling the middle object moves click
  // area and badge as one. The shop, premium shop, quest and cards buttons are built on the same
  // plan.
  host::GameObject& warehouseObject = parts::Element("HUDWarehouseButton", warehouse.gameObject(), {120, 120});
  auto& warehouseButton = warehouseObject.Add<HUDWarehouseButton>();
  RegionElement<popups::HUDRegionElement>(warehouseObject, warehouse);
  ui::VRNText* warehouseLabel = nullptr;
  ui::buttons::VRNButton& warehouseClick = parts::Button("Button", warehouseObject, warehouseLabel, {120, 120}, {0, 0}, {}, "HUDWarehouseButton");
  // The tap goes to the component on the button and not to the HUD view, unlike settings, roads
  // and feed mode.
  warehouseClick.onClick.Subscribe({&warehouseButton, &HUDWarehouseButton::OnClicked});
  host::GameObject& warehouseBadge = parts::Element("Badge", warehouseObject, {40, 40}, {45, 45});
  parts::WithSprite(warehouseBadge.Add<host::Image>(), "HUDWarehouseBadge");
  warehouseBadge.SetActive(false);
  // This badge is a plain object that is only switched on or off. The shop, quest and cards badges
  // carry a BadgeView with a number instead.
  warehouseButton._badgeObject = &warehouseBadge;
  warehouseButton._maskTransform = &host::RectTransform::Ensure(warehouseObject);
  view._warehouseButton = &warehouseButton;

  // The building shop; its badge counts the unlocked shop buildings not seen there yet.
  popups::HUDRegion& shop = Region("ShopButton", root, app::HUDRegionType::ShopButton, {150, 150}, {450, -830});
  host::GameObject& shopObject = parts::Element("HUDShopButton", shop.gameObject(), {140, 140});
  auto& shopButton = shopObject.Add<HUDShopButton>();
  RegionElement<popups::HUDRegionElement>(shopObject, shop);
  ui::VRNText* shopLabel = nullptr;
  ui::buttons::VRNButton& shopClick = parts::Button("Button", shopObject, shopLabel, {140, 140}, {0, 0}, "shop", "HUDShopButton");
  shopClick.onClick.Subscribe({&shopButton, &HUDShopButton::OnShopClicked});
  host::GameObject& shopBadge = parts::Element("Badge", shopObject, {50, 50}, {55, 55});
  parts::WithSprite(shopBadge.Add<host::Image>(), "HUDShopBadge");
  // The label is created while the argument is evaluated, so it already exists when the BadgeView
  // is constructed around it. The badge is switched off only after this, and stays out of sight
  // until a count is shown.
  shopButton._newBuildingsCountBadge = &shopBadge.Add<ui::buttons::BadgeView>(&parts::Label("Count", shopBadge, {50, 50}));
  shopBadge.SetActive(false);
  shopButton._maskTransform = &host::RectTransform::Ensure(shopObject);
  view._shopButton = &shopButton;

  // The premium shop, with its sale banner and the offered packs' animals in turn.
  popups::HUDRegion& premium =
      Region("PremiumShopButton", root, app::HUDRegionType::PremiumShopButton, {150, 150}, {450, -650});
  host::GameObject& premiumObject = parts::Element("HUDPremiumShopButton", premium.gameObject(), {140, 140});
  auto& premiumButton = premiumObject.Add<HUDPremiumShopButtonView>();
  RegionElement<popups::HUDRegionElement>(premiumObject, premium);
  ui::VRNText* premiumLabel = nullptr;
  ui::buttons::VRNButton& premiumClick =
      parts::Button("Button", premiumObject, premiumLabel, {140, 140}, {0, 0}, {}, "HUDShopButton");
  // Here the tap goes to the HUD view, although the button has a component of its own; that
  // component is given the carousel and the sale banner.
  premiumClick.onClick.Subscribe({&view, &HUDView::OnPremiumShopClicked});
  host::GameObject& animal = parts::Element("Animal", premiumObject, {90, 90});
  auto& carousel = premiumObject.Add<AnimalImageCarousel>();
  // A stand-in picture while the shop offers no pack with one. The picture and the banner lie over
  // the button and let its taps through.
  host::Image& animalImage = parts::WithSprite(animal.Add<host::Image>(), "HUDPremiumShopAnimal");
  animalImage.raycastTarget = false;
  // The carousel sits on the button's object and gets a list with a single picture, so the animals
  // have to take turns in that one image.
  carousel._animalImages = {&animalImage};
  premiumButton._animalImageCarousel = &carousel;
  host::GameObject& premiumSale = parts::Element("SaleBanner", premiumObject, {120, 40}, {0, -60});
  parts::WithSprite(premiumSale.Add<host::Image>(), "SpecialDealBanner").raycastTarget = false;
  // Switched off until a sale is shown; the button component holds the object itself so that it
  // can turn it on.
  premiumSale.SetActive(false);
  premiumButton._saleBanner = &premiumSale;
  view._hudPremiumShopButtonView = &premiumButton;

  // The running story task with its progress, out of sight while no chapter runs one; and the
  // banner that says its quests are all done.
  popups::HUDRegion& story =
      Region("StoryChapterButton", root, app::HUDRegionType::StoryChapterButton, {150, 180}, {-450, 500});
  HUDStoryChapterButtonView& storyButton = HUDStoryChapterButtonView::Build();
  // Build returns a view without the region as its parent, so it is attached here. Passing false
  // keeps its local position and scale, which then count from the region; true would keep its
  // place in the world instead.
  storyButton.gameObject().transform().SetParent(&story.gameObject().transform(), false);
  // The view is a region element in its own right, so it is registered directly. RegionElement
  // would add a second component to the object.
  story._hudRegionElements.push_back(host::Ref<popups::HUDRegionElement>(&storyButton));
  view._storyChapterButtonView = &storyButton;

  // The running special deal with its time left, out of sight while none runs.
  popups::HUDRegion& deal =
      Region("SpecialDealButton", root, app::HUDRegionType::SpecialDealButton, {150, 170}, {-450, 300});
  HUDSpecialDealButtonView& dealButton = HUDSpecialDealButtonView::Build();
  dealButton.gameObject().transform().SetParent(&deal.gameObject().transform(), false);
  // Registered by hand for the same reason as the story button: the built view already is the
  // element.
  deal._hudRegionElements.push_back(host::Ref<popups::HUDRegionElement>(&dealButton));
  view._hudSpecialDealButtonView = &dealButton;

  // The buttons of the running and announced live events, one row; empty while none runs.
  popups::HUDRegion& events = Region("EventButtons", root, app::HUDRegionType::EventButtons, {400, 130}, {-150, 560});
  // The parent is given at instantiation, so no separate SetParent call is needed as it is for the
  // views that come from Build.
  HorizontalHUDEventButtonsView& eventButtons =
      foundation::ComponentExtensions::InstantiateTemplate(HorizontalHUDEventButtonsViewTemplate(), &events.gameObject());
  events._hudRegionElements.push_back(host::Ref<popups::HUDRegionElement>(&eventButtons));
  view._horizontalHUDEventButtonsView = &eventButtons;

  // The VIP badge. The HUD view neither holds nor initialises it: no subscription is sold, so it
  // shows as made and a tap opens nothing.
  popups::HUDRegion& vip = Region("VIPButton", root, app::HUDRegionType::VIPButton, {150, 150}, {-450, 110});
  HUDVIPButton& vipButton = HUDVIPButton::Build();
  vipButton.gameObject().transform().SetParent(&vip.gameObject().transform(), false);
  // The region's list is the one link to this button that the HUD build keeps, so it still shows
  // and hides with its region.
  vip._hudRegionElements.push_back(host::Ref<popups::HUDRegionElement>(&vipButton));
  // The rewarded-video offer with its countdown ring; hidden while no offer is visible.
  popups::HUDRegion& video =
      Region("HUDVideoButton", root, app::HUDRegionType::HUDVideoButton, {150, 180}, {-450, -90});
  // Made from its template directly below the region, then registered as an element like the other
  // views that bring their own layout.
  HUDVideoButtonView& videoButton = host::Instantiate(HUDVideoButtonView::Template(), &video.gameObject());
  video._hudRegionElements.push_back(host::Ref<popups::HUDRegionElement>(&videoButton));
  view._hudVideoButton = &videoButton;
  // The quests: a tap opens the quest popup; the badge counts the ongoing quests achieved and not
  // yet collected.
  popups::HUDRegion& quests =
      Region("ChallengesButton", root, app::HUDRegionType::ChallengesButton, {150, 150}, {-450, -830});
  host::GameObject& questObject = parts::Element("HUDQuestButton", quests.gameObject(), {140, 140});
  auto& questButton = questObject.Add<HUDQuestButton>();
  RegionElement<popups::HUDRegionElement>(questObject, quests);
  ui::VRNText* questLabel = nullptr;
  ui::buttons::VRNButton& questClick =
      parts::Button("Button", questObject, questLabel, {140, 140}, {0, 0}, {}, "HUDQuestButton");
  questClick.onClick.Subscribe({&questButton, &HUDQuestButton::OnQuestsButtonClicked});
  host::GameObject& questBadge = parts::Element("Badge", questObject, {50, 50}, {55, 55});
  parts::WithSprite(questBadge.Add<host::Image>(), "HUDQuestBadge");
  // The label lies inside the badge object, so switching the badge off below hides the number
  // along with its picture.
  questButton._achievedQuestAmountBadge =
      &questBadge.Add<ui::buttons::BadgeView>(&parts::Label("Count", questBadge, {50, 50}));
  questBadge.SetActive(false);
  view._questButton = &questButton;
  // The cards: a tap opens the cards popup; the badge counts the packs that can be opened and the
  // new cards.
  popups::HUDRegion& cards = Region("CardsButton", root, app::HUDRegionType::CardsButton, {150, 150}, {-450, -650});
  host::GameObject& cardsObject = parts::Element("HUDCardsButton", cards.gameObject(), {140, 140});
  auto& cardsButton = cardsObject.Add<HUDCardsButton>();
  RegionElement<popups::HUDRegionElement>(cardsObject, cards);
  ui::VRNText* cardsLabel = nullptr;
  ui::buttons::VRNButton& cardsClick =
      parts::Button("Button", cardsObject, cardsLabel, {140, 140}, {0, 0}, {}, "BasicPack");
  cardsClick.onClick.Subscribe({&cardsButton, &HUDCardsButton::OnCardsButtonClicked});
  host::GameObject& cardsBadge = parts::Element("Badge", cardsObject, {50, 50}, {55, 55});
  parts::WithSprite(cardsBadge.Add<host::Image>(), "HUDQuestBadge");
  cardsButton._availableCardPackAmountBadge =
      &cardsBadge.Add<ui::buttons::BadgeView>(&parts::Label("Count", cardsBadge, {50, 50}));
  cardsBadge.SetActive(false);
  view._cardsButtonView = &cardsButton;
  // The banner hangs directly below the HUD root and belongs to no region, so showing or hiding
  // regions does not touch it.
  HUDStoryChapterTaskCompletedBannerView& banner = HUDStoryChapterTaskCompletedBannerView::Build();
  banner.gameObject().transform().SetParent(&root.transform(), false);
  // Set after the parent, because an anchored position is measured from the parent's rect.
  host::RectTransform::Ensure(banner.gameObject()).SetAnchoredPosition({0, 650});
  view._storyChapterTaskCompletedBannerView = &banner;
  return view;
}

// A coin that flies from where it was earned to its bar: an image on two position tracks that
// follow the target.
ui::FlyingCurrency& BuildFlyer(const std::string& name) {
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform& rect = host::RectTransform::Ensure(root);
  rect.SetSizeDelta({60, 60});
  auto& image = root.Add<host::Image>();
  // Both axes share one timing, so they start and arrive together after 0.6 seconds. Different
  // durations would bend the path, with one axis standing still while the other still moves.
  const ui::tweening::TrackTiming timing{.delay = 0, .duration = 0.6f};
  auto& x = root.Add<ui::tweening::RectTransformPositionXTweenerTrack>(
      ui::tweening::RectTransformPositionXTweenerTrack::Settings{.component = &rect, .dynamicFrom = true, .timing = timing});
  auto& y = root.Add<ui::tweening::RectTransformPositionYTweenerTrack>(
      ui::tweening::RectTransformPositionYTweenerTrack::Settings{.component = &rect, .dynamicFrom = true, .timing = timing});
  // The tweener takes the addresses of the two tracks, so they have to be created first. No end
  // position is set in this builder; the flyer keeps pointers to both tracks, through which it can
  // be aimed.
  auto& tweener = root.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&x, &y}});
  auto& flyer = root.Add<ui::FlyingCurrency>();
  flyer._currencyImage = &image;
  flyer._tweener = &tweener;
  flyer._rectTransformPositionXTweenerTrack = &x;
  flyer._rectTransformPositionYTweenerTrack = &y;
  return flyer;
}

}  // namespace

// Gives one flyer template for each currency that has a target in the HUD's finder. A new bar
// needs its type in this list as well if its currency is to fly.
std::vector<ui::FlyingCurrencyTemplate> GameFlyingCurrencyTemplates() {
  std::vector<ui::FlyingCurrencyTemplate> templates;
  for (CurrencyType type : {CurrencyType::Cash, CurrencyType::Gold, CurrencyType::XP, CurrencyType::Appeal,
                            CurrencyType::Crane}) {
    const std::string name = foundation::EnumExtensions::EnumName(type) + "Flyer";
    // The lambda copies the name, since it is kept in the template and runs after this loop pass
    // has ended; a reference would dangle by then.
    templates.push_back({std::make_shared<const host::Template<ui::FlyingCurrency>>(
                             name, [name]() -> ui::FlyingCurrency& { return BuildFlyer(name); }),
                         type});
  }
  return templates;
}

// The static is created on the first call and lives until the program ends, so the returned
// reference stays valid and each call gives the same template.
const host::Template<HUDView>& HUDView::GameTemplate() {
  static const host::Template<HUDView> hudTemplate("HUD", &BuildGameHUD);
  return hudTemplate;
}

}  // namespace fernwake::views
