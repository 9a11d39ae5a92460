#pragma once
// Checks of client requests that need no server state. Each returns an empty string for a
// valid request, otherwise a message that says exactly what is wrong.

#include <string>

#include "rooms/wire/rooms.pb.h"

namespace rooms::server {

inline constexpr std::size_t kMaxNameBytes = 64;  // room names, nick names, tags
inline constexpr std::size_t kMaxMethodBytes = 64;
inline constexpr std::size_t kMaxKeyBytes = 32;
inline constexpr std::size_t kMaxProperties = 16;
inline constexpr std::size_t kMaxStringValueBytes = 1024;
inline constexpr int kMaxCallArgs = 32;
inline constexpr std::size_t kMaxFilterKeys = 8;

std::string CheckHello(const wire::Hello& hello);
std::string CheckNickName(const std::string& nick);
std::string CheckCreateRoom(const wire::CreateRoom& request, int max_players_per_room);
std::string CheckJoinRoom(const wire::JoinRoom& request);
std::string CheckJoinRandom(const wire::JoinRandomRoom& request);
std::string CheckCall(const wire::Call& call);

}  // namespace rooms::server
