/*
 * Looks for the code and message in the nested error object when there is one, and otherwise at
 * the top level.
 */
#include "backend/client/error_body.h"

#include <nlohmann/json.hpp>

namespace backend {

// {"error": {"code": "...", "message": "..."}}, or the flat {"error": "...", "message": "..."}.
void ReadErrorBody(const std::string& body, Error& error) {
  const auto doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return;
  const auto* fields = &doc;
  if (auto it = doc.find("error"); it != doc.end()) {
    if (it->is_object()) fields = &*it;
    if (it->is_string()) error.code = it->get<std::string>();
  }
  // Runs after the flat form, so a top-level code replaces it: {"error": "a", "code": "b"} gives
  // b.
  if (auto it = fields->find("code"); it != fields->end() && it->is_string())
    error.code = it->get<std::string>();
  if (auto it = fields->find("message"); it != fields->end() && it->is_string())
    error.message = it->get<std::string>();
}

}  // namespace backend
