/*
 * Runs HTTP requests on one libcurl multi handle without blocking: Begin sets up an easy handle
 * and adds it, and later Poll calls move the bytes, collect finished transfers and run their
 * callbacks. A Transfer is held by transfers_ under its id, and curl gets raw pointers to it, so
 * it must stay at one address until its easy handle has left the multi handle. There is no lock
 * here, so calls on one transport must not overlap.
 */
#include "host/net/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "host/core/log.h"

namespace host {

struct CurlTransport::Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequestSpec spec;  // owns the body curl reads from
  std::string url;       // where it goes
  DoneCallback done;
  std::vector<HttpHeader> response_headers;
  std::string body;
  // Set when a start failed before curl ran; reported at the next poll.
  std::optional<HttpResponse> early;

  // The easy handle goes before the header list, since curl keeps only a pointer to that list. The
  // handle has to be out of the multi handle by then, so callers remove it first.
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
  }
};

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl may call this many times for one body, so it appends. Answering another number than the
// bytes given makes curl stop with CURLE_WRITE_ERROR, which FromCurlCode turns into
// DataProcessing.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<CurlTransport::Transfer*>(user);
  transfer->body.append(data, size * count);
  return size * count;
}

std::string Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

// Gets one header line per call, not null-terminated. "Content-Type: text/html" splits at the
// first colon, so a colon inside the value survives; the blank line that ends the headers has no
// colon and is passed over.
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<CurlTransport::Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line: an earlier answer (a redirect, "100 Continue") is not the one we keep.
    transfer->response_headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    transfer->response_headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return size * count;
}

// An HTTP status such as 404 is no curl error here and goes through Answered instead. Codes not
// listed, such as too many redirects, become ReceiveFailed by the default.
HttpResponse FromCurlCode(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpResponse::Failed(HttpFailure::Timeout);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpResponse::Failed(HttpFailure::CannotResolve);
    case CURLE_COULDNT_CONNECT: return HttpResponse::Failed(HttpFailure::CannotConnect);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED: return HttpResponse::Failed(HttpFailure::SslFailed);
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WRITE_ERROR: return HttpResponse::Failed(HttpFailure::DataProcessing);
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_WEIRD_SERVER_REPLY:
    default: return HttpResponse::Failed(HttpFailure::ReceiveFailed);
  }
}

}  // namespace

CurlTransport::CurlTransport() {
  GlobalInit();
  multi_ = curl_multi_init();
}

// Open transfers are dropped without calling their callbacks. Order matters: easy handles leave
// the multi handle, clear() then frees them, and the multi handle goes last.
CurlTransport::~CurlTransport() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (auto& [id, transfer] : transfers_) {
    if (transfer->easy != nullptr && multi != nullptr) curl_multi_remove_handle(multi, transfer->easy);
  }
  transfers_.clear();
  if (multi != nullptr) curl_multi_cleanup(multi);
}

bool CurlTransport::ReachOverPlainHttp(const std::string& authority) {
  // Cuts off the port: "localhost:8080" gives "localhost". Without a colon rfind answers npos and
  // the whole text is kept, so a bare "localhost" passes too.
  const std::string hostPart = authority.substr(0, authority.rfind(':'));
  if (authority.find_first_of("/@?#") != std::string::npos || (hostPart != "127.0.0.1" && hostPart != "localhost")) {
    EngineLog::Error("[CurlTransport] Only a loopback address is reached over plain HTTP, not " + authority);
    return false;
  }
  plainAuthorities_.push_back(authority);
  return true;
}

std::string CurlTransport::Destination(const std::string& url) const {
  static constexpr std::string_view secure = "https://";
  if (url.rfind(secure, 0) != 0) return url;
  for (const std::string& authority : plainAuthorities_) {
    const size_t end = secure.size() + authority.size();
    // The authority must be followed by the end or a slash: with localhost:8080 registered, a URL
    // for localhost:80801 is left alone because its next character is a 1.
    if (url.compare(secure.size(), authority.size(), authority) == 0 && (url.size() == end || url[end] == '/')) {
      return "http://" + url.substr(secure.size());
    }
  }
  return url;
}

// done is not called from here: a setup failure is stored in early and comes out of the next Poll,
// so the caller has the id before an answer arrives.
uint64_t CurlTransport::Begin(HttpRequestSpec spec, DoneCallback done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = next_id_++;
  transfer->spec = std::move(spec);
  transfer->done = std::move(done);
  // Refers to the spec inside the Transfer, not to the moved-from parameter. curl does not copy
  // the POSTFIELDS body, so its bytes have to live as long as the transfer.
  const HttpRequestSpec& s = transfer->spec;

  CURL* easy = curl_easy_init();
  transfer->easy = easy;
  auto* multi = static_cast<CURLM*>(multi_);
  if (easy == nullptr || multi == nullptr) {
    EngineLog::Error("[CurlTransport] Could not set up a transfer for " + s.url);
    transfer->early = HttpResponse::Failed(HttpFailure::CannotConnect);
  } else {
    transfer->url = Destination(s.url);
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    // Only web addresses: a request must never read local files or speak other protocols,
    // not even after a redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
    // Keeps curl from using signals for timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // Lets Poll get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (s.timeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(s.timeoutSeconds));
    if (s.method == "HEAD") {
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (s.method == "POST") {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, s.body.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size()));
    } else if (s.method != "GET") {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, s.method.c_str());
    }
    if (s.contentType) {
      transfer->headers = curl_slist_append(transfer->headers, ("Content-Type: " + *s.contentType).c_str());
    }
    // No "Expect: 100-continue" round trip for large bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (const auto& [name, value] : s.headers) {
      // In curl's list "Name;" sends a header with an empty value, whereas "Name:" would remove
      // the header.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      EngineLog::Error("[CurlTransport] Could not start the transfer for " + s.url);
      transfer->early = HttpResponse::Failed(HttpFailure::CannotConnect);
    }
  }
  uint64_t id = transfer->id;
  transfers_.emplace(id, std::move(transfer));
  return id;
}

// The callback is dropped without being called, and an unknown or finished id does nothing. A
// transfer with early set is not in the multi handle, so only its entry is erased.
void CurlTransport::Cancel(uint64_t id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  if (!it->second->early && it->second->easy != nullptr && multi != nullptr) {
    curl_multi_remove_handle(multi, it->second->easy);
  }
  transfers_.erase(it);
}

float CurlTransport::DownloadProgress(uint64_t id) const {
  auto it = transfers_.find(id);
  if (it == transfers_.end() || it->second->early || it->second->easy == nullptr) return 0.0f;
  curl_off_t received = 0;
  curl_off_t length = -1;
  if (curl_easy_getinfo(it->second->easy, CURLINFO_SIZE_DOWNLOAD_T, &received) != CURLE_OK || received <= 0) {
    return 0.0f;
  }
  curl_easy_getinfo(it->second->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  const double bytes = static_cast<double>(received);
  // 300 of 1200 announced bytes give 0.25; min caps the result at 1 if more arrives than was
  // announced.
  if (length > 0) return static_cast<float>(std::min(1.0, bytes / static_cast<double>(length)));
  // A chunked or unannounced body: half way after 1 MiB, always moving while bytes come in.
  constexpr double kHalfWayBytes = 1024.0 * 1024.0;
  // 1 MiB gives 0.5 and 3 MiB gives 0.75.
  return static_cast<float>(bytes / (bytes + kHalfWayBytes));
}

void CurlTransport::Poll() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<std::pair<DoneCallback, HttpResponse>> finished;

  // Failed starts are collected apart, because curl does not run them and so would not report
  // them.
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (it->second->early) {
      finished.emplace_back(std::move(it->second->done), std::move(*it->second->early));
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }

  if (multi != nullptr && !transfers_.empty()) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Handle and result are copied out now, because removing the handle from the multi handle
      // below makes message invalid.
      CURL* easy = message->easy_handle;
      CURLcode code = message->data.result;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
      curl_multi_remove_handle(multi, easy);
      if (transfer == nullptr) continue;
      HttpResponse response;
      if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response = HttpResponse::Answered(status, std::move(transfer->response_headers), std::move(transfer->body));
      } else {
        response = FromCurlCode(code);
      }
      finished.emplace_back(std::move(transfer->done), std::move(response));
      // Destroys the Transfer and its easy handle, so the callback, headers and body had to be
      // moved out above.
      transfers_.erase(transfer->id);
    }
  }

  // Callbacks last: they may start or cancel transfers.
  for (auto& [done, response] : finished) {
    if (done) done(std::move(response));
  }
}

}  // namespace host
