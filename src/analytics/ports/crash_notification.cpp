/*
 * Keeps one process-wide pointer to the notification scheduler, not owned here; Schedule forwards
 * to it or does nothing while it is null, and Install swaps it.
 */
#include "analytics/ports/crash_notification.h"

#include <utility>

namespace fernwake::analytics {
namespace {

ICrashNotification*& Installed() {
  static ICrashNotification* installed = nullptr;
  return installed;
}

}  // namespace

void CrashNotification::Schedule() {
  if (ICrashNotification* installed = Installed()) installed->ScheduleCrashNotification();
}

ICrashNotification* CrashNotification::Install(ICrashNotification* notification) {
  return std::exchange(Installed(), notification);
}

}  // namespace fernwake::analytics
