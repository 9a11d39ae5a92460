#pragma once
// Reading a remote call's typed arguments: their count and kinds checked in one step (with the
// reason when they do not match), then each taken by its index.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

#include "rooms/client/types.h"

namespace bluff::online::call_args {

// The argument kinds of the room service's typed values, in the variant's order.
enum Kind : size_t { kInt = 0, kBool = 1, kString = 2, kFloat = 3 };

inline bool ArgsAre(const rooms::RemoteCall& call, std::initializer_list<Kind> kinds,
                    std::string& reason) {
  if (call.args.size() != kinds.size()) {
    reason = std::to_string(call.args.size()) + " arguments, not " + std::to_string(kinds.size());
    return false;
  }
  size_t i = 0;
  for (Kind kind : kinds) {
    if (call.args[i].index() != kind) {
      reason = "argument " + std::to_string(i + 1) + " has the wrong type";
      return false;
    }
    ++i;
  }
  return true;
}

inline int Int(const rooms::RemoteCall& call, size_t i) {
  return std::get<std::int32_t>(call.args[i]);
}
inline bool Bool(const rooms::RemoteCall& call, size_t i) {
  return std::get<bool>(call.args[i]);
}
inline const std::string& Str(const rooms::RemoteCall& call, size_t i) {
  return std::get<std::string>(call.args[i]);
}

}  // namespace bluff::online::call_args
