#include <gtest/gtest.h>

#include "root/scene_fixture.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::root {
namespace {

using TutorialViewsSceneTest = testing::SceneTest;

// The game scene holds the tutorials' view on its canvas with the dialog and the pointers, all
// hidden; the game holds no tutorial manager yet, so nothing binds it.
TEST_F(TutorialViewsSceneTest, TheGameSceneHoldsTheTutorialManagerViewHidden) {
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  views::TutorialManagerView* view = scene->_tutorialManagerView.get();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Find<views::TutorialManagerView>("Game"), view);
  EXPECT_FALSE(view->IsInitialized());
  ASSERT_NE(view->Dialog(), nullptr);
  EXPECT_FALSE(view->Dialog()->gameObject().activeInHierarchy());
  for (views::TutorialPointer* pointer : std::initializer_list<views::TutorialPointer*>{
           view->ArrowPointer(), view->TappingPointer(), view->SwipingPointer()}) {
    ASSERT_NE(pointer, nullptr);
    EXPECT_FALSE(pointer->IsVisible());
  }
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
