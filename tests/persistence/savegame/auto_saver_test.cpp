#include "persistence/savegame/auto_saver.h"

#include <gtest/gtest.h>

#include "host/storage/file_system.h"
#include "host/testing/headless_host.h"

namespace fernwake::persistence {
namespace {

// Counts saves and stamps them with the host's real time.
class CountingController : public IStorageController {
 public:
  explicit CountingController(host::HeadlessHost& fx) : fx_(fx), file_(SaveFile::New("/pkg/auto.dat")) {}
  std::shared_ptr<SaveFile> Serialize() override {
    times.push_back(fx_.clocks().realtimeSinceStartup);
    file_->Root()->Set("saves", static_cast<int32_t>(times.size()));
    return file_;
  }
  std::vector<double> times;

 private:
  host::HeadlessHost& fx_;
  std::shared_ptr<SaveFile> file_;
};

class AutoSaverTest : public ::testing::Test {
 protected:
  AutoSaverTest() : scope(memory) {}
  host::MemoryFileSystem memory;
  host::ScopedFileSystem scope;
  host::HeadlessHost fx{0.5f};  // two frames per second keep the runs short
  CountingController controller{fx};
};

TEST_F(AutoSaverTest, SavesEveryIntervalAndOnPauseThenStartsOver) {
  AutoSaver saver(&controller, "PackageAutoSaver", 60.0f);
  fx.Run(59.0);
  EXPECT_TRUE(controller.times.empty());  // the first save comes one full interval after the start
  fx.Run(62.0);                           // to 121 s
  ASSERT_EQ(controller.times.size(), 2u);
  EXPECT_NEAR(controller.times[0], 60.0, 0.51);
  EXPECT_NEAR(controller.times[1], 120.0, 0.51);
  EXPECT_TRUE(memory.FileExists("/pkg/auto.dat"));

  fx.Background(30.0);  // paused at 121 s: saves at once; resumed at 151 s
  ASSERT_EQ(controller.times.size(), 3u);
  EXPECT_NEAR(controller.times[2], 121.0, 0.51);
  fx.Run(59.0);
  EXPECT_EQ(controller.times.size(), 3u);
  fx.Run(2.0);
  ASSERT_EQ(controller.times.size(), 4u);
  EXPECT_NEAR(controller.times[3], 211.0, 0.51);  // 60 s after the resume
}

TEST_F(AutoSaverTest, SavesOnQuitAndSurvivesSceneChanges) {
  AutoSaver saver(&controller, "PackageAutoSaver", 60.0f);
  fx.SwitchScene();
  ASSERT_NE(saver.Component(), nullptr);
  fx.Run(10.0);
  fx.host.Quit();
  EXPECT_EQ(controller.times.size(), 1u);
}

TEST_F(AutoSaverTest, ReleaseStopsWithoutSavingAndNoControllerSavesNothing) {
  {
    AutoSaver saver(&controller, "PackageAutoSaver", 60.0f);
    fx.Run(30.0);
    AutoSaverComponent* component = saver.Component();
    saver.Release();
    // Until the object goes at the end of the frame, a resume restarts nothing.
    EXPECT_EQ(component->RunningRoutines(), 0u);
    fx.host.EnterBackground();
    fx.host.ReturnToForeground();
    EXPECT_EQ(component->RunningRoutines(), 0u);
    fx.Step();
    EXPECT_EQ(saver.Component(), nullptr);
  }
  fx.Run(120.0);
  EXPECT_TRUE(controller.times.empty());

  AutoSaver idle(nullptr, "Idle", 1.0f);
  fx.Run(5.0);
  fx.Background(1.0);
  fx.host.Quit();
  EXPECT_TRUE(controller.times.empty());
}

TEST_F(AutoSaverTest, InitializeRestartsTheInterval) {
  AutoSaver saver(&controller, "PackageAutoSaver", 60.0f);
  fx.Run(50.0);
  saver.Component()->Initialize(&controller, 20.0f);
  fx.Run(19.0);
  EXPECT_TRUE(controller.times.empty());
  fx.Run(2.0);
  ASSERT_EQ(controller.times.size(), 1u);
  EXPECT_NEAR(controller.times[0], 70.0, 0.51);
}

}  // namespace
}  // namespace fernwake::persistence
