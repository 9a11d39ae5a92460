// Fuzzes the bytes a client can send to bluff-backend's HTTP front before any handler sees
// them: the head parser must answer "not yet", a head that lies within the bytes, or an
// HttpParseError with a status the service answers; a head's target must split and decode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "backend/server/http_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace backend::server;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto head = ParseRequestHead(bytes, 1024);
    if (!head) return 0;
    if (head->head_bytes > bytes.size() || head->target.empty() || head->target[0] != '/') {
      std::abort();
    }
    std::string path;
    std::multimap<std::string, std::string> params;
    SplitTarget(head->target, path, params);
    std::string out;
    AppendResponse(out, 200, path, head->keep_alive);
  } catch (const HttpParseError& error) {
    if (error.status() < 400 || error.status() > 599) std::abort();
  }
  return 0;
}
