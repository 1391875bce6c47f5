/*
 * Builds small HUD widgets on a headless UI, hands them their data through Initialize and reads
 * back sprites, colours, texts and active flags. A widget's parts are either assigned field by
 * field before Initialize or come ready wired from its Template. The badge and popup tests also
 * need the fixture's popup manager, and fakes stand in for the card, pack, quest and habitat
 * managers. Several tests initialise one widget repeatedly, so they also check that a new call
 * replaces what the previous one left behind.
 */
#include "views/hud/hud_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/popups/feature_popup_requests.h"
#include "host/scenes/template.h"
#include "host/ui/slider.h"
#include "app/properties/properties_file_parser.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/hud/hud_fakes.h"

namespace fernwake::views {
namespace {

using foundation::AnimalAge;
using foundation::AnimalGender;
using foundation::AnimalRarity;
using foundation::AnimalType;

std::string SpriteName(const host::Ref<host::Image>& image) {
  return image && image->sprite() ? image->sprite()->name : "<none>";
}

class HUDWidgetsTest : public testing::EconomyPopupTest {
 protected:
  host::GameObject& Element(const std::string& name, host::GameObject* parent = nullptr) {
    return fx.ui.Element(name, parent);
  }

  // A frame wired as a template would wire it; the optional parts only when asked for.
  AnimalFrameView& Frame(bool withOptionalParts) {
    // The frame is created and then wired field by field, so nothing may call Initialize on it
    // before this helper returns.
    host::GameObject& root = Element("AnimalFrame");
    auto& frame = root.Add<AnimalFrameView>();
    frame._portraitFrameGradient = &root.Add<ui::FrameGradient>();
    frame._animalSprite = &Element("Portrait", &root).Add<host::Image>();
    // The list holds the same image as _animalSprite, seen through its Graphic base, so both
    // fields refer to one object.
    frame._graphics = {host::Ref<host::Graphic>(frame._animalSprite.get())};
    if (withOptionalParts) {
      // When the flag is false these fields keep their unset value, which is what the bare frame
      // in the border test relies on.
      frame._borderSprite = &Element("Border", &root).Add<host::Image>();
      frame._questionMark = &Element("QuestionMark", &root);
      frame._genderImage = &Element("Gender", &root).Add<host::Image>();
      host::GameObject& grey = Element("Grey", &root);
      grey.Add<host::Image>();
      // This gradient sits on its own child with its own image, while the portrait gradient sits
      // on the root, so enabling or disabling one leaves the other alone.
      frame._greyedOutGradient = &grey.Add<ui::FrameGradient>();
    }
    return frame;
  }
};

// The gender icon is expected for babies only, because _onlyShowBabyGender is on unless a test
// turns it off. The lock does not affect that icon: a locked baby still shows it.
TEST_F(HUDWidgetsTest, AnimalFrameShowsRarityLockAndAgeAsTheDefaultSettingsSay) {
  struct Case {
    AnimalRarity rarity;
    bool locked;
    AnimalAge age;
    ui::FrameGradientType gradient;
    std::string portrait;
    bool genderShown;
  };
  const host::Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
  const Case cases[] = {
      {AnimalRarity::Common, false, AnimalAge::Baby, ui::FrameGradientType::PolaroidCommon,
       "PortraitTriceratopsBabyFemale", true},
      {AnimalRarity::Rare, false, AnimalAge::Adult, ui::FrameGradientType::PolaroidRare,
       "PortraitTriceratopsAdultFemale", false},
      {AnimalRarity::Legendary, true, AnimalAge::Baby, ui::FrameGradientType::PolaroidLegendary,
       "PortraitTriceratopsBabyFemale", true},
      // A locked adult: black portrait, question mark, greyed out, no gender icon.
      {AnimalRarity::Common, true, AnimalAge::Adult, ui::FrameGradientType::PolaroidCommon,
       "PortraitTriceratopsAdultFemale", false},
  };
  // One frame serves all the cases, so each Initialize must also undo the last one. The gender
  // icon, for example, goes shown, hidden, shown, hidden over the four rows, and the lock parts go
  // from off to on at the third.
  AnimalFrameView& frame = Frame(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(foundation::EnumExtensions::EnumName(c.rarity)) + (c.locked ? " locked " : " open ") +
                 std::string(foundation::EnumExtensions::EnumName(c.age)));
    // After the rarity come the border flag, the small-frame flag, the material, the
    // rectangle-portrait flag and the lock. The border stays off here because it has a test of its
    // own.
    frame.Initialize(AnimalType::Triceratops, AnimalGender::Female, c.age, c.rarity, false, false,
                     ui::MaterialType::UITransparent, false, c.locked);
    EXPECT_EQ(frame._portraitFrameGradient->frameGradientType(), c.gradient);
    EXPECT_EQ(SpriteName(frame._animalSprite), c.portrait);
    // Locking only tints the portrait: the sprite expected above is still the real one, and black
    // turns it into a silhouette.
    EXPECT_EQ(frame._animalSprite->color(), c.locked ? black : white);
    EXPECT_EQ(frame._questionMark->activeSelf(), c.locked);
    EXPECT_EQ(frame._greyedOutGradient->enabled(), c.locked);
    EXPECT_EQ(frame._genderImage->gameObject().activeSelf(), c.genderShown);
    // The icon's sprite is set even when its object is hidden. The open Rare adult expects
    // GenderFemaleAdult although genderShown is false, so visibility and picture are checked
    // separately.
    EXPECT_EQ(SpriteName(frame._genderImage),
              c.age == AnimalAge::Baby ? "GenderFemaleBaby" : "GenderFemaleAdult");
  }

  // With the baby-only rule off an adult shows its gender too; the rectangle portrait on request.
  frame._onlyShowBabyGender = false;
  // The rectangle portrait's name carries neither age nor gender: a male adult gives
  // PortraitTriceratopsRectangle, where the normal form would spell out both.
  frame.Initialize(AnimalType::Triceratops, AnimalGender::Male, AnimalAge::Adult, AnimalRarity::Common, false, false,
                   ui::MaterialType::UITransparent, true, false);
  EXPECT_TRUE(frame._genderImage->gameObject().activeSelf());
  EXPECT_EQ(SpriteName(frame._animalSprite), "PortraitTriceratopsRectangle");
}

// Being shown takes both a request and a rarity with a border sprite. Common is asked for and has
// no sprite, so it stays hidden; Legendary gets its sprite but is not asked for, so it stays
// hidden too.
TEST_F(HUDWidgetsTest, AnimalFrameBorderShowsOnlyWhenAskedAndTheRarityHasOne) {
  struct Case {
    AnimalRarity rarity;
    bool showBorder, smallFrame;
    bool shown;
    std::string sprite;
  };
  const Case cases[] = {
      {AnimalRarity::Common, true, false, false, "<none>"},
      {AnimalRarity::Rare, true, false, true, "AnimalBorderRare"},
      {AnimalRarity::Rare, true, true, true, "AnimalBorderRareSmall"},
      {AnimalRarity::Legendary, false, false, false, "AnimalBorderLegendary"},
  };
  AnimalFrameView& frame = Frame(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(foundation::EnumExtensions::EnumName(c.rarity)) + (c.showBorder ? " asked" : " not asked") +
                 (c.smallFrame ? " small" : ""));
    // The small flag picks another sprite and leaves visibility alone: Rare goes from
    // AnimalBorderRare to AnimalBorderRareSmall and is shown both times.
    frame.Initialize(AnimalType::Triceratops, AnimalGender::Male, AnimalAge::Adult, c.rarity, c.showBorder,
                     c.smallFrame, ui::MaterialType::UITransparent, false, false);
    EXPECT_EQ(frame._borderSprite->gameObject().activeSelf(), c.shown);
    EXPECT_EQ(SpriteName(frame._borderSprite), c.sprite);
  }

  // Without the optional parts, and for a gender and age without a portrait, nothing breaks.
  AnimalFrameView& bare = Frame(false);
  // Border and lock are both requested while the border, question mark, gender and grey parts are
  // unset, so Initialize has to cope with each of them missing.
  bare.Initialize(AnimalType::Triceratops, static_cast<AnimalGender>(7), AnimalAge::Baby, AnimalRarity::Rare, true,
                  false, ui::MaterialType::None, false, true);
  EXPECT_EQ(SpriteName(bare._animalSprite), "<none>");
}

TEST_F(HUDWidgetsTest, TheBadgesSumWhatTheirManagersCount) {
  struct Case {
    const char* what;
    int32_t openablePacks, newCards, achievedQuests;
    int32_t cardsBadge, questBadge;
  };
  // The cards badge is openable packs plus new cards and the quest badge is the achieved count,
  // neither going below zero: 4 packs and 3 cards give 7, while -2 packs and 0 cards give 0.
  const Case cases[] = {
      {"nothing", 0, 0, 0, 0, 0},
      {"a free pack ready", 1, 0, 2, 1, 2},
      {"packs and new cards", 4, 3, 1, 7, 1},
      {"a count below zero from a broken manager", -2, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round gets its own root, buttons and fakes, so no count or event subscription carries
    // over from the previous row.
    host::GameObject& root = Element("Buttons");
    auto& cardsButton = host::Instantiate(HUDCardsButton::Template(), &root);
    auto& questButton = host::Instantiate(HUDQuestButton::Template(), &root);
    testing::FakeCardPacks packs;
    testing::FakeCards cards;
    testing::FakeQuests quests;
    // Packs and quests get their counts before Initialize and the new cards get theirs after it,
    // so a row covers both the first reading and a later update.
    packs.Openable = c.openablePacks;
    quests.Ongoing.Achieved = c.achievedQuests;
    cardsButton.Initialize(fx.Manager(), packs, cards);
    questButton.Initialize(fx.Manager(), quests);
    // The counts change later and the badges follow their events.
    cards.New = c.newCards;
    // Setting New does not announce itself here; the test raises the event by hand, and the badge
    // is then expected to include the new cards.
    cards.CardStatusChangedEvent.Raise();
    EXPECT_EQ(cardsButton.BadgeAmount(), c.cardsBadge);
    EXPECT_EQ(cardsButton._availableCardPackAmountBadge->gameObject().activeSelf(), c.cardsBadge > 0);
    EXPECT_EQ(questButton.BadgeAmount(), c.questBadge);
    EXPECT_EQ(questButton._achievedQuestAmountBadge->gameObject().activeSelf(), c.questBadge > 0);
    // The quest count changes through SetAchieved with no raise in the test, whereas the pack
    // count below is assigned and then announced explicitly.
    quests.Ongoing.SetAchieved(0);
    packs.Openable = 0;
    packs.CardPackOpenableChangedEvent.Raise(foundation::CardPackType::Free);
    EXPECT_FALSE(questButton._achievedQuestAmountBadge->gameObject().activeSelf());
    // With no packs left, the badge stays only for new cards: the row with 4 packs and 3 cards
    // still shows it, and the row with one free pack hides it.
    EXPECT_EQ(cardsButton._availableCardPackAmountBadge->gameObject().activeSelf(), cards.New > 0);
    // The buttons were handed this round's fakes, so they are destroyed and the host is stepped
    // while those fakes are still in scope.
    host::Destroy(root);
    fx.Step();
  }
}

TEST_F(HUDWidgetsTest, TheCardsAndQuestButtonsOpenTheirPopupsInTheActiveSequence) {
  fx.Initialize({popups::testing::TestPopupTemplate()});
  auto& cardsButton = host::Instantiate(HUDCardsButton::Template(), &fx.ui.canvasObject);
  auto& questButton = host::Instantiate(HUDQuestButton::Template(), &fx.ui.canvasObject);
  testing::FakeCardPacks packs;
  testing::FakeCards cards;
  testing::FakeQuests quests;
  cardsButton.Initialize(fx.Manager(), packs, cards);
  questButton.Initialize(fx.Manager(), quests);
  // A plain popup is requested first so that a sequence is already active when the buttons are
  // used. Both button requests are then looked for in that same sequence.
  auto open = popups::testing::Request("Open");
  fx.Manager().RequestSinglePopup(open);
  // The click handlers are called directly, so the wiring from the button component to the handler
  // is not part of this test.
  cardsButton.OnCardsButtonClicked();
  questButton.OnQuestsButtonClicked();
  const auto& sequence = fx.Manager().ActivePopupSequence();
  ASSERT_NE(sequence, nullptr);
  EXPECT_TRUE(sequence->IsPopupRequested<app::CardsPopupRequest>());
  EXPECT_TRUE(sequence->IsPopupRequested<app::QuestPopupRequest>());
}

TEST_F(HUDWidgetsTest, SmallWidgetsPaintWhatTheyAreGivenAndStayEmptyWithoutASprite) {
  // A currency and its amount.
  host::GameObject& currencyRoot = Element("CurrencyButton");
  auto& currency = currencyRoot.Add<CurrencyButton>();
  currency._currencyIconImage = &Element("Icon", &currencyRoot).Add<host::Image>();
  currency._localizedAmountText = &Element("Amount", &currencyRoot).Add<ui::VRNText>();
  currency.Initialize(app::Currency("Gold", 1250));
  EXPECT_EQ(Shown(currency._localizedAmountText), "1,250");
  // Only the presence of an icon is checked, not which one, so renaming the currency's sprite does
  // not break this test.
  EXPECT_NE(SpriteName(currency._currencyIconImage), "<none>");

  // A card amount, hidden and shown as a whole.
  host::GameObject& cardRoot = Element("CardCurrency");
  auto& card = cardRoot.Add<CardCurrencyView>();
  card._amountText = &Element("Amount", &cardRoot).Add<ui::VRNText>();
  card._animalCardPreview = &Element("Preview", &cardRoot).Add<popups::AnimalCardPreviewView>();
  card.Initialize(app::Currency("CardTriceratops", 0), AnimalType::Triceratops, AnimalRarity::Common);
  // An amount of zero is written out as "0" and does not leave the text empty.
  EXPECT_EQ(Shown(card._amountText), "0");
  card.ToggleChildren(false);
  EXPECT_FALSE(card._amountText->gameObject().activeSelf());
  EXPECT_FALSE(card._animalCardPreview->gameObject().activeSelf());

  // A habitat object by its base key; a key without an element view leaves the picture empty.
  const auto balance = app::PropertiesFileParser::ParsePropertyFileFormat(
      "rock.type = habitatObject\nrock.areaTheme = Jungle\nrock.spriteIdentifier = rock\n"
      "rock.objectType = Decoration\n");
  // The four lines share the prefix rock and describe one object. The size is asserted before
  // front() is used, since front() on an empty vector is undefined.
  const std::vector<app::HabitatObjectProperties> objects = app::HabitatObjectProperties::CreateAll(*balance);
  ASSERT_EQ(objects.size(), 1u);
  host::GameObject& objectRoot = Element("HabitatObject");
  auto& object = objectRoot.Add<HabitatObjectView>();
  object._objectImage = &Element("Object", &objectRoot).Add<host::Image>();
  testing::FakeHabitatElementViews views;
  // The key is taken from the parsed object and not typed out, so the lookup matches however
  // BaseKey builds its result.
  views.Key = objects.front().BaseKey();
  views.Sprite = std::make_shared<host::Sprite>();
  views.Sprite->name = "RockSprite";
  object.Initialize(objects.front(), views);
  EXPECT_EQ(SpriteName(object._objectImage), "RockSprite");
  views.Key = "elsewhere";
  // The second call has to clear the picture: RockSprite is still on the image from the first one,
  // and a lookup that finds nothing must not leave it there.
  object.Initialize(objects.front(), views);
  EXPECT_EQ(SpriteName(object._objectImage), "<none>");
}

TEST_F(HUDWidgetsTest, SliderIconShowsTheOffPictureAtZero) {
  host::GameObject& root = Element("SliderIcon");
  // The root stays inactive while the icon is added and wired, so the slider, both pictures and
  // the value 0.5 are in place when it is activated.
  root.SetActive(false);
  auto& icon = root.Add<SliderIcon>();
  auto& slider = Element("Slider", &root).Add<host::Slider>();
  icon._slider = &slider;
  icon._enabledImage = &Element("On", &root);
  icon._disabledImage = &Element("Off", &root);
  slider.SetValue(0.5f);
  root.SetActive(true);
  // No value changes after activation, so the icon must have read the slider's current 0.5 by
  // itself.
  EXPECT_TRUE(icon._enabledImage->activeSelf());
  EXPECT_FALSE(icon._disabledImage->activeSelf());
  slider.SetValue(0.0f);
  EXPECT_FALSE(icon._enabledImage->activeSelf());
  EXPECT_TRUE(icon._disabledImage->activeSelf());
  // Disabled, it stops following.
  root.SetActive(false);
  // A followed value of 1 would bring the On picture back; the Off picture left from zero shows
  // that the change was ignored.
  slider.SetValue(1.0f);
  EXPECT_TRUE(icon._disabledImage->activeSelf());
}

}  // namespace
}  // namespace fernwake::views
