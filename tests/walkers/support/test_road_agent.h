#pragma once
// The walkers' tests' road agent: counts its stops and removals, is never clickable, and can be
// given a plan of its own through a task factory that appends the tasks a test hands it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "app/records/walker_properties.h"
#include "walkers/agents/road_agent.h"
#include "walkers/agents/road_agent_task_factory.h"
#include "walkers/agents/road_agent_tasks.h"

namespace fernwake::walkers::testing {

class TestRoadAgent final : public RoadAgent {
 public:
  using RoadAgent::RoadAgent;
  using RoadAgent::IsOnRoad;

  bool IsClickable() const override { return false; }
  void OnClicked() override {}

  int stops = 0;
  int removals = 0;
  // Called after the count; a test may remove the agent from here.
  std::function<void(TestRoadAgent&)> onStopped;

 protected:
  void OnStopped() override {
    ++stops;
    if (onStopped) onStopped(*this);
  }
  void OnRemoved() override { ++removals; }
};

// Builds the plan with `make` when it is set, else the real plans.
class TestTaskFactory final : public RoadAgentTaskFactory {
 public:
  std::function<void(RoadAgentTaskGroup&)> make;

  void GenerateTaskList(foundation::AgentTaskGroupType taskGroup, RoadAgentTaskGroup& tasks) const override {
    if (make) {
      make(tasks);
      return;
    }
    RoadAgentTaskFactory::GenerateTaskList(taskGroup, tasks);
  }
};

// Walker kinds of the three plans (and one more lines' worth), by base key.
class TestWalkerKinds {
 public:
  // "visitor", "feeder" and "keeper" walk at speed 1 on paths; `extra` adds record lines.
  explicit TestWalkerKinds(const std::string& extra = {}) {
    std::string text;
    for (const auto& [key, group] : std::vector<std::pair<std::string, std::string>>{
             {"visitor", "Visitor"}, {"feeder", "Feeder"}, {"keeper", "Maintenance"}}) {
      text += key + ".type = walker\n" + key + ".walkerType = Pedestrian\n" + key + ".enabled = true\n" + key +
              ".spawnTrashMinDelay = 0\n" + key + ".spawnTrashMaxDelay = 0\n" + key + ".spawnTrashAfterDelay = 0\n" +
              key + ".speed = 1\n" + key + ".taskGroup = " + group + "\n";
    }
    root = app::PropertiesFileParser::ParsePropertyFileFormat(text + extra);
    kinds = std::make_unique<app::WalkerPropertiesList>(*root);
  }
  const app::WalkerProperties& Get(const std::string& key) const {
    return *kinds->GetWalkerProperties([&](const app::WalkerProperties& w) { return w.BaseKey() == key; });
  }
  const app::WalkerPropertiesList* List() const { return kinds.get(); }

 private:
  std::unique_ptr<app::PropertyDictionary> root;
  std::unique_ptr<app::WalkerPropertiesList> kinds;
};

}  // namespace fernwake::walkers::testing
