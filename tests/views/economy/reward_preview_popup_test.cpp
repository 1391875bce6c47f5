/*
 * Opens the reward preview popup for buildings, cards, currencies and walkers and checks the
 * picture, frame, rarity effects and texts it ends up with. The fixture makes the view once and
 * attaches recording images to it, and the tests then send request after request through the
 * manager to that same view. Each opening therefore has to undo what the previous one switched on.
 * Closing between requests is part of the sequence, as the next request needs the view free. The
 * frame gradient mapping is a static function and is tested without a popup.
 */
#include "views/economy/reward_preview_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/popups/reward_preview_popup_request.h"
#include "foundation/text/localization.h"
#include "reward_popups_fixture.h"

namespace fernwake::views {
using namespace economy;
namespace {

using foundation::VisualRarity;

// Names the one reward view that is on; Nothing is what a request without usable data must leave.
enum class Shows { Nothing, Building, Currency, Card, Walker };

class RewardPreviewPopupTest : public testing::RewardPopupsTest {
 protected:
  RewardPreviewPopupTest() {
    fx.Initialize({RewardPreviewPopup::Template()});
    // The popup exists once a first request made it; the images join as their subsystems would.
    fx.Manager().RequestSinglePopup(std::make_shared<app::RewardPreviewPopupRequest>(Building("bench"), false));
    RewardPreviewPopup& popup = Popup();
    popup._buildingImage = &fx.ui.Element("BuildingImage", &popup.gameObject()).Add<testing::RecordingBuildingImage>();
    // The walker picture sits inside the popup's own container, and it is the container that
    // ShownView looks at.
    host::GameObject& walker = *popup._walkerContainer;
    popup._walkerImage = &fx.ui.Element("WalkerImage", &walker).Add<testing::RecordingWalkerImage>();
    // Closes the request that served to make the view. The view and the images attached to it stay
    // for the tests.
    fx.Manager().CloseAllPopups(true);
  }
  using testing::RewardPopupsTest::Shown;
  RewardPreviewPopup& Popup() { return *View<RewardPreviewPopup>(); }
  // The cast to a reference throws if the popup's image is not the recording double, so a wrong
  // setup fails here and not in a later comparison.
  testing::RecordingBuildingImage& BuildingImage() {
    return dynamic_cast<testing::RecordingBuildingImage&>(*Popup()._buildingImage);
  }
  // Asks the four views in a fixed order and returns the first active one, so Nothing means that
  // none of them is on.
  Shows ShownView() {
    RewardPreviewPopup& p = Popup();
    if (p._buildingImage->gameObject().activeSelf()) return Shows::Building;
    if (p._currencyView->gameObject().activeSelf()) return Shows::Currency;
    if (p._animalCardPreview->gameObject().activeSelf()) return Shows::Card;
    if (p._walkerContainer->activeSelf()) return Shows::Walker;
    return Shows::Nothing;
  }
  // Looks expected texts up by key, so the cases follow the text table instead of repeating its
  // wording.
  static std::string T(const char* key) { return foundation::Localization::TranslateInternal(key); }
};

TEST_F(RewardPreviewPopupTest, EachRewardShowsItsViewRarityAndTexts) {
  struct Case {
    const char* name;
    std::shared_ptr<app::RewardPreviewPopupRequest> request;
    Shows shows;
    VisualRarity rarity;
    bool exclusive;
    std::string description;
    std::string type;  // empty: hidden
    bool logsError;
  };
  // Requests for a currency carry the balance, in which the card record is looked up; those for a
  // building or a walker carry the record itself.
  const app::Properties* balance = &properties;
  // Exclusivity follows availability: the fountain and the rex habitat are available "Nowhere", so
  // both are exclusive, while the Triceratops has no habitat at all and is not. The type text
  // follows the amount: 2 rexCards give "Cards", 1 triCard gives "Card".
  const Case cases[] = {
      {"a 1 x 1 building", std::make_shared<app::RewardPreviewPopupRequest>(Building("bench"), false), Shows::Building,
       VisualRarity::Common, false, "bench", T("decoration$1"), false},
      {"an exclusive 2 x 4 building", std::make_shared<app::RewardPreviewPopupRequest>(Building("fountain"), false),
       Shows::Building, VisualRarity::Rare, true, "fountain", "Exclusive " + T("decoration$1"), false},
      {"a card whose only habitat is exclusive",
       std::make_shared<app::RewardPreviewPopupRequest>(app::Currency("rexCard", 2), balance, false), Shows::Card,
       VisualRarity::Legendary, true, "rex_card", "Exclusive Cards", false},
      {"a card whose animal has no habitat",
       std::make_shared<app::RewardPreviewPopupRequest>(app::Currency("triCard", 1), balance, false), Shows::Card,
       VisualRarity::Rare, false, "tri_card", "Card", false},
      {"a card without a record",
       std::make_shared<app::RewardPreviewPopupRequest>(app::Currency("DodoCard", 1), balance, false), Shows::Currency,
       VisualRarity::Common, false, "Card", "", true},
      {"a currency", std::make_shared<app::RewardPreviewPopupRequest>(app::Currency("BasicToken", 5), balance, false),
       Shows::Currency, VisualRarity::Common, false, "Basic token", "", false},
      {"a walker", std::make_shared<app::RewardPreviewPopupRequest>(Walker("visitor"), false), Shows::Walker,
       VisualRarity::Rare, false, "Visitor", "Zoo visitor", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Logs().Clear();
    fx.Manager().RequestSinglePopup(c.request);
    RewardPreviewPopup& p = Popup();
    // The same view serves each case, so the checks cover switching off as well as on. The Rare
    // triCard, for example, comes right after the Legendary rexCard and must clear its border.
    ASSERT_EQ(p.Request(), c.request);
    EXPECT_EQ(ShownView(), c.shows);
    EXPECT_EQ(p._innerFrameGradient->frameGradientType(), RewardPreviewPopup::GetFrameGradientType(c.rarity));
    // The numeric value of the rarity is the index into the sprites, so the order of the sprites
    // must match the enum.
    EXPECT_EQ(p._outerFrameImage->sprite(), p._outerFrameSprites[static_cast<size_t>(c.rarity)]);
    EXPECT_EQ(p._rareBorder->activeSelf(), c.rarity == VisualRarity::Rare);
    EXPECT_EQ(p._legendaryBorder->activeSelf(), c.rarity == VisualRarity::Legendary);
    // A Rare reward has its own particles and the background container; a Legendary one has the
    // container without the rare particles; a Common one has neither.
    EXPECT_EQ(p._rareParticles->activeSelf(), c.rarity == VisualRarity::Rare);
    EXPECT_EQ(p._backgroundParticleContainer->activeSelf(), c.rarity != VisualRarity::Common);
    // The banner shows for Common rewards too; it is hidden when the request carries no usable
    // reward.
    EXPECT_TRUE(p._rarityBanner->gameObject().activeSelf());
    EXPECT_EQ(p._exclusiveIcon->activeSelf(), c.exclusive);
    EXPECT_EQ(Shown(p._descriptionText), c.description);
    EXPECT_EQ(p._typeText->gameObject().activeSelf(), !c.type.empty());
    if (!c.type.empty()) {
      EXPECT_EQ(Shown(p._typeText), c.type);
    }
    EXPECT_EQ(Logs().Contains(host::LogLevel::Error, "[RewardPreviewPopup] The card currency 'DodoCard'"), c.logsError);
    fx.Manager().CloseAllPopups(true);
  }
}

// The size label and the picture's width limit: 100 per cell of the longer side, at most 400.
TEST_F(RewardPreviewPopupTest, ABuildingShowsItsSizeAndIsDrawnAtAWidthByItsLongerSide) {
  struct Case {
    const char* key;
    std::string size;
    float width;
  };
  // The bench gives 1 * 100 = 100. The fountain is 2 wide and 4 long, so the 4 counts and gives
  // 400; its shorter side would give 200.
  for (const Case& c : {Case{"bench", "1x1", 100}, Case{"fountain", "2x4", 400}}) {
    SCOPED_TRACE(c.key);
    fx.Manager().RequestSinglePopup(std::make_shared<app::RewardPreviewPopupRequest>(Building(c.key), false));
    EXPECT_TRUE(Popup()._buildingSizeContainer->activeSelf());
    EXPECT_EQ(Shown(Popup()._buildingSizeText), c.size);
    EXPECT_EQ(BuildingImage().building, Building(c.key));
    EXPECT_EQ(BuildingImage().maxWidth, c.width);
    // The preview draws with the clip material and the fully unlocked fallback, unlike the cards
    // of the receive-reward popup.
    EXPECT_EQ(BuildingImage().material, ui::MaterialType::UIClip);
    EXPECT_EQ(BuildingImage().fallback, ui::BuildingImageFilterFallback::FullyUnlocked);
    fx.Manager().CloseAllPopups(true);
  }
}

TEST_F(RewardPreviewPopupTest, AnEmptyRequestWarnsAndShowsNoRewardView) {
  // Two ways to be empty: no building record, and a currency without a balance to look it up in.
  // The cast states which kind of null pointer is meant, since a bare nullptr does not say whether
  // it is a building or a walker.
  for (const auto& request :
       {std::make_shared<app::RewardPreviewPopupRequest>(static_cast<const app::TARNBuildingProperties*>(nullptr),
                                                         false),
        std::make_shared<app::RewardPreviewPopupRequest>(app::Currency("Gold", 1), nullptr, false)}) {
    Logs().Clear();
    fx.Manager().RequestSinglePopup(request);
    EXPECT_TRUE(
        Logs().Contains(host::LogLevel::Warning, "[RewardPreviewPopup] Opened with invalid properties! What now?"));
    // The fixture's constructor had shown the bench in this view, so its picture must have been
    // switched off again.
    EXPECT_EQ(ShownView(), Shows::Nothing);
    EXPECT_FALSE(Popup()._rarityBanner->gameObject().activeSelf());
    EXPECT_FALSE(Popup()._buildingSizeContainer->activeSelf());
    fx.Manager().CloseAllPopups(true);
  }
}

TEST(RewardPreviewPopupGradients, FollowTheVisualRarity) {
  EXPECT_EQ(RewardPreviewPopup::GetFrameGradientType(VisualRarity::Common), ui::FrameGradientType::PolaroidCommon);
  EXPECT_EQ(RewardPreviewPopup::GetFrameGradientType(VisualRarity::Rare), ui::FrameGradientType::PolaroidRare);
  EXPECT_EQ(RewardPreviewPopup::GetFrameGradientType(VisualRarity::Legendary),
            ui::FrameGradientType::PolaroidLegendary);
  // Special has no gradient of its own here and shares the Legendary one.
  EXPECT_EQ(RewardPreviewPopup::GetFrameGradientType(VisualRarity::Special), ui::FrameGradientType::PolaroidLegendary);
  // The error is caught by hand because its text is checked too: it must name the offending
  // parameter. If nothing is thrown, ADD_FAILURE records it; an exception of another type leaves
  // the test and fails it.
  try {
    RewardPreviewPopup::GetFrameGradientType(static_cast<VisualRarity>(9));
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("visualRarity"), std::string::npos);
  }
}

}  // namespace
}  // namespace fernwake::views
