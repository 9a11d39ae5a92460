/*
 * Turns each test request into one HTTP exchange with the backend on loopback. Get, Post, Put and
 * Login all end in Call(), which makes a new connection each time and keeps no state but the port.
 * Failures come back as values in a Reply, except in Login(), which throws.
 */
#include "test_client.h"

#include <httplib.h>

#include <stdexcept>

#include "backend/api/json_codec.h"
#include "backend/api/routes.h"

namespace backend::testing {

std::string Reply::error_code() const {
  // The test comes first because operator[] on a const json must not be given a missing key.
  if (!json.is_object() || !json.contains("error")) return {};
  return json["error"].value("code", "");
}

Reply TestClient::Call(const std::string& method, const std::string& path, const std::string& body,
                       const std::string& ticket) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(20, 0);
  httplib::Headers headers;
  if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
  // Starts as an error, so a method that no branch matches gives a Reply with status 0.
  httplib::Result result{nullptr, httplib::Error::Unknown};
  if (method == "GET") {
    result = client.Get(path, headers);
  } else if (method == "POST") {
    result = client.Post(path, headers, body, "application/json");
  } else if (method == "PUT") {
    result = client.Put(path, headers, body, "application/json");
  } else if (method == "DELETE") {
    result = client.Delete(path, headers, body, "application/json");
  }
  Reply reply;
  if (!result) return reply;
  reply.status = result->status;
  reply.body = result->body;
  reply.retry_after = result->get_header_value("Retry-After");
  // With false as the last argument the parser does not throw; bad text gives a discarded value,
  // which becomes null below.
  reply.json = nlohmann::json::parse(reply.body, nullptr, false);
  if (reply.json.is_discarded()) reply.json = nullptr;
  return reply;
}

api::GuestLoginResponse TestClient::Login(const std::string& custom_id) const {
  const auto reply =
      Post(std::string(api::kGuestLoginPath), api::ToJson(api::GuestLoginRequest{custom_id, true}));
  if (reply.status != 200) {
    throw std::runtime_error("login failed: " + std::to_string(reply.status) + " " + reply.body);
  }
  api::GuestLoginResponse answer;
  api::FromJson(reply.json, answer);
  return answer;
}

std::string UrlEncode(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // A negative char must not reach isalnum or the shift. A space, 0x20, becomes %20.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kDigits[byte >> 4];
      out += kDigits[byte & 0xF];
    }
  }
  return out;
}

std::string PlayerDataPath(const std::string& player_id, const std::vector<std::string>& keys) {
  std::string path =
      std::string(api::kPlayersPrefix) + UrlEncode(player_id) + std::string(api::kPlayerDataSuffix);
  // Keys a and b give ?key=a&key=b; no keys leave the path without a query.
  char separator = '?';
  for (const auto& key : keys) {
    path += separator + std::string("key=") + UrlEncode(key);
    separator = '&';
  }
  return path;
}

}  // namespace backend::testing
