// Arbitrary backend answers through the backend client's web-call core on the fake transport: the
// first two bytes are the HTTP status (or a failure below HTTP), the third picks the record the
// call expects, the rest is the body. After every call exactly one callback has run, and a
// written record reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "backend/havrel/havrel_backend_instance.h"
#include "backend/havrel/havrel_json_reader.h"
#include "device_environment.h"
#include "foundation/routines/play_mode.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"

namespace backend = fernwake::backend;
using host::FakeTransport;

namespace {

int calls = 0;

template <class T>
void Call(backend::HavrelBackendInstance& instance) {
  instance.Webservice().MakeUnauthenticatedAPICall<T>(
      "fuzz/route", [](const T&) { ++calls; }, [](const backend::HavrelErrorResponse&) { ++calls; });
}

// What the reader made of the record, written and read again, must not change.
void CheckRoundTrip(const std::string& body) {
  std::string error;
  auto value = backend::ReadAnswerJson(body, error);
  if (!value || !value->Get<fernwake::foundation::JsonObject>()) return;
  fernwake::persistence::MasterAccountUserData first;
  backend::ReadRecord(*value->Get<fernwake::foundation::JsonObject>(), first);
  fernwake::persistence::MasterAccountUserData second;
  backend::ReadRecord(backend::WriteRecord(first), second);
  if (second.UserId != first.UserId || second.DisplayName != first.DisplayName ||
      second.CreationTimeStamp != first.CreationTimeStamp || second.MarkedAsCheater != first.MarkedAsCheater) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static host::HeadlessHost* fx = new host::HeadlessHost(1.0f);
  static fernwake::foundation::ManualTrustedClock* clock = new fernwake::foundation::ManualTrustedClock(
      fernwake::foundation::DateTime(2026, 12, 1, 12, 0, 0, fernwake::foundation::DateTimeKind::Utc));
  static const bool installed = [] {
    fernwake::foundation::TrustedClock::Install(clock);
    host::EngineLog::SetEcho(false);
    // The client's routine runner is a scene object only in play mode; outside it no call runs.
    fernwake::foundation::PlayMode::SetForTesting(true);
    return true;
  }();
  (void)installed;
  if (size < 3) return 0;

  const int statusPick = data[0] | (data[1] << 8);
  const int recordPick = data[2] % 5;
  const std::string body(reinterpret_cast<const char*>(data) + 3, size - 3);
  FakeTransport::Reply reply;
  if (statusPick >= 0xFF00) {
    reply = FakeTransport::Reply::Fail(static_cast<host::HttpFailure>(statusPick % 7));
  } else {
    const long statuses[] = {200, 418, 400, 204, 500, 404};
    reply = FakeTransport::Reply::Answer(statusPick < 0x8000 ? statuses[statusPick % 6] : 100 + statusPick % 500, body);
  }
  fx->http->On("POST", "https://fuzz.test/api/fern/fuzz/route", reply);

  backend::HavrelBackendInstance instance("https://fuzz.test/", "fern", "b", "1.0.0", "k", 2);
  calls = 0;
  switch (recordPick) {
    case 0: Call<backend::HavrelBaseAPIResponse>(instance); break;
    case 1: Call<backend::UserAuthenticateUsernamePasswordResponse>(instance); break;
    case 2: Call<backend::GetAccountLinkCodeResponse>(instance); break;
    case 3: Call<backend::GetAccountLinkMetadataResponse>(instance); break;
    default: Call<backend::UserLinkAccountResponse>(instance); break;
  }
  // One-second frames: past the calls' 15 s time-out, so a request that is never answered ends too.
  for (int i = 0; i < 20 && calls == 0; ++i) fx->Step(1);
  if (calls != 1) std::abort();
  CheckRoundTrip(body);
  return 0;
}
