/*
 * Exercises the photo mode and the entrance preview popup from request to close, against doubles
 * for sharing, the store, purchases and entrance styles. Each test opens a popup through the
 * fixture's manager, acts on it by click or direct call, steps frames so that queued work
 * finishes, then checks the popup's state beside what the doubles noted. The preview tests build
 * on the photo mode fixture because they need the same island view, camera and camera operator.
 * Photo mode popups appear only after a frame step, while a preview is expected open as soon as it
 * is requested.
 */
#include "views/island/photo_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/sharing/host_native_sharing.h"
#include "host/loop/screen.h"
#include "host/render/frame_renderer.h"
#include "host/render/image_codec.h"
#include "host/render/sprite.h"
#include "host/render/sprite_renderer.h"
#include "host/testing/pointer_actions.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "island_popup_doubles.h"
#include "island_popups_fixture.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"

namespace fernwake::views {
namespace {

using foundation::ZooEntranceStyleType;

// A share sheet that notes what it shares and hands out small pictures, keeping an eye on them.
class RecordingPhotoSharing final : public app::INativeSharing {
 public:
  // Kept apart from the sharing object because the factory hands that object away in a unique_ptr,
  // while the tests go on reading the log. The pictures are weak references, so that logging a
  // texture doesn't keep it alive.
  struct Log {
    std::vector<std::string> shared;
    std::vector<std::weak_ptr<host::Texture>> pictures;
    // Counts the pictures somebody still owns. Expired entries stay in the list, so
    // pictures.size() remains the number ever made: after three shots with one preview kept, the
    // size is 3 and Alive() is 1.
    size_t Alive() const {
      size_t n = 0;
      for (const auto& p : pictures) n += !p.expired();
      return n;
    }
  };
  explicit RecordingPhotoSharing(Log& log) : log(log) {}
  host::Routine CreateAndShareScreenshotFromScreenRoutine(std::string header, std::string body) override {
    return Share(&log, std::move(header), std::move(body));
  }
  std::shared_ptr<host::Texture> CreateRenderTextureFromCamera(const host::Camera&) override {
    auto texture = std::make_shared<host::Texture>(4, 4);
    log.pictures.push_back(texture);
    return texture;
  }

 private:
  // A static coroutine that takes the log by pointer and the strings by value: while it is
  // suspended, its frame depends on the log alone, neither on the sharing object nor on the
  // caller's strings. The log entry is written only once the routine is resumed, which lets a test
  // observe the popup while sharing is still under way.
  static host::Routine Share(Log* log, std::string header, std::string body) {
    co_yield host::EndOfFrame{};
    log->shared.push_back(header + " / " + body);
  }
  Log& log;
};

// An island view whose grid view the test gives.
class PhotoTestIslandView final : public BaseIslandView {
 public:
  void SetGridView(IsometricGridView* gridView) { _isometricGridView = gridView; }
};

// An islands manager that is never loading and reports whichever island view the fixture put in
// current.
class TestIslandsView final : public host::Behaviour, public ui::IIslandsManagerView {
 public:
  bool IsLoading() const override { return false; }
  void DisableCurrentIslandPointerInput() override {}
  ui::IBaseIslandView* CurrentIslandView() const override { return current.get(); }
  host::Event<ui::IBaseIslandView*>& IslandChangedEvent() override { return changed; }
  host::Ref<PhotoTestIslandView> current;
  host::Event<ui::IBaseIslandView*> changed;
};

class PhotoModeTest : public testing::IslandPopupTest {
 protected:
  // The sharing factory is installed before photoMode is initialized, since a view set up without
  // one reports itself disabled. The camera and the grid likewise exist before the operator view
  // that receives them.
  PhotoModeTest() {
    app::NativeSharing::InstallFactory([this] { return std::make_unique<RecordingPhotoSharing>(sharing); });
    // The island view with its camera and the camera operator view that drives it.
    host::GameObject& islandObject = host::GameObject::Create("IslandView", &islandsObject);
    islandView = &islandObject.Add<PhotoTestIslandView>();
    host::GameObject& cameraObject = host::GameObject::Create("IslandCamera", &islandObject);
    islandCamera = &cameraObject.Add<host::Camera>();
    // A known starting size: the preview test proves the zoom by finding a smaller value than 650.
    islandCamera->orthographicSize = 650;
    gridView = &host::GameObject::Create("Grid", &islandObject).Add<IslandIsometricGridView>();
    islandView->SetGridView(gridView);
    cameraOperator = &host::GameObject::Create("CameraOperator", &islandObject).Add<IslandCameraOperatorView>();
    cameraOperator->SetCameraToOperate(islandCamera);
    islandView->_islandCameraOperatorView = cameraOperator;
    cameraOperator->Initialize(fx.ui.timing, nullptr, nullptr, nullptr,
                               host::Bounds({0, 0, 0}, {100000, 100000, 0}), gridView, nullptr, nullptr);
    islandsView.current = islandView;
    photoMode.Initialize(&fx.Manager(), &properties.PhotoModeProperties(), &islandsView);
    Bind(&islandsView, &photoMode);
    photoMode.IsActiveChangedEvent.Subscribe([this](bool active) { changes.push_back(active); });
  }
  // The installed factory captures this fixture and writes to its log, so it must be gone before
  // the fixture is.
  ~PhotoModeTest() override { app::NativeSharing::InstallFactory(nullptr); }
  PhotoModePopup* Popup() const { return View<PhotoModePopup>(); }
  bool IslandInputOff() const { return inputDisable.IsDisabled(app::InputHandlerFlags::IslandInput); }

  RecordingPhotoSharing::Log sharing;
  // Declared ahead of islandsView, whose initializer adds a component to this object. Members are
  // initialized in declaration order.
  host::GameObject& islandsObject = host::GameObject::Create("IslandsManagerView");
  TestIslandsView& islandsView = islandsObject.Add<TestIslandsView>();
  PhotoTestIslandView* islandView = nullptr;
  host::Camera* islandCamera = nullptr;
  IsometricGridView* gridView = nullptr;
  IslandCameraOperatorView* cameraOperator = nullptr;
  PhotoModeView& photoMode = host::GameObject::Create("PhotoModeView").Add<PhotoModeView>();
  std::vector<bool> changes;
};

// Follows one full round: toggle, queued request, open popup, close. The close button alone has to
// end the mode, give the island input back and clear the view's request, with exactly one change
// event each way.
TEST_F(PhotoModeTest, TogglingOpensThePopupAndItsCloseEndsTheMode) {
  EXPECT_TRUE(photoMode.IsEnabled());
  photoMode.ToggleScreenshotTool();
  EXPECT_TRUE(photoMode.IsActive());
  fx.Step();  // the request waits in the queue for a frame
  PhotoModePopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->AnalyticsScreenName(), "screenshot_tool");
  EXPECT_EQ(popup->State(), PhotoModePopup::PopupState::TakeScreenshot);
  EXPECT_TRUE(IslandInputOff());
  EXPECT_EQ(Shown(popup->_downloadLinkText), properties.PhotoModeProperties().DownloadURL());
  EXPECT_TRUE(fx.hudRegionUpdater.IsActive(popup->Request()->HiddenHudRegion()));

  popup->OnCloseClicked();
  fx.Step(10);
  EXPECT_FALSE(photoMode.IsActive());
  EXPECT_FALSE(IslandInputOff());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(photoMode.PopupRequest(), nullptr);
}

TEST_F(PhotoModeTest, ASecondToggleTakesBackTheQueuedRequest) {
  // The request waits in the queue for the next frame; the second toggle comes first.
  photoMode.ToggleScreenshotTool();
  // Held in a local because the view gives up its own request when the mode ends, and the manager
  // is asked about this one afterwards.
  auto request = photoMode.PopupRequest();
  ASSERT_NE(request, nullptr);
  photoMode.ToggleScreenshotTool();
  EXPECT_FALSE(fx.Manager().IsPopupRequested(request));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  fx.Step(3);
  // Either outcome is fine, no popup view at all or one that isn't open, as long as nothing comes
  // up in the later frames.
  EXPECT_TRUE(Popup() == nullptr || !Popup()->IsOpen());
  // Without sharing the mode stays off.
  app::NativeSharing::InstallFactory(nullptr);
  // A fresh view is needed here, as the fixture's own was initialized while sharing was available.
  PhotoModeView& bare = host::GameObject::Create("Bare").Add<PhotoModeView>();
  bare.Initialize(&fx.Manager(), &properties.PhotoModeProperties(), &islandsView);
  EXPECT_FALSE(bare.IsEnabled());
  bare.ToggleScreenshotTool();
  EXPECT_FALSE(bare.IsActive());
}

TEST_F(PhotoModeTest, TakingDiscardingAndSharing) {
  // Distinct figures, so that a mix-up of the two labels would show: 12 citizens and 3 employees.
  state.AddGlobalPopulation(12);
  state.AddGlobalEmployees(3);
  photoMode.ToggleScreenshotTool();
  fx.Step();
  PhotoModePopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  host::Click(popup->_takeButton->gameObject());
  fx.Step(5);
  EXPECT_EQ(popup->State(), PhotoModePopup::PopupState::ShareScreenshot);
  ASSERT_NE(popup->RenderTexture(), nullptr);
  // The preview sprite must use the popup's own texture rather than a second one, otherwise the
  // count of living pictures below would not come out at one.
  EXPECT_EQ(popup->_screenshotImage->sprite()->texture, popup->RenderTexture());
  EXPECT_EQ(Shown(popup->_islandNameText), "My island");
  EXPECT_EQ(Shown(popup->_citizensText), "12");
  EXPECT_EQ(Shown(popup->_employeesText), "3");
  EXPECT_TRUE(popup->_shareScreenshotRoot->activeSelf());
  EXPECT_FALSE(popup->_takeScreenshotRoot->activeSelf());

  // A second picture replaces the first: one preview at a time.
  popup->OnDiscardScreenshotClicked();
  EXPECT_EQ(popup->State(), PhotoModePopup::PopupState::TakeScreenshot);
  EXPECT_EQ(popup->RenderTexture(), nullptr);
  popup->OnTakeScreenshotClicked();
  fx.Step(5);
  // Taken straight over the previous picture without a discard, so the popup itself has to release
  // the old texture.
  popup->OnTakeScreenshotClicked();
  fx.Step(5);
  // One picture came from the click, one after the discard and one on top of that, which makes
  // three; only the last still has an owner.
  EXPECT_EQ(sharing.pictures.size(), 3u);
  EXPECT_EQ(sharing.Alive(), 1u);

  host::Click(popup->_shareButton->gameObject());
  // Checked before any frame step: the share routine is waiting for the end of the frame, so the
  // popup is still generating and the listed elements are hidden.
  EXPECT_EQ(popup->State(), PhotoModePopup::PopupState::GenerateScreenshot);
  for (const auto& hidden : popup->_disableBeforeSharing) EXPECT_FALSE(hidden->activeSelf());
  fx.Step();
  EXPECT_EQ(sharing.shared, (std::vector<std::string>{"Fernwake / " + properties.PhotoModeProperties().ShareText()}));
  EXPECT_EQ(popup->State(), PhotoModePopup::PopupState::ShareScreenshot);
  for (const auto& shown : popup->_disableBeforeSharing) EXPECT_TRUE(shown->activeSelf());

  // Taking the request away must also release the last preview texture. The popup pointer isn't
  // used after this.
  fx.Manager().RemovePopupRequest(photoMode.PopupRequest(), true);
  EXPECT_EQ(sharing.Alive(), 0u);
}

// ---- the preview popup ----

class PreviewModeTest : public PhotoModeTest {
 protected:
  PreviewModeTest() {
    fx.model.EntranceStyles = &styles;
    fx.model.Store = &store;
    fx.model.Purchases = &purchases;
    store.products = {testing::Product("entrance_jungle"), testing::Product("entrance_arctic")};
    // The base constructor has already bound once, before the model entries above were set, so the
    // binding is repeated with them in place.
    Bind(&islandsView, &photoMode);
  }
  // Requests the Arctic preview and returns its view without stepping a frame. The request stays
  // in the fixture, and the result can be null if no view was made.
  PreviewModePopup* OpenPreview() {
    request = std::make_shared<island::PreviewModePopupRequest>(arctic, foundation::GridPoint(81, 112));
    fx.Manager().RequestSinglePopup(request);
    return View<PreviewModePopup>();
  }

  testing::FakeZooEntranceStylesManager styles;
  testing::FakeZooEntranceStyle arctic{ZooEntranceStyleType::Arctic, "entrance_arctic"};
  testing::FakeStore store;
  testing::FakePurchases purchases;
  std::shared_ptr<island::PreviewModePopupRequest> request;
};

TEST_F(PreviewModeTest, ShowsTheStyleFliesThereAndRestoresItWhenLeftWithoutBuying) {
  PreviewModePopup* popup = OpenPreview();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->AnalyticsScreenName(), "preview_mode_popup");
  // Comparing the whole list also proves that nothing was applied or returned on opening.
  EXPECT_EQ(styles.calls, (std::vector<std::string>{"preview Arctic"}));
  EXPECT_EQ(Shown(popup->_headerText), "Buy the Arctic style");
  EXPECT_TRUE(inputDisable.IsDisabled(app::InputHandlerFlags::Island));
  EXPECT_TRUE(cameraOperator->IsAnimating());
  fx.Step(10);
  // Towards 350, as far as the camera's own limits let it.
  EXPECT_LT(islandCamera->orthographicSize, 650.0f);

  popup->OnCloseClicked();
  fx.Step(10);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(styles.calls.back(), "return");
  EXPECT_EQ(styles.shown, ZooEntranceStyleType::Default);
  EXPECT_FALSE(inputDisable.IsDisabled(app::InputHandlerFlags::Island));
}

// No close runs here, so the view's destruction alone has to bring back the default style and
// release the island input.
TEST_F(PreviewModeTest, APreviewDestroyedWhileOpenRestoresTheActiveStyle) {
  PreviewModePopup* popup = OpenPreview();
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(styles.shown, ZooEntranceStyleType::Arctic);
  host::DestroyNow(popup->gameObject());
  EXPECT_EQ(styles.shown, ZooEntranceStyleType::Default);
  EXPECT_FALSE(inputDisable.IsDisabled(app::InputHandlerFlags::Island));
}

TEST_F(PreviewModeTest, BuyingAppliesTheStyleAndClosesWithoutRestoring) {
  PreviewModePopup* popup = OpenPreview();
  host::Click(popup->_iapButton->gameObject());
  ASSERT_EQ(purchases.bought, (std::vector<std::string>{"entrance_arctic"}));
  // The click only starts the purchase; this call delivers it, and the style is applied within it,
  // before any frame is stepped.
  purchases.CollectAll();
  EXPECT_EQ(styles.calls, (std::vector<std::string>{"preview Arctic", "apply Arctic"}));
  fx.Step(10);
  EXPECT_FALSE(popup->IsOpen());
  // Still Arctic once the popup has closed, so the close after a purchase skipped the return that
  // an ordinary close makes.
  EXPECT_EQ(styles.shown, ZooEntranceStyleType::Arctic);
  EXPECT_FALSE(inputDisable.IsDisabled(app::InputHandlerFlags::Island));
}

// The purchase is started, the preview closed, and the same popup view reopened for Jungle before
// the purchase arrives. The Arctic style must still be applied, but the newer request must
// survive.
TEST_F(PreviewModeTest, APurchaseCollectedAfterTheCloseAppliesTheStyleAndClosesNothing) {
  PreviewModePopup* popup = OpenPreview();
  host::Click(popup->_iapButton->gameObject());
  popup->OnCloseClicked();
  fx.Step(10);
  ASSERT_FALSE(popup->IsOpen());
  EXPECT_EQ(styles.calls.back(), "return");
  // The popup shows another style meanwhile: the late purchase leaves it open.
  testing::FakeZooEntranceStyle jungle{ZooEntranceStyleType::Jungle, "entrance_jungle"};
  auto next = std::make_shared<island::PreviewModePopupRequest>(jungle, foundation::GridPoint(81, 112));
  fx.Manager().RequestSinglePopup(next);
  ASSERT_TRUE(popup->IsOpen());
  purchases.CollectAll();
  EXPECT_EQ(styles.calls.back(), "apply Arctic");
  EXPECT_TRUE(arctic.IsPurchased());
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(fx.Manager().IsPopupRequested(next));
}

}  // namespace
}  // namespace fernwake::views
