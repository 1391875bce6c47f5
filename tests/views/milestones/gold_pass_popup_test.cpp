// The gold pass popup on the UI tree: which row and look each showcase frame gets, what each kind
// of frame shows, the buy button over the pass's product, and the closing after a purchase.
#include "views/milestones/gold_pass_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "milestones/kinds/pass_events.h"
#include "host/ui/rect_transform.h"
#include "support/minimal_balance.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/island/island_popup_doubles.h"

namespace fernwake::views {
namespace {

using milestones::GoldPassFrameViewSize;

// Adds to the minimal balance what the showcase frames name: bench as an ordinary decoration,
// statue as the exclusive one, and rex with its card, which frame a5 refers to as rexCard. The
// event properties are parsed against this balance's building list, so a building key used in a
// frame needs its record here.
std::string GoldPassBalance() {
  return fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +
         // A decoration sold nowhere: an exclusive.
         "statue.type = decoration\nstatue.blocksX = 1\nstatue.blocksY = 1\nstatue.surface = Grass\n"
         "statue.constructionDurationSeconds = 0\nstatue.demolishDurationSeconds = 0\nstatue.stringReference = statue\n"
         "statue.buildingRarity = Legendary\nstatue.availability = Nowhere\n" +
         fernwake::testing::SpeciesRecordText("rex", "TyrannosaurusRex", "Rare") +
         fernwake::testing::CardRecordText("rex", "TyrannosaurusRex");
}

// One frame's lines: "<key>.type = …", its size and style, and its content lines.
std::vector<std::string> Frame(const std::string& key, const std::string& kind, const std::string& size,
                               const std::string& style, const std::vector<std::string>& content = {}) {
  // The frame's key becomes part of the prefix of its lines, content included. Frame("a4",
  // "Boost", "Small", "Rare") gives ".goldPass.a4.type = goldPassBoostRewardFrameItem",
  // ".goldPass.a4.frameSize = Small" and ".goldPass.a4.visualStyle = Rare", each after the event's
  // root key.
  const std::string k = std::string(milestones::ZovUzidEventProperties::RootGroupKey) + ".goldPass." + key + ".";
  std::vector<std::string> lines = {k + "type = goldPass" + kind + "RewardFrameItem", k + "frameSize = " + size,
                                    k + "visualStyle = " + style};
  for (const std::string& line : content) lines.push_back(k + line);
  return lines;
}

// Frames whose keys order them a1 … a8 across the three sizes.
std::vector<std::string> ShowcaseLines() {
  const std::string root = milestones::ZovUzidEventProperties::RootGroupKey;
  std::vector<std::string> lines = {root + ".milestoneCurrencyToGoldPrice = 0.25", root + ".canSkipMilestones = true",
                                    root + ".goldPass.iap = gold_pass_test",
                                    root + ".m1.type = milestonesEventMilestone", root + ".m1.milestone = 10"};
  // Sizes are mixed along the keys, so sorting into rows is really put to work: Large gets a1 and
  // a6, Medium a3, a7 and a8, Small a2, a4 and a5. The tests address frames by these positions, so
  // small[2] is a5; adding or moving a frame shifts the expected tables below.
  for (const auto& frame : {Frame("a1", "Building", "Large", "Legendary", {"buildingBaseKey = statue"}),
                            Frame("a2", "Currency", "Small", "Default", {"currencyName = Gold"}),
                            Frame("a3", "Building", "Medium", "Rare", {"buildingBaseKey = bench"}),
                            Frame("a4", "Boost", "Small", "Rare"),
                            Frame("a5", "Currency", "Small", "Legendary", {"currencyName = rexCard"}),
                            Frame("a6", "Building", "Large", "Default", {"buildingBaseKey = bench"}),
                            Frame("a7", "Building", "Medium", "Default", {"buildingBaseKey = statue"}),
                            Frame("a8", "Custom", "Medium", "Legendary",
                                  {"bannerLocalizationKey = gold_pass", "customImageNameKey = banner"})})
    lines.insert(lines.end(), frame.begin(), frame.end());
  return lines;
}

// The price is given as text and must be a valid decimal, since the parsed result is dereferenced
// directly. The label is the same text behind a dollar sign, so "4.99" shows as "$4.99".
ui::StoreProductPtr PassProduct(const std::string& name,
                                app::StoreProductCategory category = app::StoreProductCategory::GoldPass,
                                const char* price = "4.99") {
  auto product = std::make_shared<app::FERNStoreProduct>();
  product->GameProductName = name;
  product->Category = category;
  product->Price = *foundation::decimal::Parse(price);
  product->FormattedPrice = std::string("$") + price;
  return product;
}

class GoldPassPopupTest : public testing::EconomyPopupTest {
 protected:
  // The model gets its balance, store and purchases before the popup template is initialized. The
  // products can follow later because the store is passed by pointer and no popup is opened until
  // a test asks for one.
  GoldPassPopupTest() {
    fx.model.Balance = &properties;
    fx.model.Store = &store;
    fx.model.Purchases = &purchases;
    fx.Initialize({GoldPassPopup::Template()});
    const std::vector<std::string> lines = ShowcaseLines();
    std::string error;
    eventProperties = milestones::ZovUzidEventProperties::ParseProperties(lines, properties.BuildingPropertiesList(), error);
    // EXPECT is used because a fatal ASSERT returns from its function and cannot stand in a
    // constructor. The parser's own message is printed when parsing fails.
    EXPECT_NE(eventProperties, nullptr) << error;
    // Another category's product of the same name must not be taken for the pass.
    store.products = {PassProduct("gold_pass_test", app::StoreProductCategory::ContentPack, "99.99"),
                      PassProduct("gold_pass_other"), PassProduct("gold_pass_test")};
  }

  // The flag is read through the lambda when the request asks, not copied when the request is
  // made. Setting it later therefore also changes the answer of a request that is already showing.
  std::shared_ptr<tutorials::GoldPassPopupRequest> Request() {
    return std::make_shared<tutorials::GoldPassPopupRequest>(nullptr, eventProperties, nullptr,
                                                             [this] { return bought; }, false);
  }
  // Returns the popup the view has created, found by type key, whether or not this request opened
  // it. Null means that none has been created so far, so callers that need an open popup must
  // check IsOpen as well.
  GoldPassPopup* Open(std::shared_ptr<app::PopupRequest> request) {
    fx.Manager().RequestSinglePopup(std::move(request));
    fx.Step();
    auto it = fx.view.CreatedPopups().find(std::string(GoldPassPopup::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<GoldPassPopup*>(it->second.get());
  }
  template <class T>
  static bool Active(const host::Ref<T>& view) {
    // Uses the state in the hierarchy, so a view under a hidden parent counts as hidden too, and
    // an unset reference counts as not shown.
    return view && view->gameObject().activeInHierarchy();
  }
  static bool Active(const host::Ref<host::GameObject>& object) { return object && object->activeInHierarchy(); }
  // The marker keeps a title that is switched off apart from one that is shown but empty, which
  // would give an empty string.
  static std::string Title(const GoldPassRewardFrameView& frame) {
    return Active(frame._titleText) ? frame._titleText->text() : "<hidden>";
  }
  static std::string Subtitle(const GoldPassRewardFrameView& frame) {
    return Active(frame._subtitleText) ? frame._subtitleText->text() : "<hidden>";
  }
  static std::string PriceShown(const GoldPassPopup& popup) {
    const auto& texts = popup._buyButton->gameObject().Get<ui::buttons::VRNButton>()->texts();
    return texts.empty() ? "<none>" : texts.front()->text();
  }

  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(GoldPassBalance()), "test"};
  testing::FakeStore store;
  testing::FakePurchases purchases;
  std::shared_ptr<const milestones::ZovUzidEventProperties> eventProperties;
  bool bought = false;
};

TEST_F(GoldPassPopupTest, EachFrameGoesToTheRowOfItsSizeInTheOrderOfTheFramesWithItsStylesLook) {
  GoldPassPopup* popup = Open(Request());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->AnalyticsScreenName(), "gold_pass");

  struct Row {
    GoldPassFrameViewSize size;
    host::Ref<host::GameObject> parent;
    // The rare border of each frame, and the background each draws.
    std::vector<bool> rareBorder;
    std::vector<std::string> background;
  };
  const Row rows[] = {
      {GoldPassFrameViewSize::Large, popup->_largeFramesParent, {false, false},
       {"GoldPassFrameLegendary", "GoldPassFrameDefault"}},
      {GoldPassFrameViewSize::Medium, popup->_mediumFramesParent, {true, false, false},
       {"GoldPassFrameRare", "GoldPassFrameDefault", "GoldPassFrameLegendary"}},
      // A Default small frame takes the event art's small frame; a Rare one its own entry's.
      {GoldPassFrameViewSize::Small, popup->_smallFramesParent, {false, true, false},
       {"GoldPassSmallFrame", "GoldPassFrameRare", "GoldPassFrameLegendary"}},
  };
  // Three things must agree for a row: the popup's own list of frames, the objects under the row's
  // parent and the expected table. Comparing them by index also checks the order, not just the
  // number.
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.size));
    const auto& frames = popup->ShownFrames(row.size);
    ASSERT_EQ(frames.size(), row.background.size());
    std::vector<host::GameObject*> children;
    // Inactive children are left out, so the comparison covers what is switched on in the row, in
    // the order in which it hangs there.
    for (host::GameObject* child : row.parent->Children())
      if (child->activeSelf()) children.push_back(child);
    ASSERT_EQ(children.size(), frames.size()) << "the frames hang under their size's row";
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(children[i], &frames[i]->gameObject()) << i;
      // The name the frame reports and the sprite its image really draws are checked apart, since
      // a sprite that failed to load would leave the name right and the picture empty.
      EXPECT_EQ(frames[i]->BackgroundSprite(), row.background[i]) << i;
      EXPECT_EQ(frames[i]->_backgroundImage->sprite() ? frames[i]->_backgroundImage->sprite()->name : "",
                row.background[i])
          << i;
      // Stays false when the frame has no child of that name, so a frame without the border object
      // counts as one without the border.
      bool rare = false;
      for (host::GameObject* child : frames[i]->gameObject().Children())
        if (child->name == "RareBorder") rare = child->activeSelf();
      EXPECT_EQ(rare, row.rareBorder[i]) << i;
    }
  }
  // A medium frame's banner names the building rarity of its style's rank.
  std::vector<std::string> banners;
  // The banner follows the frame's style and not the building's own rarity. Frame a7 shows the
  // statue, whose rarity is Legendary, but its style is Default, so its banner reads "Common".
  for (GoldPassRewardFrameView* frame : popup->ShownFrames(GoldPassFrameViewSize::Medium)) {
    auto* medium = dynamic_cast<GoldPassMediumRewardFrameView*>(frame);
    ASSERT_NE(medium, nullptr);
    banners.push_back(medium->_rarityBanner->gameObject().Children().front()->Get<ui::VRNText>()->text());
  }
  EXPECT_EQ(banners, (std::vector<std::string>{"Rare", "Common", "Legendary"}));
  // The Default small frame's title takes the art's small-frame style; the others keep theirs.
  const auto& small = popup->ShownFrames(GoldPassFrameViewSize::Small);
  // The expected style is looked up by the event's type, so this check follows the art table. The
  // Legendary frame at index 2 then has to differ from it, which shows that the style is not
  // applied to the whole row.
  EXPECT_EQ(small[0]->_titleText->textStyleType(), GoldPassArtFor(eventProperties->MilestonesEventType()).smallFrameTextStyle);
  EXPECT_NE(small[2]->_titleText->textStyleType(), small[0]->_titleText->textStyleType());
  EXPECT_EQ(Shown(popup->_subtitleText), "Buy the Gold Pass to unlock the premium rewards");
}

TEST_F(GoldPassPopupTest, EachKindOfFrameShowsItsOwnContent) {
  GoldPassPopup* popup = Open(Request());
  ASSERT_NE(popup, nullptr);
  const auto& large = popup->ShownFrames(GoldPassFrameViewSize::Large);
  const auto& medium = popup->ShownFrames(GoldPassFrameViewSize::Medium);
  const auto& small = popup->ShownFrames(GoldPassFrameViewSize::Small);
  ASSERT_EQ(large.size(), 2u);
  ASSERT_EQ(medium.size(), 3u);
  ASSERT_EQ(small.size(), 3u);

  // Texts and pictures are checked for each frame, those that must be absent included, so content
  // that slips into the wrong kind of frame fails as well. The pointers belong to frames of the
  // open popup and hold while it stays open.
  struct Case {
    const char* what;
    const GoldPassRewardFrameView* frame;
    std::string title;
    std::string subtitle;
    bool building;
    bool currency;
    bool card;
    bool exclusive;
  };
  const Case cases[] = {
      // Large: the rarity's label over the singular type, "exclusive" when sold nowhere.
      {"large exclusive building", large[0], "Legendary", "Exclusive Decoration", true, false, false, true},
      {"large building", large[1], "Common", "Decoration", true, false, false, false},
      // Medium: the plural type as title.
      {"medium building", medium[0], "Decorations", "<hidden>", true, false, false, false},
      {"medium exclusive building", medium[1], "Exclusive Decorations", "<hidden>", true, false, false, true},
      {"custom picture", medium[2], "Gold Pass", "<hidden>", false, false, false, false},
      // A non-card currency: the currency with amount 0 and its plural name.
      {"currency", small[0], "Gold", "<hidden>", false, true, false, false},
      // A boost: nothing but its look.
      {"boost", small[1], "<hidden>", "<hidden>", false, false, false, false},
      // A small card frame: the rarity around the cards' key.
      {"rare card", small[2], "Rare Cards", "<hidden>", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Title(*c.frame), c.title);
    EXPECT_EQ(Subtitle(*c.frame), c.subtitle);
    EXPECT_EQ(Active(c.frame->_buildingImage), c.building);
    EXPECT_EQ(Active(c.frame->_currencyView), c.currency);
    EXPECT_EQ(Active(c.frame->_cardPreview), c.card);
    EXPECT_EQ(c.frame->ExclusiveIconShown(), c.exclusive);
  }
  ASSERT_TRUE(small[0]->_currencyView->_amountText);
  // The amount text must be there and read "0"; the check on the line before stops the test first
  // if the view has no such text.
  EXPECT_EQ(small[0]->_currencyView->_amountText->text(), "0");
}

TEST_F(GoldPassPopupTest, ThePassIsBoughtThroughItsOwnProductAndTheCollectedPurchaseClosesThePopup) {
  GoldPassPopup* popup = Open(Request());
  ASSERT_NE(popup, nullptr);
  // The store offers a content pack of the same name at 99.99 ahead of the pass, so "$4.99" proves
  // that the category counts along with the name.
  EXPECT_EQ(PriceShown(*popup), "$4.99");

  // The fake holds the purchase until CollectAll, so the second click falls while the first is
  // still pending and must not reach the store. The list would otherwise hold the name twice.
  popup->_buyButton->OnClicked();
  popup->_buyButton->OnClicked();
  EXPECT_EQ(purchases.bought, (std::vector<std::string>{"gold_pass_test"})) << "one store purchase at a time";
  EXPECT_TRUE(popup->IsOpen());

  // The flag is set before the purchase is collected, as the request reports the pass as bought
  // through it, and the popup may ask as soon as the purchase comes through.
  bought = true;
  purchases.CollectAll();
  fx.Step(20);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(popup->ShownFrames(GoldPassFrameViewSize::Large).size(), 0u) << "the frames went back to their pools";
  EXPECT_EQ(popup->_largeFramePool->UsedCount(), 0u);
  EXPECT_EQ(popup->_smallFramePool->UsedCount(), 0u);

  // With the pass bought the request is no longer valid: the popup does not open again.
  ASSERT_NE(Open(Request()), nullptr);
  // Open still finds the popup from the first opening, so its non-null result does not mean that
  // the popup was shown. This check is the one that tells.
  EXPECT_FALSE(popup->IsOpen());
}

TEST_F(GoldPassPopupTest, AFailedPurchaseLeavesThePopupOpenAndTheButtonUsable) {
  // Failing purchases: the test double only collects, so fail through a handler of our own.
  struct FailingPurchases final : ui::PurchaseHandler {
    // Reports failure within the call itself, so the button has its answer before OnClicked
    // returns.
    void InitiatePurchase(const ui::StoreProductPtr&, std::function<void()>, std::function<void()> failed) override {
      ++calls;
      if (failed) failed();
    }
    // Passes an explicitly typed empty callback on, which selects the other overload rather than
    // calling this one again. Both ways in are thus counted in the same place.
    void InitiatePurchase(const ui::StoreProductPtr& product, CollectedPurchase, std::function<void()> failed) override {
      InitiatePurchase(product, std::function<void()>{}, std::move(failed));
    }
    int calls = 0;
  } failing;
  fx.model.Purchases = &failing;
  GoldPassPopup* popup = Open(Request());
  ASSERT_NE(popup, nullptr);
  popup->_buyButton->OnClicked();
  popup->_buyButton->OnClicked();
  // The count reaches 2 if the first failure has freed the button again; a button still waiting
  // for its purchase would swallow the second click and leave it at 1.
  EXPECT_EQ(failing.calls, 2);
  EXPECT_TRUE(popup->IsOpen());
  // The failing handler is a local that dies with this test body, while the model lives until the
  // fixture is torn down, so the pointer is set back first.
  fx.model.Purchases = &purchases;
}

TEST_F(GoldPassPopupTest, EachOpeningShowsTheShowcaseFromItsEndBackToItsStartAndReusesTheFrames) {
  GoldPassPopup* popup = Open(Request());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->ScrollRoutineRunning());
  // A narrow showcase, so that the rows overflow it and there is something to scroll.
  host::RectTransform::Ensure(popup->_scrollArea->gameObject()).SetSizeDelta({300, 700});
  fx.Step(3);
  // A position of 1 is the far end of the showcase and 0 its start, so the scroll runs downwards
  // from 1 to 0.
  EXPECT_NEAR(popup->_scrollArea->horizontalNormalizedPosition(), 1.0f, 0.01f) << "the end shows first";
  // Half a second's wait, then two seconds back to the start.
  fx.Step(15);
  EXPECT_TRUE(popup->ScrollRoutineRunning());
  const float midway = popup->_scrollArea->horizontalNormalizedPosition();
  // The limits are wide on purpose: the check asks that the scroll is under way, with neither end
  // reached, and does not depend on the exact easing or step length.
  EXPECT_GT(midway, 0.1f);
  EXPECT_LT(midway, 0.9f);
  fx.Step(25);
  EXPECT_FALSE(popup->ScrollRoutineRunning());
  EXPECT_NEAR(popup->_scrollArea->horizontalNormalizedPosition(), 0.0f, 0.01f);

  popup->OnCloseClicked();
  fx.Step(20);
  ASSERT_FALSE(popup->IsOpen());
  // Comparing pointers shows that the second opening reuses the same popup object, without which
  // the pool counts below would say nothing about reuse.
  ASSERT_EQ(Open(Request()), popup);
  EXPECT_TRUE(popup->ScrollRoutineRunning());
  EXPECT_EQ(popup->ShownFrames(GoldPassFrameViewSize::Small).size(), 3u);
  // Three used and none free means that the pool did not grow. Had new frames been made while the
  // old ones lay idle, three would still be free.
  EXPECT_EQ(popup->_smallFramePool->UsedCount(), 3u);
  EXPECT_EQ(popup->_smallFramePool->AvailableCount(), 0u) << "the frames of the first opening are taken again";
}

TEST_F(GoldPassPopupTest, AFrameTakenAgainFromItsPoolDropsTheExclusiveIconOfItsLastReward) {
  const std::string root = milestones::ZovUzidEventProperties::RootGroupKey;
  // Wraps a single frame in the same event lines as the full showcase. A failed parse is reported
  // with the parser's message and yields null.
  auto parse = [&](const std::vector<std::string>& frame) {
    std::vector<std::string> lines = {root + ".milestoneCurrencyToGoldPrice = 0.25", root + ".canSkipMilestones = true",
                                      root + ".goldPass.iap = gold_pass_test",
                                      root + ".m1.type = milestonesEventMilestone", root + ".m1.milestone = 10"};
    lines.insert(lines.end(), frame.begin(), frame.end());
    std::string error;
    auto parsed = milestones::ZovUzidEventProperties::ParseProperties(lines, properties.BuildingPropertiesList(), error);
    EXPECT_NE(parsed, nullptr) << error;
    return parsed;
  };
  // Both events give their frame the same key, size and style, so the reward is what differs
  // between them. A boost frame shows no title, picture or icon of its own, so anything left from
  // the statue would be seen at once.
  auto exclusive = parse(Frame("f", "Building", "Small", "Rare", {"buildingBaseKey = statue"}));
  auto boost = parse(Frame("f", "Boost", "Small", "Rare"));
  GoldPassPopup* popup =
      Open(std::make_shared<tutorials::GoldPassPopupRequest>(nullptr, exclusive, nullptr, nullptr, false));
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->ShownFrames(GoldPassFrameViewSize::Small).size(), 1u);
  // Kept across the closing so that the second opening can be compared with it; the frame goes
  // back to its pool but is not destroyed.
  GoldPassRewardFrameView* first = popup->ShownFrames(GoldPassFrameViewSize::Small)[0];
  EXPECT_TRUE(first->ExclusiveIconShown());
  popup->OnCloseClicked();
  fx.Step(20);

  ASSERT_EQ(Open(std::make_shared<tutorials::GoldPassPopupRequest>(nullptr, boost, nullptr, nullptr, false)), popup);
  ASSERT_EQ(popup->ShownFrames(GoldPassFrameViewSize::Small).size(), 1u);
  // This has to hold for the checks after it to mean anything: a newly made frame would have no
  // icon to drop.
  EXPECT_EQ(popup->ShownFrames(GoldPassFrameViewSize::Small)[0], first) << "the same pooled frame";
  EXPECT_FALSE(first->ExclusiveIconShown());
  EXPECT_FALSE(Active(first->_buildingImage));
  EXPECT_EQ(Title(*first), "<hidden>");
}

}  // namespace
}  // namespace fernwake::views
