#include "host/testing/headless_host.h"

#include <cmath>
#include <limits>

#include "host/input/input_state.h"
#include "host/jobs/jobs.h"
#include "host/loop/device_facts.h"
#include "host/loop/screen.h"
#include "host/scenes/scene_manager.h"

namespace host {

HeadlessHost::HeadlessHost(float frameDelta) : host(Host::Get()), frameDelta(frameDelta) {
  host.ResetForTesting();
  Screen::ResetForTesting();
  SystemInfo::ResetForTesting();
  InputState::ResetForTesting();
  // Jobs run inline at their Complete, so a test sees the same order every time.
  Jobs::SetMode(JobMode::InlineOnComplete);
  // Request timeouts run on the simulated real time, whatever the frame delta.
  Host* h = &host;
  http->SetClock([h] { return h->clocks().realtimeSinceStartup; });
  Http::SetTransport(http);
  Http::PollEachFrame(host);
}

HeadlessHost::~HeadlessHost() {
  host.ResetForTesting();
  Screen::ResetForTesting();
  SystemInfo::ResetForTesting();
  InputState::ResetForTesting();
  Jobs::SetMode(JobMode::InlineOnComplete);
  Http::ResetTransport();
}

void HeadlessHost::Step(int frames) {
  for (int i = 0; i < frames; ++i) host.Tick(frameDelta);
}

void HeadlessHost::Run(double seconds) {
  if (!(seconds > 0.0) || !(frameDelta > 0.0f)) return;
  // Ignore float rounding of the quotient: 1 s at 1/60 is 60 frames, not 61.
  const double frames = std::ceil(seconds / static_cast<double>(frameDelta) - 1e-6);
  // A run too long to count in an int is cut to the longest one that is (converting it is undefined).
  Step(frames >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                      : static_cast<int>(frames));
}

void HeadlessHost::SwitchScene(const std::string& name) {
  if (!SceneManager::IsRegistered(name)) SceneManager::Register(name, [] {}, LoadProfile{1});
  std::shared_ptr<SceneLoadOp> op = SceneManager::LoadAsync(name, LoadSceneMode::Single);
  // Bounded: a load held back elsewhere would otherwise spin forever.
  for (int i = 0; i < 10000 && op && !op->IsDone(); ++i) Step();
}

void HeadlessHost::Background(double seconds) {
  host.EnterBackground();
  host.AdvanceWhileAway(seconds);
  host.ReturnToForeground();
}

}  // namespace host
