/*
 * Exercises loading packaged text files over HTTP, with a fake transport giving the answers. SetUp
 * points the read-only folder at a jar address and ties HTTP polling to the host's frames, so a
 * reply arrives only while fx.Step advances. A test therefore scripts its replies first, then
 * starts the request, steps, and looks at the outcome.
 */
#include "foundation/files/packaged_files.h"

#include <gtest/gtest.h>

#include "host/loop/app.h"
#include "host/net/fake_transport.h"
#include "host/net/http.h"
#include "host/testing/headless_host.h"

namespace fernwake::foundation {
namespace {

using Reply = host::FakeTransport::Reply;

class PackagedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Application::ResetForTesting();
    host::Application::Facts().readOnlyDataUrl = "jar:file:///app.apk!/assets";
    host::Http::SetTransport(fake);
    host::Http::PollEachFrame(fx.host);
  }
  void TearDown() override {
    // The transport and the application facts are global and would otherwise carry over into later
    // tests.
    host::Http::ResetTransport();
    host::Application::ResetForTesting();
  }
  host::HeadlessHost fx;
  std::shared_ptr<host::FakeTransport> fake = std::make_shared<host::FakeTransport>();
};

TEST_F(PackagedFilesTest, CallsBackWithTheWholeTextOrWithNothing) {
  fake->On("GET", "jar:file:///app.apk!/assets/Config/a.json", Reply::Answer(200, "{\"a\":1}").After(2));
  fake->On("GET", "jar:file:///app.apk!/assets/gone.txt", Reply::Answer(404, "missing"));
  fake->On("GET", "jar:file:///app.apk!/assets/cut.txt", Reply::Fail(host::HttpFailure::ReceiveFailed));

  // A 404 counts as no text even though it has a body, and a transfer that breaks off delivers no
  // partial text.
  const struct {
    const char* path;
    std::optional<std::string> text;
  } cases[] = {{"Config/a.json", "{\"a\":1}"}, {"gone.txt", std::nullopt}, {"cut.txt", std::nullopt}};
  for (const auto& c : cases) {
    int calls = 0;
    // The starting value matches no expected result, so a callback that never ran cannot pass for
    // a failed load.
    std::optional<std::string> got = "unset";
    fx.host.StartRoutine(PackagedFilesUtility::LoadPackagedFileAsync(c.path, [&](std::optional<std::string> text) {
      ++calls;
      got = std::move(text);
    }));
    EXPECT_EQ(calls, 0) << c.path;  // the request takes frames
    fx.Step(6);
    EXPECT_EQ(calls, 1) << c.path;
    EXPECT_EQ(got, c.text) << c.path;
  }
}

TEST_F(PackagedFilesTest, RequestResultTest) {
  EXPECT_TRUE(WebRequestExtensions::IsError(nullptr));
  auto pending = host::HttpRequest::Get("x");
  // An unfinished request counts as an error too, so the answer means something only once the
  // request is done.
  EXPECT_TRUE(WebRequestExtensions::IsError(pending));  // not finished
  fake->On("GET", "ok", Reply::Answer(200, "fine"));
  auto ok = host::HttpRequest::Get("ok");
  ok->Send();
  fx.Step(2);
  EXPECT_FALSE(WebRequestExtensions::IsError(ok));
}

TEST_F(PackagedFilesTest, FileAddressJoinsTheFolderAndThePath) {
  EXPECT_EQ(PackagedFilesUtility::PackagedFileUrl("a/b.txt"), "jar:file:///app.apk!/assets/a/b.txt");
  // A leading slash in the path is not doubled: both forms end up with a single slash after the
  // folder.
  EXPECT_EQ(PackagedFilesUtility::PackagedFileUrl("/a.txt"), "jar:file:///app.apk!/assets/a.txt");
}

}  // namespace
}  // namespace fernwake::foundation
