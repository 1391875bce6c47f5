#include "root/absent_services.h"

#include <algorithm>

namespace fernwake::root {

void UnschedulableLocalNotifications::RegisterNotificationProvider(island::INotificationProvider* provider) {
  if (provider == nullptr || std::find(_providers.begin(), _providers.end(), provider) != _providers.end()) return;
  _providers.push_back(provider);
}

void UnschedulableLocalNotifications::UnregisterNotificationProvider(island::INotificationProvider* provider) {
  std::erase(_providers, provider);
}

}  // namespace fernwake::root
