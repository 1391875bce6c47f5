#pragma once
// The visitor quests' and balloon spawner's ground: the spawners' park with visitors that may ask
// quests, balloon records of every kind (the question balloon shows 60 s), the island's balloon
// spawner over them, and a notification manager double.

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "island/ports/notifications.h"
#include "walkers/balloons/walker_balloon_spawner.h"
#include "walkers/spawning/spawning_park.h"

namespace fernwake::walkers::testing {

class FakeNotifications final : public island::ILocalNotificationManager {
 public:
  bool CanScheduleNotifications(island::NotificationChannelId channel) const override {
    return schedulable && channel == island::NotificationChannelId::Kiosk;
  }
  void RegisterNotificationProvider(island::INotificationProvider* provider) override { providers.push_back(provider); }
  void UnregisterNotificationProvider(island::INotificationProvider* provider) override {
    std::erase(providers, provider);
  }
  bool schedulable = true;
  std::vector<island::INotificationProvider*> providers;
};

class QuestsParkTest : public SpawningParkTest {
 protected:
  void SetUp() override {
    SpawningParkTest::SetUp();
    // The populations go before the kinds they were built over.
    spawners.reset();
    walkerManager.reset();
    tutorials.reset();
    UseKinds(WalkerKind("visitor", 0, 0, 0, "visitor.canGiveVisitorQuest = true\n") +
             WalkerKind("feeder", 0, 0, 0, "feeder.taskGroup = Feeder\n") +
             WalkerKind("keeper", 0, 0, 0, "keeper.taskGroup = Maintenance\n"));
    Rebuild();
    UseBalloonKinds(BalloonBalance() + BalloonRecord("visitorQuestBalloon", "VisitorQuest", 60, 0, 0) +
                    BalloonGroup("VisitorQuest", 1));
  }
  // The balloon records of the island's balloon spawner (made next).
  void UseBalloonKinds(const std::string& text) {
    DropQuests();
    balloonSpawner.reset();
    spawnerTree = app::PropertiesFileParser::ParsePropertyFileFormat(text);
    spawnerRecords = std::make_unique<app::WalkerBalloonSpawnerProperties>(*spawnerTree);
  }
  void DropBuildings() override {
    DropQuests();
    balloonSpawner.reset();
    SpawningParkTest::DropBuildings();
  }
  virtual void DropQuests() {}
  WalkerBalloonSpawner& MakeBalloonSpawner(IWalkerEventRoster* roster = nullptr) {
    DropQuests();
    balloonSpawner.reset();
    balloonSpawner = std::make_unique<WalkerBalloonSpawner>(persistence::StorageDictionary{}, *spawnerRecords,
                                                            *spawners, *balloonServices, *park, roster);
    return *balloonSpawner;
  }
  // Visitors on the first ten road cells.
  void AddVisitors(int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(Visitors().TrySpawnWalker(Kind("visitor")));
  }
  // Moves the trusted clock and runs a frame.
  void Pass(double seconds) {
    Advance(seconds);
    fx.Step();
  }

  std::unique_ptr<app::PropertyDictionary> spawnerTree;
  std::unique_ptr<app::WalkerBalloonSpawnerProperties> spawnerRecords;
  std::unique_ptr<WalkerBalloonSpawner> balloonSpawner;
  FakeNotifications notifications;
};

}  // namespace fernwake::walkers::testing
