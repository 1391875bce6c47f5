/*
 * Checks how the answer of the native consent dialog becomes a bool event on the main thread, and
 * what the bridge returns when its Java class is missing. An answer travels as a text message to
 * the object named ConsentRequester_Receiver, waits for a frame, and is then raised through
 * ConsentReceivedEvent, where the fixture records it. The requester and the Java registry are
 * static, so they are reset around each test.
 */
#include "ads/consent/consent_requester.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/core/event_subscription.h"
#include "host/native/java.h"
#include "host/native/native_messages.h"
#include "host/scenes/find.h"
#include "host/sdk/consent_dialog.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"

namespace fernwake::ads {
namespace {

using host::sdk::ConsentDialog;
using host::sdk::ConsentDialogAction;

// The bridge over the dialog stand-in, with a fresh preference store and the answers recorded.
class ConsentRequesterTest : public ::testing::Test {
 protected:
  ConsentRequesterTest() {
    host::java::FakeRegistry::ResetForTesting();
    ConsentRequester::ResetForTesting();
    ConsentRequester::Initialize();
    // Subscribing comes after Initialize so that the handler belongs to the freshly set up
    // requester and not to the state just reset.
    recorded.emplace(ConsentRequester::ConsentReceivedEvent(), [this](bool success) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread) << "answers are raised on the main thread";
      answers.push_back(success);
    });
  }
  ~ConsentRequesterTest() override {
    // The subscription ends first, so its handler, which writes into this fixture, is gone before
    // the requester is reset.
    recorded.reset();
    ConsentRequester::ResetForTesting();
    host::java::FakeRegistry::ResetForTesting();
  }

  void Show() { ConsentRequester::Instance().ShowConsentDialog("title", "message", "tos", "accept"); }
  // Workers are joined before stepping; otherwise an answer sent from a worker thread might arrive
  // after the last frame and the test would depend on timing.
  void Frames(int n = 2) {
    ConsentDialog::JoinWorkers();
    fx.Step(n);
  }

  host::HeadlessHost fx{1.0f};
  host::MemoryPrefStore prefs;
  // Refers to prefs and so must be declared after it: it is then built later and destroyed
  // earlier.
  host::ScopedEnginePrefs scopedPrefs{prefs};
  std::thread::id mainThread = std::this_thread::get_id();
  std::vector<bool> answers;
  std::optional<host::EventSubscription<bool>> recorded;
};

// The comparison is exact: neither case nor trailing spaces are forgiven, so "True" and "true "
// both count as a refusal. The last case repeats "true" from another thread.
TEST_F(ConsentRequesterTest, OnlyExactlyTrueIsConsent) {
  struct Case {
    const char* message;
    bool worker;
    bool success;
  } cases[] = {
      {"true", false, true}, {"false", false, false}, {"True", false, false},
      {"", false, false},    {"true ", false, false}, {"true", true, true},
  };
  for (const Case& c : cases) {
    answers.clear();
    if (c.worker) {
      // Joining at once keeps the captured references valid and makes sure the message is
      // delivered before the check below.
      std::thread([&] { host::native::NativeMessages::Deliver("ConsentRequester_Receiver", "ConsentRequestCallback", c.message); })
          .join();
    } else {
      host::native::NativeMessages::Deliver("ConsentRequester_Receiver", "ConsentRequestCallback", c.message);
    }
    // Even a message delivered on the main thread is held back until a frame runs, so handlers are
    // never called from inside Deliver.
    EXPECT_TRUE(answers.empty()) << "'" << c.message << "' waits for the main thread";
    Frames();
    EXPECT_EQ(answers, std::vector<bool>{c.success}) << "'" << c.message << "'";
  }
}

TEST_F(ConsentRequesterTest, TheDialogAnswersThroughTheReceiverAndKeepsTheAnswer) {
  IConsentRequester& requester = ConsentRequester::Instance();
  EXPECT_FALSE(requester.HasConsent());
  EXPECT_FALSE(requester.HasRequestedConsent());
  ConsentDialog::SetAnswerOnWorkerThread(true);
  Show();
  Frames();
  EXPECT_EQ(answers, std::vector<bool>{true});
  ASSERT_TRUE(ConsentDialog::LastTexts());
  EXPECT_EQ(ConsentDialog::LastTexts()->tosButtonLabel, "tos");
  EXPECT_TRUE(requester.HasConsent());
  EXPECT_TRUE(requester.HasRequestedConsent());
  // A Unix time in seconds has ten digits and would fail this bound, so the stamp has to be in
  // milliseconds.
  EXPECT_GT(requester.ConsentRequestTimeStamp(), 1'700'000'000'000);
  EXPECT_FALSE(requester.IsShowingConsentDialog());
  requester.ResetConsent();
  EXPECT_FALSE(requester.HasConsent());
  EXPECT_EQ(requester.ConsentRequestTimeStamp(), 0);
}

TEST_F(ConsentRequesterTest, TheReceiverSurvivesSceneChanges) {
  fx.SwitchScene();
  // Messages are addressed by object name. If the receiver went away with the old scene, the
  // dialog's answer would find nobody.
  EXPECT_NE(host::FindByName("ConsentRequester_Receiver"), nullptr);
  Show();
  Frames();
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(ConsentRequesterTest, AFailedShowAnswersNoConsent) {
  // A dialog that cannot be shown still produces an answer, false, so a caller waiting for the
  // event is not left hanging.
  ConsentDialog::SetAction(ConsentDialogAction::Fail);
  Show();
  Frames();
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error,
                               "[AndroidConsentRequester] Failed to call 'ShowConsentDialog'.\n "));
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ConsentRequesterTest, ADialogLeftOpenAnswersNothingUntilClosed) {
  ConsentDialog::SetAction(ConsentDialogAction::Never);
  Show();
  Frames();
  EXPECT_TRUE(ConsentRequester::Instance().IsShowingConsentDialog());
  EXPECT_TRUE(answers.empty());
  // Closes the dialog that is already open, without another Show. Closing is neither true nor
  // false, so the event stays silent.
  ConsentDialog::SetAction(ConsentDialogAction::Close);
  EXPECT_FALSE(ConsentRequester::Instance().IsShowingConsentDialog());
  Frames();
  EXPECT_TRUE(answers.empty()) << "a closed dialog gives no answer";
}

TEST_F(ConsentRequesterTest, WithoutThePluginEachCallLogsAndAnswersItsFallback) {
  host::java::FakeRegistry::Unregister(Internal::AndroidConsentRequester::NativeClassName);
  Internal::AndroidConsentRequester requester;
  // Without the class, IsLocatedInEU falls back to true, while the other queries fall back to
  // false or 0. ResetConsent returns nothing, so its entry just reports true and leaves the
  // logging to be checked.
  struct Case {
    const char* member;
    std::function<bool()> answersFallback;
  } cases[] = {
      {"IsLocatedInEU", [&] { return requester.IsLocatedInEU() == true; }},
      {"HasRequestedConsent", [&] { return requester.HasRequestedConsent() == false; }},
      {"HasConsent", [&] { return requester.HasConsent() == false; }},
      {"ConsentRequestTimeStamp", [&] { return requester.ConsentRequestTimeStamp() == 0; }},
      {"IsShowingConsentDialog", [&] { return requester.IsShowingConsentDialog() == false; }},
      {"ResetConsent", [&] { requester.ResetConsent(); return true; }},
  };
  for (const Case& c : cases) {
    // Counted anew for each member, so that every call must log exactly one error of its own.
    const size_t errors = fx.logs.Count(host::LogLevel::Error);
    EXPECT_TRUE(c.answersFallback()) << c.member;
    EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), errors + 1) << c.member;
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, std::string("[AndroidConsentRequester] Failed to call '") +
                                                            c.member + "'.\n java.lang.ClassNotFoundException"))
        << c.member;
  }
  // The failing calls must not leave Java handles open either.
  EXPECT_EQ(host::java::FakeRegistry::OpenHandles(), 0);
}

TEST_F(ConsentRequesterTest, TheDummyGivesConsentAtOnce) {
  Internal::DummyConsentRequester dummy;
  EXPECT_TRUE(dummy.HasConsent());
  EXPECT_FALSE(dummy.IsLocatedInEU());
  // No dialog is involved, yet the answer arrives through the same event as a real one, so
  // listeners need no special case.
  dummy.ShowConsentDialog("t", "m", "tos", "a");
  Frames();
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[ConsentRequester] On Device a consent dialog would be shown."));
  EXPECT_EQ(answers, std::vector<bool>{true});
}

}  // namespace
}  // namespace fernwake::ads
