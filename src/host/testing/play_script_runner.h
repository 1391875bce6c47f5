#pragma once
// Plays a parsed play script (host/testing/play_script.h) on the running host, one frame at a
// time through the frame function it is given, which the caller uses to keep its own frame count,
// pacing and stop conditions:
//
//   PlayScriptRunner runner([&] { return host.Tick(1.0f / 60); }, 1.0f / 60);
//   if (!runner.Play(script)) EngineLog::Error(runner.Failure());  // "line 7: ..."
//
// Touches go through InputScript. An object's path is looked up when its line plays: the object
// must be active then. Its point is the middle of its rectangle for UI objects (through the
// canvas's camera where the canvas has one), else its position through the lowest enabled camera
// that draws its layer. The log is watched from the runner's construction; an expect matches a
// line logged after the line the previous expect matched.
// Each step is logged ("[PlayScript] line N: ...") so that a run's log reads with its script.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/math/vector.h"
#include "host/testing/play_script.h"

namespace host {

class GameObject;

class PlayScriptRunner {
 public:
  // `frame` runs one frame of `frameDelta` seconds; false when no frame can run any more (the game
  // quit or the run was stopped).
  PlayScriptRunner(std::function<bool()> frame, float frameDelta);
  ~PlayScriptRunner();
  PlayScriptRunner(const PlayScriptRunner&) = delete;
  PlayScriptRunner& operator=(const PlayScriptRunner&) = delete;

  // Plays every step in order; false at the first that fails, with the reason in Failure().
  bool Play(const PlayScript& script);
  const std::string& Failure() const { return failure_; }
  // Where screenshots with a relative name go (default: the current folder).
  void SetScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }

  // The active object at a "/"-separated path of names from a scene root, or nullptr with what is
  // there instead in `problem`.
  static GameObject* FindPath(const std::string& path, std::string* problem = nullptr);
  // Where a touch on the object lands, in screen pixels; none (with the reason) when no camera
  // shows it.
  static std::optional<Vector2> ScreenPointOf(const GameObject& object, std::string& problem);

 private:
  struct LogLines;
  bool Step(const PlayStep& step);
  bool Frames(int count);
  bool Fail(const PlayStep& step, const std::string& reason);
  bool Resolve(const PlayStep& step, const PlayTarget& target, Vector2& at);
  bool Expect(const PlayStep& step, const PlayExpect& expect);
  int FramesFor(double seconds) const;

  std::function<bool()> frame_;
  float frameDelta_;
  bool stopped_ = false;
  std::string failure_;
  std::string screenshotFolder_;
  std::shared_ptr<LogLines> log_;
  size_t expectFrom_ = 0;
};

}  // namespace host
