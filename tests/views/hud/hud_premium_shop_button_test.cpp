/*
 * Checks the premium shop button: which pack pictures its carousel cycles through and when its
 * sale banner shows. A fake director holds the running pack events and raises added and removed
 * events, and the button answers them by refreshing both parts without being called by the test.
 * Pack data comes from a small balance text, and pictures from the static asset collection, which
 * tests change to take art away. A carousel reads the packs when it is initialized, so a test that
 * swaps art or properties initializes it again.
 */
#include "views/hud/hud_premium_shop_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "host/assets/asset_store.h"
#include "support/minimal_balance.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/content_pack_asset_collection.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/hud/hud_strip_fixture.h"

namespace fernwake::views {
namespace {

using foundation::ContentPackType;
using foundation::EventType;

// The running events of a test: content-pack events with their packs, and other active types.
class PremiumShopDirector final : public ui::EventDirector {
 public:
  // The runner is kept by reference and passed to each event, so it has to outlive the director.
  explicit PremiumShopDirector(foundation::RoutineRunner& runner) : _runner(runner) {}

  bool HasActiveEvent(EventType type) const override {
    // Counts an event of this type even when it carries no pack, which the banner cases below
    // depend on.
    if (type == EventType::ContentPack) return !_events.empty();
    return false;
  }
  bool HasEvent(const ContentPackEventPredicate& predicate) const override {
    // Goes through the getter so that both questions give the same answer for one predicate.
    return GetContentPackEvent(predicate) != nullptr;
  }
  // Returns the first match in the order of starting. The director keeps ownership, so the pointer
  // is good only until the events end.
  ui::ContentPackEvent* GetContentPackEvent(const ContentPackEventPredicate& predicate) const override {
    for (const auto& event : _events)
      if (predicate(*event)) return event.get();
    return nullptr;
  }
  // The pack may be null, for an event that runs without one. The event is stored before the
  // raise, because listeners ask the director back during it and have to find the new event.
  void Start(const app::ContentPackProperties* pack) {
    auto event = std::make_unique<testing::FakeContentPackEvent>(_runner, 600);
    event->properties = pack;
    _events.push_back(std::move(event));
    EventAddedEvent.Raise(*_events.back());
  }
  void EndAll() {
    // The list is emptied before the raises, so a listener that asks back finds nothing running,
    // while the local list keeps the ended events alive until each has been announced.
    auto ended = std::move(_events);
    _events.clear();
    for (auto& event : ended) EventRemovedEvent.Raise(*event);
  }

 private:
  foundation::RoutineRunner& _runner;
  std::vector<std::unique_ptr<testing::FakeContentPackEvent>> _events;
};

// Three packs in balance order: a regular one, an exclusive one and another regular one, with the
// shipped stand-in art registered.
class PremiumShopButtonTest : public testing::HUDStripTest {
 protected:
  // The art has to be registered before a button is built, because the carousel picks its first
  // pictures during initialization.
  PremiumShopButtonTest() {
    store.LoadFolder("Assets");
    collections = std::make_unique<ui::UiAssetCollections>(store);
    host::GameObject::Create("Collections").Add<ui::AssetCollections>(collections->All());
  }

  // Writes the three balance lines of one pack, so the key ice gives ice.type,
  // ice.contentPackEventType and ice.isExclusive.
  static std::string Pack(const std::string& key, const std::string& type, bool exclusive) {
    return key + ".type = contentPack\n" + key + ".contentPackEventType = " + type + "\n" + key +
           ".isExclusive = " + (exclusive ? "true" : "false") + "\n";
  }
  // The order in which the packs are appended is the order the carousel tests expect, with the
  // exclusive one in the middle.
  static std::unique_ptr<app::Properties> Balance(bool saleBannerForRegularBundles) {
    std::string text = fernwake::testing::MinimalBalanceText() + Pack("ice", "MammothMania", false) +
                       Pack("swamp", "SneakySwamp", true) + Pack("desert", "DeadlyDesert", false);
    if (saleBannerForRegularBundles) {
      const std::string off = "featureFlags.saleBannerForRegularBundlesEnabled = false";
      // The minimal balance has to contain the line exactly as spelled here: if it is not found,
      // replace throws std::out_of_range and the test stops.
      text.replace(text.find(off), off.size(), "featureFlags.saleBannerForRegularBundlesEnabled = true");
    }
    return std::make_unique<app::Properties>(app::PropertiesFileParser::ParsePropertyFileFormat(text), "Resources");
  }
  static std::shared_ptr<host::Sprite> Picture(ContentPackType type) {
    return ui::ContentPackAssetCollection::GetAsset(type)->HUDButtonPremiumShopSprite;
  }
  const app::ContentPackProperties* PackOf(const std::string& key) const {
    return properties->ContentPacksProperties().GetProperties(key);
  }

  // A button with a sale banner and a carousel of two images, each with its own tween.
  HUDPremiumShopButtonView& Button(ui::EventDirector* director) {
    // Appends to the images and tweens lists, while Shown reads the first two entries. A test that
    // builds a second button has to clear both lists first.
    host::GameObject& root = host::GameObject::Create("PremiumShopButton", &canvas);
    auto& button = root.Add<HUDPremiumShopButtonView>();
    button._saleBanner = &host::GameObject::Create("SaleBanner", &root);
    carousel = &host::GameObject::Create("Carousel", &root).Add<AnimalImageCarousel>();
    for (int i = 0; i < 2; ++i) {
      host::GameObject& image = host::GameObject::Create("Animal" + std::to_string(i), &carousel->gameObject());
      images.push_back(&image.Add<host::Image>());
      // The tween sits on the image's own object, as a refresh names only the tween and the
      // carousel has to find the image that belongs to it.
      tweens.push_back(&image.Add<ui::tweening::Tweener>());
    }
    carousel->_animalImages = {images[0], images[1]};
    button._animalImageCarousel = carousel;
    // Runs last, since it reads the banner and the carousel wired above.
    button.Initialize(director, *properties);
    return button;
  }
  std::vector<std::shared_ptr<host::Sprite>> Shown() const {
    return {images[0]->sprite(), images[1]->sprite()};
  }

  // Declared ahead of the collections built from it, so it is destroyed after them.
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  // The events hold plain pointers to packs inside these properties. The director is declared
  // later and therefore goes first.
  std::unique_ptr<app::Properties> properties = Balance(false);
  PremiumShopDirector director{runner};
  AnimalImageCarousel* carousel = nullptr;
  std::vector<host::Image*> images;
  std::vector<ui::tweening::Tweener*> tweens;
};

TEST_F(PremiumShopButtonTest, TheCarouselShowsTheRegularPacksInTurnAndAnExclusiveOneOnlyWhileItRuns) {
  const auto ice = Picture(ContentPackType::MammothMania);
  const auto swamp = Picture(ContentPackType::SneakySwamp);
  const auto desert = Picture(ContentPackType::DeadlyDesert);
  // Without this check, missing art would let the comparisons below pass on null pictures.
  ASSERT_TRUE(ice && swamp && desert);

  Button(&director);
  EXPECT_EQ(carousel->AnimalSprites(), (std::vector{ice, desert}));
  // The first image takes the picture after the start, the second wraps around.
  EXPECT_EQ(Shown(), (std::vector{desert, ice}));
  // An image takes the next picture when its own tween restarts; the other image keeps its own,
  // and a tween of no image changes nothing.
  carousel->OnTweenRefresh(*tweens[0]);
  // The images share one place in the list. The last picture given out was ice, so two refreshes
  // give desert and then ice; a place kept for each image would end on desert.
  carousel->OnTweenRefresh(*tweens[0]);
  EXPECT_EQ(Shown(), (std::vector{ice, ice}));
  carousel->OnTweenRefresh(*tweens[1]);
  EXPECT_EQ(Shown(), (std::vector{ice, desert}));
  auto& stray = host::GameObject::Create("Stray", &canvas).Add<ui::tweening::Tweener>();
  carousel->OnTweenRefresh(stray);
  EXPECT_EQ(Shown(), (std::vector{ice, desert}));

  // The exclusive pack's event starts: the button refreshes with its picture among the others.
  director.Start(PackOf("swamp"));
  // The exclusive picture goes to its balance position between the two and not to the end.
  EXPECT_EQ(carousel->AnimalSprites(), (std::vector{ice, swamp, desert}));
  director.EndAll();
  EXPECT_EQ(carousel->AnimalSprites(), (std::vector{ice, desert}));
}

TEST_F(PremiumShopButtonTest, PacksWithoutAPictureAreSkippedAndWithNoPicturesTheImagesStayEmpty) {
  const auto ice = Picture(ContentPackType::MammothMania);
  // The new data has a sprite in its first field and null in its second, which leaves this pack
  // without a picture for the button.
  ui::ContentPackAssetCollection::UpdateAsset(
      ContentPackType::DeadlyDesert,
      std::make_shared<const ui::ContentPackAssetData>(ui::ContentPackAssetData{Picture(ContentPackType::DeadlyDesert), nullptr}));
  Button(&director);
  EXPECT_EQ(Shown(), (std::vector{ice, ice}));
  // Each refresh has to step over desert and come back to ice, whichever entry is next.
  for (int i = 0; i < 3; ++i) carousel->OnTweenRefresh(*tweens[1]);
  EXPECT_EQ(images[1]->sprite(), ice);

  // No picture at all: one round over the list, then the image is left empty.
  ui::ContentPackAssetCollection::UpdateAsset(
      ContentPackType::MammothMania,
      std::make_shared<const ui::ContentPackAssetData>(ui::ContentPackAssetData{Picture(ContentPackType::MammothMania), nullptr}));
  carousel->Initialize(properties->ContentPacksProperties(), &director);
  // A pack without a picture keeps its entry in the list; it is passed over only when an image
  // asks for the next picture.
  EXPECT_EQ(carousel->AnimalSprites().size(), 2u);
  EXPECT_EQ(Shown(), (std::vector<std::shared_ptr<host::Sprite>>{nullptr, nullptr}));
  carousel->OnTweenRefresh(*tweens[0]);
  EXPECT_EQ(images[0]->sprite(), nullptr);
}

TEST_F(PremiumShopButtonTest, WithoutArtOrPacksTheImagesAreEmpty) {
  // Takes away the art while the packs stay; the second half of the test takes away the packs too.
  ui::ContentPackAssetCollection::ResetForTesting();
  Button(&director);
  EXPECT_EQ(Shown(), (std::vector<std::shared_ptr<host::Sprite>>{nullptr, nullptr}));
  properties = std::make_unique<app::Properties>(
      app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()), "Resources");
  carousel->Initialize(properties->ContentPacksProperties(), &director);
  EXPECT_TRUE(carousel->AnimalSprites().empty());
  // With an empty list there is no next position to wrap to, so the refresh has to leave the
  // images alone.
  carousel->OnTweenRefresh(*tweens[0]);
  EXPECT_EQ(Shown(), (std::vector<std::shared_ptr<host::Sprite>>{nullptr, nullptr}));
}

TEST_F(PremiumShopButtonTest, AnImageKeepsItsAuthoredPictureWhileNoPackHasOne) {
  auto standIn = std::make_shared<host::Sprite>();
  host::GameObject& root = host::GameObject::Create("Carousel", &canvas);
  carousel = &root.Add<AnimalImageCarousel>();
  host::Image& image = host::GameObject::Create("Animal", &root).Add<host::Image>();
  // Set before the first initialization, so that the carousel finds it as the authored picture and
  // can bring it back later.
  image.SetSprite(standIn);
  carousel->_animalImages = {&image};
  carousel->Initialize(properties->ContentPacksProperties(), &director);
  EXPECT_NE(image.sprite(), standIn) << "a pack's picture replaces the stand-in";
  EXPECT_NE(image.sprite(), nullptr);
  ui::ContentPackAssetCollection::ResetForTesting();
  carousel->Initialize(properties->ContentPacksProperties(), &director);
  EXPECT_EQ(image.sprite(), standIn) << "no pack has a picture: the stand-in comes back";
  auto none = std::make_unique<app::Properties>(
      app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()), "Resources");
  carousel->Initialize(none->ContentPacksProperties(), &director);
  EXPECT_EQ(image.sprite(), standIn) << "no pack offered";
}

// With the flag on, a running pack event is enough for the banner. With it off, only an exclusive
// pack raises it.
TEST_F(PremiumShopButtonTest, TheSaleBannerFollowsTheFlagAndTheRunningPacks) {
  struct Case {
    const char* name;
    bool flag;
    const char* running;  // none: no event runs
    bool banner;
  };
  const Case cases[] = {
      {"flag on, a regular pack on sale", true, "ice", true},
      {"flag on, an exclusive pack", true, "swamp", true},
      {"flag on, a pack event without its pack", true, "", true},
      {"flag on, nothing runs", true, nullptr, false},
      {"flag off, a regular pack on sale", false, "ice", false},
      {"flag off, an exclusive pack", false, "swamp", true},
      {"flag off, a pack event without its pack", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    properties = Balance(c.flag);
    // A director of its own for each case, so no event carries over into the next one.
    PremiumShopDirector events(runner);
    HUDPremiumShopButtonView& button = Button(&events);
    EXPECT_FALSE(button._saleBanner->activeSelf());
    if (c.running != nullptr) events.Start(PackOf(c.running));
    // Nothing refreshes the button by hand here: the banner changes through the director's raise
    // alone.
    EXPECT_EQ(button._saleBanner->activeSelf(), c.banner);
    events.EndAll();
    EXPECT_FALSE(button._saleBanner->activeSelf());
    // The button goes while its director still lives, and the lists are cleared because they point
    // into the destroyed objects.
    host::DestroyNow(button.gameObject());
    images.clear();
    tweens.clear();
  }
}

TEST_F(PremiumShopButtonTest, WithoutADirectorNoEventRuns) {
  properties = Balance(true);
  HUDPremiumShopButtonView& button = Button(nullptr);
  EXPECT_FALSE(button.HasActiveSale());
  EXPECT_FALSE(button._saleBanner->activeSelf());
  // The regular packs come from the balance, so they are offered even with no director to ask.
  EXPECT_EQ(carousel->AnimalSprites().size(), 2u);
}

TEST_F(PremiumShopButtonTest, ADirectorGoneBeforeTheButtonIsNoLongerAsked) {
  auto events = std::make_unique<PremiumShopDirector>(runner);
  HUDPremiumShopButtonView& button = Button(events.get());
  events->Start(PackOf("swamp"));
  EXPECT_TRUE(button.HasActiveSale());
  // Destroys the director with its event still running and no removal raised, so the button has to
  // notice the loss by itself.
  events.reset();
  EXPECT_FALSE(button.HasActiveSale());
  // Tearing down the button must also work when the director it listened to no longer exists.
  host::DestroyNow(button.gameObject());
}

}  // namespace
}  // namespace fernwake::views
