#pragma once
// The interface sound effects. A member's name is also its clip's file name: the clip is the
// resource "FX/<name>".
#include <array>
#include <string>

#include "game/common/enum_traits.h"

namespace bluff {

enum class AudioClips {
  ButtonTap = 0,
  CoinJingle = 1,
  coinSlide = 2,
  CoinTick = 3,
  LevelLose = 4,
  LevelWin = 5,
  MessagePing = 6,
  Slide = 7,
};

template <>
struct EnumTraits<AudioClips> {
  static constexpr std::array members{
      EnumMember{AudioClips::ButtonTap, "ButtonTap"},
      EnumMember{AudioClips::CoinJingle, "CoinJingle"},
      EnumMember{AudioClips::coinSlide, "coinSlide"},
      EnumMember{AudioClips::CoinTick, "CoinTick"},
      EnumMember{AudioClips::LevelLose, "LevelLose"},
      EnumMember{AudioClips::LevelWin, "LevelWin"},
      EnumMember{AudioClips::MessagePing, "MessagePing"},
      EnumMember{AudioClips::Slide, "Slide"},
  };
};

// "FX/<member name>".
std::string AudioClipResourcePath(AudioClips clip);

}  // namespace bluff
