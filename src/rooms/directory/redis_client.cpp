/*
 * Runs Redis commands and scripts over a pool of blocking hiredis connections. Command and Eval
 * pass their arguments to Run, which takes a connection from Acquire, sends the command, copies
 * the answer into a Reply and returns the connection with Give. Connection failures, missing
 * answers and error replies all surface as DirectoryUnavailable, so callers handle one exception
 * type. The mutex guards only the idle list; a connection in use belongs to one call.
 */
#include "rooms/directory/redis_client.h"

#include <hiredis/hiredis.h>
#include <openssl/sha.h>

#include <charconv>
#include <cstdio>

#include "rooms/server/lobby.h"

namespace rooms::directory {
namespace {

using server::DirectoryUnavailable;

// Splits the time into whole seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
timeval ToTimeval(std::chrono::milliseconds timeout) {
  timeval out{};
  out.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  out.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  return out;
}

// Makes a deep copy, calling itself for nested arrays such as the rows of a room list, so the
// result outlives the hiredis reply. Nil and other unlisted types leave the Reply at its defaults.
Reply Convert(const redisReply& reply) {
  Reply out;
  switch (reply.type) {
    case REDIS_REPLY_INTEGER:
      out.type = Reply::Type::kInteger;
      out.integer = reply.integer;
      break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
    case REDIS_REPLY_ERROR:
      out.type = reply.type == REDIS_REPLY_STRING   ? Reply::Type::kString
                 : reply.type == REDIS_REPLY_STATUS ? Reply::Type::kStatus
                                                    : Reply::Type::kError;
      out.text.assign(reply.str, reply.len);
      break;
    case REDIS_REPLY_ARRAY:
      out.type = Reply::Type::kArray;
      out.elements.reserve(reply.elements);
      for (std::size_t i = 0; i < reply.elements; ++i)
        out.elements.push_back(Convert(*reply.element[i]));
      break;
    default:
      break;
  }
  return out;
}

}  // namespace

std::string RedisAddress::ToString() const {
  return "redis://" + host + ":" + std::to_string(port);
}

std::optional<RedisAddress> ParseRedisUrl(const std::string& url, std::string& error) {
  const std::string scheme = "redis://";
  if (url.rfind(scheme, 0) != 0) {
    error = "'" + url + "' is not a redis:// address";
    return std::nullopt;
  }
  std::string rest = url.substr(scheme.size());
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  RedisAddress address;
  const auto colon = rest.rfind(':');
  address.host = rest.substr(0, colon);
  if (colon != std::string::npos) {
    const std::string port = rest.substr(colon + 1);
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), address.port);
    if (ec != std::errc() || end != port.data() + port.size() || address.port < 1 ||
        address.port > 65535) {
      error = "'" + url + "' has no valid port (1..65535)";
      return std::nullopt;
    }
  }
  if (address.host.empty() || address.host.find_first_of("/@?#") != std::string::npos) {
    error = "'" + url + "' has no valid host (redis://HOST:PORT)";
    return std::nullopt;
  }
  return address;
}

// Also reads numbers that arrive as strings, as Redis hash fields do. The whole text must be a
// number: 12 is read as 12, while 12x gives the fallback.
long long Reply::AsInteger(long long fallback) const {
  if (type == Type::kInteger) return integer;
  if (type != Type::kString) return fallback;
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// EVALSHA names a script by the SHA-1 of its exact text, as 40 lower-case hex digits. Each
// snprintf writes two digits and a terminator that the next one overwrites; the extra byte of the
// buffer holds the last terminator.
Script::Script(std::string script_body) : body(std::move(script_body)) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest);
  char hex[2 * SHA_DIGEST_LENGTH + 1];
  for (int i = 0; i < SHA_DIGEST_LENGTH; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  sha1.assign(hex, 2 * SHA_DIGEST_LENGTH);
}

// Owns the hiredis context, so dropping a connection on an error path also closes its socket.
struct RedisPool::Connection {
  redisContext* context = nullptr;
  ~Connection() {
    if (context) redisFree(context);
  }
};

RedisPool::RedisPool(RedisAddress address, std::chrono::milliseconds timeout)
    : address_(std::move(address)), timeout_(timeout) {}

RedisPool::~RedisPool() = default;

// Reuses the connection given back last, or opens a new one when none is idle. Connecting happens
// outside the lock, so a slow connect does not hold up other threads. The pool sets no limit: it
// grows to the largest number of calls that ran at once.
std::unique_ptr<RedisPool::Connection> RedisPool::Acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
  }
  auto connection = std::make_unique<Connection>();
  const timeval limit = ToTimeval(timeout_);
  connection->context = redisConnectWithTimeout(address_.host.c_str(), address_.port, limit);
  if (!connection->context || connection->context->err) {
    const std::string why = connection->context ? connection->context->errstr : "out of memory";
    throw DirectoryUnavailable("cannot reach the room directory at " + address_.ToString() + ": " +
                               why);
  }
  // The connect time-out covers only connecting; this one limits the wait for each command's
  // answer.
  redisSetTimeout(connection->context, limit);
  return connection;
}

void RedisPool::Give(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

// Lengths are passed along with the pointers, so arguments may contain spaces, newlines or zero
// bytes. The pointers refer to the caller's strings, which must stay unchanged until the call
// returns. An error reply is returned like any other, because the connection itself still works;
// the callers turn it into an exception.
Reply RedisPool::Run(const std::vector<std::string>& args) {
  auto connection = Acquire();
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  argv.reserve(args.size());
  lengths.reserve(args.size());
  for (const auto& arg : args) {
    argv.push_back(arg.data());
    lengths.push_back(arg.size());
  }
  auto* raw = static_cast<redisReply*>(redisCommandArgv(
      connection->context, static_cast<int>(args.size()), argv.data(), lengths.data()));
  if (!raw) {
    // The connection is broken (or timed out mid-reply): it is not given back.
    throw DirectoryUnavailable("the room directory at " + address_.ToString() +
                               " did not answer: " + connection->context->errstr);
  }
  Reply reply = Convert(*raw);
  freeReplyObject(raw);
  Give(std::move(connection));
  return reply;
}

Reply RedisPool::Command(const std::vector<std::string>& args) {
  Reply reply = Run(args);
  if (reply.type == Reply::Type::kError) {
    throw DirectoryUnavailable("the room directory at " + address_.ToString() + " refused " +
                               args.front() + ": " + reply.text);
  }
  return reply;
}

// The 0 declares no KEYS, so the arguments arrive as ARGV[1], ARGV[2] and so on, beginning with
// the key prefix.
Reply RedisPool::Eval(const Script& script, const std::vector<std::string>& args) {
  std::vector<std::string> command{"EVALSHA", script.sha1, "0"};
  command.insert(command.end(), args.begin(), args.end());
  Reply reply = Run(command);
  // NOSCRIPT means Redis does not have the script cached, for example after a restart, and has run
  // nothing, so sending it again cannot apply it twice. EVAL also caches the text, and later calls
  // succeed with the hash alone.
  if (reply.type == Reply::Type::kError && reply.text.rfind("NOSCRIPT", 0) == 0) {
    command[0] = "EVAL";
    command[1] = script.body;
    reply = Run(command);
  }
  if (reply.type == Reply::Type::kError) {
    throw DirectoryUnavailable("the room directory at " + address_.ToString() +
                               " failed a script: " + reply.text);
  }
  return reply;
}

}  // namespace rooms::directory
