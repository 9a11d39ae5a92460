#pragma once
// A refusal to answer with: the HTTP status, the error code of backend/api/routes.h and a
// message that says what was wrong.

#include <stdexcept>
#include <string>
#include <string_view>

namespace backend::server {

class ApiError : public std::runtime_error {
 public:
  ApiError(int status, std::string_view code, const std::string& message)
      : std::runtime_error(message), status_(status), code_(code) {}
  int status() const { return status_; }
  const std::string& code() const { return code_; }

 private:
  int status_;
  std::string code_;
};

}  // namespace backend::server
