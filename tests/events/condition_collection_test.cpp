/*
 * Checks the rules of the condition collection with checkers whose answers the test sets by hand.
 * Checkers are asked in the order they were added, the first unmet one watches, and a met one is
 * disabled and keeps its answer. GatedOwner plays the owner: a report runs its action, which calls
 * TryStep, which tries the collection again, so the calls nest until a checker stays unmet or the
 * gate passes. Its attempts count the tries and its steps the passes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "events/conditions/condition_collection.h"
#include "events/condition_test_support.h"

namespace fernwake::events {
namespace {

using testing::HandChecker;

// An owner with one gated step: the action retries the step, as every owner's does.
struct GatedOwner {
  // The action captures this, so an owner must stay at its address while its collection lives.
  GatedOwner() : conditions([this] { TryStep(); }) {}
  bool TryStep() {
    ++attempts;
    const bool passed = conditions.TryPassConditions();
    if (passed) ++steps;
    return passed;
  }
  HandChecker& Add(bool answer) {
    // Each answer and counter gets its own heap cell, because the checker keeps raw pointers to
    // them and a growing vector would move plain elements.
    answers.push_back(std::make_unique<bool>(answer));
    evaluations.push_back(std::make_unique<int>(0));
    HandChecker* made = nullptr;
    bool* a = answers.back().get();
    int* e = evaluations.back().get();
    // The constructor has to run before AddCondition returns: it fills the local made, which is
    // dereferenced right after.
    conditions.AddCondition([&made, a, e](std::function<void()> changed) {
      auto checker = std::make_shared<HandChecker>(a, e, std::move(changed));
      made = checker.get();
      return checker;
    });
    return *made;
  }
  // Both vectors stand before the collection, so they are destroyed after the checkers that point
  // into them.
  std::vector<std::unique_ptr<bool>> answers;
  std::vector<std::unique_ptr<int>> evaluations;
  ConditionCollection conditions;
  int attempts = 0;
  int steps = 0;
};

TEST(ConditionCollection, AnEmptyOrDisposedCollectionPassesAtOnce) {
  GatedOwner owner;
  EXPECT_TRUE(owner.TryStep());
  bool released = false;
  owner.Add(false).releasedOut = &released;
  owner.conditions.Dispose();  // frees the checker
  EXPECT_TRUE(released);
  EXPECT_TRUE(owner.conditions.GetConditions().empty());
  EXPECT_TRUE(owner.TryStep());
  EXPECT_EQ(owner.steps, 2);
}

TEST(ConditionCollection, ThreeMetCheckersPerformTheStepOnceInTheInnermostCall) {
  GatedOwner owner;
  owner.Add(true);
  owner.Add(true);
  owner.Add(true);
  // The first checker reports while being enabled and starts attempt 1, which enables the second;
  // that one starts attempt 2, and the third starts attempt 3. Only there are all three met, so
  // steps becomes 1, and the enclosing calls return false so that the step is not repeated.
  EXPECT_FALSE(owner.conditions.TryPassConditions());  // the owner's own call: refused for now
  EXPECT_EQ(owner.steps, 1);
  EXPECT_EQ(owner.attempts, 3);
  EXPECT_TRUE(owner.conditions.GetConditionsPassed());
  EXPECT_EQ(owner.conditions.GetFirstAwaitingCondition(), nullptr);
  for (auto* checker : owner.conditions.GetConditions()) EXPECT_FALSE(checker->Enabled());
}

TEST(ConditionCollection, OnlyTheFirstUnmetCheckerIsAskedAndWatches) {
  GatedOwner owner;
  HandChecker& first = owner.Add(false);
  HandChecker& second = owner.Add(false);
  EXPECT_FALSE(owner.TryStep());
  EXPECT_TRUE(first.Enabled());
  EXPECT_FALSE(second.Enabled());
  EXPECT_EQ(*owner.evaluations[1], 0);
  EXPECT_EQ(owner.conditions.GetFirstAwaitingCondition(), &first);

  *owner.answers[0] = true;
  first.Changed();  // reruns the step, which moves on to the second
  EXPECT_FALSE(first.Enabled());
  EXPECT_TRUE(second.Enabled());
  EXPECT_EQ(owner.steps, 0);

  *owner.answers[1] = true;
  second.Changed();
  EXPECT_EQ(owner.steps, 1);
}

TEST(ConditionCollection, AMetCheckerStaysMetOnceDisabled) {
  GatedOwner owner;
  HandChecker& first = owner.Add(true);
  HandChecker& second = owner.Add(false);
  owner.TryStep();
  *owner.answers[0] = false;  // its condition fails later, while it no longer watches
  const int asked = *owner.evaluations[0];
  owner.conditions.Reset();
  // The first checker is passed over on its remembered answer, so its evaluation count stays the
  // same and the second one is enabled.
  EXPECT_FALSE(owner.TryStep());
  EXPECT_TRUE(first.ConditionsMet());
  EXPECT_EQ(*owner.evaluations[0], asked);
  EXPECT_TRUE(second.Enabled());
}

TEST(ConditionCollection, AWatchingMetCheckerThatTurnsUnmetIsWatchedAgain) {
  GatedOwner owner;
  HandChecker& first = owner.Add(false);
  owner.TryStep();
  // Report goes past the stored answer, which stays false, and this single report carries the step
  // through.
  first.Report(true);
  ASSERT_EQ(owner.steps, 1);
  // Enabled by hand as a both-ways checker stays: it reports false while enabled.
  first.Enable();
  first.Report(false);
  EXPECT_FALSE(first.ConditionsMet());
  EXPECT_TRUE(first.Enabled());  // the retried step enabled it again
}

TEST(ConditionCollection, ReportsAnUnchangedAnswerToNoOne) {
  GatedOwner owner;
  HandChecker& checker = owner.Add(false);
  owner.TryStep();
  checker.Report(false);
  checker.Report(false);
  // Enabling also yields false, which is the starting answer, so not even that runs the action;
  // the one attempt is the manual TryStep.
  EXPECT_EQ(owner.attempts, 1);
}

TEST(ConditionCollection, SkipsConstructorsThatAnswerNoneAndAsksByClass) {
  GatedOwner owner;
  owner.conditions.AddCondition([](std::function<void()>) { return std::shared_ptr<ConditionUtilityBase>(); });
  owner.conditions.AddCondition({});
  EXPECT_TRUE(owner.conditions.GetConditions().empty());
  // A class with no checker in the collection counts as passed; adding an unmet one turns the
  // answer to false.
  EXPECT_TRUE(owner.conditions.IsConditionPassed<HandChecker>());
  owner.Add(false);
  EXPECT_FALSE(owner.conditions.IsConditionPassed<HandChecker>());
}

TEST(ConditionCollection, AnActionThatDisposesTheCollectionDuringAReportIsSafe) {
  std::unique_ptr<ConditionCollection> conditions;
  bool answer = false;
  int evaluations = 0;
  HandChecker* checker = nullptr;
  int runs = 0;
  conditions = std::make_unique<ConditionCollection>([&] {
    ++runs;
    // The collection holds this very lambda, so nothing captured may be used after the reset.
    conditions.reset();  // the owner is released from inside its own gate
  });
  conditions->AddCondition([&](std::function<void()> changed) {
    auto made = std::make_shared<HandChecker>(&answer, &evaluations, std::move(changed));
    checker = made.get();
    return made;
  });
  conditions->TryPassConditions();
  answer = true;
  // The report is still on the stack when the collection goes. The checker pointer must not be
  // used after this call, so only the locals are examined.
  checker->Changed();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(conditions, nullptr);
}

}  // namespace
}  // namespace fernwake::events
