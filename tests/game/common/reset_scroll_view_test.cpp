/*
 * Checks that ResetScrollView returns a scroll view to normalised position 0, 0 whenever its
 * object becomes active. Switching an object off and on with SetActive stands for showing it
 * again.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "game/common/reset_scroll_view.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;

class ResetScrollViewTest : public testsupport::EngineTest {
 protected:
  // A 200 x 200 viewport over 1000 x 1000 content, so both axes can scroll.
  engine::ScrollRect* MakeList(GameObject* object) {
    object->transform().sizeDelta = {200, 200};
    auto* content = GameObject::Create("content", object);
    content->transform().sizeDelta = {1000, 1000};
    auto* view = object->AddComponent<engine::ScrollRect>();
    view->content = content;
    return view;
  }
};

TEST_F(ResetScrollViewTest, EveryShowingScrollsBackToTheStart) {
  auto* list = GameObject::Create("list");
  engine::ScrollRect* view = MakeList(list);
  list->AddComponent<bluff::ResetScrollView>();
  view->SetNormalizedPosition({0.7f, 0.4f});
  // Makes sure the view really moved; if it were still at 0, the checks after the showing would
  // prove nothing.
  ASSERT_NEAR(view->normalizedPosition().x, 0.7f, 1e-4);

  list->SetActive(false);
  list->SetActive(true);
  EXPECT_NEAR(view->normalizedPosition().x, 0, 1e-4);
  EXPECT_NEAR(view->normalizedPosition().y, 0, 1e-4);

  // A second round from the opposite corner shows that the reset happens on later showings too,
  // not just the first.
  view->SetNormalizedPosition({1, 1});
  list->SetActive(false);
  list->SetActive(true);
  EXPECT_NEAR(view->normalizedPosition().x, 0, 1e-4);
  EXPECT_NEAR(view->normalizedPosition().y, 0, 1e-4);
}

TEST_F(ResetScrollViewTest, UsesTheAssignedViewAndToleratesNone) {
  auto* holder = GameObject::Create("holder");
  // The holder is switched off before the component is added, so scrollRect can be assigned before
  // the component first becomes active.
  holder->SetActive(false);
  auto* reset = holder->AddComponent<bluff::ResetScrollView>();
  // The view sits on an unrelated object, so it can be reached just through the assigned field.
  engine::ScrollRect* view = MakeList(GameObject::Create("elsewhere"));
  view->SetNormalizedPosition({0.5f, 0.5f});
  reset->scrollRect = view;
  holder->SetActive(true);
  EXPECT_NEAR(view->normalizedPosition().y, 0, 1e-4);

  auto* bare = GameObject::Create("bare");
  bare->AddComponent<bluff::ResetScrollView>();  // no scroll view anywhere: nothing happens
  bare->SetActive(false);
  bare->SetActive(true);
}

}  // namespace
