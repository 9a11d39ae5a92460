#include "game/table/table_chat.h"

#include <spdlog/spdlog.h>

#include "engine/core/engine.h"
#include "game/common/game.h"
#include "game/config/config_error.h"
#include "game/config/game_skin_data.h"
#include "game/table/game_manager.h"
#include "game/ui/localization.h"

namespace bluff {
namespace {

// Where a bubble sits from its seat's avatar, and on which side its tail points down at the seat.
// Beside the top seat, over its hand (above it is the screen's edge, to its right the claim
// marker); above every other seat.
struct BubblePlace {
  engine::Vec3 offset;
  bool tailRight;
};
constexpr float kTopRow = 200;
BubblePlace PlaceBy(int position, engine::Vec3 seat) {
  if (seat.y > kTopRow) return {{-235, -40, 0}, true};
  if (position == 0) return {{-35, 112, 0}, true};
  if (seat.x > 0) return {{-20, 150, 0}, true};
  return {{20, 150, 0}, false};
}

// A stream of its own, so that chatting never changes the deal or the computer's play.
constexpr std::uint64_t kChatStream = 0x63686174;  // "chat"

std::string HideInvoke(int position) {
  return "HideBubble" + std::to_string(position);
}

}  // namespace

std::vector<std::string> ConfiguredChatPresets() {
  try {
    return GameSkinData::currentGameData().chatPresets();
  } catch (const ConfigError& e) {
    spdlog::warn("no chat presets: {}", e.what());
    return {};
  }
}

void TableChat::Awake() {
  mRandom.Seed(engine().random().seed() ^ kChatStream);
  if (mPresets.empty()) mPresets = ConfiguredChatPresets();
}

bool TableChat::IsPreset(int index) const {
  return index >= 0 && index < static_cast<int>(mPresets.size());
}

std::string TableChat::PresetText(int index) const {
  return IsPreset(index) ? LocalizationService().TextFor(mPresets[static_cast<size_t>(index)])
                         : std::string();
}

bool TableChat::CanSend() const {
  return mMadeHere.Ready(ToInt(mGame.localSeat()), engine().time());
}

bool TableChat::SendPreset(int index) {
  const Turn seat = mGame.localSeat();
  if (!IsPreset(index) || !mMadeHere.Take(ToInt(seat), engine().time())) return false;
  Show(seat, index);
  if (mGame.IsOnline())
    mGame.network().SendChatPreset(seat, index);
  else
    MaybeAnswer();
  return true;
}

std::string TableChat::Receive(Turn seat, int index) {
  if (seat == Turn::Other || ToInt(seat) >= mGame.GetMaxPlayers())
    return "seat " + std::to_string(ToInt(seat)) + " is not at the table";
  if (!IsPreset(index))
    return "preset " + std::to_string(index) + " is not in the list of " +
           std::to_string(mPresets.size());
  if (!mArrivals.Take(ToInt(seat), engine().time()))
    return fmt::format("more than one message in {:g} s from that seat", ChatRateLimit::kInterval);
  Show(seat, index);
  return {};
}

void TableChat::Show(Turn seat, int index) {
  const int position = mGame.PositionIndexOf(seat);
  if (position < 0 || position > 3) return;
  const Bubble& bubble = mBubbles[static_cast<size_t>(position)];
  mShown[static_cast<size_t>(position)] = index;
  const std::string text = PresetText(index);
  if (bubble.object) {
    PlaceBubble(position);
    if (bubble.label) bubble.label->SetText(text);
    bubble.object->SetActive(true);
  }
  CancelInvoke(HideInvoke(position));
  Invoke(HideInvoke(position), kBubbleSeconds, [this, position] { Hide(position); });
  Game::onMessageRecievedEvent.Invoke(mGame.scene().NameAt(position), text);
}

void TableChat::Hide(int position) {
  mShown[static_cast<size_t>(position)] = -1;
  if (engine::GameObject* object = mBubbles[static_cast<size_t>(position)].object)
    object->SetActive(false);
}

void TableChat::PlaceBubble(int position) {
  // Seats move with the seat count (a two-seat table's other seat sits at the top): the bubble
  // goes where its seat is now.
  const Bubble& bubble = mBubbles[static_cast<size_t>(position)];
  engine::GameObject* seat = mSeatObjects[static_cast<size_t>(position)];
  if (!seat) return;
  const engine::Vec3 at = seat->transform().localPosition;
  const BubblePlace place = PlaceBy(position, at);
  bubble.object->transform().localPosition = {at.x + place.offset.x, at.y + place.offset.y, 0};
  if (bubble.back) bubble.back->sprite = place.tailRight ? kBubbleRightSprite : kBubbleSprite;
}

void TableChat::MaybeAnswer() {
  const int seats = mGame.GetMaxPlayers();
  if (seats < 2 || mPresets.empty() || IsInvoking("ComputerAnswer")) return;
  if (mRandom.Value() >= kAnswerChance) return;
  const Turn seat = mGame.SeatAtPosition(mRandom.Range(1, seats));
  const int index = mRandom.Range(0, static_cast<int>(mPresets.size()));
  const float delay = mRandom.Range(kAnswerDelayMin, kAnswerDelayMax);
  Invoke("ComputerAnswer", delay, [this, seat, index] {
    if (mMadeHere.Take(ToInt(seat), engine().time())) Show(seat, index);
  });
}

}  // namespace bluff
