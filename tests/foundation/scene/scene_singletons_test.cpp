/*
 * Exercises SingletonComponent and StaticComponent by adding small components to objects on a
 * headless host, then reading back the class-wide instance and the captured logs. Adding a
 * component is what registers it, so the tests create first and query afterwards. An empty slot
 * makes a SingletonComponent report through the log, while a StaticComponent just returns null.
 * Whole frames are stepped by hand because a duplicate is removed at the end of the frame.
 */
#include "foundation/scene/scene_singletons.h"

#include <gtest/gtest.h>

#include "host/testing/headless_host.h"

namespace fernwake::foundation {
namespace {

using host::LogLevel;

class Shop : public SingletonComponent<Shop> {};
class Hud : public StaticComponent<Hud> {};

// Overrides the creation callback without calling the base: never registers.
class Forgetful : public SingletonComponent<Forgetful> {
 protected:
  void OnCreate() override {}
};

// Names another class as its own.
class Impostor : public SingletonComponent<Shop> {};

class SceneSingletonsTest : public ::testing::Test {
 protected:
  // Application state outlives a test, and one test sets its isEditor fact, so it is reset here.
  // The body runs before fx is destroyed, because members go after the destructor body.
  ~SceneSingletonsTest() override { host::Application::ResetForTesting(); }
  host::HeadlessHost fx;
};

TEST_F(SceneSingletonsTest, ASecondInstanceIsReportedAndDestroyed) {
  Shop& first = fx.host.CreateObject("Shop A").Add<Shop>();
  EXPECT_TRUE(Shop::IsAvailable());
  EXPECT_EQ(Shop::Instance(), &first);

  host::GameObject& duplicateObject = fx.host.CreateObject("Shop B");
  // Taken before the duplicate component exists, since a plain reference cannot tell whether its
  // object is still there.
  host::Ref<host::GameObject> duplicate(duplicateObject);
  duplicateObject.Add<Shop>();
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, "Another instance of 'Shop' already exists! This object will be destroyed"));
  fx.Step(1);
  EXPECT_FALSE(duplicate);  // its whole object went at the end of the frame
  EXPECT_EQ(Shop::Instance(), &first);
  EXPECT_TRUE(Shop::IsAvailable());

  host::DestroyNow(first.gameObject());
  EXPECT_FALSE(Shop::IsAvailable());
  // Cleared so that the warning below must come from the next Instance() call.
  fx.logs.Clear();
  EXPECT_EQ(Shop::Instance(), nullptr);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "Make sure there is one instance of 'Shop' in the current scene."));

  Shop& next = fx.host.CreateObject("Shop C").Add<Shop>();
  EXPECT_EQ(Shop::Instance(), &next);  // the emptied slot is filled again
}

TEST_F(SceneSingletonsTest, AnInstanceThatNeverRegisteredIsReportedByWhereItRuns) {
  Forgetful& found = fx.host.CreateObject("Forgetful").Add<Forgetful>();
  EXPECT_FALSE(Forgetful::IsAvailable());
  EXPECT_EQ(Forgetful::Instance(), nullptr);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, "The instance of 'Forgetful' exists but has not been created yet"));

  host::Application::Facts().isEditor = true;
  // The same unregistered component is now returned, though still with an error; outside the
  // editor the call above gave null.
  EXPECT_EQ(Forgetful::Instance(), &found);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, "a subclass overrode the creation callback without calling the base"));
}

TEST_F(SceneSingletonsTest, InactiveObjectsAreNotSearched) {
  host::GameObject& hidden = fx.host.CreateObject("Hidden");
  // Being inactive changes the outcome from the "exists but has not been created yet" error to the
  // plain "make sure there is one" warning.
  hidden.SetActive(false);
  hidden.Add<Forgetful>();
  EXPECT_EQ(Forgetful::Instance(), nullptr);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "Make sure there is one instance of 'Forgetful'"));
}

TEST_F(SceneSingletonsTest, StaticComponentNeverSearchesNorReports) {
  EXPECT_EQ(Hud::Instance(), nullptr);
  EXPECT_FALSE(Hud::IsAvailable());
  Hud& hud = fx.host.CreateObject("Hud").Add<Hud>();
  EXPECT_EQ(Hud::Instance(), &hud);
  fx.host.CreateObject("Hud 2").Add<Hud>();
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, "Another instance of 'Hud' already exists!"));
  fx.Step(1);
  EXPECT_EQ(Hud::Instance(), &hud);
  host::DestroyNow(hud.gameObject());
  // Drops the duplicate error, so an empty log proves the lookup itself silent.
  fx.logs.Clear();
  EXPECT_EQ(Hud::Instance(), nullptr);
  EXPECT_TRUE(fx.logs.Entries().empty());
}

TEST_F(SceneSingletonsTest, AClassNamingAnotherAsItselfFailsToRegister) {
  fx.host.CreateObject("Impostor").Add<Impostor>();
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Exception, "Invalid type"));
  EXPECT_FALSE(Shop::IsAvailable());
}

}  // namespace
}  // namespace fernwake::foundation
