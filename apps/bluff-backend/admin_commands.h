#pragma once
// `bluff-backend admin ...`: the operator's commands. Each opens the same database as the
// service (--database), does its one job, prints the result on stdout and exits.

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>

#include "backend/storage/storage.h"

namespace backend::app {

using OpenStorageFn = std::function<std::unique_ptr<storage::Storage>()>;

// Adds the "admin" command and its sub-commands to `app`. Returns the "admin" command, so the
// caller can tell whether it ran.
CLI::App* AddAdminCommands(CLI::App& app, OpenStorageFn open);

}  // namespace backend::app
