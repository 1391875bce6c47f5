/*
 * Play runs a parsed script's steps in order, and Step picks the branch for each one by the type
 * its action holds. A touch step turns its target into a pixel with Resolve, logs it, and drives
 * an InputScript whose frame callback leads back to Frames. Frames is where the game's frame
 * function is called, and it latches stopped_ once that function returns false. Meanwhile a log
 * sink collects lines into a shared, mutex-guarded list, which Expect searches from expectFrom_
 * onward. A step that fails records its reason through Fail, and Play stops there.
 */
#include "host/testing/play_script_runner.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/native/device_plugins.h"
#include "host/sdk/ads_consent_service.h"
#include "host/sdk/consent_dialog.h"
#include "host/sdk/ads_sdk.h"
#include "host/sdk/notifications.h"
#include "host/sdk/analytics_service.h"
#include "host/sdk/deep_links.h"
#include "host/sdk/game_services.h"
#include "host/native/device_time.h"
#include "host/render/camera.h"
#include "host/render/frame_renderer.h"
#include "host/scenes/find.h"
#include "host/testing/input_script.h"
#include "host/ui/canvas.h"
#include "host/ui/input_field.h"
#include "host/ui/rect_transform.h"

namespace host {

// Every line logged since the runner was made; sinks may be called from other threads.
struct PlayScriptRunner::LogLines {
  // Guards lines, which the sink appends to while Expect reads them.
  std::mutex mutex;
  std::vector<std::string> lines;
  // The id AddSink returned, kept so that the destructor can remove the sink.
  int sink = 0;
};

namespace {

// %g drops trailing zeros, so 540.0 prints as 540, but it keeps only six significant digits.
std::string Point(Vector2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

std::string Describe(const PlayTarget& target) { return target.point ? Point(*target.point) : target.path; }

}  // namespace

PlayScriptRunner::PlayScriptRunner(std::function<bool()> frame, float frameDelta)
    : frame_(std::move(frame)), frameDelta_(frameDelta), log_(std::make_shared<LogLines>()) {
  // The sink holds a weak pointer, so it does not keep the list alive after the runner. A call
  // that arrives once the list is gone finds lock() empty and drops its line; a call already under
  // way holds its own reference until the line is stored.
  std::weak_ptr<LogLines> weak = log_;
  log_->sink = EngineLog::AddSink([weak](const LogEntry& entry) {
    if (const std::shared_ptr<LogLines> log = weak.lock()) {
      std::lock_guard lock(log->mutex);
      log->lines.push_back(entry.text);
    }
  });
}

PlayScriptRunner::~PlayScriptRunner() { EngineLog::RemoveSink(log_->sink); }

// Rounds up, so a wait is never cut short by a part frame: 0.025 s at 1/60 is 1.5 frames and gives
// 2.
int PlayScriptRunner::FramesFor(double seconds) const {
  // 1 s at 1/60 is 60 frames, not 61.
  const double frames = std::ceil(seconds / static_cast<double>(frameDelta_) - 1e-6);
  // Written as a negation so that NaN also gives 0, along with zero and negative times.
  if (!(frames > 0)) return 0;
  // Converting a double beyond int's range is undefined behaviour, so huge waits are capped first.
  return frames >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                      : static_cast<int>(frames);
}

// Returns whether the game still runs, also for a count of 0. Nothing resets stopped_, so after
// the first false from frame_ no later step or script on this runner runs another frame.
bool PlayScriptRunner::Frames(int count) {
  for (int i = 0; i < count && !stopped_; ++i) stopped_ = !frame_();
  return !stopped_;
}

// The result is always false, so that callers can record the reason and leave in one return
// statement.
bool PlayScriptRunner::Fail(const PlayStep& step, const std::string& reason) {
  failure_ = "line " + std::to_string(step.line) + ": " + reason;
  return false;
}

// Splits the path into names, finds the root, then goes down one level per name: "Canvas/Play"
// becomes "Canvas" and "Play". The names are views into path and copy nothing.
GameObject* PlayScriptRunner::FindPath(const std::string& path, std::string* problem) {
  std::vector<std::string_view> names;
  // The <= lets a trailing slash yield a last, empty name: "Canvas/" becomes "Canvas" and "", so
  // the lookup then needs a child with an empty name.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    names.push_back(std::string_view(path).substr(start, end - start));
    start = end + 1;
  }
  // An empty path or a leading slash ends here, with problem left as the caller passed it.
  if (names.empty() || names.front().empty()) return nullptr;
  GameObject* found = nullptr;
  std::vector<std::string> roots;
  // The callback returns false once a root matches, so the first of several roots with the same
  // name is taken. The roots list is complete when nothing matched, which is the case where it is
  // reported.
  ForEachSceneObject(false, [&](GameObject& o) {
    if (o.Parent() != nullptr) return true;
    if (o.name == names.front()) found = &o;
    roots.push_back(o.name);
    return found == nullptr;
  });
  // What a script's author needs to mend the path: the names that are there.
  const auto list = [](const std::vector<std::string>& there) {
    std::string out;
    for (const std::string& name : there) out += (out.empty() ? "" : ", ") + name;
    return out.empty() ? std::string("none") : out;
  };
  if (found == nullptr) {
    if (problem != nullptr) *problem = "no active scene root is named " + std::string(names.front()) + " (the roots: " + list(roots) + ")";
    return nullptr;
  }
  // The first active child with the right name is taken at each level, and the search never goes
  // back. With two active siblings named "Panel", the second is not searched even if only it holds
  // the next name.
  for (size_t i = 1; i < names.size(); ++i) {
    GameObject* next = nullptr;
    std::vector<std::string> there;
    for (GameObject* child : found->Children()) {
      if (!child->activeInHierarchy()) continue;
      there.push_back(child->name);
      if (child->name == names[i]) {
        next = child;
        break;
      }
    }
    if (next == nullptr) {
      if (problem != nullptr) {
        // Rebuilds the part of the path that was found: if "Play" is missing in
        // "Canvas/Menu/Play", i is 2 and parent becomes "Canvas/Menu".
        std::string parent(names[0]);
        for (size_t k = 1; k < i; ++k) parent += "/" + std::string(names[k]);
        *problem = parent + " has no active child named " + std::string(names[i]) + " (its active children: " + list(there) + ")";
      }
      return nullptr;
    }
    found = next;
  }
  return found;
}

std::optional<Vector2> PlayScriptRunner::ScreenPointOf(const GameObject& object, std::string& problem) {
  if (const RectTransform* rect = object.Get<RectTransform>()) {
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the middle even when the rectangle
    // is rotated.
    const Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    Canvas* canvas = Canvas::EnabledCanvasAbove(object);
    if (canvas == nullptr) {
      problem = "it lies on no enabled canvas";
      return std::nullopt;
    }
    // Render mode and camera come from the root canvas, not from a nested one nearest the object.
    Canvas& root = canvas->rootCanvas();
    // Screen canvases without a camera are laid out in screen pixels.
    Camera* camera = root.worldCamera.get();
    // An overlay canvas ignores any camera set on it, and a camera canvas whose camera is null is
    // treated as an overlay. Only a world canvas cannot do without one, as its units are not
    // pixels.
    if (root.renderMode() == RenderMode::ScreenSpaceOverlay || camera == nullptr) {
      if (root.renderMode() == RenderMode::WorldSpace) {
        problem = "its world canvas has no camera";
        return std::nullopt;
      }
      return Vector2{middle.x, middle.y};
    }
    const Vector3 screen = camera->WorldToScreenPoint(middle);
    return Vector2{screen.x, screen.y};
  }
  Camera* best = nullptr;
  for (Camera* camera : FindAll<Camera>()) {
    if (!camera->enabled() || !camera->cullingMask.Contains(object.layer())) continue;
    // The strict comparison keeps the camera found first when two share the lowest depth.
    if (best == nullptr || camera->depth < best->depth) best = camera;
  }
  if (best == nullptr) {
    problem = "no enabled camera draws its layer";
    return std::nullopt;
  }
  const Vector3 screen = best->WorldToScreenPoint(object.transform().position());
  return Vector2{screen.x, screen.y};
}

// Points given in the script pass through unchecked; paths are looked up afresh on each call, so
// they follow objects that moved or appeared since the last step. The output is written only on
// success.
bool PlayScriptRunner::Resolve(const PlayStep& step, const PlayTarget& target, Vector2& at) {
  if (target.point) {
    at = *target.point;
    return true;
  }
  std::string problem;
  const GameObject* object = FindPath(target.path, &problem);
  if (object == nullptr) return Fail(step, "no active object at " + target.path + ": " + problem);
  const std::optional<Vector2> point = ScreenPointOf(*object, problem);
  if (!point) return Fail(step, target.path + " is not on the screen: " + problem);
  at = *point;
  return true;
}

// Searches before the first frame and again after each one, so a line already logged counts and a
// limit of 0 s still gets one search. The default 10 s at 1/60 is 600 frames and up to 601
// searches.
bool PlayScriptRunner::Expect(const PlayStep& step, const PlayExpect& expect) {
  const int frames = FramesFor(expect.withinSeconds);
  for (int i = 0;; ++i) {
    {
      // The lock must end before Frames runs: a line logged during the frame enters the sink,
      // which takes the same non-recursive mutex.
      std::lock_guard lock(log_->mutex);
      for (size_t n = expectFrom_; n < log_->lines.size(); ++n) {
        if (log_->lines[n].find(expect.text) != std::string::npos) {
          // Starting past the match means two expects for the same text need two lines. Lines
          // before the match are passed over too, so expects have to follow the order of the log.
          expectFrom_ = n + 1;
          return true;
        }
      }
    }
    if (i >= frames) break;
    if (!Frames(1)) return Fail(step, "the game stopped before \"" + expect.text + "\" was logged");
  }
  char within[32];
  std::snprintf(within, sizeof within, "%g", expect.withinSeconds);
  return Fail(step, "\"" + expect.text + "\" was not logged within " + within + " s");
}

bool PlayScriptRunner::Step(const PlayStep& step) {
  Host& host = Host::Get();
  // The callback discards the result of Frames, so a stop during a gesture shows only in stopped_;
  // that is why branches that run frames end in done().
  InputScript input([this] { Frames(1); }, frameDelta_);
  const auto done = [&] { return stopped_ ? Fail(step, "the game stopped during the step") : true; };
  Vector2 a;
  Vector2 b;
  if (const auto* wait = std::get_if<PlayWait>(&step.action)) {
    // In the background the time is handed to the host in one call and no frames are played here.
    if (host.InBackground()) {
      host.AdvanceWhileAway(wait->seconds);
      return true;
    }
    Frames(FramesFor(wait->seconds));
    return done();
  }
  if (const auto* tap = std::get_if<PlayTap>(&step.action)) {
    // Resolving comes before logging, so the log line can show the pixel that was hit.
    if (!Resolve(step, tap->at, a)) return false;
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": tap " + Describe(tap->at) + " at " + Point(a));
    input.Tap(a);
    return done();
  }
  if (const auto* type = std::get_if<PlayType>(&step.action)) {
    if (!Resolve(step, type->field, a)) return false;
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": type \"" + type->text + "\" into " +
                   Describe(type->field) + " at " + Point(a));
    input.Tap(a);
    if (stopped_) return done();
    InputField* field = nullptr;
    // The field is found by its focus, not by the target, since a target may be a bare point that
    // names no object.
    for (InputField* candidate : FindAll<InputField>()) {
      if (candidate->isFocused()) field = candidate;
    }
    if (field == nullptr) return Fail(step, "the tap at " + Point(a) + " gave no text field the focus");
    // What the field held goes first, as a player clears it before typing; each delete removes a
    // code point, so the count is bounded by the text's bytes.
    for (size_t left = field->text().size(); !field->text().empty() && left > 0 && !stopped_; --left) {
      input.Backspace();
    }
    if (stopped_) return done();
    if (!field->text().empty()) return Fail(step, "the text field kept \"" + field->text() + "\" through the deletes");
    input.Type(type->text);
    return done();
  }
  if (const auto* hold = std::get_if<PlayHold>(&step.action)) {
    if (!Resolve(step, hold->at, a)) return false;
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": hold " + Describe(hold->at) + " at " +
                   Point(a));
    input.Hold(a, hold->seconds);
    return done();
  }
  if (const auto* drag = std::get_if<PlayDrag>(&step.action)) {
    // Both ends are fixed before the touch begins, so an object that moves during the drag is not
    // followed.
    if (!Resolve(step, drag->from, a) || !Resolve(step, drag->to, b)) return false;
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": drag from " + Point(a) + " to " + Point(b));
    input.Drag(a, b, drag->frames);
    return done();
  }
  if (const auto* pinch = std::get_if<PlayPinch>(&step.action)) {
    if (!Resolve(step, pinch->centre, a)) return false;
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": pinch about " + Point(a));
    input.Pinch(a, pinch->fromDistance, pinch->toDistance, pinch->frames);
    return done();
  }
  if (std::holds_alternative<PlayBack>(step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": back");
    input.Back();
    return done();
  }
  if (std::holds_alternative<PlayBackground>(step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": to the background");
    host.EnterBackground();
    return true;
  }
  if (std::holds_alternative<PlayForeground>(step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": back from the background");
    host.ReturnToForeground();
    return true;
  }
  // This branch and the ones down to the clock step call no frame function themselves, so they
  // return true directly instead of going through done().
  if (const auto* billing = std::get_if<PlayBillingAnswer>(&step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": purchases answer " +
                   std::string(BillingAnswerName(billing->answer)) + " from now on");
    BillingService::SetAnswer(billing->answer);
    return true;
  }
  if (const auto* install = std::get_if<PlayDeviceInstall>(&step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": the app " + install->packageId +
                   " is installed on the device");
    DevicePlugins::Script().installedPackages.insert(install->packageId);
    return true;
  }
  if (std::holds_alternative<PlayAnrReport>(step.action)) {
    // Called before logging because its count chooses the wording; having no watchdog is logged
    // but does not fail the step.
    const int told = DevicePlugins::ReportAnr();
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) +
                   (told > 0 ? ": the ANR watchdog reports a hang of the main thread"
                             : ": the ANR watchdog reports a hang, but no watchdog is running"));
    return true;
  }
  if (const auto* consent = std::get_if<PlayAdsConsent>(&step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": the ads consent answers " + consent->answer +
                   " from now on");
    // Both "yes" and "no" are successful answers and map to Ok; SetDecision below tells them
    // apart. For "error" and "never" no decision is set here.
    const sdk::ConsentAnswer answer = consent->answer == "error"   ? sdk::ConsentAnswer::Error
                                      : consent->answer == "never" ? sdk::ConsentAnswer::Never
                                                                   : sdk::ConsentAnswer::Ok;
    sdk::AdsConsentService::SetUpdateAnswer(answer);
    sdk::AdsConsentService::SetFormAnswer(answer);
    sdk::AdsConsentService::SetPrivacyOptionsAnswer(answer);
    if (answer == sdk::ConsentAnswer::Ok) sdk::AdsConsentService::SetDecision(consent->answer == "yes");
    return true;
  }
  if (const auto* dialog = std::get_if<PlayConsentDialog>(&step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": the consent dialog does " + dialog->action +
                   " from now on");
    sdk::ConsentDialog::SetAction(*sdk::ParseConsentDialogAction(dialog->action));
    return true;
  }
  if (const auto* services = std::get_if<PlayGameServices>(&step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": the game-services sign-in answers " +
                   services->answer + (services->text.empty() ? "" : " \"" + services->text + "\"") + " from now on");
    sdk::GameServices::SetAnswer(*sdk::ParseGameServicesAnswer(services->answer, services->text));
    return true;
  }
  if (const auto* ad = std::get_if<PlayAd>(&step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": the next ad " +
                   (ad->what == "fill" ? "load answers " : "show plays ") + ad->outcome);
    if (ad->what == "fill")
      sdk::AdsSdk::QueueFill(ad->outcome == "fill");
    else
      sdk::AdsSdk::QueueShow(*sdk::ParseShowOutcome(ad->outcome));
    return true;
  }
  if (std::holds_alternative<PlayNotificationsFire>(step.action)) {
    const size_t shown = sdk::LocalNotifications::FireDue().size();
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": the phone shows " + std::to_string(shown) +
                   " due local notifications");
    return true;
  }
  if (const auto* permission = std::get_if<PlayNotificationPermission>(&step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": the notification prompt answers " +
                   (permission->allow ? "allow" : "deny") + " from now on");
    sdk::LocalNotifications::Script().requestAnswer = static_cast<int32_t>(
        permission->allow ? sdk::NotificationPermission::Allowed : sdk::NotificationPermission::Denied);
    return true;
  }
  if (const auto* link = std::get_if<PlayDeepLink>(&step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": a deep link reaches the app");
    sdk::DeepLinks::Activate(link->url);
    return true;
  }
  if (const auto* message = std::get_if<PlayCloudMessage>(&step.action)) {
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": a cloud message arrives");
    sdk::AnalyticsService::InjectMessage(message->data);
    return true;
  }
  if (const auto* clock = std::get_if<PlayClock>(&step.action)) {
    char change[48];
    // The + flag prints the sign for forward moves too: a day reads "+86400 s", an hour back
    // "-3600 s".
    std::snprintf(change, sizeof change, "%+g s", clock->seconds);
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": the device clock moves " + change);
    DeviceTime::AdjustClock(clock->seconds);
    return true;
  }
  if (const auto* shot = std::get_if<PlayScreenshot>(&step.action)) {
    // Shared: a frame that never comes (the game stopped) leaves the request behind.
    auto written = std::make_shared<bool>(false);
    // With the folder "out", "a.png" becomes "out/a.png", while a name that starts with a slash is
    // used as it is.
    const std::string file =
        screenshotFolder_.empty() || shot->file.front() == '/' ? shot->file : screenshotFolder_ + "/" + shot->file;
    // The request has to be in place before the single frame below, which is the one expected to
    // carry it out.
    host.RequestFrame([file, written] { *written = WriteScreenshot(file); });
    Frames(1);
    // Tested before the written flag, so that a stopped game is reported as such and not as a
    // failed write.
    if (stopped_) return done();
    if (!*written) return Fail(step, "the screenshot " + file + " was not written");
    EngineLog::Log("[PlayScript] line " + std::to_string(step.line) + ": screenshot written: " + file);
    return true;
  }
  if (const auto* expect = std::get_if<PlayExpect>(&step.action)) return Expect(step, *expect);
  // A new PlayAction alternative without a branch above still compiles and ends up here when it is
  // played.
  return Fail(step, "an action this runner cannot play");
}

// Only the failure text is reset: expectFrom_ carries over, so a second script's expects continue
// after the last matched line. An empty script succeeds.
bool PlayScriptRunner::Play(const PlayScript& script) {
  failure_.clear();
  for (const PlayStep& step : script.steps) {
    if (!Step(step)) return false;
  }
  return true;
}

}  // namespace host
