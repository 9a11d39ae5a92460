/*
 * Checks what the static Input queries report once queued events have been through a frame. Each
 * test queues key, pointer or text events through events(), runs Frame() and then reads Input, so
 * that order matters. Down and up edges last a single frame, while GetKey and GetMouseButton stay
 * true until the release. The state belongs to the calling thread, which one test shows with a
 * second engine on another thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/ui/input.h"
#include "support/ui_helpers.h"

using engine::Input;
using engine::Key;
using engine::Vec2;

namespace {

class InputTest : public testsupport::UiTest {};

TEST_F(InputTest, AKeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  events().QueueKeyDown(Key::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetBackKeyDown());
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  EXPECT_FALSE(Input::GetKeyDown(Key::Enter));

  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));

  events().QueueKeyDown(Key::Escape);  // key repeat from the platform: not a new press
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));

  events().QueueKeyUp(Key::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

// The release arrives in the same frame as the press, so the key no longer counts as held when it
// is read, but both edges must still show or a quick tap would be lost.
TEST_F(InputTest, APressAndReleaseInOneFrameShowBothEdges) {
  events().QueueKeyDown(Key::Space);
  events().QueueKeyUp(Key::Space);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(InputTest, BehavioursSeeTheFramesInputInTheirUpdate) {
  struct BackListener : engine::Behaviour {
    int backs = 0;
    // The frame's events must be applied before Update runs. The press is an edge in the first of
    // the three frames and merely held in the other two, so the count ends at 1.
    void Update() override { backs += Input::GetKeyDown(Key::Escape) ? 1 : 0; }
  };
  auto* listener = engine::GameObject::Create("menu")->AddComponent<BackListener>();
  events().QueueKeyDown(Key::Escape);
  Frames(3);
  EXPECT_EQ(listener->backs, 1);
}

TEST_F(InputTest, MouseButtonAndPositionFollowPointerZero) {
  events().QueuePointerMove({10, 20});
  Frame();
  EXPECT_EQ(Input::mousePosition(), (Vec2{10, 20}));
  EXPECT_FALSE(Input::GetMouseButton(0));

  events().QueuePointerDown({30, 40});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{30, 40}));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  events().QueuePointerUp({50, 60});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{50, 60}));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
  events().QueueText("ab");
  events().QueueText("c");
  Frame();
  EXPECT_EQ(Input::inputString(), "abc");
  Frame();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, EachThreadHasItsOwnInputState) {
  events().QueueKeyDown(Key::A);
  Frame();
  // Both flags start at the opposite of what is expected, so a lambda that failed to write them
  // would fail the test.
  bool other_thread_saw_a = true;
  bool other_thread_saw_b = false;
  std::thread other([&] {
    engine::Engine engine(7);
    engine::EventSystem events;
    events.Install(engine);
    events.QueueKeyDown(Key::B);
    engine.Frame(0.016f);
    other_thread_saw_a = Input::GetKey(Key::A);
    other_thread_saw_b = Input::GetKeyDown(Key::B);
  });
  // The lambda writes these locals by reference, so they are read after the join.
  other.join();
  EXPECT_FALSE(other_thread_saw_a);
  EXPECT_TRUE(other_thread_saw_b);
  EXPECT_TRUE(Input::GetKey(Key::A));
  EXPECT_FALSE(Input::GetKey(Key::B));
}

}  // namespace

namespace {

// Touches 1 and 2 share button 0: lifting the first leaves it held with no up edge, and the edge
// comes when the last one lifts.
TEST_F(InputTest, MouseButtonZeroIsHeldWhileAnyTouchIsDown) {
  events().QueuePointerDown({10, 10}, 1);
  events().QueuePointerDown({20, 20}, 2);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  events().QueuePointerUp({10, 10}, 1);
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  events().QueuePointerUp({20, 20}, 2);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::mousePosition(), (Vec2{20, 20}));
}

}  // namespace
