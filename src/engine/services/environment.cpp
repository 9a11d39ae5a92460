/*
 * Copies the process environment into a map and looks names up in it.
 */
#include "engine/services/environment.h"

#include <unistd.h>

namespace engine {

Environment ProcessEnvironment() {
  Environment env;
  for (char** entry = ::environ; entry && *entry; ++entry) {
    std::string_view text(*entry);
    auto equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    // Splits at the first '=' only, so A=b=c gives A the value b=c; emplace keeps the first of
    // duplicate names.
    env.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
  }
  return env;
}

std::optional<std::string> Lookup(const Environment& env, std::string_view name) {
  auto it = env.find(name);
  if (it == env.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

}  // namespace engine
