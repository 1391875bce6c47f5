/*
 * Checks how a building's template becomes a picture in the UI or a sprite in the world: its size,
 * which parts it draws and in what order, how it is mirrored, and how part objects go back to
 * their pool. ImageRig sets up the child pools, a canvas and a template with known numbers; a test
 * then builds a picture, initializes it with a building record and reads its children and rects.
 * Pools and templates are reached through static functions, so the rig must exist before a picture
 * is initialized. Initialize may be called again on the same picture, and the parts of the
 * previous building have to be given back then.
 */
#include "views/buildings/building_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/render/texture.h"
#include "views/buildings/building_views_fixture.h"

namespace fernwake::views {
namespace {

using testing::BuildingViewsTest;

// The sizes come from the rect given here, not from the tiny 2 × 2 texture. The pivot is the
// bottom centre and the scale is one pixel per unit, so part positions can be read as pixels.
std::shared_ptr<host::Sprite> NamedSprite(const std::string& name, float width, float height) {
  auto texture = std::make_shared<host::Texture>(2, 2, host::TextureFormat::RGBA32, false);
  auto sprite = host::Sprite::Create(texture, host::Rect{0, 0, width, height}, host::Vector2{0.5f, 0}, 1);
  sprite->name = name;
  return sprite;
}

// Each part is 20 × 10, which the size checks further down rely on.
BuildingViewTemplate::Part PartOf(const std::string& name, host::Vector3 at, int offset, bool preview = true,
                                  bool flipX = false) {
  BuildingViewTemplate::Part part;
  part.sprite = NamedSprite(name, 20, 10);
  part.localPosition = at;
  part.sortingOrderOffset = offset;
  part.showInPreview = preview;
  part.flipX = flipX;
  return part;
}

// Pictures over the shipped templates, with the scene's child pools and one template of parts.
struct ImageRig : BuildingViewsTest {
  ImageRig() {
    GlobalObjectPools::Create();
    BuildingViewTemplate::Part main;
    main.sprite = NamedSprite("parkMain", 100, 80);
    // The parts are listed out of drawing order on purpose: roofB comes first with the highest
    // offset, and three parts share offset 1, so both the sorting and the order among equals show
    // up in the results.
    std::vector<BuildingViewTemplate::Part> parts = {
        PartOf("roofB", {50, 40, 0}, 2),
        PartOf("hiddenFlag", {0, 0, 0}, 1, false),
        PartOf("signA", {-25, 20, 0}, 1),
        PartOf("fern_tray", {0, 0, 0}, 0),
        PartOf("lampC", {10, 0, 0}, 1, true, true),
    };
    BuildingsAssetCollection::AddAsset("burgerStand", std::make_shared<const BuildingViewTemplate>(
                                                          "burgerStand", main, std::move(parts), std::vector<host::Vector2>{}));
    canvas = &host::GameObject::Create("Canvas");
    host::RectTransform::Ensure(*canvas);
  }
  // The canvas goes first, so pictures destroyed with it still find the pools their parts came
  // from.
  ~ImageRig() {
    host::DestroyNow(*canvas);
    GlobalObjectPools::ResetForTesting();
  }
  // A maxWidth of -1 stands for no limit of the picture's own.
  BuildingImage& Image(float maxWidth = -1, bool allowUpscale = false) {
    BuildingImage::Parts settings;
    settings.maxWidth = maxWidth;
    settings.allowUpscale = allowUpscale;
    return BuildingImage::Build(*canvas, {300, 300}, settings);
  }
  static std::vector<std::string> Names(const BuildingImage& image) {
    std::vector<std::string> names;
    for (const auto& child : image.Children()) names.push_back(child->gameObject().name);
    return names;
  }

  host::GameObject* canvas = nullptr;
};

TEST(BuildingImageScale, ByTheLimitTheUpscaleFlagAndTheSpriteWidth) {
  // The shipped oak tree is drawn 50 pixels wide.
  struct Case {
    const char* name;
    // No value and 0 differ: without a value the picture's own limit counts, while 0 switches
    // limits off. In the second case 0 overrides an own limit of 80, which with upscaling would
    // have given 80 instead of 50.
    std::optional<float> given;
    float own;
    bool upscale;
    float width;
  };
  const Case cases[] = {
      {"no limit", std::nullopt, -1, false, 50},
      {"a limit of 0 is none", 0.0f, 80, true, 50},
      {"a smaller limit shrinks", 25.0f, -1, false, 25},
      {"a limit of the width keeps it", 50.0f, -1, false, 50},
      {"a larger limit keeps it without upscaling", 100.0f, -1, false, 50},
      {"upscaling doubles it", 100.0f, -1, true, 100},
      {"the image's own limit without one given", std::nullopt, 40, false, 40},
  };
  ImageRig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildingImage& image = rig.Image(c.own, c.upscale);
    image.Initialize(rig.Record("oakTree"), ui::MaterialType::UIClip, FilterFallbackBehaviour::FullyLocked, c.given);
    EXPECT_FLOAT_EQ(50, image.SpriteWidth());
    EXPECT_FLOAT_EQ(c.width, image.preferredWidth());
    // The height follows the same factor as the width: a limit of 25 gives 25 / 50, half the
    // sprite's height.
    EXPECT_FLOAT_EQ(c.width / 50 * image.SpriteHeight(), image.preferredHeight());
  }
}

TEST(BuildingImageParts, TheUiPictureShowsPreviewPartsByOffsetThePreviewSpriteShowsAllInOrder) {
  ImageRig rig;
  BuildingImage& image = rig.Image();
  image.Initialize(rig.Record("burgerStand"), ui::MaterialType::UIClip, FilterFallbackBehaviour::FullyLocked, 0.0f);
  // Equal offsets keep the template's order; the preview flag and the tray leave parts out.
  EXPECT_EQ((std::vector<std::string>{"signA", "lampC", "roofB"}), ImageRig::Names(image));
  // Local (0, 0) is the bottom centre of the 100 × 80 main sprite; a flip mirrors the part.
  // At half size the parts keep their places on the picture.
  for (const auto& child : image.Children()) child->SetImageSize(0.5f);
  // The roof's x of 50 is counted from the centre of a picture 100 wide, so it lies at 50 + 50 =
  // 100 from the left. At half size that is 50, its y of 40 becomes 20, and its width of 20
  // becomes 10.
  const host::RectTransform& roof = host::RectTransform::Ensure(image.Children()[2]->gameObject());
  EXPECT_FLOAT_EQ(50, roof.anchoredPosition().x);
  EXPECT_FLOAT_EQ(20, roof.anchoredPosition().y);
  EXPECT_FLOAT_EQ(10, roof.sizeDelta().x);
  // Likewise 50 - 25 = 25 from the left, halved to 12.5, and 20 up, halved to 10.
  const host::RectTransform& sign = host::RectTransform::Ensure(image.Children()[0]->gameObject());
  EXPECT_FLOAT_EQ(12.5f, sign.anchoredPosition().x);
  EXPECT_FLOAT_EQ(10, sign.anchoredPosition().y);
  EXPECT_FLOAT_EQ(-1, image.Children()[1]->gameObject().transform().localScale().x);
  EXPECT_FLOAT_EQ(1, image.Children()[0]->gameObject().transform().localScale().x);

  // The world sprite keeps the template's order in its child list and leaves the depth to each
  // renderer's sortingOrder. It also mirrors a part with flipX, where the UI picture uses a
  // negative x scale.
  BuildingSprite& sprite = BuildingSprite::Build(*rig.canvas);
  sprite.Initialize(rig.Record("burgerStand"), nullptr, *BuildingsAssetCollection::TemplateFor(rig.Record("burgerStand")),
                    "BuildingPreview", FilterFallbackBehaviour::FullyLocked);
  std::vector<std::string> names;
  std::vector<int> orders;
  for (const auto& child : sprite.Children()) {
    names.push_back(child->gameObject().name);
    orders.push_back(child->Renderer()->sortingOrder);
  }
  EXPECT_EQ((std::vector<std::string>{"roofB", "hiddenFlag", "signA", "lampC"}), names);
  EXPECT_EQ((std::vector<int>{2, 1, 1, 1}), orders);
  EXPECT_TRUE(sprite.Children()[3]->Renderer()->flipX);
}

TEST(BuildingImageParts, ReinitializingReturnsThePartsFirst) {
  ImageRig rig;
  BuildingImage& image = rig.Image();
  image.Initialize(rig.Record("burgerStand"), ui::MaterialType::UIClip, FilterFallbackBehaviour::FullyLocked, 0.0f);
  BuildingImageChildObjectPool* pool = GlobalObjectPools::ImageChildPool();
  const size_t parts = pool->UsedCount() + pool->AvailableCount();
  EXPECT_EQ(3u, parts);
  // The last round has i = 99, which is odd, so the picture ends on the burger stand with its
  // three parts. If old parts were not returned before new ones are taken, the pool's total would
  // climb above 3.
  for (int i = 0; i < 100; ++i) {
    image.Initialize(rig.Record(i % 2 == 0 ? "oakTree" : "burgerStand"), ui::MaterialType::UIClip,
                     FilterFallbackBehaviour::FullyLocked, 0.0f);
  }
  EXPECT_EQ(parts, pool->UsedCount() + pool->AvailableCount());
  EXPECT_EQ(3u, image.Children().size());
  image.Deinitialize();
  EXPECT_EQ(0u, pool->UsedCount());
  EXPECT_FALSE(image.IsInitialized());
  EXPECT_FLOAT_EQ(0, image.preferredWidth());
}

TEST(BuildingImageParts, WithoutThePoolsAPictureShowsItsMainSpriteOnly) {
  ImageRig rig;
  BuildingImage& image = rig.Image();
  image.Initialize(rig.Record("burgerStand"), ui::MaterialType::UIClip, FilterFallbackBehaviour::FullyLocked, 0.0f);
  // The picture still holds three parts when their pool disappears, as happens when a scene ends,
  // so Deinitialize has no pool to return them to.
  GlobalObjectPools::ResetForTesting();
  // Parts pooled by a scene that is gone are dropped.
  image.Deinitialize();
  image.Initialize(rig.Record("burgerStand"), ui::MaterialType::UIClip, FilterFallbackBehaviour::FullyLocked, 0.0f);
  EXPECT_TRUE(image.Children().empty());
  EXPECT_TRUE(image.IsInitialized());
  EXPECT_TRUE(rig.fx.logs.Contains(host::LogLevel::Error, "No GlobalObjectPools"));
}

// A layout group that leaves its children's sizes alone: the picture is not its own layout root.
struct StillGroup final : host::Behaviour, host::ILayoutGroup {
  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override {}
};

TEST(BuildingImageLayout, APictureFitsItsRectKeepingItsAspect) {
  ImageRig rig;
  rig.canvas->Add<StillGroup>();
  BuildingImage& image = rig.Image();
  BuildingViewTemplate::Part square;
  square.sprite = NamedSprite("square", 64, 64);
  // Adding a template under a name already in use replaces it: the tree is now 64 × 64 instead of
  // 50 wide.
  BuildingsAssetCollection::AddAsset("oakTree", std::make_shared<const BuildingViewTemplate>(
                                                    "oakTree", square, std::vector<BuildingViewTemplate::Part>{},
                                                    std::vector<host::Vector2>{}));
  image.Initialize(rig.Record("oakTree"), ui::MaterialType::UIClip, FilterFallbackBehaviour::FullyLocked, 0.0f);
  EXPECT_FALSE(image.IsLayoutRoot());
  host::RectTransform& rect = host::RectTransform::Ensure(image.gameObject());
  // A square in 200 × 100 is bound by the height, so it becomes 100 × 100. Fitting enlarges it
  // beyond its 64 pixels, as the rect decides here.
  rect.SetSizeDelta({200, 100});
  image.SetLayoutHorizontal();
  image.SetLayoutVertical();
  const host::Rect root = host::RectTransform::Ensure(*image.gameObject().GetChild(0)).rect();
  EXPECT_FLOAT_EQ(100, root.width);
  EXPECT_FLOAT_EQ(100, root.height);

  // Its own root, it takes its preferred size.
  host::GameObject& loose = host::GameObject::Create("Loose");
  host::RectTransform::Ensure(loose);
  BuildingImage& alone = BuildingImage::Build(loose, {10, 10});
  // Without a parent there is no layout group above the picture, so it sizes itself. The limit of
  // 128 does not enlarge it, since upscaling is off, and it stays 64 wide.
  alone.gameObject().SetParent(nullptr);
  alone.Initialize(rig.Record("oakTree"), ui::MaterialType::UIClip, FilterFallbackBehaviour::FullyLocked, 128.0f);
  EXPECT_TRUE(alone.IsLayoutRoot());
  alone.SetLayoutHorizontal();
  alone.SetLayoutVertical();
  EXPECT_FLOAT_EQ(64, host::RectTransform::Ensure(alone.gameObject()).rect().width);
  // The picture was taken out of this object, so destroying the object would not destroy the
  // picture.
  host::DestroyNow(alone.gameObject());
  host::DestroyNow(loose);
}

TEST(BuildingSpriteMirror, FollowsTheTileEachTime) {
  ImageRig rig;
  BuildingSprite& sprite = BuildingSprite::Build(*rig.canvas);
  island::GridTile& tile = rig.Place("burgerStand", 5, 5);
  const BuildingViewTemplate& source = *BuildingsAssetCollection::TemplateFor(tile.Properties());
  tile.Flip(true);
  sprite.Initialize(tile.Properties(), &tile, source, "BuildingPreview", FilterFallbackBehaviour::FullyLocked);
  EXPECT_FLOAT_EQ(-1, sprite.gameObject().transform().localScale().x);
  tile.Flip(false);
  sprite.Initialize(tile.Properties(), &tile, source, "BuildingPreview", FilterFallbackBehaviour::FullyLocked);
  EXPECT_FLOAT_EQ(1, sprite.gameObject().transform().localScale().x);
  // The same sprite is used throughout, so each Initialize has to write the scale both ways. Here
  // the tile is flipped but not passed in, and the sprite must face the plain way.
  tile.Flip(true);
  sprite.Initialize(tile.Properties(), nullptr, source, "BuildingPreview", FilterFallbackBehaviour::FullyLocked);
  EXPECT_FLOAT_EQ(1, sprite.gameObject().transform().localScale().x);
}

}  // namespace
}  // namespace fernwake::views
