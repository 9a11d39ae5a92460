#pragma once
// Random identifiers in hex: a client library instance's id, a counted seat's claim. Unique
// enough to tell apart, not secrets.

#include <cstddef>
#include <string>

namespace rooms {

std::string RandomHexId(std::size_t digits = 32);

}  // namespace rooms
