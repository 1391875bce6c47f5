#pragma once
// A behaviour that writes its lifecycle callbacks into a shared trace as "tag:callback".

#include <string>
#include <vector>

#include "host/core/component.h"

namespace host::testing {

using Trace = std::vector<std::string>;

class Recorder : public Behaviour {
 public:
  Recorder(Trace* trace, std::string tag) : trace_(trace), tag_(std::move(tag)) {}
  const std::string& tag() const { return tag_; }

 protected:
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* what) { trace_->push_back(tag_ + ":" + what); }
  Trace* trace_;
  std::string tag_;
};

}  // namespace host::testing
