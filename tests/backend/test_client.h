#pragma once
// A plain HTTP client for the backend tests: raw calls that return status and JSON, and the
// login that most cases start with.

#include <nlohmann/json.hpp>
#include <string>

#include "backend/api/types.h"

namespace backend::testing {

struct Reply {
  int status = 0;  // 0: no answer at all
  std::string body;
  nlohmann::json json;  // null when the body is not JSON
  std::string retry_after;

  std::string error_code() const;
};

class TestClient {
 public:
  explicit TestClient(int port) : port_(port) {}

  Reply Call(const std::string& method, const std::string& path, const std::string& body = "",
             const std::string& ticket = "") const;
  Reply Get(const std::string& path, const std::string& ticket = "") const {
    return Call("GET", path, "", ticket);
  }
  Reply Post(const std::string& path, const nlohmann::json& body,
             const std::string& ticket = "") const {
    return Call("POST", path, body.dump(), ticket);
  }
  Reply Put(const std::string& path, const nlohmann::json& body,
            const std::string& ticket = "") const {
    return Call("PUT", path, body.dump(), ticket);
  }

  // Logs in (creating the account); throws when the answer is not 200.
  api::GuestLoginResponse Login(const std::string& custom_id) const;

 private:
  int port_;
};

// "/v1/players/ID/data" and the same with ?key=... parameters, URL-encoded.
std::string PlayerDataPath(const std::string& player_id, const std::vector<std::string>& keys = {});
std::string UrlEncode(const std::string& text);

}  // namespace backend::testing
