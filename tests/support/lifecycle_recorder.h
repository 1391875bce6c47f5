#pragma once
// A behaviour that writes its lifecycle callbacks into a shared trace as "tag:callback"
// ("tag:create", "tag:first", ...). The per-frame ones ("first", "frame", "late") can be left out
// where a test follows only creation and teardown. Hooks let a test act inside OnEnable and OnFrame.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/core/component.h"

namespace host::testing {

using Trace = std::vector<std::string>;

class Recorder : public Behaviour {
 public:
  Recorder(Trace* trace, std::string tag, bool frames = true)
      : trace_(trace), tag_(std::move(tag)), frames_(frames) {}
  const std::string& tag() const { return tag_; }
  std::function<void()> onFrame;
  std::function<void()> onEnable;

 protected:
  void OnCreate() override { Note("create"); }
  void OnEnable() override {
    Note("enable");
    if (onEnable) onEnable();
  }
  void OnFirstFrame() override { NoteFrame("first"); }
  void OnFrame() override {
    NoteFrame("frame");
    if (onFrame) onFrame();
  }
  void OnLateFrame() override { NoteFrame("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* what) { trace_->push_back(tag_ + ":" + what); }
  void NoteFrame(const char* what) {
    if (frames_) Note(what);
  }
  Trace* trace_;
  std::string tag_;
  bool frames_;
};

}  // namespace host::testing
