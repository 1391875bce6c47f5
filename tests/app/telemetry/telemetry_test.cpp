/*
 * Checks that telemetry calls go to an installed implementation or, without one, to the log and
 * the default recorder. The recorder and the installed implementation are shared by the whole
 * process, so the fixture clears the recorder around each test and a test that installs something
 * removes it again.
 */
#include "app/telemetry/telemetry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/core/log.h"

namespace fernwake::app {
namespace {

struct TelemetryTest : ::testing::Test {
  TelemetryTest() { TelemetryRecorder::Default().Clear(); }
  ~TelemetryTest() override { TelemetryRecorder::Default().Clear(); }
  host::LogCapture logs;
};

TEST_F(TelemetryTest, AHandledExceptionIsLoggedAndReportedAndTheGameGoesOn) {
  // The log and the recorder word the same exception differently, so each text is checked in full.
  ExceptionReporter::ReportExceptionWithoutExit(std::runtime_error("the model broke"));
  EXPECT_EQ(logs.Texts(host::LogLevel::Warning),
            std::vector<std::string>{"Handled exception occured: the model broke"});
  EXPECT_EQ(TelemetryRecorder::Default().Texts(),
            std::vector<std::string>{"ExceptionReporter.ReportExceptionWithoutExit(Handled exception: the model broke)"});
  EXPECT_EQ(ExceptionReporter::UserKey(), "");
}

// Counts the calls it takes and forwards nothing, so a call that reached it leaves no trace in the
// recorder.
struct CountingScreens final : IScreenView {
  void PushScreenView(const std::string& name) override { pushed.push_back(name); }
  void PopScreenView(const std::string&) override { ++popped; }
  void UpdateScreenView(const std::optional<std::string>&, const std::string& name) override { pushed.push_back(name); }
  std::vector<std::string> pushed;
  int popped = 0;
};

TEST_F(TelemetryTest, AnInstalledImplementationTakesTheCallsUntilItIsRemoved) {
  CountingScreens screens;
  EXPECT_EQ(ScreenView::Install(&screens), nullptr);
  ScreenView::PushScreenView("shop");
  ScreenView::PopScreenView("shop");
  // Install returns the implementation it replaces. It must be removed here because it is a local
  // object that the static view would otherwise still point to.
  EXPECT_EQ(ScreenView::Install(nullptr), &screens);
  ScreenView::PushScreenView("settings");
  EXPECT_EQ(screens.pushed, std::vector<std::string>{"shop"});
  EXPECT_EQ(screens.popped, 1);
  EXPECT_EQ(TelemetryRecorder::Default().Texts("ScreenView"),
            std::vector<std::string>{"ScreenView.PushScreenView(settings)"});
  EXPECT_TRUE(logs.Contains(host::LogLevel::Log, "[ScreenView]: PushScreenView(settings)"));
}

TEST_F(TelemetryTest, TheRecorderKeepsOnlyTheLatestCalls) {
  // The ids run from 0 to MaxKeptCalls + 4. Five calls are too many, so 0 to 4 drop out and "5" is
  // the oldest one left.
  for (size_t i = 0; i < TelemetryRecorder::MaxKeptCalls + 5; ++i) UserProperties::SetUserId(std::to_string(i));
  const auto& calls = TelemetryRecorder::Default().Calls();
  ASSERT_EQ(calls.size(), TelemetryRecorder::MaxKeptCalls);
  EXPECT_EQ(calls.front().arguments, std::vector<std::string>{"5"});
}

}  // namespace
}  // namespace fernwake::app
