#pragma once
// A stand-in for the phone store's in-app update service (flexible mode): the app asks for the
// update information, starts a download of the offered version, and later asks the store to
// install it. Nothing is downloaded here: tests script the answers, and the host answers them on
// later frames.
//
//   host::AppUpdateService::Script().availability = host::UpdateAvailability::UpdateAvailable;
//   host::AppUpdateService::Script().availableVersionCode = 120;
//
// An install that succeeds would restart the app, so its operation never completes; one that
// fails completes with the error code. Every call is recorded. Goes with ResetForTesting.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/routines/async_op.h"

namespace host {

enum class UpdateAvailability { Unknown = 0, UpdateNotAvailable = 1, UpdateAvailable = 2, UpdateInProgress = 3 };

struct AppUpdateInfo {
  UpdateAvailability availability = UpdateAvailability::Unknown;
  int availableVersionCode = 0;
};

// What the store answers.
struct AppUpdateScript {
  // The information request fails with this code when set.
  std::optional<int> infoErrorCode;
  UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
  int availableVersionCode = 0;
  // Frames until the information arrives, and until a started download is done.
  int infoFrames = 1;
  int downloadFrames = 3;
  // The install fails with this code when set; else it succeeds (the app would restart).
  std::optional<int> installErrorCode;
};

class AppUpdateInfoOp final : public AsyncOp {
 public:
  // Set once done: the information, or the error code.
  std::optional<AppUpdateInfo> info;
  int errorCode = 0;
};

// A started flexible download; done whatever its outcome.
class AppUpdateDownloadOp final : public AsyncOp {};

// Done only when the install failed.
class AppUpdateInstallOp final : public AsyncOp {
 public:
  int errorCode = 0;
};

class AppUpdateService {
 public:
  AppUpdateService() = delete;

  static AppUpdateScript& Script();

  static std::shared_ptr<AppUpdateInfoOp> GetAppUpdateInfo();
  // Flexible mode; asset-pack deletion is never allowed here.
  static std::shared_ptr<AppUpdateDownloadOp> StartUpdate(const AppUpdateInfo& info, bool allowAssetPackDeletion);
  static std::shared_ptr<AppUpdateInstallOp> CompleteUpdate();

  // "info", "start <version code>", "complete" and, for a successful install, "installed".
  static const std::vector<std::string>& Calls();
  static void ResetForTesting();
};

}  // namespace host
