#pragma once
// Reads the code and message of an error answer of the backend into `error`; a body that is not
// the backend's error document leaves both as they were.
#include <string>

#include "backend/client/request.h"

namespace backend {

void ReadErrorBody(const std::string& body, Error& error);

}  // namespace backend
