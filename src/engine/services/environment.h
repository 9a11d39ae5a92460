#pragma once
// Environment variables as a plain value, so that code reading them can be tested with any set.
#include <map>
#include <optional>
#include <string>

namespace engine {

using Environment = std::map<std::string, std::string, std::less<>>;

// This process's environment.
Environment ProcessEnvironment();

// The value of `name`, or nothing if it is unset or empty (an empty variable counts as unset).
std::optional<std::string> Lookup(const Environment& env, std::string_view name);

}  // namespace engine
