/*
 * Tests account deletion at two levels: a request that runs a list of steps in order, and the
 * deleter as a whole against a fake backend, fake game services and a fake transport. The fakes
 * answer inside the call that asks them, while the game API delete goes over the transport and
 * moves on as the test runs frames. The deleter tests share one fixture, whose web identity is
 * user 5 with key K5; a deletion that succeeds forgets it and one that fails must keep it.
 * Expected call lists and request counts show how far a deletion got before it stopped.
 */
#include "backend/accounts/accounts_deleter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/web/web_fixture.h"
#include "backend/accounts/accounts_deletion_request.h"
#include "foundation/routines/routine_runner.h"
#include "host/net/fake_transport.h"

namespace fernwake::backend {
namespace {

using R = host::FakeTransport::Reply;

// A step whose outcome the test gives when it is started.
class ScriptedProcess final : public IAccountDeletionProcess {
 public:
  ScriptedProcess(std::string name, std::vector<std::string>& started, std::optional<bool> outcome)
      : _name(std::move(name)), _started(started), _outcome(outcome) {}
  bool IsCompleted() const override { return completed; }
  host::Event<bool>& ProcessFinishedEvent() override { return finished; }
  void StartProcess() override {
    // Logged before the outcome is raised. Raising it can start the next step from inside this
    // call, so logging afterwards would record the steps in reverse.
    _started.push_back(_name);
    if (_outcome) Finish(*_outcome);
  }
  void Finish(bool success) {
    // Set before the event so that a handler asking IsCompleted() already sees true. A failed step
    // sets it as well; the flag carried by the event is what tells the two apart.
    completed = true;
    finished.Raise(success);
  }
  bool completed = false;
  host::Event<bool> finished;

 private:
  std::string _name;
  // One list shared by the steps of a request, which is how their relative order shows. The test
  // owns it and must keep it alive as long as the steps.
  std::vector<std::string>& _started;
  std::optional<bool> _outcome;
};

TEST(AccountsDeletionRequestTest, StepsRunInOrderAndTheFirstFailureEndsTheRequest) {
  struct Case {
    const char* name;
    std::vector<std::optional<bool>> outcomes;  // none: the step never answers
    bool firstAlreadyCompleted;
    std::vector<std::string> started;
    const char* outcome;  // "completed", "failed" or "" (still running)
  };
  // In "the second fails", a succeeds and b is started, b answers false, and c must stay out of
  // the started list. In the skipped case a is complete beforehand, so the list begins with b.
  const Case cases[] = {
      {"all succeed", {true, true, true}, false, {"a", "b", "c"}, "completed"},
      {"the second fails", {true, false, true}, false, {"a", "b"}, "failed"},
      {"the first fails", {false, true, true}, false, {"a"}, "failed"},
      {"a completed step is skipped", {true, true, true}, true, {"b", "c"}, "completed"},
      {"a step that never answers holds the rest", {true, std::nullopt, true}, false, {"a", "b"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> started;
    std::vector<std::unique_ptr<IAccountDeletionProcess>> processes;
    const char* names[] = {"a", "b", "c"};
    for (size_t i = 0; i < 3; ++i) processes.push_back(std::make_unique<ScriptedProcess>(names[i], started, c.outcomes[i]));
    // Has to happen before the steps are moved into the request. The cast holds because the loop
    // above makes nothing but ScriptedProcess objects.
    if (c.firstAlreadyCompleted) static_cast<ScriptedProcess&>(*processes[0]).completed = true;
    AccountsDeletionRequest request(std::move(processes));
    std::string outcome;
    int events = 0;
    // Both handlers are attached before StartProcess(), since scripted steps finish inside that
    // call and a later subscriber would miss the result. Counting the events as well catches a
    // request that reports twice, or reports both results.
    request.CompletedEvent.Subscribe([&] { outcome = "completed", ++events; });
    request.RequestFailedEvent.Subscribe([&] { outcome = "failed", ++events; });
    request.StartProcess();
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(events, outcome.empty() ? 0 : 1);
    EXPECT_EQ(request.IsCompleted(), outcome == "completed");
  }
}

// The game-side backend server and its sign-in, scripted.
class FakeBackend final : public IAccountDeletionBackend {
 public:
  bool IsAuthenticated() const override { return authenticated; }
  bool SocialAuthenticationAllowed() const override { return socialAllowed; }
  // State changes before the callback in these three calls, because the callback may go straight
  // on to the next step, which then reads authenticated and socialAllowed. A scripted failure
  // returns through onError and leaves the state as it was.
  void AutoAuthenticate(std::function<void()> onSuccess, std::function<void()> onError) override {
    calls.push_back("AutoAuthenticate");
    if (!signInWorks) return onError();
    authenticated = true;
    onSuccess();
  }
  void DeleteAccount(std::function<void()> onSuccess, std::function<void()> onError) override {
    calls.push_back("DeleteAccount");
    if (!deleteWorks) return onError();
    accountExists = false;
    onSuccess();
  }
  void DisableSocialAuthentication(std::function<void()> onSuccess, std::function<void()> onError) override {
    calls.push_back("DisableSocialAuthentication");
    if (!disableWorks) return onError();
    // Switching sign-in off also signs the player out. Both flags are then false, the state in
    // which a later deletion finds nothing left to do on this side.
    authenticated = false;
    socialAllowed = false;
    onSuccess();
  }

  bool authenticated = true;
  bool socialAllowed = true;
  bool signInWorks = true;
  bool deleteWorks = true;
  bool disableWorks = true;
  bool accountExists = true;
  std::vector<std::string> calls;
};

class FakeGameServices final : public IGameServicesSignIn {
 public:
  bool IsAuthenticated() const override { return authenticated; }
  void SignOut() override {
    authenticated = false;
    ++signOuts;
  }
  bool authenticated = true;
  int signOuts = 0;
};

class AccountsDeleterTest : public app::testing::WebTest {
 protected:
  static constexpr const char* kApiUrl = "https://api.fern.test/v2/fern/api.php";

  AccountsDeleterTest() {
    web.HandlePullResponse("userId = 5\nuserKey = K5");
    finished = host::EventSubscription<bool>(deleter.RequestFinishedEvent,
                                             [this](bool success) { outcomes.push_back(success); });
  }
  ~AccountsDeleterTest() override { device.Release(); }

  // Runs frames of `seconds` until the deletion has an outcome, at most `limit`.
  void RunUntilFinished(double seconds = 1.0 / 60.0, int limit = 600) {
    // The defaults allow 600 frames of 1/60 s, ten seconds of game time. Reaching the limit is not
    // an error here; the caller's check of outcomes shows it.
    for (int i = 0; i < limit && deleter.IsDeleting(); ++i) Frame(seconds);
  }
  size_t DeleteRequests() const {
    size_t count = 0;
    // Counts over the whole life of the fixture's transport, so a test with several deletions has
    // to compare with an earlier count.
    for (const auto& request : fx.http->Requests()) count += request.url == kApiUrl;
    return count;
  }

  // Declaration order matters from here on. The storage and the scripted random draws must be in
  // place before device is built, and the deleter comes after the runner, web service and fakes it
  // is given, so it is also destroyed before them.
  persistence::StorageDictionary deviceRoot;
  // A new install draws its ids.
  bool scripted = (random.Ints({0, 0, 0}), true);
  app::Device device{deviceRoot};
  app::WebService web{persistence::StorageDictionary(), device};
  foundation::RoutineRunner zodurodRunner{"ZodurodRoutineRunner"};
  FakeBackend backend;
  FakeGameServices gameServices;
  AccountsDeleter deleter{zodurodRunner, web, backend, gameServices};
  host::EventSubscription<bool> finished;
  std::vector<bool> outcomes;
};

TEST_F(AccountsDeleterTest, TheOutcomeFollowsTheFirstFailingStep) {
  struct Case {
    const char* name;
    std::function<void(FakeBackend&)> arrange;
    R apiReply;
    bool success;
    std::vector<std::string> backendCalls;
    bool gameServicesSignedOut;
    size_t deleteRequests;
    bool identityForgotten;
    // Expected when the game-side account is already gone but the game API delete did not go
    // through.
    bool unfinished;
  };
  // The rows show the order: backend account, game services sign-out, then the API delete. With
  // deleteWorks false there is one backend call, no sign-out and no request. The 500 reply carries
  // "userId = 9" to show that the body of a failed reply does not replace user 5. The unfinished
  // rows stand last, so no row expecting false follows one that sets the flag.
  const Case cases[] = {
      {"signed in", [](FakeBackend&) {}, R::Answer(200, "anything"), true,
       {"DeleteAccount", "DisableSocialAuthentication"}, true, 1, true, false},
      {"signed out with sign-in off: nothing to delete there",
       [](FakeBackend& b) { b.authenticated = false, b.socialAllowed = false; }, R::Answer(200), true, {}, true, 1,
       true, false},
      {"signed out with sign-in on: signs in again first", [](FakeBackend& b) { b.authenticated = false; },
       R::Answer(200), true, {"AutoAuthenticate", "DeleteAccount", "DisableSocialAuthentication"}, true, 1, true,
       false},
      {"signed out with sign-in on, offline: the account is kept",
       [](FakeBackend& b) { b.authenticated = false, b.signInWorks = false; }, R::Answer(200), false,
       {"AutoAuthenticate"}, false, 0, false, false},
      {"signed in, offline", [](FakeBackend& b) { b.deleteWorks = false; }, R::Answer(200), false, {"DeleteAccount"},
       false, 0, false, false},
      {"sign-in cannot be switched off", [](FakeBackend& b) { b.disableWorks = false; }, R::Answer(200), false,
       {"DeleteAccount", "DisableSocialAuthentication"}, false, 0, false, false},
      {"the game API answers 500", [](FakeBackend&) {}, R::Answer(500, "userId = 9"), false,
       {"DeleteAccount", "DisableSocialAuthentication"}, true, 1, false, true},
      {"the game API cannot be reached", [](FakeBackend&) {}, R::Fail(host::HttpFailure::CannotResolve), false,
       {"DeleteAccount", "DisableSocialAuthentication"}, true, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place, since the deleter was built with these same objects. The pull response
    // below restores the identity that a preceding successful case has cleared.
    backend = FakeBackend();
    gameServices = FakeGameServices();
    web.HandlePullResponse("userId = 5\nuserKey = K5");
    outcomes.clear();
    const size_t sentBefore = DeleteRequests();
    c.arrange(backend);
    fx.http->On("POST", kApiUrl, c.apiReply);
    deleter.DeleteAccounts();
    RunUntilFinished();
    EXPECT_EQ(outcomes, std::vector<bool>{c.success});
    EXPECT_EQ(backend.calls, c.backendCalls);
    EXPECT_EQ(gameServices.signOuts, c.gameServicesSignedOut ? 1 : 0);
    EXPECT_EQ(DeleteRequests() - sentBefore, c.deleteRequests);
    EXPECT_EQ(web.UserId(), c.identityForgotten ? -1 : 5);
    EXPECT_EQ(device.User().UserKey(), c.identityForgotten ? "" : "K5");
    EXPECT_EQ(deleter.HasUnfinishedDeletion(), c.unfinished);
    EXPECT_EQ(fx.http->ActiveCount(), 0u);
  }
}

TEST_F(AccountsDeleterTest, AStalledGameApiDeleteFailsAfterThirtySecondsWithoutProgress) {
  fx.http->On("POST", kApiUrl, R::Stall());
  deleter.DeleteAccounts();
  // 29 one-second frames stay just under the 30 second limit; the five allowed further down are
  // enough to cross it.
  for (int i = 0; i < 29; ++i) Frame(1.0);
  EXPECT_TRUE(deleter.IsDeleting());
  EXPECT_TRUE(outcomes.empty());
  // A second press while the deletion runs starts nothing.
  deleter.DeleteAccounts();
  EXPECT_EQ(backend.calls.size(), 2u);
  // This count is the telling check for the second press: the backend is already signed out with
  // sign-in off, so a second run would add no calls there.
  EXPECT_EQ(DeleteRequests(), 1u);
  RunUntilFinished(1.0, 5);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_EQ(web.UserId(), 5);
  EXPECT_EQ(fx.http->ActiveCount(), 0u);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "custom timeout at 0% progress after 30"));
}

TEST_F(AccountsDeleterTest, ARetryAfterAGameApiFailureFindsTheBackendDoneAndDeletesTheRest) {
  fx.http->On("POST", kApiUrl, R::Answer(500));
  deleter.DeleteAccounts();
  RunUntilFinished();
  ASSERT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_TRUE(deleter.HasUnfinishedDeletion());

  fx.http->On("POST", kApiUrl, R::Answer(200));
  // Cleared so that the check below sees the second try alone. The outcomes are kept and therefore
  // list both tries.
  backend.calls.clear();
  deleter.DeleteAccounts();
  RunUntilFinished();
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(backend.calls.empty());  // signed out with sign-in off: nothing left there
  EXPECT_EQ(DeleteRequests(), 2u);
  EXPECT_EQ(web.UserId(), -1);
  EXPECT_FALSE(deleter.HasUnfinishedDeletion());
}

TEST_F(AccountsDeleterTest, ADeleterThatGoesDuringADeletionIsNotCalledBack) {
  // A deleter of its own, because the fixture's cannot be destroyed halfway through a test.
  auto own = std::make_unique<AccountsDeleter>(zodurodRunner, web, backend, gameServices);
  int told = 0;
  own->RequestFinishedEvent.Subscribe([&](bool) { ++told; });
  // The delayed reply keeps the deletion from finishing before the deleter is destroyed. The ten
  // frames afterwards give a late reply time to arrive, and it must neither raise the event nor
  // clear user 5.
  fx.http->On("POST", kApiUrl, R::Answer(200).After(3));
  own->DeleteAccounts();
  own.reset();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(told, 0);
  EXPECT_EQ(web.UserId(), 5);
}

}  // namespace
}  // namespace fernwake::backend
