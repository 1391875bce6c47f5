/*
 * Checks the notice shown for a plaza building that is still locked, from a request queued with
 * the popup manager to the texts, image and buttons of the opened view. The fixture parses two
 * plaza records and registers a popup template whose building image is a recorder. A test builds a
 * request from a tile, queues it and steps the host so that the queue can act on it. What the view
 * gave the recorder is then compared with the tile, or the tile is destroyed first to see the
 * request become invalid.
 */
#include "views/buildings/entrance_plaza_building_locked_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/entrance_plaza_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/grid_tile_properties.h"
#include "host/testing/pointer_actions.h"
#include "app/popups/popup_types.h"
#include "ui/ports/recording_building_image.h"
#include "views/economy/reward_popups_fixture.h"

namespace fernwake::views {
namespace {

// A plaza tile with its own record.
struct PlazaTile final : island::IZooEntrancePlazaBuilding {
  // The record is kept by reference, so it must outlive the tile; the fixture's plazas own it for
  // the whole test.
  PlazaTile(const app::ZooEntrancePlazaBuildingProperties& record, int32_t level, float width)
      : record(record), level(level), width(width) {}
  int32_t UnlockLevel() const override { return level; }
  bool IsLevelLocked() const override { return true; }
  bool IsClickable() const override { return true; }
  float BuildingPreviewWidth() const override { return width; }
  const app::ZooEntrancePlazaBuildingProperties& BuildingProperties() const override { return record; }
  const app::ZooEntrancePlazaBuildingProperties& record;
  int32_t level;
  float width;
};

class EntrancePlazaPopupTest : public testing::RewardPopupsTest {
 protected:
  EntrancePlazaPopupTest() {
    // The stand-in template has no building image: the buildings bring it, the test stands in.
    fx.Initialize({popups::PopupTemplate(EntrancePlazaBuildingLockedPopup::Type, [this]() -> popups::Popup& {
      EntrancePlazaBuildingLockedPopup& popup = EntrancePlazaBuildingLockedPopup::Build();
      // The image pointer stays null until this lambda has built a popup, so tests read it only
      // after the popup has opened.
      image = &popup.gameObject().Add<ui::testing::RecordingBuildingImage>();
      popup._buildingImage = image;
      return popup;
    })});
  }
  // Two plaza tiles of their own records, by base key.
  const app::ZooEntrancePlazaBuildingProperties* Plaza(const std::string& key) const {
    // An unknown key gives null, and the tests dereference the result at once, so ask only for a
    // base key that plazaRoot defines.
    for (const auto& record : plazas)
      if (record->BaseKey() == key) return record.get();
    return nullptr;
  }

  ui::testing::RecordingBuildingImage* image = nullptr;
  std::unique_ptr<app::PropertyDictionary> plazaRoot = app::PropertiesFileParser::ParsePropertyFileFormat(
      "fountain.type = zooEntrancePlaza\nfountain.blocksX = 2\nfountain.blocksY = 2\nfountain.surface = Grass\n"
      "fountain.stringReference = plaza_fountain\n"
      "bench.type = zooEntrancePlaza\nbench.blocksX = 1\nbench.blocksY = 1\nbench.surface = Grass\n"
      "bench.stringReference = plaza_bench\n");
  // Must stay declared after plazaRoot: members are initialised in declaration order, and
  // CreateAll reads the parsed dictionary.
  std::vector<std::unique_ptr<app::ZooEntrancePlazaBuildingProperties>> plazas =
      app::ZooEntrancePlazaBuildingProperties::CreateAll(*plazaRoot);
};

TEST_F(EntrancePlazaPopupTest, EachTileShowsItsOwnPictureNameAndLevelAndThePictureGoesOnClose) {
  // Level and width differ between the two tiles, so a value left over from the first popup would
  // fail on the second.
  PlazaTile fountain(*Plaza("fountain"), 12, 320);
  PlazaTile bench(*Plaza("bench"), 7, 180);
  for (const PlazaTile* tile : {&fountain, &bench}) {
    SCOPED_TRACE(tile->record.BaseKey());
    fx.Manager().RequestSinglePopup(std::make_shared<app::EntrancePlazaBuildingLockedPopupRequest>(*tile));
    fx.Step();
    auto* popup = View<EntrancePlazaBuildingLockedPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    // Compares addresses: the view must pass on the tile's own record, not an equal one.
    EXPECT_EQ(image->building, &tile->record);
    EXPECT_EQ(image->material, ui::MaterialType::UITransparentGreyscale);
    EXPECT_EQ(image->fallback, ui::BuildingImageFilterFallback::FullyLocked);
    EXPECT_EQ(image->maxWidth, tile->width);
    // The name is taken from the header on screen, which ties the two texts together without
    // fixing the wording of the name.
    EXPECT_EQ(Shown(popup->_titleText), "The " + Shown(popup->_headerText) + " is locked");
    EXPECT_EQ(Shown(popup->_levelText), std::to_string(tile->level));
    EXPECT_EQ(Shown(popup->_getMoreText), "Get more Experience to unlock it!");
    host::Click(popup->_closeButton->gameObject());
    fx.Step(10);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(image->building, nullptr) << "released on close";
  }
  // The title check above would also hold for an empty name on both sides, so the name itself must
  // be shown to be non-empty.
  EXPECT_NE(Shown(View<EntrancePlazaBuildingLockedPopup>()->_headerText), "");
}

TEST_F(EntrancePlazaPopupTest, TheInfoButtonAsksForTheExperienceInformationInTheSameSequence) {
  PlazaTile fountain(*Plaza("fountain"), 12, 320);
  auto request = std::make_shared<app::EntrancePlazaBuildingLockedPopupRequest>(fountain);
  fx.Manager().RequestSinglePopup(request);
  fx.Step();
  // No view shows the information yet (it comes with the buildings): the view side closes it at
  // once, after the queue opened it.
  std::shared_ptr<app::PopupRequest> info;
  // Subscribed before the click, since the information popup is closed again soon after it opens
  // and only this event catches it.
  fx.Manager().PopupOpenedEvent.Subscribe([&info](std::shared_ptr<app::PopupRequest> opened) {
    if (opened->PopupType() == app::PopupTypes::XPInfoPopup) info = opened;
  });
  host::Click(View<EntrancePlazaBuildingLockedPopup>()->_xpInfoButton->gameObject());
  fx.Step();
  ASSERT_NE(info, nullptr);
  EXPECT_NE(dynamic_cast<app::XPInfoPopupRequest*>(info.get()), nullptr);
  // The request is kept from the start of the test so that its sequence can still be compared
  // after the click.
  EXPECT_EQ(info->ParentPopupSequence(), request->ParentPopupSequence());
}

// A tile gone before the notice's turn leaves nothing to show: the queue drops the request.
TEST_F(EntrancePlazaPopupTest, ANoticeWhoseTileIsGoneIsDropped) {
  auto tile = std::make_unique<PlazaTile>(*Plaza("fountain"), 12, 320);
  auto request = std::make_shared<app::EntrancePlazaBuildingLockedPopupRequest>(*tile);
  EXPECT_TRUE(request->IsValid());
  tile.reset();
  EXPECT_FALSE(request->IsValid());
  EXPECT_EQ(request->Building(), nullptr);
  fx.Manager().RequestSinglePopup(request);
  fx.Step();
  EXPECT_FALSE(fx.Manager().IsShowingPopup());
}

}  // namespace
}  // namespace fernwake::views
