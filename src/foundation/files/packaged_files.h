#pragma once

// Reading files that ship inside the app package, and the result test of web requests.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/net/http.h"
#include "host/routines/routine.h"

namespace fernwake::foundation {

namespace WebRequestExtensions {

// True unless the request ended with Success (an absent or unfinished request counts as an error).
bool IsError(const host::HttpRequest* request);
inline bool IsError(const std::shared_ptr<host::HttpRequest>& request) { return IsError(request.get()); }

}  // namespace WebRequestExtensions

namespace PackagedFilesUtility {

using LoadCallback = std::function<void(std::optional<std::string> text)>;

// The address of a file in the read-only data folder of the app package.
std::string PackagedFileUrl(const std::string& filePath);

// A routine: requests the file through the HTTP client and, when the request ends, calls back with
// the whole text, or with no text when the request failed.
host::Routine LoadPackagedFileAsync(std::string filePath, LoadCallback callback);

}  // namespace PackagedFilesUtility
}  // namespace fernwake::foundation
