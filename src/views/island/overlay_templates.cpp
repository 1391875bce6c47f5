/*
 * Builds overlay and icon objects in code from a class name, a picture and, for icons, a priority.
 * Two tables map class names to builder functions; each collection's EntryFromManifest checks a
 * manifest entry's class against the names in its table and then wraps the matching builder in a
 * template. No scene object exists until that template's function runs: it makes a root object,
 * hangs child elements under it and adds the overlay component once the parts it is given exist.
 * The tables and name lists are filled on first use and stay unchanged afterwards, so a class that
 * passes the check also has a builder.
 */
#include "views/island/overlay_templates.h"

#include <functional>
#include <map>
#include <utility>

#include "host/core/game_object.h"
#include "host/fx/particle_system.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/collections/ui_sprite_collection.h"
#include "ui/tweening/tweener.h"
#include "views/habitats/habitat_grid_tile_icons.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/walkers/walker_balloon_views.h"

namespace fernwake::views::overlay_templates {

namespace {

namespace parts = popups::parts;
using host::GameObject;
using host::Ref;
using host::Vector2;
using SpritePtr = std::shared_ptr<host::Sprite>;
using ui::tweening::Tweener;

// The root of every overlay: a rectangle with the picture, and the tweener that shows it.
struct Root {
  // The members are references, so a Root can be neither empty nor pointed at another object. It
  // is only a handle for the time of building: the components stay with the game object after the
  // Root is gone.
  GameObject& object;
  host::Image& image;
  Tweener& tweener;
};

// takesTouches decides whether the root's picture is a raycast target. ImageElement switches that
// off for child pictures, so on a touchable icon the root's picture is the surface meant to catch
// the finger, whatever pictures lie on top.
Root MakeRoot(const std::string& name, Vector2 size, const SpritePtr& sprite, bool takesTouches) {
  GameObject& object = GameObject::Create(name);
  host::RectTransform::Ensure(object).SetSizeDelta(size);
  host::Image& image = object.Add<host::Image>();
  image.SetSprite(sprite);
  image.raycastTarget = takesTouches;
  Tweener& tweener = object.Add<Tweener>();
  return {object, image, tweener};
}

// Takes a non-const Root, so a builder has to keep MakeRoot's result in a named variable before
// asking for its parts.
OverlayParts Parts(Root& root) { return {Ref<Tweener>(&root.tweener), host::RectTransform::Ensure(root.object)}; }

// Never a raycast target, so a child picture cannot take a touch meant for the root. No sprite is
// set here either; whoever receives the image has to supply one.
host::Image& ImageElement(const std::string& name, GameObject& parent, Vector2 size, Vector2 position = {}) {
  host::Image& image = parts::Element(name, parent, size, position).Add<host::Image>();
  image.raycastTarget = false;
  return image;
}

// One burst that does not repeat: 0.5 seconds at 30 particles a second gives about 15 particles,
// and the last of them, living 0.6 seconds, is gone about 1.1 seconds after the start.
host::ParticleSystem& Burst(const std::string& name, GameObject& parent) {
  host::ParticleSystem& system = parts::Element(name, parent, {10, 10}).Add<host::ParticleSystem>();
  system.main.duration = 0.5f;
  system.main.loop = false;
  system.main.startLifetime = 0.6f;
  system.emission.rateOverTime = 30;
  // A fixed seed instead of a random one, so the particles do not differ by chance from one burst
  // to the next.
  system.randomSeed = 1;
  return system;
}

// ---- overlays ----

using OverlayBuilder = std::function<Overlay&(const std::string&, const SpritePtr&)>;

// The static map is filled on the first call, once even when several threads arrive together. Its
// keys are views of string literals, which live as long as the program; a key added here must be a
// literal too, or it would dangle. std::map keeps the keys sorted, which also fixes the order of
// OverlayClassNames.
const std::map<std::string_view, OverlayBuilder>& OverlayBuilders() {
  static const std::map<std::string_view, OverlayBuilder> builders = {
      {"ProgressOverlay",
       [](const std::string& name, const SpritePtr& sprite) -> Overlay& {
         // The bar fills the root's 180 by 44, and its 170 by 30 layers leave a border of 5 at the
         // sides and 7 above and below.
         Root root = MakeRoot(name, {180, 44}, sprite, false);
         GameObject& bar = parts::Element("Bar", root.object, {180, 44});
         ProgressOverlayParts p;
         p.barRoot = host::RectTransform::Ensure(bar);
         p.progress = &ImageElement("Progress", bar, {170, 30});
         p.filler = &ImageElement("Filler", bar, {170, 30});
         p.timer = &parts::Label("Timer", bar, {170, 30});
         // Centred 100 from the middle and 30 wide, the icon spans 85 to 115 and so straddles the
         // bar's right edge at 90.
         p.fastForwardIcon = &parts::Element("FastForward", bar, {30, 30}, {100, 0});
         // A child of the fast-forward icon and not of the bar, so the multiplier moves and
         // disappears together with the icon.
         p.multiplierText = &parts::Label("Multiplier", *p.fastForwardIcon, {60, 30});
         return root.object.Add<ProgressOverlay>(Parts(root), p);
       }},
      {"ProfitProgressOverlay",
       [](const std::string& name, const SpritePtr& sprite) -> Overlay& {
         Root root = MakeRoot(name, {180, 44}, sprite, false);
         GameObject& bar = parts::Element("Bar", root.object, {180, 44});
         ProfitProgressOverlayParts p;
         p.barRoot = host::RectTransform::Ensure(bar);
         p.progress = &ImageElement("Progress", bar, {170, 30});
         p.timer = &parts::Label("Timer", bar, {170, 30});
         return root.object.Add<ProfitProgressOverlay>(Parts(root), p);
       }},
      {"ParticleOverlay",
       [](const std::string& name, const SpritePtr&) -> Overlay& {
         // Does not go through MakeRoot: the object has no picture and no tweener, which is why
         // the sprite is ignored and the overlay gets empty OverlayParts. The component must cope
         // with both of them missing.
         GameObject& object = GameObject::Create(name);
         host::RectTransform::Ensure(object).SetSizeDelta({10, 10});
         host::ParticleSystem& burst = Burst("Particles", object);
         return object.Add<ParticleOverlay>(OverlayParts{}, Ref<host::ParticleSystem>(&burst));
       }},
      {"FoodToFeedingTrayOverlay",
       [](const std::string& name, const SpritePtr&) -> Overlay& {
         GameObject& object = GameObject::Create(name);
         host::RectTransform::Ensure(object).SetSizeDelta({80, 80});
         host::Image& food = ImageElement("Food", object, {80, 80});
         // The tweener sits on the food picture and not on the root, so an animation moves the
         // food while the overlay's own object stays put. It is passed in the overlay's own parts,
         // and the common OverlayParts stay empty.
         Tweener& tweener = food.gameObject().Add<Tweener>();
         return object.Add<FoodToFeedingTrayOverlay>(OverlayParts{}, FoodToFeedingTrayOverlayParts{&food, &tweener});
       }},
      {"TitleOverlay",
       [](const std::string& name, const SpritePtr& sprite) -> Overlay& {
         Root root = MakeRoot(name, {300, 120}, sprite, false);
         TitleOverlayParts p;
         p.title = &parts::Label("Title", root.object, {300, 50}, {0, 30});
         p.subtitle = &parts::Label("Subtitle", root.object, {300, 40}, {0, -10});
         p.boostContainer = &parts::Element("Boost", root.object, {200, 40}, {0, -50});
         // Placed inside the container, so switching the container off takes the text with it.
         p.boostText = &parts::Label("BoostText", *p.boostContainer, {200, 40});
         return root.object.Add<TitleOverlay>(Parts(root), p);
       }},
      {"BuildingButtonsOverlay",
       [](const std::string& name, const SpritePtr& sprite) -> Overlay& {
         Root root = MakeRoot(name, {440, 100}, sprite, false);
         // Makes one button and the OverlayButton that handles its clicks. It captures root by
         // reference, which works because it is called only inside this builder, and returns a
         // pointer because the parts store pointers.
         auto button = [&](const char* label, float x) -> OverlayButton* {
           ui::buttons::VRNButton& b = parts::Button(label, root.object, {100, 100}, {x, 0}, "");
           OverlayButton& overlayButton = b.gameObject().Add<OverlayButton>(Ref<ui::buttons::VRNButton>(&b));
           // The handler is bound to the OverlayButton's address, so that component has to be
           // added before this subscription. The overlay itself is not subscribed to the click
           // here.
           b.onClick.Subscribe({&overlayButton, &OverlayButton::OnClick});
           return &overlayButton;
         };
         BuildingButtonsOverlayParts p;
         // Four buttons 100 wide with centres 110 apart leave gaps of 10. The outer ones reach
         // from -215 to 215, which leaves 5 free at each end of the 440 wide root.
         p.infoButton = button("Info", -165);
         p.moveButton = button("Move", -55);
         p.upgradeButton = button("Upgrade", 55);
         p.demolishButton = button("Demolish", 165);
         return root.object.Add<BuildingButtonsOverlay>(Parts(root), p);
       }},
      {"ZooEntranceButtonsOverlay",
       [](const std::string& name, const SpritePtr& sprite) -> Overlay& {
         Root root = MakeRoot(name, {330, 100}, sprite, false);
         ui::buttons::VRNButton& info = parts::Button("Info", root.object, {100, 100}, {-110, 0}, "");
         ui::buttons::VRNButton& style = parts::Button("Style", root.object, {100, 100}, {0, 0}, "");
         ui::buttons::VRNButton& inventory = parts::Button("Inventory", root.object, {100, 100}, {110, 0}, "");
         // Added before the subscriptions because the three click handlers are methods of the
         // overlay itself, unlike the building buttons, which each have an OverlayButton of their
         // own.
         auto& overlay = root.object.Add<ZooEntranceButtonsOverlay>(Parts(root), host::RectTransform::Ensure(info.gameObject()));
         info.onClick.Subscribe({&overlay, &ZooEntranceButtonsOverlay::OnInfoButtonClicked});
         style.onClick.Subscribe({&overlay, &ZooEntranceButtonsOverlay::OnStyleButtonClicked});
         inventory.onClick.Subscribe({&overlay, &ZooEntranceButtonsOverlay::OnInventoryButtonClicked});
         return overlay;
       }},
      {"HelicopterOverlay",
       [](const std::string& name, const SpritePtr& sprite) -> Overlay& {
         Root root = MakeRoot(name, {200, 200}, sprite, false);
         HelicopterOverlayParts p;
         // Each flight phase has its own small element with its own tweener, so the three
         // animations are separate from one another and from the root's tweener, which goes into
         // the common parts.
         p.arrivingTweener = &parts::Element("Arriving", root.object, {1, 1}).Add<Tweener>();
         p.dropCrateTweener = &parts::Element("DropCrate", root.object, {1, 1}).Add<Tweener>();
         p.leavingTweener = &parts::Element("Leaving", root.object, {1, 1}).Add<Tweener>();
         // The full and the empty payload share one place and size, so swapping which of them is
         // active changes the load without a jump. Both are active as built here.
         p.fullPayloadObject = &ImageElement("FullPayload", root.object, {120, 60}).gameObject();
         p.emptyPayloadObject = &ImageElement("EmptyPayload", root.object, {120, 60}).gameObject();
         p.crateObject = &ImageElement("Crate", root.object, {60, 60}, {0, -80}).gameObject();
         p.dustParticles = &Burst("Dust", root.object);
         return root.object.Add<HelicopterOverlay>(Parts(root), p);
       }},
  };
  return builders;
}

// ---- icons ----

using IconBuilder = std::function<GridTileIcon&(Root&, OverlayParts, GridTileIconParts)>;

// Builder for icon classes that need nothing beyond the common parts. T must derive from
// GridTileIcon and be constructible from OverlayParts and GridTileIconParts; a class with extra
// parts needs a lambda of its own in the table.
template <class T>
IconBuilder Plain() {
  return [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
    return root.object.Add<T>(std::move(o), i);
  };
}

// Unlike the overlay builders, these receive a finished root from MakeIconTemplate and only add
// children and the icon component. The flag has to sit beside the builder because the root's
// raycast setting is chosen before the builder runs. The static map is filled on the first call.
const std::map<std::string_view, std::pair<bool, IconBuilder>>& IconBuilders() {
  // (takes touches, builder)
  static const std::map<std::string_view, std::pair<bool, IconBuilder>> builders = {
      {"GridTileIcon", {false, Plain<GridTileIcon>()}},
      {"ButtonGridTileIcon", {true, Plain<ButtonGridTileIcon>()}},
      {"DemolishGridTileIcon", {true, Plain<DemolishGridTileIcon>()}},
      {"BalloonWithImageGridTileIcon",
       {false,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          host::Image& icon = ImageElement("Icon", root.object, {60, 60});
          return root.object.Add<BalloonWithImageGridTileIcon>(std::move(o), i,
                                                               BalloonWithImageParts{&root.image, &icon});
        }}},
      {"LevelGridTileIcon",
       {false,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          ui::VRNText& label = parts::Label("Level", root.object, {80, 60});
          // The view is added to the label's own object and refers to that label; the icon is then
          // given the view and not the text.
          auto& view = label.gameObject().Add<ui::widgets::LevelLabelView>(Ref<ui::VRNText>(&label));
          return root.object.Add<LevelGridTileIcon>(std::move(o), i, Ref<ui::widgets::LevelLabelView>(&view));
        }}},
      {"ProfitGridTileIcon",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          auto& view = parts::Element("Currency", root.object, {60, 60}).Add<ui::CurrencyIconView>();
          // The picture is a child of the view's object, so the view has to be added first and
          // receives its icon afterwards through the field. The view therefore has no icon while
          // it is being added.
          view._icon = &ImageElement("Icon", view.gameObject(), {60, 60});
          return root.object.Add<ProfitGridTileIcon>(std::move(o), i, Ref<ui::CurrencyIconView>(&view));
        }}},
      {"MultiTapCollectGridTileIcon",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          auto& view = parts::Element("Currency", root.object, {80, 60}).Add<ui::CurrencyView>();
          // The picture is shifted left and the amount right, so they stand side by side in the
          // view.
          view._icon = &ImageElement("Icon", view.gameObject(), {50, 50}, {-20, 0});
          view._amountText = &parts::Label("Amount", view.gameObject(), {60, 40}, {25, 0});
          GameObject& banner = ImageElement("Banner", root.object, {100, 30}, {0, 50}).gameObject();
          return root.object.Add<MultiTapCollectGridTileIcon>(std::move(o), i, MultiTapCollectParts{&view, &banner});
        }}},
      {"ActionBasedEventRewardGridTileIcon",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          host::Image& picture = ImageElement("Balloon", root.object, {80, 80});
          auto& image = picture.gameObject().Add<ui::widgets::EventImage>(Ref<host::Image>(&picture));
          return root.object.Add<ActionBasedEventRewardGridTileIcon>(std::move(o), i,
                                                                     Ref<ui::widgets::EventImage>(&image));
        }}},
      {"FlowerWateringGridTileIcon",
       {false,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          Tweener& can = ImageElement("WateringCan", root.object, {60, 60}).gameObject().Add<Tweener>();
          host::ParticleSystem& water = Burst("Water", root.object);
          return root.object.Add<FlowerWateringGridTileIcon>(std::move(o), i, FlowerWateringParts{&can, &water});
        }}},
      {"VisitorQuestPendingGridTileIcon",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          host::Image& icon = ImageElement("Icon", root.object, {60, 60});
          // The manifest gives one sprite for this icon, so both sprite slots get the root's own
          // picture.
          return root.object.Add<VisitorQuestPendingGridTileIcon>(
              std::move(o), i, VisitorQuestPendingParts{&icon, root.image.sprite(), root.image.sprite()});
        }}},
      {"XYAmountButtonGridTileIcon",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          host::Image& icon = ImageElement("Icon", root.object, {50, 50}, {-30, 0});
          ui::VRNText& amount = parts::Label("Amount", root.object, {80, 40}, {25, 0});
          return root.object.Add<XYAmountButtonGridTileIcon>(std::move(o), i, XYAmountParts{&icon, &amount});
        }}},
      {"ZooEntranceCollectPartialGridTileIcon",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          host::Image& fill = ImageElement("Fill", root.object, {70, 70});
          return root.object.Add<ZooEntranceCollectPartialGridTileIcon>(std::move(o), i, Ref<host::Image>(&fill));
        }}},
      {"OpeningBannerGridTileIcon",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          OpeningBannerParts p;
          // The root's tweener is handed over twice, here and in the common OverlayParts, so both
          // places drive the same animation.
          p.buildingReadyIconTweener = &root.tweener;
          p.background = &ImageElement("Background", root.object, {200, 60}).gameObject();
          p.banner = &ImageElement("Banner", root.object, {180, 40}).gameObject();
          p.bannerSplit = &parts::Element("BannerSplit", root.object, {180, 40});
          // The split banner starts hidden, and its left and right halves, added below as its
          // children, are hidden with it. The whole banner, in the same place and size, is the one
          // seen first.
          p.bannerSplit->SetActive(false);
          p.balloonsLeft = &ImageElement("BalloonsLeft", root.object, {40, 80}, {-110, 20}).gameObject();
          p.balloonsRight = &ImageElement("BalloonsRight", root.object, {40, 80}, {110, 20}).gameObject();
          // Makes a picture with its frame animation on the same object. The frame list is empty
          // at this point, so the frames have to come from elsewhere.
          auto animation = [&](const char* n, GameObject& parent) {
            host::Image& image = ImageElement(n, parent, {90, 40});
            return &image.gameObject().Add<AnimatedSpriteImage>(Ref<host::Image>(&image),
                                                                 foundation::SharedSpriteList{}, 12.0f);
          };
          p.scissorsAnimation = animation("Scissors", root.object);
          p.bannerLeftAnimation = animation("BannerLeft", *p.bannerSplit);
          p.bannerRightAnimation = animation("BannerRight", *p.bannerSplit);
          // Shares the object of the scissors animation, so that animation has to be made first;
          // the tweener then moves the picture while its frames change.
          p.scissorsTweener = &p.scissorsAnimation->gameObject().Add<Tweener>();
          p.bannerSplitTweener = &p.bannerSplit->Add<Tweener>();
          p.confettiParticles = &Burst("Confetti", root.object);
          p.balloonsLeftParticles = &Burst("BalloonsLeftParticles", root.object);
          p.balloonsRightParticles = &Burst("BalloonsRightParticles", root.object);
          p.fireworkParticles = &Burst("Fireworks", root.object);
          // The root's picture is the only one of these pictures built to take touches, so the
          // icon needs this pointer to switch them on or off.
          p.raycastTarget = &root.image;
          return root.object.Add<OpeningBannerGridTileIcon>(std::move(o), i, p);
        }}},
      {"UnlockAtLevelOverlay",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          // An overlay by name, but it derives from GridTileIcon, so it is listed among the icon
          // classes and a manifest has to give it as a grid tile icon.
          ui::VRNText& level = parts::Label("Level", root.object, {80, 50});
          return root.object.Add<UnlockAtLevelOverlay>(std::move(o), i, Ref<ui::VRNText>(&level));
        }}},
      {"HabitatEmptyGridTileIcon",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          host::Image& portrait = ImageElement("Portrait", root.object, {64, 64});
          auto& frame = portrait.gameObject().Add<AnimalFrameView>();
          // The frame sits on the same object as the portrait it shows.
          frame._animalSprite = &portrait;
          return root.object.Add<HabitatEmptyGridTileIcon>(std::move(o), i, Ref<AnimalFrameView>(&frame));
        }}},
      {"HabitatNeedsGridTileIcon",
       {false,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          HabitatNeedsGridTileIconParts p;
          // Icon and amount hang under one container, so both can be shown or hidden by switching
          // that single object.
          p.needsContainer = &parts::Element("Needs", root.object, {90, 50});
          p.needsIcon = &ImageElement("Icon", *p.needsContainer, {40, 40}, {-22, 0});
          p.needsText = &parts::Label("Amount", *p.needsContainer, {50, 40}, {22, 0});
          return root.object.Add<HabitatNeedsGridTileIcon>(std::move(o), i, p);
        }}},
      {"WalkerBalloonView",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          WalkerBalloonViewParts p;
          p.image = &ImageElement("Currency", root.object, {60, 60});
          // The root's picture doubles as the button surface, which is why this entry's touch flag
          // is true.
          p.button = &root.image;
          p.currencyAnimationSource = &root.object.Add<ui::CurrencyAnimationSource>();
          auto& plings = root.object.Add<ui::ImagePlingManager>();
          // The manager is added to the root's object and works on the root's picture, not on the
          // currency picture inside it.
          plings._image = &root.image;
          p.plingManager = &plings;
          return root.object.Add<WalkerBalloonView>(std::move(o), i, p);
        }}},
      {"EventWalkerBalloonView",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          EventWalkerBalloonViewParts p;
          host::Image& picture = ImageElement("Balloon", root.object, {80, 80});
          // The event picture is a child that takes no touches; the button below is still the
          // root's picture.
          p.eventImage = &picture.gameObject().Add<ui::widgets::EventImage>(Ref<host::Image>(&picture));
          p.button = &root.image;
          p.currencyAnimationSource = &root.object.Add<ui::CurrencyAnimationSource>();
          auto& plings = root.object.Add<ui::ImagePlingManager>();
          plings._image = &root.image;
          p.plingManager = &plings;
          return root.object.Add<EventWalkerBalloonView>(std::move(o), i, p);
        }}},
      {"VisitorQuestWalkerBalloonView",
       {true,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          VisitorQuestWalkerBalloonViewParts p;
          p.icon = &ImageElement("Icon", root.object, {60, 60});
          p.button = &root.image;
          // The interface's own sprites, where they are loaded.
          auto sprite = [](ui::UISpriteType type) {
            // Asks first whether the sprite is there, so an interface collection that is not
            // loaded gives a null sprite instead of a lookup for a missing asset. The component
            // must accept null for both results.
            return ui::UISpriteAssetCollection::ContainsAsset(type) ? ui::UISpriteAssetCollection::GetAsset(type) : nullptr;
          };
          p.successSprite = sprite(ui::UISpriteType::HappinessIcon);
          p.failedSprite = sprite(ui::UISpriteType::RedCross);
          auto& plings = root.object.Add<ui::ImagePlingManager>();
          plings._image = &root.image;
          p.plingManager = &plings;
          p.plingParent = &root.object;
          return root.object.Add<VisitorQuestWalkerBalloonView>(std::move(o), i, p);
        }}},
      {"CountdownOverlay",
       {false,
        [](Root& root, OverlayParts o, GridTileIconParts i) -> GridTileIcon& {
          // The root takes no touches for this class, so the countdown is display only.
          ui::VRNText& timer = parts::Label("Timer", root.object, {140, 40});
          return root.object.Add<CountdownOverlay>(std::move(o), i, Ref<ui::VRNText>(&timer));
        }}},
  };
  return builders;
}

// Copies only the views, not the text. That is enough because the tables' keys are string
// literals, and the result follows the map's sorted order.
template <class Map>
std::vector<std::string_view> Names(const Map& map) {
  std::vector<std::string_view> names;
  for (const auto& entry : map) names.push_back(entry.first);
  return names;
}

// The kind and picture of a manifest entry's template; false after assets.Fail.
bool ReadTemplate(const ui::manifest_pb::OverlayTemplateValue& value, const std::vector<std::string_view>& kinds,
                  ui::ManifestAssets& assets, SpritePtr& sprite) {
  bool known = false;
  for (std::string_view kind : kinds) known = known || kind == value.class_name();
  // The class is checked before the sprite, so an unknown class is reported without looking up its
  // picture. The names come from the table of the entry's own kind: "UnlockAtLevelOverlay" given
  // as an overlay fails here, because only the icon table has it.
  if (!known) return assets.Fail("unknown class \"" + value.class_name() + "\"");
  return assets.Sprite(value.sprite(), false, sprite);
}

}  // namespace

const std::vector<std::string_view>& OverlayClassNames() {
  static const std::vector<std::string_view> names = Names(OverlayBuilders());
  return names;
}

const std::vector<std::string_view>& IconClassNames() {
  static const std::vector<std::string_view> names = Names(IconBuilders());
  return names;
}

// Null for a class name that is not in the table. Nothing is built yet: the returned template
// holds the recipe, and each run of its function makes a new object named templateName.
OverlayTemplatePtr MakeOverlayTemplate(std::string_view className, const std::string& templateName, SpritePtr sprite) {
  auto it = OverlayBuilders().find(className);
  if (it == OverlayBuilders().end()) return nullptr;
  OverlayBuilder build = it->second;
  // Captured by value, because the function runs after this call has returned. The shared pointer
  // in the closure keeps the sprite alive for as long as the template exists.
  return std::make_shared<const host::Template<Overlay>>(
      templateName, [build, templateName, sprite]() -> Overlay& { return build(templateName, sprite); });
}

// Null for an unknown class name, as with overlays. The priority is fixed in the template, so each
// icon made from it carries the same one.
OverlayTemplatePtr MakeIconTemplate(std::string_view className, const std::string& templateName, int priority,
                                    SpritePtr sprite) {
  auto it = IconBuilders().find(className);
  if (it == IconBuilders().end()) return nullptr;
  const bool takesTouches = it->second.first;
  IconBuilder build = it->second.second;
  return std::make_shared<const host::Template<GridTileIcon>>(
      templateName, [build, templateName, sprite, priority, takesTouches]() -> GridTileIcon& {
        // Every icon gets a 90 by 90 root, whereas each overlay builder picks its own size. The
        // Root is a local passed by reference, so a builder may use it only until it returns and
        // must not keep its address; the addresses of its components may be kept.
        Root root = MakeRoot(templateName, {90, 90}, sprite, takesTouches);
        return build(root, Parts(root), GridTileIconParts{priority});
      });
}

// Returns the sum of both loads. The preparsed manifests are passed on unchanged to each of them.
size_t LoadShippedCollections(OverlayAssetCollection& overlays, GridTileIconAssetCollection& icons,
                              const host::AssetStore& store, const ui::PreparsedCollectionManifests* preparsed) {
  // One statement each: the overlays' file is loaded, and logs, before the icons'.
  const size_t added = ui::LoadCollectionFile(overlays, OverlayAssetCollection::ManifestPath, store, preparsed);
  // The operands of + may be evaluated in either order in C++, so folding the first load into this
  // expression would lose the fixed order.
  return added + ui::LoadCollectionFile(icons, GridTileIconAssetCollection::ManifestPath, store, preparsed);
}

}  // namespace fernwake::views::overlay_templates

namespace fernwake::views {

// Turns one manifest entry into a key and a template, or into nothing when the key, the overlay
// value, its class or its sprite cannot be used. The steps run in that order and stop at the first
// failure, so an entry reports one problem at a time.
std::optional<OverlayAssetCollection::Entry> OverlayAssetCollection::EntryFromManifest(
    const ui::manifest_pb::CollectionEntry& entry, ui::ManifestAssets& assets) {
  OverlayType key{};
  if (!assets.Key(entry.key(), key)) return std::nullopt;
  // Tested before the value is read, since protobuf returns a default message for an unset field,
  // and the failure would then be reported as an unknown class with an empty name.
  if (!entry.has_overlay()) {
    assets.Fail("no overlay given");
    return std::nullopt;
  }
  std::shared_ptr<host::Sprite> sprite;
  if (!overlay_templates::ReadTemplate(entry.overlay(), overlay_templates::OverlayClassNames(), assets, sprite)) {
    return std::nullopt;
  }
  // The entry's key also becomes the template's name, and so the name of each object made from it.
  // The class was found in the same table just before, so the template is not null here.
  return Entry(key, overlay_templates::MakeOverlayTemplate(entry.overlay().class_name(), entry.key(), sprite));
}

// Follows the same steps as the overlay version, but checks the class against the icon table. An
// entry that carries only an overlay value is rejected, even when its class name would be valid
// there.
std::optional<GridTileIconAssetCollection::Entry> GridTileIconAssetCollection::EntryFromManifest(
    const ui::manifest_pb::CollectionEntry& entry, ui::ManifestAssets& assets) {
  GridTileIconType key{};
  if (!assets.Key(entry.key(), key)) return std::nullopt;
  if (!entry.has_grid_tile_icon()) {
    assets.Fail("no grid tile icon given");
    return std::nullopt;
  }
  std::shared_ptr<host::Sprite> sprite;
  const auto& value = entry.grid_tile_icon();
  if (!overlay_templates::ReadTemplate(value, overlay_templates::IconClassNames(), assets, sprite)) return std::nullopt;
  // The priority is passed on as the manifest gives it, with no range check here; when the field
  // is unset, protobuf supplies its default.
  return Entry(key, overlay_templates::MakeIconTemplate(value.class_name(), entry.key(), value.priority(), sprite));
}

}  // namespace fernwake::views
