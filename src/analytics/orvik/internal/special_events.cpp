#include "analytics/orvik/internal/special_events.h"

#include <algorithm>
#include <cmath>

#include "analytics/orvik/internal/event_queue.h"
#include "analytics/orvik/internal/record_reads.h"
#include "analytics/orvik/internal/user_properties.h"
#include "analytics/orvik/utilities.h"
#include "foundation/time/trusted_clock.h"
#include "host/loop/app.h"
#include "host/loop/device_facts.h"
#include "host/loop/host.h"
#include "host/loop/install_facts.h"
#include "host/loop/screen.h"
#include "persistence/prefs/player_project_prefs.h"

namespace fernwake::analytics::internal {

using foundation::DateTime;
using persistence::SaveObject;

// ---------------------------------------------------------------- special-event logger

SpecialEventLogger::SpecialEventLogger(SaveObject storage, EventQueue& queue, std::function<void()> saveNow)
    : storage_(std::move(storage)), queue_(queue), saveNow_(std::move(saveNow)) {
  hasSentFirstOpen_ = ReadOr<bool>(storage_, HasSentFirstOpenEventKey, false) ||
                      persistence::PlayerProjectPrefs::GetBool(HasSentFirstOpenEventKey, false);
  lastSentConsentStatus_ = ReadOr<bool>(storage_, LastSentConsentStatusKey, false);
  lastSentConsentTimestamp_ = storage_.Get(LastSentConsentTimestampKey, DateTime::MinValue());
  const SaveObject adjust = ReadRecord(storage_, LastSentAdjustDataKey);
  if (adjust.HasMap()) lastSentAdjustData_.emplace(adjust);
}

void SpecialEventLogger::TrySendFirstOpen() {
  if (hasSentFirstOpen_) return;
  queue_.LogEvent("first_open", nullptr);
  hasSentFirstOpen_ = true;
  if (saveNow_) saveNow_();
}

void SpecialEventLogger::TrySendConsent(bool hasConsent, DateTime timestamp) {
  if (hasConsent == lastSentConsentStatus_ && timestamp == lastSentConsentTimestamp_) return;
  OrvikParams params;
  params.insert_or_assign("has_consent", OrvikValue(hasConsent));
  // Invariant ISO-8601 UTC, whatever the device's culture.
  params.insert_or_assign("timestamp", OrvikValue(timestamp));
  queue_.LogEvent("consent_changed", &params);
  lastSentConsentStatus_ = hasConsent;
  lastSentConsentTimestamp_ = timestamp;
}

void SpecialEventLogger::TrySendAdjustData(const OrvikAdjustData& adjustData) {
  if (lastSentAdjustData_ && lastSentAdjustData_->Equals(&adjustData)) return;
  OrvikParams params;
  const auto values = adjustData.Values();
  const auto& fields = OrvikAdjustData::Fields();
  for (size_t i = 0; i < fields.size(); ++i) params.insert_or_assign(fields[i].parameter, values[i]);
  queue_.LogEvent("adjust_data", &params);
  lastSentAdjustData_ = adjustData;
}

void SpecialEventLogger::SendEngagement(int64_t value) {
  OrvikParams params;
  params.insert_or_assign("seconds", OrvikValue(value));
  queue_.LogEvent("engagement", &params);
}

SaveObject SpecialEventLogger::Serialize() const {
  SaveObject storage = storage_;
  storage.Set(HasSentFirstOpenEventKey, hasSentFirstOpen_);
  storage.Set(LastSentConsentStatusKey, lastSentConsentStatus_);
  storage.Set(LastSentConsentTimestampKey, lastSentConsentTimestamp_);
  if (lastSentAdjustData_) storage.Set(LastSentAdjustDataKey, lastSentAdjustData_->Serialize());
  else storage.Remove(LastSentAdjustDataKey);
  return storage;
}

// ---------------------------------------------------------------- engagement

void EngagementNotices::OnAppFocus(bool focused) {
  if (tracker) tracker->OnFocusChanged(focused);
}

void EngagementNotices::OnAppQuit() {
  if (tracker) tracker->OnQuit();
}

EngagementTracker::EngagementTracker(foundation::Routines::RoutineRunner& runner, SpecialEventLogger& logger)
    : runner_(runner), logger_(logger), lastEventSentTime_(foundation::TrustedClock::UtcNow()) {
  host::GameObject& object = host::GameObject::Create("OrvikAnalyticsEngagement");
  host::Host::Get().KeepAcrossScenes(object);
  object.Add<EngagementNotices>().tracker = this;
  noticesObject_ = &object;
}

EngagementTracker::~EngagementTracker() {
  if (host::GameObject* object = noticesObject_.get()) {
    if (auto* notices = object->Get<EngagementNotices>()) notices->tracker = nullptr;
    host::Host::Get().Destroy(*object);
  }
  if (routine_) runner_.StopRoutine(*routine_);
}

void EngagementTracker::StartEngagementRoutine() {
  if (routine_) return;
  routine_ = EngagementRoutine();
  runner_.StartRoutine(*routine_);
}

host::Routine EngagementTracker::EngagementRoutine() {
  while (true) {
    SendEngagementEvent();
    co_yield host::RealSeconds{EventWaitTimeSeconds};
  }
}

void EngagementTracker::SendEngagementEvent() {
  const DateTime now = foundation::TrustedClock::UtcNow();
  const double ms = (now - lastEventSentTime_).TotalMilliseconds();
  if (ms > 0) logger_.SendEngagement(static_cast<int64_t>(std::min(ms, MaxEngagementMilliseconds)));
  lastEventSentTime_ = now;
}

void EngagementTracker::OnFocusChanged(bool focused) {
  if (focused) SendEngagementEvent();
  else lastEventSentTime_ = foundation::TrustedClock::UtcNow();
}

void EngagementTracker::OnQuit() { SendEngagementEvent(); }

// ---------------------------------------------------------------- special user properties

namespace {

const char* DeviceTypeName(host::DeviceType type) {
  switch (type) {
    case host::DeviceType::Handheld: return "Handheld";
    case host::DeviceType::Console: return "Console";
    case host::DeviceType::Desktop: return "Desktop";
    default: return "Unknown";
  }
}

const char* PlatformName(host::RuntimePlatform platform) {
  switch (platform) {
    case host::RuntimePlatform::Android: return "Android";
    case host::RuntimePlatform::IPhone: return "IPhonePlayer";
    case host::RuntimePlatform::WindowsStore: return "WindowsStore";
    default: return "LinuxPlayer";
  }
}

}  // namespace

SpecialUserProperties::SpecialUserProperties(UserProperties& userProperties, const std::string& orvikId)
    : userProperties_(userProperties) {
  userProperties_.SetUserProperty(OrvikUserPropertyType::User, "orvik_id", OrvikValue(orvikId));
}

void SpecialUserProperties::SetDefaultUserProperties() {
  using T = OrvikUserPropertyType;
  UserProperties& p = userProperties_;
  const host::AppFacts& app = host::Application::Facts();
  const host::DeviceFacts& device = host::SystemInfo::Facts();
  p.SetUserProperty(T::User, "is_develop", OrvikValue(false));
  p.SetUserProperty(T::Device, "platform", OrvikValue(PlatformName(app.platform)));
  p.SetUserProperty(T::Device, "device_name", OrvikValue(device.deviceName));
  p.SetUserProperty(T::Device, "device_model", OrvikValue(device.deviceModel));
  p.SetUserProperty(T::Device, "device_type", OrvikValue(DeviceTypeName(device.deviceType)));
  p.SetUserProperty(T::Device, "graphics_device_id", OrvikValue(std::to_string(device.graphicsDeviceID)));
  p.SetUserProperty(T::Device, "graphics_device_name", OrvikValue(device.graphicsDeviceName));
  p.SetUserProperty(T::Device, "graphics_memory_size", OrvikValue(int32_t{device.graphicsMemorySize}));
  p.SetUserProperty(T::Device, "processor_type", OrvikValue(device.processorType));
  p.SetUserProperty(T::Device, "system_memory_size", OrvikValue(int32_t{device.systemMemorySize}));
  p.SetUserProperty(T::Device, "screen_height", OrvikValue(int32_t{host::Screen::height()}));
  p.SetUserProperty(T::Device, "screen_width", OrvikValue(int32_t{host::Screen::width()}));
  p.SetUserProperty(T::App, "app_version", OrvikValue(app.version));
  const host::InstallFacts& install = host::Install::Facts();
  p.SetUserProperty(T::App, "bundle_name", OrvikValue(install.identifier));
  p.SetUserProperty(T::App, "install_source", OrvikValue(install.installerName));
  p.SetUserProperty(T::App, "install_mode", OrvikValue(install.installMode));
}

void SpecialUserProperties::SetAdjustCampaignUserProperties(const OrvikAdjustData& adjustData) {
  const auto values = adjustData.Values();
  const auto& fields = OrvikAdjustData::Fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    userProperties_.SetUserProperty(OrvikUserPropertyType::Campaign, fields[i].campaignProperty, values[i]);
  }
}

}  // namespace fernwake::analytics::internal
