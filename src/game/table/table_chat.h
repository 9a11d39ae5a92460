#pragma once
// The table's chat: short preset messages, chosen by their place in the configuration's list and
// shown for a few seconds in a speech bubble by the speaking seat's place at the table. Online,
// the local player's message goes to the other seats as the index of the preset (never as text),
// and every client shows its own text of that preset, in its own language. Each seat speaks at
// most once every two seconds (ChatRateLimit): the local player's window holds back early
// presses, and a message from another seat that comes sooner is dropped. At an offline table the
// computer seats answer the player now and then, on a random source seeded from the engine's, so
// a seeded run answers alike every time.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/table/chat_rate_limit.h"
#include "game/table/table_types.h"

namespace bluff {

class GameManager;

// The configuration's preset messages (none, with a logged warning, when it cannot be read).
std::vector<std::string> ConfiguredChatPresets();

class TableChat : public engine::Behaviour {
 public:
  static constexpr float kBubbleSeconds = 4.f;
  static constexpr const char* kBubbleSprite = "UI/chat_bubble";  // tail at the left
  static constexpr const char* kBubbleRightSprite = "UI/chat_bubble_right";
  // A computer seat answers about every other message of the player's, after a moment.
  static constexpr float kAnswerChance = 0.5f;
  static constexpr float kAnswerDelayMin = 1.f;
  static constexpr float kAnswerDelayMax = 2.5f;

  struct Bubble {
    engine::GameObject* object = nullptr;
    engine::Text* label = nullptr;
    engine::Image* back = nullptr;  // the picture, its tail pointing at the seat
  };

  explicit TableChat(GameManager& game) : mGame(game) {}

  // The scene's objects: each position's seat and its bubble.
  std::array<engine::GameObject*, 4> mSeatObjects{};
  std::array<Bubble, 4> mBubbles{};

  const std::vector<std::string>& presets() const { return mPresets; }
  void SetPresets(std::vector<std::string> presets) { mPresets = std::move(presets); }
  bool IsPreset(int index) const;
  std::string PresetText(int index) const;  // in the current language when it names a text

  // The local player may speak now.
  bool CanSend() const;
  // The local player chose a preset: shown at the local seat and sent to the table. False, with
  // nothing shown or sent, for an index outside the list or while the player must wait.
  bool SendPreset(int index);
  // Another seat's message arrived: "" when it is shown, else why it is refused (an index outside
  // the list, a seat not at the table, a second message too soon).
  std::string Receive(Turn seat, int index);

  // What each position's bubble shows: the preset's index, or -1 when no bubble is up.
  int ShownAt(int position) const { return mShown[static_cast<size_t>(position)]; }
  const Bubble& BubbleAt(int position) const { return mBubbles[static_cast<size_t>(position)]; }

 protected:
  void Awake() override;

 private:
  void Show(Turn seat, int index);
  void Hide(int position);
  void PlaceBubble(int position);
  void MaybeAnswer();

  GameManager& mGame;
  std::vector<std::string> mPresets;
  ChatRateLimit mMadeHere;                                 // the player's and the computer's
  ChatRateLimit mArrivals = ChatRateLimit::ForArrivals();  // what other clients send
  std::array<int, 4> mShown{-1, -1, -1, -1};
  engine::Random mRandom;
};

}  // namespace bluff
