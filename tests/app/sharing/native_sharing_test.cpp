/*
 * Drives the share button and the screenshot toggles with a recording share sheet in place of a
 * real one. A test first calls Initialize, which installs or clears the sheet's factory, builds
 * the settings from text and hands them to the static NativeSharingView; only then does it create
 * components, since they act on those settings when they are added. A screenshot routine runs
 * through the view to the recorder, which writes to the fixture's log at the end of the frame. The
 * view and the factory are static, so the fixture resets them around each test.
 */
#include "app/sharing/native_sharing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "support/minimal_balance.h"

namespace fernwake::app {
namespace {

// A share sheet that notes what it was asked to share.
class RecordingSharing final : public INativeSharing {
 public:
  // The log belongs to the fixture and is only pointed at, so it has to outlive the recorder and
  // its routines.
  explicit RecordingSharing(std::vector<std::string>* log) : log_(log) {}
  host::Routine CreateAndShareScreenshotFromScreenRoutine(std::string header, std::string body) override {
    return Share(log_, header, body);
  }
  std::shared_ptr<host::Texture> CreateRenderTextureFromCamera(const host::Camera&) override { return nullptr; }

 private:
  // Static and with parameters taken by value: the coroutine keeps its own copies, so it needs
  // neither this object nor the caller's strings once it is suspended.
  static host::Routine Share(std::vector<std::string>* log, std::string header, std::string body) {
    // The entry appears only after the end of the frame, so a test has to step the host before it
    // reads the log.
    co_yield host::EndOfFrame{};
    log->push_back("shared " + header + " / " + body);
  }
  std::vector<std::string>* log_;
};

class NativeSharingTest : public ::testing::Test {
 protected:
  NativeSharingTest() { NativeSharingView::ResetForTesting(); }
  ~NativeSharingTest() override {
    // The installed factory captures the fixture, so it must be gone before the fixture is.
    NativeSharing::InstallFactory({});
    NativeSharingView::ResetForTesting();
  }
  // The three balance groups from the smallest balance with the flag and the switch set.
  void Initialize(bool flag, bool cardPackSwitch, bool shareSheet) {
    if (shareSheet)
      NativeSharing::InstallFactory([this] { return std::make_unique<RecordingSharing>(&log); });
    else
      NativeSharing::InstallFactory({});
    // The keys that are set below are first taken out of the balance text, so the appended lines
    // do not compete with earlier values.
    std::string text = fernwake::testing::WithoutKeys(
        fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "featureFlags.nativeSharingButtonsEnabled"),
        "nativeSharingButtons.");
    text = fernwake::testing::WithoutKeys(text, "photoMode.downloadURL");
    text += "photoMode.downloadURL = https://store.example/fernwake\n";
    text += std::string("featureFlags.nativeSharingButtonsEnabled = ") + (flag ? "true" : "false") + "\n";
    text += std::string("nativeSharingButtons.cardPackButtonIsEnabled = ") + (cardPackSwitch ? "true" : "false") + "\n";
    auto root = PropertiesFileParser::ParsePropertyFileFormat(text);
    // Each group is built from its own part of the parsed tree by the given function, and the view
    // receives all three together with the popup queue.
    auto flags = root->GetPropertyDictionary(FeatureFlagProperties::PropertiesBaseKey,
                                             [](const IPropertyDictionary& d) { return FeatureFlagProperties(d); });
    auto buttons = root->GetPropertyDictionary(NativeSharingButtonProperties::PropertiesBaseKey,
                                               [](const IPropertyDictionary& d) { return NativeSharingButtonProperties(d); });
    auto photo = root->GetPropertyDictionary(PhotoModeProperties::PropertiesBaseKey,
                                             [](const IPropertyDictionary& d) { return PhotoModeProperties(d); });
    NativeSharingView::Initialize(flags, buttons, photo, popups);
  }

  host::HeadlessHost fx;
  // Declared before the popup manager, which is constructed with it.
  DialogIntermediary intermediary;
  PopupManager popups{intermediary};
  std::vector<std::string> log;
};

TEST_F(NativeSharingTest, AShareButtonShowsOnlyWithTheFlagItsSwitchAndAShareSheet) {
  struct Case {
    bool flag, cardPackSwitch, shareSheet, shown;
  } cases[] = {
      {true, true, true, true},
      {true, false, true, false},
      {false, true, true, false},
      {true, true, false, false},  // this host: no share sheet
  };
  // Each round initializes the view again and creates a new button. No frame is stepped before the
  // check, so the button has to hide its object while it is being added.
  for (const Case& c : cases) {
    Initialize(c.flag, c.cardPackSwitch, c.shareSheet);
    host::GameObject& object = host::GameObject::Create("share");
    object.Add<NativeSharingButton>();
    EXPECT_EQ(object.activeSelf(), c.shown) << c.flag << c.cardPackSwitch << c.shareSheet;
  }
  // The last round had no share sheet, so the address is available even when sharing is not.
  EXPECT_EQ(NativeSharingView::StoreDownloadURL(), "https://store.example/fernwake") << "taken from photo mode";
}

TEST_F(NativeSharingTest, PressingTheButtonOpensTheWorkInProgressNotice) {
  Initialize(true, true, true);
  host::GameObject& object = host::GameObject::Create("share");
  object.Add<NativeSharingButton>().OnShareButtonClicked();
  ASSERT_EQ(popups.OpenedPopupRequests().size(), 1u);
  auto* notice = dynamic_cast<GenericPopupRequest*>(popups.OpenedPopupRequests()[0].get());
  // The cast gives null for any other kind of popup, and the assertion stops the test before the
  // pointer is used.
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->AnalyticsScreenName, "WIP");
  EXPECT_TRUE(log.empty()) << "nothing is shared yet";
}

TEST_F(NativeSharingTest, ScreenshotTogglesShowThemselvesForTheScreenshot) {
  Initialize(true, true, true);
  host::GameObject& onlyInShot = host::GameObject::Create("watermark");
  onlyInShot.Add<NativeSharingScreenshotToggle>()._activeInScreenshot = true;
  host::GameObject& hiddenInShot = host::GameObject::Create("hud");
  // The flag keeps its default here, which makes this object the opposite case: visible in play
  // and hidden in the picture.
  hiddenInShot.Add<NativeSharingScreenshotToggle>();
  // Authored fields are set before creation in a scene: build the first one inactive, then show it.
  host::GameObject& authored = host::GameObject::Create("authored");
  authored.SetActive(false);
  authored.Add<NativeSharingScreenshotToggle>()._activeInScreenshot = true;
  authored.SetActive(true);
  EXPECT_FALSE(authored.activeSelf()) << "hidden from its creation on";

  std::vector<std::string> seen;
  // Subscribed after the toggles, so by the time this handler runs they have already switched
  // their objects. It records the state the screenshot would catch.
  NativeSharingView::BeforeScreenshotEvent().Subscribe([&] {
    seen.push_back(std::string("before ") + (authored.activeSelf() ? "shown" : "hidden") + " " +
                   (hiddenInShot.activeSelf() ? "shown" : "hidden"));
  });
  // One step carries the routine from the event through the share to the restoring of both
  // objects. The header comes from the view and only the body from the caller.
  fx.host.StartRoutine(NativeSharingView::ShareScreenshotRoutine("12:00"));
  fx.Step();
  EXPECT_EQ(log, std::vector<std::string>{"shared Fernwake / 12:00"});
  EXPECT_FALSE(authored.activeSelf());
  EXPECT_TRUE(hiddenInShot.activeSelf());
  EXPECT_EQ(seen, std::vector<std::string>{"before shown hidden"});

  // Four handlers were subscribed, three toggles and the test's own; a destroyed toggle must take
  // its handler with it, which leaves three. The hidden object still counts, as it has to hear the
  // event to show itself.
  host::DestroyNow(hiddenInShot);
  EXPECT_EQ(NativeSharingView::BeforeScreenshotEvent().Count(), 3u) << "two toggles and the test are left";
}

}  // namespace
}  // namespace fernwake::app
