#pragma once
// HTTP requests to Service calls, without any HTTP library: the path and method pick the call,
// the body is decoded and checked, the ticket authenticated, the rates limited, and every
// refusal or fault becomes the JSON error answer of docs/API.md. HttpServer feeds it from
// its connections; the fuzz target feeds it directly.

#include <map>
#include <optional>
#include <string>

#include "backend/server/rate_limiter.h"
#include "backend/server/service.h"
#include "backend/server/stats.h"

namespace backend::server {

struct HttpRequest {
  std::string method;
  std::string path;  // decoded, without the query
  std::multimap<std::string, std::string> params;
  std::string authorization;
  std::string body;
  std::string remote_address;
};

struct HttpResponse {
  int status = 200;
  std::string body;
  int retry_after_seconds = 0;  // sent as Retry-After when not 0
};

struct RouterLimits {
  double requests_per_player = 20;
  double requests_per_address = 200;
};

class Router {
 public:
  Router(Service& service, Stats& stats, RouterLimits limits);

  HttpResponse Handle(const HttpRequest& request);

  // The error answer for a status that the HTTP layer decided on its own (413, 404, ...).
  static HttpResponse ErrorResponse(int status, std::string_view code, const std::string& message);

 private:
  HttpResponse Dispatch(const HttpRequest& request);
  // The leaderboard and friends calls; nothing when the path is none of theirs.
  std::optional<HttpResponse> DispatchSocial(const HttpRequest& request);
  storage::Session Authenticate(const HttpRequest& request);

  Service& service_;
  Stats& stats_;
  RateLimiter per_player_;
  RateLimiter per_address_;
};

}  // namespace backend::server
