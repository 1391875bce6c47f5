// The backend client against the stand-in on 127.0.0.1 over curl: a username account is
// registered and signs in, reads its master account, and a second client links to it with a link
// code; the stand-in's refusals arrive as the backend's error records, and its clock expires codes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "backend/havrel/havrel_fixture.h"
#include "host/net/curl_transport.h"
#include "support/backend_standin.h"

namespace fernwake::backend {
namespace {

using testing::Outcomes;
using C = HavrelAPIResponseCode;

// Puts curl in the place of the fixture's own transport, fx.http. The transport is a static
// setting of host::Http, shared by whatever runs in the process, so StartOn installs curl and the
// destructor has to put fx.http back.
class HavrelStandinTest : public app::testing::WebTest {
 protected:
  // Both clients are destroyed while curl is still installed, then the static setting is restored.
  // Without this body the members would go only after it had ended, and curl would stay installed
  // for whatever runs next.
  ~HavrelStandinTest() override {
    first.reset();
    second.reset();
    host::Http::SetTransport(fx.http);
  }
  void StartOn(fernwake::testing::BackendStandin& standin) {
    ASSERT_TRUE(standin.Running()) << standin.Failure();
    host::Http::SetTransport(curl);
    first = Client(standin);
    second = Client(standin);
  }
  std::unique_ptr<HavrelBackendInstance> Client(fernwake::testing::BackendStandin& standin) {
    return std::make_unique<HavrelBackendInstance>(standin.Url(), "fern", "net.fern.app", "1.2.3", testing::kApiKey, 2);
  }
  // Runs frames until done() holds or five seconds of real time pass. A condition that already
  // holds costs no frame, and the last done() still counts an outcome that came in the frame that
  // crossed the deadline. The wait is in real time because the answers come over a socket, where a
  // fixed number of frames would be a guess.
  bool FramesUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Registers `name` on `client` and signs it in.
  void RegisterAndSignIn(HavrelBackendInstance& client, const std::string& name) {
    Outcomes<CreateAccountUsernamePasswordResponse> registered;
    client.UsersAPI().RegisterAccountWithUsernamePassword(name, "hash-" + name, registered.Success(), registered.Error());
    ASSERT_TRUE(FramesUntil([&] { return registered.Count() == 1; }));
    // Count() reached 1 with either outcome. The message is read only if the check fails, and then
    // the single outcome is an error, so errors[0] exists.
    ASSERT_EQ(registered.successes.size(), 1u) << registered.errors[0].ErrorMessage;
    bool signedIn = false;
    // The second argument must equal the one given at registration. No error callback is passed,
    // so a refused sign-in shows as signedIn staying false until the wait runs out.
    client.AuthenticationAPI().GetAuthenticator<HavrelUsernamePasswordAuthentication>()->Authenticate(
        name, "hash-" + name, [&](const auto&, HavrelAuthenticationType) { signedIn = true; }, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return signedIn; }));
    ASSERT_TRUE(client.IsAuthenticated());
  }

  // Declared before the clients, so it is also destroyed after them.
  std::shared_ptr<host::CurlTransport> curl = std::make_shared<host::CurlTransport>();
  std::unique_ptr<HavrelBackendInstance> first, second;
};

TEST_F(HavrelStandinTest, RegisterSignInReadTheAccountAndLinkASecondClient) {
  fernwake::testing::BackendStandin standin;
  StartOn(standin);
  RegisterAndSignIn(*first, "fern");
  // A copy taken before any linking, as the id that the second client must end up with.
  const std::string firstAccount = first->AuthenticationAPI().CurrentAuthenticationData()->MasterAccountId;

  Outcomes<GetMasterUserAccountResponse> account;
  first->UsersAPI().GetActiveMasterAccountData(account.Success(), account.Error());
  ASSERT_TRUE(FramesUntil([&] { return account.Count() == 1; }));
  ASSERT_EQ(account.successes.size(), 1u);
  EXPECT_EQ(account.successes[0].MasterAccountData.UserId, firstAccount);
  EXPECT_EQ(account.successes[0].MasterAccountData.DisplayName, "fern");

  // A taken name is refused with the backend's record.
  Outcomes<CreateAccountUsernamePasswordResponse> again;
  // The second client has no session yet and sends a different password, so the name alone causes
  // the refusal.
  second->UsersAPI().RegisterAccountWithUsernamePassword("fern", "other", again.Success(), again.Error());
  ASSERT_TRUE(FramesUntil([&] { return again.Count() == 1; }));
  ASSERT_EQ(again.errors.size(), 1u);
  EXPECT_EQ(again.errors[0].ErrorCode, C::AccountExists);

  Outcomes<GetAccountLinkCodeResponse> code;
  first->UsersAPI().GetAccountLinkCode(code.Success(), code.Error());
  ASSERT_TRUE(FramesUntil([&] { return code.Count() == 1; }));
  ASSERT_EQ(code.successes.size(), 1u);
  // The same code is used three times below: for the refused self-link, for the metadata and for
  // the real link. The refusal and the metadata read must therefore not use it up.
  const std::string linkCode = code.successes[0].LinkCode.Code;
  EXPECT_FALSE(linkCode.empty());

  RegisterAndSignIn(*second, "moss");
  // Its own code cannot link an account to itself.
  Outcomes<UserLinkAccountResponse> self;
  first->UsersAPI().LinkAccount(linkCode, self.Success(), self.Error());
  ASSERT_TRUE(FramesUntil([&] { return self.Count() == 1; }));
  ASSERT_EQ(self.errors.size(), 1u);
  EXPECT_EQ(self.errors[0].ErrorCode, C::LinkingSameAccountBlocked);

  Outcomes<GetAccountLinkMetadataResponse> metadata;
  second->UsersAPI().GetAccountLinkMetadata(linkCode, metadata.Success(), metadata.Error());
  ASSERT_TRUE(FramesUntil([&] { return metadata.Count() == 1; }));
  ASSERT_EQ(metadata.successes.size(), 1u);
  EXPECT_EQ(metadata.successes[0].AccountLinkMetadata.DisplayName, "fern");

  Outcomes<UserLinkAccountResponse> linked;
  second->UsersAPI().LinkAccount(linkCode, linked.Success(), linked.Error());
  ASSERT_TRUE(FramesUntil([&] { return linked.Count() == 1; }));
  ASSERT_EQ(linked.successes.size(), 1u) << linked.errors[0].ErrorMessage;
  // The client's held session now names the first account, though it has not signed in again.
  EXPECT_EQ(second->AuthenticationAPI().CurrentAuthenticationData()->MasterAccountId, firstAccount);

  Outcomes<GetMasterUserAccountResponse> linkedAccount;
  // Asks the backend too, so the link is checked on its side and not just in the client's own
  // data.
  second->UsersAPI().GetActiveMasterAccountData(linkedAccount.Success(), linkedAccount.Error());
  ASSERT_TRUE(FramesUntil([&] { return linkedAccount.Count() == 1; }));
  ASSERT_EQ(linkedAccount.successes.size(), 1u);
  EXPECT_EQ(linkedAccount.successes[0].MasterAccountData.UserId, firstAccount);
}

TEST_F(HavrelStandinTest, WrongKeyAndExpiredLinkCodeAreRefused) {
  fernwake::testing::BackendStandin standin({"--backend-clock", "1800000000"});
  StartOn(standin);
  // Made after StartOn, since it needs curl installed as well. It differs from the fixture's
  // clients in its key, which is refused at registration, before any session exists.
  auto stranger = std::make_unique<HavrelBackendInstance>(standin.Url(), "fern", "", "1.2.3", "wrong-key", 2);
  Outcomes<CreateAccountUsernamePasswordResponse> refused;
  stranger->UsersAPI().RegisterAccountWithUsernamePassword("x", "y", refused.Success(), refused.Error());
  ASSERT_TRUE(FramesUntil([&] { return refused.Count() == 1; }));
  ASSERT_EQ(refused.errors.size(), 1u);
  EXPECT_EQ(refused.errors[0].ErrorCode, C::Unauthorized);

  // The stand-in's sessions count from its clock; the client's session from the trusted clock,
  // which these tests set far before it.
  RegisterAndSignIn(*first, "fern");
  Outcomes<GetAccountLinkCodeResponse> code;
  first->UsersAPI().GetAccountLinkCode(code.Success(), code.Error());
  ASSERT_TRUE(FramesUntil([&] { return code.Count() == 1; }));
  ASSERT_EQ(code.successes.size(), 1u);
  // A plain blocking HTTP client beside the transport under test, so moving the clock needs no
  // frames.
  httplib::Client control("127.0.0.1", standin.Port());
  // The clock goes from 1800000000 to 1800000400, so the code asked for above is 400 seconds old
  // when it is used.
  auto moved = control.Post("/standin/clock?seconds=1800000400");
  ASSERT_TRUE(moved && moved->status == 200);
  // Registered after the clock has moved, so this session is new and the refusal below comes from
  // the code's age.
  RegisterAndSignIn(*second, "moss");
  Outcomes<UserLinkAccountResponse> late;
  second->UsersAPI().LinkAccount(code.successes[0].LinkCode.Code, late.Success(), late.Error());
  ASSERT_TRUE(FramesUntil([&] { return late.Count() == 1; }));
  ASSERT_EQ(late.errors.size(), 1u);
  EXPECT_EQ(late.errors[0].ErrorCode, C::LinkCodeInvalidOrExpired);
}

}  // namespace
}  // namespace fernwake::backend
