#pragma once
// A small synchronous Redis client over hiredis: the replies as plain values, a pool of
// connections that any thread may use, and scripts run by their SHA1 (sent whole once Redis
// has forgotten them). Every failure to reach Redis is a DirectoryUnavailable that says where
// and why; a broken connection is dropped and the next command opens a fresh one.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct redisContext;

namespace rooms::directory {

struct RedisAddress {
  std::string host;
  int port = 6379;
  std::string ToString() const;  // redis://HOST:PORT
};

// "redis://HOST:PORT" (the port may be left out); nothing, and `error` set, when malformed.
std::optional<RedisAddress> ParseRedisUrl(const std::string& url, std::string& error);

struct Reply {
  enum class Type { kNil, kInteger, kString, kArray, kStatus, kError };
  Type type = Type::kNil;
  long long integer = 0;
  std::string text;  // strings, statuses and errors
  std::vector<Reply> elements;

  bool nil() const { return type == Type::kNil; }
  // An integer reply, or a string holding one; `fallback` otherwise.
  long long AsInteger(long long fallback = 0) const;
};

// A Lua script and its SHA1, which Redis keeps it under.
struct Script {
  explicit Script(std::string body);
  std::string body;
  std::string sha1;
};

class RedisPool {
 public:
  // Each command may take `timeout` (connecting too) before it counts as failed.
  RedisPool(RedisAddress address, std::chrono::milliseconds timeout);
  ~RedisPool();
  RedisPool(const RedisPool&) = delete;
  RedisPool& operator=(const RedisPool&) = delete;

  const RedisAddress& address() const { return address_; }
  Reply Command(const std::vector<std::string>& args);
  // EVALSHA with no keys (the scripts build theirs from the prefix they are given).
  Reply Eval(const Script& script, const std::vector<std::string>& args);

 private:
  struct Connection;
  std::unique_ptr<Connection> Acquire();
  void Give(std::unique_ptr<Connection> connection);
  Reply Run(const std::vector<std::string>& args);

  const RedisAddress address_;
  const std::chrono::milliseconds timeout_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace rooms::directory
