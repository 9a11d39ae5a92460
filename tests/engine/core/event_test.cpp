#include <gtest/gtest.h>

#include <memory>

#include "engine/core/event.h"

namespace {

TEST(EventTest, SubscriptionEndsWithItsHandle) {
  engine::Event<void(int, int)> changed;
  int sum = 0;
  {
    auto sub = changed.Subscribe([&](int a, int b) { sum += a + b; });
    changed.Invoke(1, 2);
    EXPECT_EQ(changed.SubscriberCount(), 1u);
  }
  changed.Invoke(10, 20);
  EXPECT_EQ(sum, 3);
  EXPECT_EQ(changed.SubscriberCount(), 0u);
}

TEST(EventTest, HandlersMayUnsubscribeThemselvesAndOthersDuringAnInvocation) {
  engine::Event<void()> fired;
  int a = 0, b = 0, c = 0;
  engine::Subscription sa, sb, sc;
  sa = fired.Subscribe([&] {
    ++a;
    sa.Reset();
    sb.Reset();  // b is skipped from now on
  });
  sb = fired.Subscribe([&] { ++b; });
  sc = fired.Subscribe([&] {
    ++c;
    auto late = fired.Subscribe([&] { ++c; });  // added meanwhile: not called in this round
  });
  fired.Invoke();
  fired.Invoke();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 2);
}

TEST(EventTest, HandleOutlivingTheEventIsHarmless) {
  engine::Subscription sub;
  {
    engine::Event<void()> e;
    sub = e.Subscribe([] {});
  }
  sub.Reset();
  EXPECT_FALSE(sub.active());
}

}  // namespace
