// Fuzzes what a client can send to bluff-backend. The first byte picks a call (method and path,
// with or without a valid ticket), the rest is its body, which goes:
//  - into every request type's decoder and checks, which must accept or refuse it with a
//    DecodeError and nothing else;
//  - through the Router to the real calls over an in-memory SQLite, which must answer with
//    JSON and never with a 5xx (a 5xx is a fault of the service, not of the input).
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "backend/api/checks.h"
#include "backend/api/json_codec.h"
#include "backend/api/routes.h"
#include "backend/server/router.h"
#include "backend/storage/open_storage.h"

namespace {

using namespace backend;

template <typename T>
void DecodeAndCheck(const std::string& body) {
  try {
    const auto request = api::Decode<T>(body);
    if constexpr (requires { api::Check(request); }) api::Check(request);
  } catch (const api::DecodeError&) {
  }
}

struct World {
  std::unique_ptr<storage::Storage> storage = storage::OpenStorage({":memory:", 1, "normal"}, 1000);
  server::Stats stats;
  server::Service service{*storage, server::ServiceConfig{}};
  server::Router router{service, stats, server::RouterLimits{0, 0}};
  std::string ticket;
  std::string player_id;

  World() {
    spdlog::set_level(spdlog::level::off);
    const auto login = service.Login({"fuzz-player", true});
    ticket = login.session_ticket;
    player_id = login.account.player_id;
  }
};

World& TheWorld() {
  static World world;
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto& world = TheWorld();
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);

  DecodeAndCheck<api::GuestLoginRequest>(body);
  DecodeAndCheck<api::SetDisplayNameRequest>(body);
  DecodeAndCheck<api::SetAvatarUrlRequest>(body);
  DecodeAndCheck<api::UpdatePlayerDataRequest>(body);
  DecodeAndCheck<api::CurrencyChangeRequest>(body);
  DecodeAndCheck<api::EventRequest>(body);
  DecodeAndCheck<api::GuestLoginResponse>(body);
  DecodeAndCheck<api::TitleNewsResponse>(body);

  const std::string own_data = std::string(api::kPlayersPrefix) + world.player_id + "/data";
  const struct {
    const char* method;
    std::string path;
  } calls[] = {
      {"POST", std::string(api::kGuestLoginPath)},
      {"PUT", std::string(api::kDisplayNamePath)},
      {"PUT", std::string(api::kAvatarUrlPath)},
      {"PUT", own_data},
      {"GET", own_data},
      {"POST", std::string(api::kCurrenciesPath) + "/CN/add"},
      {"POST", std::string(api::kCurrenciesPath) + "/CN/subtract"},
      {"POST", std::string(api::kEventsPath)},
  };
  const auto choice = data[0];
  const auto& call = calls[choice % std::size(calls)];
  server::HttpRequest request;
  request.method = call.method;
  request.path = call.path;
  request.body = body;
  request.remote_address = "127.0.0.1";
  // An odd byte sends the ticket; an even one leaves it out or mangles it.
  if (choice & 0x80) {
    request.authorization = "Bearer " + world.ticket;
  } else if (choice & 0x40) {
    request.authorization = "Bearer " + body.substr(0, 40);
  }
  if (request.method == "GET") request.params.emplace("key", body.substr(0, 120));

  const auto response = world.router.Handle(request);
  if (response.status >= 500 || response.status < 200) std::abort();
  if (!nlohmann::json::accept(response.body)) std::abort();
  return 0;
}
