#pragma once
// The pages of both scenes. The numbers are stored in page components and compared, so the
// order is part of the data: the title scene treats every screen numbered 3 or more as a child
// of the screen numbered one less.
#include "game/common/enum_traits.h"

namespace bluff {

enum class UIScreens {
  SplashScreen = 0,
  LoginScreen = 1,
  MainMenuScreen = 2,
  SettingsScreen = 3,
  PauseScreen = 4,
  GameplayScreen = 5,
  GameOverScreen = 6,
};

enum class UIWindows {
  GuestLoginWindow = 0,
  StoreWindow = 1,
  ProfileWindow = 2,
  AchievementsWindow = 3,
  LeaderboardWindow = 4,
  UpdateProfileWindow = 5,
  InviteFacebookFriendsWindow = 6,
  FriendsWindow = 7,
  HowToPlayWindow = 8,
  DailyRewardWindow = 9,
  GameRulesWindow = 10,
  ChatWindow = 11,
  TitleNewsWindow = 12,
  PebbleAdsWindow = 13,
};

template <>
struct EnumTraits<UIScreens> {
  static constexpr std::array members{
      EnumMember{UIScreens::SplashScreen, "SplashScreen"},
      EnumMember{UIScreens::LoginScreen, "LoginScreen"},
      EnumMember{UIScreens::MainMenuScreen, "MainMenuScreen"},
      EnumMember{UIScreens::SettingsScreen, "SettingsScreen"},
      EnumMember{UIScreens::PauseScreen, "PauseScreen"},
      EnumMember{UIScreens::GameplayScreen, "GameplayScreen"},
      EnumMember{UIScreens::GameOverScreen, "GameOverScreen"},
  };
};

template <>
struct EnumTraits<UIWindows> {
  static constexpr std::array members{
      EnumMember{UIWindows::GuestLoginWindow, "GuestLoginWindow"},
      EnumMember{UIWindows::StoreWindow, "StoreWindow"},
      EnumMember{UIWindows::ProfileWindow, "ProfileWindow"},
      EnumMember{UIWindows::AchievementsWindow, "AchievementsWindow"},
      EnumMember{UIWindows::LeaderboardWindow, "LeaderboardWindow"},
      EnumMember{UIWindows::UpdateProfileWindow, "UpdateProfileWindow"},
      EnumMember{UIWindows::InviteFacebookFriendsWindow, "InviteFacebookFriendsWindow"},
      EnumMember{UIWindows::FriendsWindow, "FriendsWindow"},
      EnumMember{UIWindows::HowToPlayWindow, "HowToPlayWindow"},
      EnumMember{UIWindows::DailyRewardWindow, "DailyRewardWindow"},
      EnumMember{UIWindows::GameRulesWindow, "GameRulesWindow"},
      EnumMember{UIWindows::ChatWindow, "ChatWindow"},
      EnumMember{UIWindows::TitleNewsWindow, "TitleNewsWindow"},
      EnumMember{UIWindows::PebbleAdsWindow, "PebbleAdsWindow"},
  };
};

}  // namespace bluff
