#pragma once
// Keys that let the server recognise a repeated change: 128 random bits as 32 hex digits.
#include <string>

namespace backend {

std::string NewIdempotencyKey();

}  // namespace backend
