#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event.h"

using ::testing::ElementsAre;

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

// The handlers below capture a single pointer to a Round, small enough for std::function to keep
// them inside the event's own slots rather than on the heap: a handler list that moved its slots
// as it grew would pull the running handler from under itself.
struct Round {
  engine::Event<void(int)> fired;
  std::vector<engine::Subscription> added;
  engine::Subscription self, later;
  std::vector<std::string> calls;
  int added_calls = 0;
  // Enough subscriptions from inside one handler to make the handler list grow several times.
  static constexpr int kMany = 40;
  void SubscribeMany() {
    for (int i = 0; i < kMany; ++i)
      added.push_back(fired.Subscribe([this](int) { ++added_calls; }));
  }
};

TEST(EventTest, HandlerMaySubscribeOthersWhileItRunsAndTheyJoinFromTheNextInvocation) {
  Round r;
  r.self = r.fired.Subscribe([p = &r](int round) {
    if (round == 1) p->SubscribeMany();
    p->calls.push_back("self " + std::to_string(round));  // still its own captures after growth
  });
  r.later = r.fired.Subscribe(
      [p = &r](int round) { p->calls.push_back("later " + std::to_string(round)); });

  r.fired.Invoke(1);
  EXPECT_EQ(r.added_calls, 0);
  EXPECT_EQ(r.fired.SubscriberCount(), 2u + r.added.size());
  r.fired.Invoke(2);
  EXPECT_EQ(r.added_calls, Round::kMany);
  EXPECT_THAT(r.calls, ElementsAre("self 1", "later 1", "self 2", "later 2"));
}

TEST(EventTest, SubscribingAndUnsubscribingMixedInOneInvocation) {
  Round r;
  r.self = r.fired.Subscribe([p = &r](int) {
    p->calls.push_back("self");
    p->SubscribeMany();
    p->added.front().Reset();  // one of the new ones leaves before it ever ran
    p->later.Reset();          // an older one, still ahead in this invocation, is skipped
    p->self.Reset();           // and the running handler leaves too, then finishes its call
    p->calls.push_back("self after leaving");
  });
  r.later = r.fired.Subscribe([p = &r](int) { p->calls.push_back("later"); });

  r.fired.Invoke(1);
  EXPECT_THAT(r.calls, ElementsAre("self", "self after leaving"));
  EXPECT_EQ(r.added_calls, 0);
  EXPECT_EQ(r.fired.SubscriberCount(), Round::kMany - 1u);
  r.fired.Invoke(2);
  EXPECT_THAT(r.calls, ElementsAre("self", "self after leaving"));
  EXPECT_EQ(r.added_calls, Round::kMany - 1);
}

TEST(EventTest, InvocationFromInsideAHandlerCallsEveryoneSubscribedWhenItBegan) {
  Round r;  // round 1: the outer invocation; 2: the one made from inside it
  r.self = r.fired.Subscribe([p = &r](int round) {
    p->calls.push_back("self " + std::to_string(round));
    if (round != 1) return;
    p->later = p->fired.Subscribe([p](int n) { p->calls.push_back("later " + std::to_string(n)); });
    p->SubscribeMany();
    p->fired.Invoke(2);
    p->calls.push_back("self 1 done");
  });
  r.fired.Invoke(1);
  EXPECT_THAT(r.calls, ElementsAre("self 1", "self 2", "later 2", "self 1 done"));
  EXPECT_EQ(r.added_calls, Round::kMany);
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

// A handler that throws leaves the invocation too: a handler removed during it is freed once the
// exception is out, and the event goes on working.
TEST(EventTest, HandlerExceptionStillEndsTheInvocation) {
  engine::Event<void()> event;
  auto witness = std::make_shared<int>(0);
  std::weak_ptr<int> watched = witness;
  engine::Subscription removed;
  removed = event.Subscribe([witness] {});
  witness.reset();
  auto thrower = event.Subscribe([&removed] {
    removed = {};
    throw std::runtime_error("boom");
  });
  EXPECT_THROW(event.Invoke(), std::runtime_error);
  EXPECT_TRUE(watched.expired()) << "the removed handler's captures are freed after the throw";
  thrower = {};
  int calls = 0;
  auto counter = event.Subscribe([&calls] { ++calls; });
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.SubscriberCount(), 1u);
}
