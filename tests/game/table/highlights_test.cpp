// The call window's highlights: four objects of the match screen hidden while the window is
// shown and shown again when it goes, however it goes.
#include "game/table/highlights.h"

#include <functional>

#include "table_fixture.h"

namespace bluff::testing {
namespace {

using engine::GameObject;

class HighlightsTest : public testsupport::EngineTest {
 protected:
  HighlightsTest() {
    for (size_t i = 0; i < objects.size(); ++i)
      objects[i] = GameObject::Create("Highlight" + std::to_string(i + 1));
    window = GameObject::Create("Window");
    window->SetActive(false);
    highlights = window->AddComponent<Highlights>(objects);
  }
  ~HighlightsTest() override { DestroyEngine(); }

  int Shown() const {
    int shown = 0;
    for (const GameObject* object : objects) shown += object->activeSelf() ? 1 : 0;
    return shown;
  }

  std::array<GameObject*, 4> objects{};
  GameObject* window = nullptr;
  Highlights* highlights = nullptr;
};

struct WayAway {
  const char* name;
  std::function<void(GameObject& window, Highlights& highlights)> hide;
};

TEST_F(HighlightsTest, GiveWayWhileTheWindowIsUpAndComeBackHoweverItGoes) {
  GameObject* parent = GameObject::Create("Parent");
  window->SetParent(parent);
  const WayAway ways[] = {
      {"the window hidden", [](GameObject& w, Highlights&) { w.SetActive(false); }},
      {"its parent hidden", [](GameObject& w, Highlights&) { w.parent()->SetActive(false); }},
      {"the component disabled", [](GameObject&, Highlights& h) { h.SetEnabled(false); }},
  };
  for (const WayAway& way : ways) {
    parent->SetActive(true);
    highlights->SetEnabled(true);
    window->SetActive(true);
    EXPECT_EQ(Shown(), 0) << way.name;
    way.hide(*window, *highlights);
    EXPECT_EQ(Shown(), 4) << way.name;
  }
}

TEST_F(HighlightsTest, AddedToAShownObjectHidesThemAtOnce) {
  GameObject* shownWindow = GameObject::Create("ShownWindow");
  shownWindow->AddComponent<Highlights>(objects);
  EXPECT_EQ(Shown(), 0);
}

// A scene going away may destroy a highlight before the window; the window's OnDisable must not
// reach it (the sanitizer build reports it if it does).
TEST_F(HighlightsTest, AHighlightDestroyedMeanwhileIsSkipped) {
  window->SetActive(true);
  GameObject::Destroy(objects[1]);
  window->SetActive(false);
  EXPECT_TRUE(objects[0]->activeSelf());
  EXPECT_TRUE(objects[2]->activeSelf());
  EXPECT_TRUE(objects[3]->activeSelf());
}

// On the match screen: the seats' halos while a call is shown in the call window.
class CallWindowHighlightsTest : public TableTest {
 protected:
  int HighlightsShown() {
    int shown = 0;
    for (int seat = 1; seat <= 4; ++seat)
      shown += Shown(Find("GameScreen/Seat" + std::to_string(seat) + "/Highlight")) ? 1 : 0;
    return shown;
  }
};

TEST_F(CallWindowHighlightsTest, OpeningTheCallWindowHidesTheFourAndClosingItShowsThem) {
  StartTable(4, Turn::Turn1);
  EXPECT_EQ(HighlightsShown(), 4);
  LocalLay(1, "Q");
  RemoteLay(Turn::Turn2, 1);
  RemoteLay(Turn::Turn3, 1);
  RemoteLay(Turn::Turn4, 1);
  ASSERT_TRUE(game->isLocalTurn);
  ASSERT_TRUE(Tap(game->scene().mCallButton));
  ASSERT_TRUE(Shown(game->scene().mOpenWindow));
  EXPECT_EQ(HighlightsShown(), 0);
  ASSERT_TRUE(TapSlot(0));
  ASSERT_TRUE(RunUntil([&] { return !Shown(game->scene().mOpenWindow); }, 5));
  EXPECT_EQ(HighlightsShown(), 4);
}

}  // namespace
}  // namespace bluff::testing
