/*
 * Builds the address of a packaged file and fetches it in a routine that suspends until the
 * request ends, then hands the text, or nothing, to the callback.
 */
#include "foundation/files/packaged_files.h"

#include "host/loop/app.h"

namespace fernwake::foundation {

bool WebRequestExtensions::IsError(const host::HttpRequest* request) {
  return request == nullptr || request->Result() != host::HttpResult::Success;
}

std::string PackagedFilesUtility::PackagedFileUrl(const std::string& filePath) {
  std::string url = host::Application::Facts().readOnlyDataUrl;
  // A slash is added only when neither side has one: "data" and "a.txt" give "data/a.txt".
  if (!url.empty() && url.back() != '/' && (filePath.empty() || filePath.front() != '/')) url += '/';
  url += filePath;
  return url;
}

host::Routine PackagedFilesUtility::LoadPackagedFileAsync(std::string filePath, LoadCallback callback) {
  std::shared_ptr<host::HttpRequest> request = host::HttpRequest::Get(PackagedFileUrl(filePath));
  co_yield request->Send();
  std::optional<std::string> text;
  // The text is taken before Dispose releases the request.
  if (!WebRequestExtensions::IsError(request)) text = request->Text();
  request->Dispose();
  if (callback) callback(std::move(text));
}

}  // namespace fernwake::foundation
