// The chat window over an offline table: its buttons are the configuration's presets in order; a
// tap closes the window and puts the preset in a bubble by the local seat; the buttons stay
// greyed and refuse taps until the player may speak again; a press that reaches no open window
// does nothing; and a bubble sits on the screen by its seat at every seat count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/table/chat_rate_limit.h"
#include "game/table/table_chat.h"
#include "game/ui/ui_chat_panel.h"
#include "hud_fixture.h"

namespace bluff::testing {
namespace {

using MarloUiFramework::ButtonState;
using MarloUiFramework::UIButton;

class ChatWindowTest : public HudTest {
 protected:
  explicit ChatWindowTest(int seats = 4) : HudTest(seats) {}
  UIChatPanel& panel() { return *hud.canvas->GetComponentInChildren<UIChatPanel>(true); }
  TableChat& chat() { return *game->GetComponent<TableChat>(); }
  // The window's way in or out is played (the rate limit's clock runs meanwhile).
  void Settle() {
    ASSERT_TRUE(RunUntil([] { return !Game::tweeningUI; }, 2));
  }
  void OpenWindow() {
    controller().ShowChatWindow();
    Frame();
    Settle();
  }
  bool WindowOpen() const { return Shown("ChatWindow"); }
  // A tap on the k-th preset button, as a player's; its press comes a moment after the tap, and
  // whatever the window does then is played.
  void TapPreset(size_t k) {
    UIChatPreset* item = panel().items().at(k);
    events().Tap(item->gameObject());
    Frame();
    Advance(item->GetComponent<UIButton>()->duration + 0.05);
    Settle();
  }
  bool Greyed() const {
    for (UIChatPreset* item : const_cast<ChatWindowTest*>(this)->panel().items())
      if (item->GetComponent<UIButton>()->state() != ButtonState::Disabled) return false;
    return true;
  }
};

TEST_F(ChatWindowTest, TheButtonsAreThePresetsInListOrder) {
  UntilMatchStarts();
  OpenWindow();
  const std::vector<std::string>& presets = chat().presets();
  ASSERT_FALSE(presets.empty());
  EXPECT_EQ(panel().chatPreset, presets);
  ASSERT_EQ(panel().items().size(), presets.size());
  engine::GameObject* list = panel().chatPanelParentRect;
  for (size_t i = 0; i < presets.size(); ++i) {
    const UIChatPreset* item = panel().items()[i];
    EXPECT_EQ(list->IndexOfChild(item->gameObject()), static_cast<int>(i));
    EXPECT_TRUE(item->gameObject()->activeInHierarchy());
    EXPECT_EQ(item->chatPreset, presets[i]);
    EXPECT_EQ(item->chatLabel->text, presets[i]);
    // Every button lies inside the window's content, none under another.
    const engine::Rect rect = item->transform().WorldRect();
    const engine::Rect area = list->transform().WorldRect();
    EXPECT_GE(rect.x, area.x - 1);
    EXPECT_LE(rect.x + rect.w, area.x + area.w + 1);
    EXPECT_GE(rect.y, area.y - 1);
    EXPECT_LE(rect.y + rect.h, area.y + area.h + 1);
    if (i > 0) {
      EXPECT_NE(rect.Center(), panel().items()[i - 1]->transform().WorldRect().Center());
    }
  }
}

TEST_F(ChatWindowTest, AnEmptyListGivesAnEmptyWindow) {
  UntilMatchStarts();
  panel().chatPreset.clear();  // before the window first opens and the panel starts
  OpenWindow();
  EXPECT_TRUE(WindowOpen());
  EXPECT_TRUE(panel().items().empty());
  EXPECT_EQ(panel().chatPanelParentRect->childCount(), 0u);
}

TEST_F(ChatWindowTest, ATapClosesTheWindowShowsTheBubbleAndGreysTheButtonsForAWhile) {
  UntilMatchStarts();
  OpenWindow();
  TapPreset(2);
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(chat().ShownAt(0), 2);
  EXPECT_EQ(chat().BubbleAt(0).label->text, chat().presets()[2]);

  // Open again at once: greyed, and a tap is refused with the window left open.
  OpenWindow();
  EXPECT_TRUE(Greyed());
  TapPreset(4);
  EXPECT_TRUE(WindowOpen());
  EXPECT_EQ(chat().ShownAt(0), 2);
  // A press that gets past the look is refused too.
  panel().items()[4]->OnChatClick();
  EXPECT_EQ(chat().ShownAt(0), 2);

  Advance(ChatRateLimit::kInterval);
  EXPECT_FALSE(Greyed());
  TapPreset(4);
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(chat().ShownAt(0), 4);
}

TEST_F(ChatWindowTest, APressWhileThePanelIsInactiveDoesNothing) {
  UntilMatchStarts();
  OpenWindow();
  controller().CloseChatWindow();
  Advance(1);
  ASSERT_FALSE(WindowOpen());
  EXPECT_EQ(UIChatPreset::onButtonClick.SubscriberCount(), 0u);
  panel().items()[1]->OnChatClick();
  Frame();
  EXPECT_EQ(chat().ShownAt(0), -1);
}

// Every position's bubble lies on the screen, close by its seat, whatever the seat count puts
// where.
class ChatBubblePlaceTest : public ChatWindowTest, public ::testing::WithParamInterface<int> {
 protected:
  ChatBubblePlaceTest() : ChatWindowTest(GetParam()) {}
};

TEST_P(ChatBubblePlaceTest, EveryBubbleIsOnTheScreenByItsSeat) {
  UntilMatchStarts();
  const int seats = GetParam();
  for (int position = 0; position < seats; ++position) {
    const Turn seat = game->SeatAtPosition(position);
    if (position == 0)
      ASSERT_TRUE(chat().SendPreset(0));
    else
      ASSERT_EQ(chat().Receive(seat, 1), "");
    const TableChat::Bubble& bubble = chat().BubbleAt(position);
    ASSERT_TRUE(bubble.object->activeInHierarchy()) << position;
    const engine::Rect at = bubble.object->transform().WorldRect();
    const engine::Rect canvas = hud.canvas->transform().WorldRect();
    EXPECT_GE(at.x, canvas.x) << position;
    EXPECT_LE(at.x + at.w, canvas.x + canvas.w) << position;
    EXPECT_GE(at.y, canvas.y) << position;
    EXPECT_LE(at.y + at.h, canvas.y + canvas.h) << position;
    const engine::Vec2 avatar =
        chat().mSeatObjects[static_cast<size_t>(position)]->transform().WorldRect().Center();
    const engine::Vec2 d = at.Center() - avatar;
    EXPECT_LT(d.x * d.x + d.y * d.y, 260.f * 260.f) << position;
  }
}

INSTANTIATE_TEST_SUITE_P(Seats, ChatBubblePlaceTest, ::testing::Values(2, 3, 4));

}  // namespace
}  // namespace bluff::testing
