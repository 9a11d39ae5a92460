// Keyboard play reaches the same entry points as taps: the buttons' own clicks.
#include "game/ui/keyboard_play.h"

#include <map>

#include "hud_fixture.h"

namespace bluff::testing {
namespace {

using engine::Key;

// Checks keyboard play at two levels: first the plain mapping from a key and the shift state to an
// action and index, then a live table where keys must do what taps on cards and buttons do. The
// fixture brings the local seat to the wanted moment, by taps where moves are needed, and counts
// clicks through subscriptions on the buttons, so a key that went round its button or reached a
// second one would show. Digits and move keys are also pressed where they must have no effect:
// with the button hidden, on the pause page and under an open window.
TEST(KeyPressFor, MapsTheKeysOfThePlayHelp) {
  struct Case {
    Key key;
    bool shift;
    std::optional<KeyPress> press;
  };
  // Indexes start at zero, and the 0 key stands for the tenth card: 1 gives 0, 9 gives 8 and 0
  // gives 9. Shift adds ten, so shift with 1 gives 10 and shift with 0 gives 19.
  const Case cases[] = {
      {Key::Digit1, false, KeyPress{KeyAction::Pick, 0}},
      {Key::Digit9, false, KeyPress{KeyAction::Pick, 8}},
      {Key::Digit0, false, KeyPress{KeyAction::Pick, 9}},
      {Key::Digit1, true, KeyPress{KeyAction::Pick, 10}},
      {Key::Digit0, true, KeyPress{KeyAction::Pick, 19}},
      {Key::Enter, false, KeyPress{KeyAction::Lay}},
      {Key::O, false, KeyPress{KeyAction::Call}},
      {Key::P, false, KeyPress{KeyAction::Pass}},
      {Key::F1, false, KeyPress{KeyAction::Help}},
      {Key::Escape, false, std::nullopt},  // the back key is the controller's
      {Key::A, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = KeyPressFor(c.key, c.shift);
    // Stopping here on a mismatch keeps the reads of c.press below valid, since from then on both
    // optionals are either full or empty.
    ASSERT_EQ(got.has_value(), c.press.has_value()) << static_cast<int>(c.key);
    if (got) {
      EXPECT_EQ(got->action, c.press->action) << static_cast<int>(c.key);
      EXPECT_EQ(got->index, c.press->index) << static_cast<int>(c.key);
    }
  }
}

class KeyboardPlayTest : public HudTest {
 protected:
  // Counts the clicks each table button gives, however they come.
  void CountClicks(const char* name, engine::GameObject* object) {
    // The handler keeps the pointer and not a copy of the text, so the name must live as long as
    // clicks can come. The callers pass string literals or the keys of a map that lasts for the
    // whole test body.
    subscriptions_.push_back(object->GetComponent<engine::Button>()->onClick.Subscribe(
        [this, name] { ++clicks[name]; }));
  }
  void UntilLocalTurn() {
    UntilMatchStarts();
    FastForward(true, 0.1f);
    // Waits for the visible buttons as well as the turn flag, because taps and keys act through
    // those buttons. Normal speed returns afterwards, so the timed waits of the tests keep their
    // meaning.
    ASSERT_TRUE(RunUntil(
        [&] { return game->isLocalTurn && game->scene().mLocalActionButtons->activeInHierarchy(); },
        60));
    FastForward(false);
  }
  Card* HandCard(size_t i) const {
    return game->scene().mPlayer1Hand->GetChild(i)->GetComponent<Card>();
  }
  // A tap where the object shows (a hand card only shows its left edge from under the next).
  void Tap(engine::GameObject* object) {
    const engine::Rect rect = object->transform().WorldRect();
    TapAt(object->GetComponent<Card>() ? engine::Vec2{rect.x + 6, rect.y + rect.h / 2}
                                       : rect.Center());
  }
  // Plays the local seat by taps (one card, the first rank when asked) until a local turn comes
  // with another seat's lay to answer: lay, call and pass all shown.
  void UntilLocalTurnWithALayToAnswer() {
    UntilLocalTurn();
    // The limit of ten turns makes a table that never offers a call end in the assertion below
    // instead of looping for ever.
    for (int turn = 0; turn < 10 && !game->scene().mCallButton->activeInHierarchy(); ++turn) {
      Tap(game->scene().mPlayer1Hand->GetChild(0));
      Tap(game->scene().mLayButton);
      // The picker opens only for a lay that has to name the rank; otherwise the lay is complete
      // after the two taps.
      if (game->scene().mBluffWindow->activeInHierarchy()) {
        Advance(0.6);  // the picker slides in
        Tap(game->scene().mBluffWindow->FindChild("Dialog/Ranks/Rank_9"));
      }
      Advance(1.2);
      UntilLocalTurn();
    }
    ASSERT_TRUE(game->scene().mCallButton->activeInHierarchy()) << "no lay to answer in ten turns";
  }

  std::map<std::string, int> clicks;

 private:
  std::vector<engine::Subscription> subscriptions_;
};

TEST_F(KeyboardPlayTest, DigitsToggleTheCardsATapWouldToggle) {
  UntilLocalTurn();
  Key(Key::Digit1);
  Key(Key::Digit3);
  EXPECT_TRUE(HandCard(0)->mToggleFlag);
  EXPECT_FALSE(HandCard(1)->mToggleFlag);
  EXPECT_TRUE(HandCard(2)->mToggleFlag);
  EXPECT_EQ(game->mCardsForRound.size(), 2u);
  // A second press takes the card back. The card's flag and the round's list must change together,
  // so the list shrinks from two cards to one.
  Key(Key::Digit1);
  EXPECT_FALSE(HandCard(0)->mToggleFlag);
  EXPECT_EQ(game->mCardsForRound.size(), 1u);
}

// Enter, O and P: each clicks its own button and no other, and nothing while that button is
// hidden.
struct MoveKey {
  Key key;
  const char* button;
};
void PrintTo(const MoveKey& move, std::ostream* os) {
  *os << move.button;
}

class MoveKeyTest : public KeyboardPlayTest, public ::testing::WithParamInterface<MoveKey> {};

TEST_P(MoveKeyTest, ClicksItsOwnButtonOnly) {
  UntilLocalTurnWithALayToAnswer();
  const std::map<std::string, engine::GameObject*> buttons = {{"lay", game->scene().mLayButton},
                                                              {"call", game->scene().mCallButton},
                                                              {"pass", game->scene().mPassButton}};
  for (const auto& [name, object] : buttons) {
    ASSERT_TRUE(object->activeInHierarchy()) << name;
    CountClicks(name.c_str(), object);
  }
  engine::GameObject* own = buttons.at(GetParam().button);
  // The hidden case has to come first: the later press really plays the move, after which the turn
  // may be over and the buttons gone.
  own->SetActive(false);
  Key(GetParam().key);
  EXPECT_EQ(clicks, (std::map<std::string, int>{})) << "a hidden button takes no key";
  own->SetActive(true);
  Key(GetParam().key);
  // An entry appears in the map only when a button is clicked, so comparing the whole map shows
  // one click on this button and none on the other two.
  EXPECT_EQ(clicks, (std::map<std::string, int>{{GetParam().button, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Keys, MoveKeyTest,
                         ::testing::Values(MoveKey{Key::Enter, "lay"}, MoveKey{Key::O, "call"},
                                           MoveKey{Key::P, "pass"}),
                         [](const ::testing::TestParamInfo<MoveKey>& info) {
                           return std::string(info.param.button);
                         });

TEST_F(KeyboardPlayTest, EnterLaysThePickedCardsAndDigitsThenChooseTheRank) {
  UntilLocalTurn();
  // Only the first lay of a round names a rank. If another seat has already laid, Enter would
  // bring up no picker, and there would be nothing to test.
  if (!game->mOpenCards().empty()) GTEST_SKIP() << "the round's rank is already named";
  CountClicks("lay", game->scene().mLayButton);
  Key(Key::Digit1);
  Key(Key::Enter);
  EXPECT_EQ(clicks["lay"], 1);
  ASSERT_TRUE(game->scene().mBluffWindow->activeInHierarchy()) << "the first lay asks for the rank";
  Advance(0.6);
  Key(Key::Digit5);  // 9, 10, J, Q, K, A: the fifth is K
  Advance(1.2);
  EXPECT_FALSE(game->scene().mBluffWindow->activeInHierarchy());
  EXPECT_EQ(game->mRoundBluffValue(), "K");
}

TEST_F(KeyboardPlayTest, KeysDoNothingWhilePausedButF1StillShowsTheKeys) {
  UntilLocalTurn();
  controller().TogglePauseScreen();
  Advance(1);
  Key(Key::Digit1);
  EXPECT_FALSE(HandCard(0)->mToggleFlag);
  // The pause ends here, so the final check rests on the open window alone.
  controller().TogglePauseScreen();
  Advance(1);
  Key(Key::F1);
  Advance(1);
  EXPECT_TRUE(Shown("HowToPlayWindow"));
  Key(Key::Digit1);
  EXPECT_FALSE(HandCard(0)->mToggleFlag) << "a window is up";
}

}  // namespace
}  // namespace bluff::testing

namespace bluff::testing {
namespace {

TEST_F(KeyboardPlayTest, TheDigitsShowOverTheCardsTheyPickOnlyOnTheBareTable) {
  UntilLocalTurn();
  Frame();
  auto hintsShown = [&] {
    int shown = 0;
    // The hints are numbered from 1 to 10, and each visible one adds 1 through the bool that
    // Shown() returns.
    for (int i = 1; i <= 10; ++i)
      shown += Shown("GameplayScreen/KeyHints/Hint" + std::to_string(i));
    return shown;
  };
  const int cards = static_cast<int>(game->scene().mPlayer1Hand->childCount());
  // There are ten hints at most: a hand of 6 cards shows 6, and a hand of 12 still shows 10.
  EXPECT_EQ(hintsShown(), std::min(cards, 10));
  const engine::Rect first = game->scene().mPlayer1Hand->GetChild(0)->transform().WorldRect();
  const engine::Vec2 hint =
      hud.canvas->FindChild("GameplayScreen/KeyHints/Hint1")->transform().WorldPosition();
  EXPECT_TRUE(hint.x >= first.x && hint.x <= first.x + 56) << "over the first card's visible edge";
  controller().TogglePauseScreen();
  Advance(1);
  // The hints must go with the pause, since digits pick no cards then.
  EXPECT_EQ(hintsShown(), 0);
}

}  // namespace
}  // namespace bluff::testing
