#pragma once
// The analytics events of the game; the event name sent is the member's name. An event carries
// at most one body entry.
#include <string>

#include "game/common/enum_traits.h"

namespace bluff {

enum class GameEvents {
  None = 0,
  ButtonClick = 1,
  LaunchGame = 2,
  Login = 3,
  OpenStore = 4,
  InviteFrindsFromMainMenu = 5,
  InviteFrindsFromGame = 6,
  MakePurchase = 7,
  PlayGameMode = 8,
  WonGame = 9,
  OpenDailyReward = 10,
  GameError = 11,
  GameCompleted = 12,
  RateUs = 13,
  ChangeLanguage = 14,
  LocalNotificationFired = 15,
  LocalNotificationTapped = 16,
  ShareGame = 17,
  FBShareGame = 18,
  VisitPebbleAdLink = 19,
};

template <>
struct EnumTraits<GameEvents> {
  static constexpr std::array members{
      EnumMember{GameEvents::None, "None"},
      EnumMember{GameEvents::ButtonClick, "ButtonClick"},
      EnumMember{GameEvents::LaunchGame, "LaunchGame"},
      EnumMember{GameEvents::Login, "Login"},
      EnumMember{GameEvents::OpenStore, "OpenStore"},
      EnumMember{GameEvents::InviteFrindsFromMainMenu, "InviteFrindsFromMainMenu"},
      EnumMember{GameEvents::InviteFrindsFromGame, "InviteFrindsFromGame"},
      EnumMember{GameEvents::MakePurchase, "MakePurchase"},
      EnumMember{GameEvents::PlayGameMode, "PlayGameMode"},
      EnumMember{GameEvents::WonGame, "WonGame"},
      EnumMember{GameEvents::OpenDailyReward, "OpenDailyReward"},
      EnumMember{GameEvents::GameError, "GameError"},
      EnumMember{GameEvents::GameCompleted, "GameCompleted"},
      EnumMember{GameEvents::RateUs, "RateUs"},
      EnumMember{GameEvents::ChangeLanguage, "ChangeLanguage"},
      EnumMember{GameEvents::LocalNotificationFired, "LocalNotificationFired"},
      EnumMember{GameEvents::LocalNotificationTapped, "LocalNotificationTapped"},
      EnumMember{GameEvents::ShareGame, "ShareGame"},
      EnumMember{GameEvents::FBShareGame, "FBShareGame"},
      EnumMember{GameEvents::VisitPebbleAdLink, "VisitPebbleAdLink"},
  };
};

// The single body entry of an event (booleans travel as their text, "True" or "False").
struct EventBody {
  std::string key;
  std::string value;
};

}  // namespace bluff
