// Arbitrary bytes as "consent.dat", then a script of consent calls and service answers (ok, fail,
// late): after every step at most one POST is under way, the file reads back to the same record
// and send flag, every "data" text sent parses as an object with its keys in the service's order,
// and its "TimeAnswered" is an unsigned 32-bit count.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ads/consent/consent_api.h"
#include "foundation/routines/play_mode.h"
#include "foundation/text/json_vrn.h"
#include "host/core/log.h"
#include "host/net/fake_transport.h"
#include "host/net/http.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"

namespace consent = fernwake::ads::BrevantConsent;
using fernwake::foundation::DateTime;
using fernwake::foundation::DateTimeKind;
using fernwake::foundation::JsonObject;
using fernwake::foundation::JsonValue;

namespace {

constexpr const char* kUrl = "http://consent.fuzz/";

std::string Field(const std::string& body, const std::string& name) {
  const std::string prefix = name + "=";
  size_t at = 0;
  while (at <= body.size()) {
    size_t end = body.find('&', at);
    if (end == std::string::npos) end = body.size();
    if (body.compare(at, prefix.size(), prefix) == 0) {
      std::string out;
      for (size_t i = at + prefix.size(); i < end; ++i) {
        if (body[i] == '%' && i + 2 < end + 1) {
          out.push_back(static_cast<char>(std::strtol(body.substr(i + 1, 2).c_str(), nullptr, 16)));
          i += 2;
        } else {
          out.push_back(body[i]);
        }
      }
      return out;
    }
    at = end + 1;
  }
  return {};
}

void CheckSent(const std::string& body) {
  if (Field(body, "command") != "getrules") std::abort();
  const JsonValue value = fernwake::foundation::vrn::Json::Deserialize(Field(body, "data"));
  const JsonObject* object = value.Get<JsonObject>();
  if (!object) std::abort();
  const char* order[] = {"GameShortcode", "SdkVersion", "InstallId", "Ids", "ConsentGiven", "TimeAnswered"};
  size_t i = 0;
  for (const auto& [key, v] : *object) {
    if (i >= 6 || key != order[i++]) std::abort();
  }
  if (i != 6) std::abort();
  const JsonValue& time = object->at("TimeAnswered");
  const uint64_t* u = time.Get<uint64_t>();
  const int64_t* s = time.Get<int64_t>();
  if (u ? *u > 4294967295u : !(s && *s >= 0 && *s <= 4294967295)) std::abort();
}

void CheckSaved(const consent::ConsentAPI& api) {
  const consent::ConsentAPI again("FUZZ");
  if (again.Data().Status != api.Data().Status || again.Data().Timestamp != api.Data().Timestamp ||
      !(again.Data().Ids == api.Data().Ids) || again.ShouldSendDataToServer() != api.ShouldSendDataToServer())
    std::abort();
}

DateTime TimeOf(uint8_t b) {
  switch (b % 4) {
    case 0: return DateTime::MinValue();
    case 1: return DateTime::UnixEpoch();
    case 2: return DateTime(2026, 1, 1, 0, 0, b % 60, DateTimeKind::Utc);
    default: return DateTime::MaxValue();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::HeadlessHost* fx = [] {
    host::EngineLog::SetEcho(false);
    fernwake::foundation::PlayMode::SetForTesting(true);
    consent::Settings() = consent::ConsentSettings{"/data", kUrl};
    return new host::HeadlessHost(1.0f);
  }();

  // The first byte is the script's length; the script follows, then the file.
  const size_t scriptLength = size > 0 ? std::min<size_t>(data[0], size - 1) : 0;
  const uint8_t* script = data + (size > 0 ? 1 : 0);
  const size_t fileStart = size > 0 ? 1 + scriptLength : 0;

  host::MemoryFileSystem files;
  host::ScopedFileSystem scope(files);
  files.CreateDirectories("/data");
  files.PutFile(consent::ConsentAPI::SaveFilePath(), std::span<const uint8_t>(data + fileStart, size - fileStart));
  // A transport of this input's own, so that nothing of an earlier input is in flight.
  auto http = std::make_shared<host::FakeTransport>();
  host::Http::SetTransport(http);
  http->On("POST", kUrl, host::FakeTransport::Reply::Answer(200));

  {
    consent::ConsentAPI api("FUZZ");
    CheckSaved(api);
    for (size_t i = 0; i < scriptLength; ++i) {
      const uint8_t b = script[i];
      switch (b % 5) {
        case 0: http->On("POST", kUrl, host::FakeTransport::Reply::Answer(200)); break;
        case 1: http->On("POST", kUrl, host::FakeTransport::Reply::Answer(500)); break;
        case 2: http->On("POST", kUrl, host::FakeTransport::Reply::Answer(200).After(b % 7)); break;
        case 3: break;
        default: {
          // The game always has an install id (empty at worst); a missing one would read back as
          // the empty text by the file's rule, and so as a changed record.
          consent::ConsentIds::Builder ids(b & 8 ? "i\"\\" + std::to_string(b) : std::string());
          if (b & 16) ids.SetAdvertisingId(std::string(b % 3, 'a'));
          if (b & 32) ids.SetSaveId("save");
          api.SetConsentStatus(b & 64, TimeOf(b >> 1), ids);
          break;
        }
      }
      if (b % 5 == 3) fx->Step(1);
      if (http->ActiveCount() > 1) std::abort();
      CheckSaved(api);
    }
    for (const auto& request : http->Requests()) CheckSent(request.body);
  }
  fx->Step(1);
  return 0;
}
