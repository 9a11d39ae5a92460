// The game scene's table: its objects exist under their names, lie on the design canvas, and
// every control is the one a tap at its centre reaches when it is shown.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/draw_order.h"
#include "engine/ui/event_system.h"
#include "game/scenes/game_scene.h"
#include "support/engine_fixture.h"

namespace bluff {
namespace {

class GameSceneTest : public testsupport::EngineTest {
 protected:
  GameSceneTest() { events_.Install(engine()); }
  engine::EventSystem events_;
};

const std::vector<std::string> kObjects = {"GameScreen/Player1Hand",
                                           "GameScreen/Player2Hand",
                                           "GameScreen/Player3Hand",
                                           "GameScreen/Player4Hand",
                                           "GameScreen/DeckPile",
                                           "GameScreen/CenterPile",
                                           "GameScreen/RoundLabel",
                                           "GameScreen/Seat1/Lives/Life3",
                                           "GameScreen/Seat4/TurnIndicator/TimerFill",
                                           "GameScreen/ClaimMarker2",
                                           "GameScreen/PassMarker3",
                                           "GameScreen/PassSign",
                                           "GameScreen/TimeoutSign",
                                           "GameScreen/ActionButtons/LayButton",
                                           "GameScreen/ActionButtons/PassButton",
                                           "GameScreen/ActionButtons/CallButton",
                                           "GameScreen/WaitingForNextGame",
                                           "RankPicker/Dialog/Ranks/Rank_10",
                                           "CallWindow/Dialog/Slots/Slot6",
                                           "CallWindow/Dialog/CallerBusted",
                                           "CallWindow/Dialog/BlufferWon",
                                           "SelectOneCardWindow/Dialog/OkButton",
                                           "SixCardLimitWindow/Dialog/OkButton",
                                           "ResultScreen/ResultRow4",
                                           "ResultScreen/StatsPanel"};

TEST_F(GameSceneTest, RegisteredSceneBuildsTheTable) {
  RegisterGameScene(engine());
  ASSERT_TRUE(engine().HasScene(kGameSceneName));
  engine().LoadSceneNow(kGameSceneName);
  auto* game = engine().FindObjectOfType<GameManager>();
  ASSERT_NE(game, nullptr);
  for (const std::string& path : kObjects)
    EXPECT_NE(game->gameObject()->FindChild(path), nullptr) << path;
  Frame();
  EXPECT_FALSE(game->scene().mResultScreen->activeSelf());  // every window starts hidden
  EXPECT_FALSE(game->scene().mOpenWindow->activeSelf());
  EXPECT_FALSE(game->scene().mLocalActionButtons->activeSelf());
}

// Shows every window and marker at once and checks where things lie.
TEST_F(GameSceneTest, EverythingLiesOnTheCanvasAndEveryControlTakesItsTaps) {
  GameManager* game = BuildGameTable();
  game->scene().mDeck->Init();  // the whole pack in one hand, and one in each other hand
  for (Card* card : game->scene().mDeck->mCards)
    card->gameObject()->SetParent(game->scene().mPlayer1Hand);
  for (auto* hand :
       {game->scene().mPlayer2Hand, game->scene().mPlayer3Hand, game->scene().mPlayer4Hand})
    for (int i = 0; i < 30; ++i) Card::CreateObject(hand);
  Frame();  // the layouts place them
  std::vector<engine::GameObject*> stack;
  stack.push_back(game->gameObject());
  while (!stack.empty()) {  // show the whole tree
    engine::GameObject* object = stack.back();
    stack.pop_back();
    if (object->name() != "Details") object->SetActive(true);
    for (size_t i = 0; i < object->childCount(); ++i) stack.push_back(object->GetChild(i));
  }
  std::vector<engine::Graphic*> graphics;
  game->gameObject()->GetComponentsInChildren(graphics);
  ASSERT_FALSE(graphics.empty());
  for (engine::Graphic* graphic : graphics) {
    const engine::Rect r = graphic->transform().WorldRect();
    EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= 1281 && r.y + r.h <= 721)
        << graphic->gameObject()->name() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }

  // Each layer on its own: the table's buttons, then each window above it.
  auto reaches = [this](engine::GameObject* control) {
    engine::GameObject* hit = events_.Raycast(control->transform().WorldRect().Center());
    while (hit && !hit->GetComponent<engine::Button>()) hit = hit->parent();
    return hit == control;
  };
  std::vector<engine::GameObject*> windows = {
      game->scene().mBluffWindow,         game->scene().mOpenWindow,
      game->scene().mSelectOneCardWindow, game->scene().mSixCardLimitWindow,
      game->scene().mResultScreen,        game->scene().mFetchDataDialog,
      game->scene().mDisconnectedDialog};
  for (auto* window : windows) window->SetActive(false);
  for (auto* button :
       {game->scene().mLayButton, game->scene().mPassButton, game->scene().mCallButton})
    EXPECT_TRUE(reaches(button)) << button->name();
  for (auto* window : windows) {
    window->SetActive(true);
    std::vector<engine::Button*> buttons;
    window->GetComponentsInChildren(buttons);
    for (engine::Button* button : buttons)
      EXPECT_TRUE(reaches(button->gameObject()))
          << window->name() << "/" << button->gameObject()->name();
    EXPECT_FALSE(reaches(game->scene().mLayButton)) << window->name() << " lets taps through";
    window->SetActive(false);
  }
}

// WCAG 2 relative luminance of an opaque colour, and the contrast ratio of two (1 to 21).
double Luminance(engine::Color c) {
  auto linear = [](float v) {
    return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double ContrastRatio(engine::Color a, engine::Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The tree holds only the tint that multiplies a picture; these are the paper pictures' own
// colours at the darker end of their fill (tools/make_ui.py), so the check is the harder one.
const std::map<std::string, engine::Color> kPaperColours = {
    {"UI/rank_button", engine::Color::Hex(0xeee6d3)},
    {"UI/window_frame", engine::Color::Hex(0xefe2c6)},
};

// The picture a label is read against: the last one drawn before it under its centre.
engine::Image* PictureBehind(const engine::Engine& engine, const engine::Text& label) {
  const engine::Vec2 centre = label.transform().WorldRect().Center();
  engine::Image* behind = nullptr;
  bool reached = false;
  engine::ForEachGraphicInDrawOrder(engine, [&](engine::Graphic& graphic, const auto&) {
    if (reached) return;
    if (&graphic == &label) {
      reached = true;
      return;
    }
    auto* image = dynamic_cast<engine::Image*>(&graphic);
    if (image && image->color.a > 0 && image->ContainsPoint(centre)) behind = image;
  });
  return reached ? behind : nullptr;
}

TEST_F(GameSceneTest, TheRankPickersLettersStandOutFromTheirButtons) {
  GameManager* game = BuildGameTable();
  Frame();  // the table starts (and hides its windows)
  game->scene().mBluffWindow->SetActive(true);
  for (std::string_view rank : kRanks) {
    const std::string path = "Dialog/Ranks/Rank_" + std::string(rank) + "/Label";
    engine::GameObject* object = game->scene().mBluffWindow->FindChild(path);
    ASSERT_NE(object, nullptr) << path;
    const engine::Text* label = object->GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr) << path;
    ASSERT_EQ(label->text, rank);
    const engine::Image* behind = PictureBehind(engine(), *label);
    ASSERT_NE(behind, nullptr) << path;
    const auto paper = kPaperColours.find(behind->sprite);
    ASSERT_NE(paper, kPaperColours.end()) << rank << " lies on " << behind->sprite;
    const engine::Color tint = behind->color;
    const engine::Color surface{tint.r * paper->second.r, tint.g * paper->second.g,
                                tint.b * paper->second.b};
    EXPECT_GE(ContrastRatio(label->color, surface), 4.5) << rank;
  }
}

}  // namespace
}  // namespace bluff
