#pragma once
// The headless test fixture: a fresh host ticked by hand with a fixed delta, and a capture of
// everything logged while it lives.
//
//   host::HeadlessHost fx;             // 60 frames per simulated second
//   fx.Step(3);                        // three frames
//   fx.Run(1.5);                       // frames until 1.5 s have passed
//   fx.Background(30);                 // away for 30 s of real time, then back
//   EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "..."));
//
// One fixture at a time: it resets the process-wide host, the screen and the device facts when
// made and again when it goes away.
// Web requests go to a fake transport (`fx.http`, polled every frame); a test may set its own
// transport instead. The default transport is back once the fixture goes. Jobs run inline (at their
// Complete, on the main thread) while it lives.

#include <memory>
#include <string>

#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/net/fake_transport.h"

namespace host {

class HeadlessHost {
 public:
  explicit HeadlessHost(float frameDelta = 1.0f / 60.0f);
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // Runs `frames` frames of frameDelta each (none while in the background).
  void Step(int frames = 1);
  // Runs frames of frameDelta until at least `seconds` of frame time have passed.
  void Run(double seconds);
  // Goes to the background, lets `seconds` of real time pass, and comes back.
  void Background(double seconds);
  // A single-mode load of the scene `name` (registered empty when it is not registered), run frame
  // by frame until it is done: every object not kept across scenes is gone after it.
  void SwitchScene(const std::string& name = "Next");

  const Clocks& clocks() const { return host.clocks(); }

  Host& host;
  LogCapture logs;
  float frameDelta;
  std::shared_ptr<FakeTransport> http = std::make_shared<FakeTransport>();
};

}  // namespace host
