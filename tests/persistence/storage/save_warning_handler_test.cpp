/*
 * Drives failed saves through a StorageController and checks which popup StorageWarningHandler
 * asks for. The fixture lays a fault-injecting file system over one in memory: a test picks an
 * operation to fail and calls Save, the controller records a warning and raises its failure event,
 * and the handler turns that warning into a popup kept by the recorder. A handler stands for one
 * game, so it shows one popup at most, while a later handler on the same controller may show the
 * warning again.
 */
#include "persistence/storage/save_warning_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/build/game_constants.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "persistence/storage/storage_controller.h"

namespace fernwake::persistence {
namespace {

class RecordingPopups final : public ISaveWarningPopups {
 public:
  void RequestSinglePopup(MessagePopup popup) override { single.push_back(std::move(popup)); }
  std::vector<MessagePopup> single;
};

struct WarningFixture {
  static host::MemoryFileSystem& WithDataFolder(host::MemoryFileSystem& fs) {
    fs.CreateDirectory("/data");
    return fs;
  }
  host::MemoryFileSystem memory;
  // Members are built in declaration order, so this reference makes the folder exist before files
  // and the controller are constructed.
  host::MemoryFileSystem& ready = WithDataFolder(memory);
  host::FaultyFileSystem files{memory};
  host::MemoryPrefStore prefs;
  StorageController controller{"/data",
                               [] { return foundation::DateTime(2030, 5, 1, 0, 0, 0, foundation::DateTimeKind::Utc); },
                               &files, &prefs};
  RecordingPopups popups;
};

// A null text becomes a visible marker, so a missing title shows up as a plain mismatch instead of
// a null access.
std::string Text(const foundation::LocalizedString& s) { return s ? s->ToString() : std::string("<none>"); }

TEST(StorageWarningHandlerTest, EachWarningGivesItsPopupOncePerGame) {
  struct Case {
    const char* name;
    host::FileOp op;
    host::FaultKind fault;
    StorageWarning warning;
    const char* title;
    const char* bodyKey;
    bool mentionsSupport;
  };
  const Case cases[] = {
      {"full disk", host::FileOp::Write, host::FaultKind::DiskFull, StorageWarning::DiskFull, "disk_full_title",
       "storage.disk_full_warning", false},
      {"folder not allowed", host::FileOp::CreateDirectory, host::FaultKind::AccessDenied,
       StorageWarning::CreateDirectoryUnauthorizedException, "disk_warning_title", "storage.cannot_save_warning", true},
      {"other failure", host::FileOp::Write, host::FaultKind::IoError, StorageWarning::Unknown, "disk_warning_title",
       "storage.cannot_save_warning", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture per row keeps the fault plan, the stored warning and the handler's shown state
    // out of the next row.
    WarningFixture fx;
    StorageWarningHandler handler(fx.popups, fx.controller);
    EXPECT_TRUE(fx.popups.single.empty());

    fx.files.Plan().FailAlways(c.op, c.fault);
    fx.controller.Save();
    ASSERT_EQ(fx.controller.GetStorageWarning(), c.warning);
    ASSERT_EQ(fx.popups.single.size(), 1u);

    const MessagePopup& popup = fx.popups.single[0];
    EXPECT_EQ(popup.AnalyticsScreenName, "storage_warning");
    EXPECT_TRUE(popup.Dismissable);
    EXPECT_EQ(Text(popup.Title), "[KeyString=" + std::string(c.title) + "]");
    EXPECT_NE(Text(popup.Body).find("[KeyString=" + std::string(c.bodyKey) + "]"), std::string::npos);
    const std::string support = "[Literal=" + foundation::VRNGameConstants::Settings().SupportEmailAddress + "]";
    // Comparing the search result with the flag tests both ways: the disk-full row fails if the
    // address appears, the other two fail if it is missing.
    EXPECT_EQ(Text(popup.Body).find(support) != std::string::npos, c.mentionsSupport) << Text(popup.Body);
    EXPECT_FALSE(popup.OkAction);

    // A second failure in the same game shows nothing more.
    fx.controller.Save();
    EXPECT_EQ(fx.popups.single.size(), 1u);
  }
}

TEST(StorageWarningHandlerTest, NewGameShowsALeftOverWarningAtOnce) {
  WarningFixture fx;
  fx.files.Plan().FailAlways(host::FileOp::Write, host::FaultKind::DiskFull);
  {
    StorageWarningHandler first(fx.popups, fx.controller);
    fx.controller.Save();
    EXPECT_EQ(fx.popups.single.size(), 1u);
  }
  // The controller still holds DiskFull from the save above, so construction alone takes the count
  // from 1 to 2, and the next save adds none.
  StorageWarningHandler second(fx.popups, fx.controller);
  EXPECT_EQ(fx.popups.single.size(), 2u);
  fx.controller.Save();
  EXPECT_EQ(fx.popups.single.size(), 2u);
}

TEST(StorageWarningHandlerTest, NoWarningOrReleasedHandlerShowsNothing) {
  WarningFixture fx;
  StorageWarningHandler handler(fx.popups, fx.controller);
  // A failure that left no classification.
  fx.controller.SaveFailedEvent.Raise();
  fx.controller.Save();
  EXPECT_TRUE(fx.popups.single.empty());

  handler.Release();
  // A repeated release has to be accepted. The empty event then shows that the subscription is
  // gone, so the real failure below finds no listener.
  handler.Release();
  EXPECT_TRUE(fx.controller.SaveFailedEvent.Empty());
  fx.files.Plan().FailAlways(host::FileOp::Write, host::FaultKind::DiskFull);
  fx.controller.Save();
  EXPECT_TRUE(fx.popups.single.empty());
}

}  // namespace
}  // namespace fernwake::persistence
