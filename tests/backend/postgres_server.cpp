/*
 * Runs the installed PostgreSQL programs to give the test process one private server, then talks
 * to it through libpq to create databases and to watch or end their sessions. The first successful
 * Shared call finds the programs, makes a folder and starts the server; later calls return the
 * same object. NewDatabase builds its addresses from the port that Start settled on, so it needs a
 * started server, while WaitUntilAlone and DisconnectOthers need only an address. The destructor
 * stops the server before it deletes the folder holding its data.
 */
#include "postgres_server.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "child_process.h"
#include "support/loopback.h"

namespace backend::testing {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "bluff";
constexpr const char* kServerUser = "nobody";

// Shared writes this text and SkipReason reads it. It stays empty unless the programs were not
// found.
std::string& Reason() {
  static std::string reason;
  return reason;
}

// The folder of initdb and pg_ctl: pg_config's answer, else the newest versioned folder.
std::optional<std::string> FindBindir() {
  // The answer ends in a newline, so the path is the text before the first one. initdb is looked
  // for as well, because pg_config can be installed without the server programs.
  const auto answer = RunCommand({"pg_config", "--bindir"});
  if (answer.exit_code == 0) {
    auto dir = answer.output.substr(0, answer.output.find('\n'));
    if (fs::exists(fs::path(dir) / "initdb")) return dir;
  }
  std::vector<fs::path> found;
  // With an error_code, a missing folder gives an empty loop instead of an exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
    if (fs::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
  }
  if (found.empty()) return std::nullopt;
  std::sort(found.begin(), found.end());
  return found.back().string();
}

}  // namespace

PostgresServer* PostgresServer::Shared() {
  // The lambda runs once even when several threads call. A null result is kept too, so the search
  // is not repeated; an exception is not kept, and the next call starts over.
  static std::unique_ptr<PostgresServer> server = []() -> std::unique_ptr<PostgresServer> {
    const auto bindir = FindBindir();
    if (!bindir) {
      Reason() = "PostgreSQL's initdb and pg_ctl are not installed (Debian package postgresql)";
      return nullptr;
    }
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/bluff-backend-pg.XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make a temporary folder");
    // The object owns the folder before Start runs: if Start throws, the destructor still removes
    // the folder.
    auto made = std::make_unique<PostgresServer>(*bindir, folder);
    made->Start();
    return made;
  }();
  return server.get();
}

const std::string& PostgresServer::SkipReason() {
  return Reason();
}

PostgresServer::PostgresServer(std::string bindir, std::string folder)
    : bindir_(std::move(bindir)), folder_(std::move(folder)) {}

CommandResult PostgresServer::RunAsServerUser(std::vector<std::string> argv) const {
  // Only root can switch users, so for others the command runs unchanged. The "--" keeps runuser
  // from taking the command's own options, such as -D, as its own.
  if (geteuid() == 0) argv.insert(argv.begin(), {"runuser", "-u", kServerUser, "--"});
  // From the server's own folder: "nobody" may not enter the current one.
  return RunCommand(argv, folder_);
}

void PostgresServer::Start() {
  if (geteuid() == 0) {
    // mkdtemp lets only the folder's owner in, so the server user must own it before initdb can
    // create "data" inside.
    const passwd* user = getpwnam(kServerUser);
    if (!user || chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
      throw std::runtime_error(std::string("cannot give the folder to ") + kServerUser);
    }
  }
  const auto data = folder_ + "/data";
  // "trust" accepts kUser without a password, which is why the addresses from NewDatabase carry
  // none.
  const auto initdb = RunAsServerUser(
      {bindir_ + "/initdb", "-D", data, "-U", kUser, "-A", "trust", "-E", "UTF8", "--no-sync"});
  if (initdb.exit_code != 0) throw std::runtime_error("initdb failed: " + initdb.output);
  // A port taken and given back can be taken by someone else in between: try a few.
  std::string last_output;
  for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
    port_ = testsupport::UnusedLoopbackPort();
    const auto options = "-p " + std::to_string(port_) + " -k " + folder_ +
                         " -c listen_addresses=127.0.0.1 -c max_connections=200";
    // -w makes pg_ctl wait for the server to be ready, so exit code 0 means that connections can
    // be made.
    const auto start = RunAsServerUser({bindir_ + "/pg_ctl", "-D", data, "-l",
                                        folder_ + "/server.log", "-o", options, "-w", "start"});
    started_ = start.exit_code == 0;
    last_output = start.output;
  }
  if (!started_) throw std::runtime_error("pg_ctl start failed: " + last_output);
}

PostgresServer::~PostgresServer() {
  if (started_) {
    // An immediate stop skips the final checkpoint, which data about to be deleted does not need.
    // -w holds the deletion back until the server has ended.
    RunAsServerUser(
        {bindir_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"});
  }
  std::error_code error;
  fs::remove_all(folder_, error);
}

bool PostgresServer::WaitUntilAlone(const std::string& address, int timeout_ms) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(address.c_str()), &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK) return false;
  const char* query =
      "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
      "AND pid <> pg_backend_pid()";
  // A timeout_ms of 100 asks up to six times, at 0, 20, ... 100; a timeout_ms of 0 asks once.
  for (int waited = 0; waited <= timeout_ms; waited += 20) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection.get(), query), &PQclear);
    // A failed query does not count as being alone; it is asked again on the next round.
    if (PQresultStatus(result.get()) == PGRES_TUPLES_OK &&
        std::string(PQgetvalue(result.get(), 0, 0)) == "0") {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void PostgresServer::DisconnectOthers(const std::string& address) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(address.c_str()), &PQfinish);
  std::unique_ptr<PGresult, decltype(&PQclear)> result(
      PQexec(connection.get(),
             "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
             "WHERE datname = current_database() AND pid <> pg_backend_pid()"),
      &PQclear);
  // This also catches a failed connection, since PQexec then yields no rows result. Having no
  // other session to end is no error: zero rows still count as PGRES_TUPLES_OK.
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
    throw std::runtime_error(std::string("cannot end the other sessions: ") +
                             PQerrorMessage(connection.get()));
  }
}

std::string PostgresServer::NewDatabase() {
  const auto base = "postgresql://" + std::string(kUser) + "@127.0.0.1:" + std::to_string(port_);
  // The process id and a counter keep names apart: the second database of process 4711 is
  // test_4711_2.
  const auto name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
  // CREATE DATABASE has to be sent from an existing database, and initdb always makes "postgres".
  std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb((base + "/postgres").c_str()),
                                                          &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    throw std::runtime_error(std::string("cannot reach the test PostgreSQL: ") +
                             PQerrorMessage(connection.get()));
  }
  // The name is made here from numbers, never from outside.
  std::unique_ptr<PGresult, decltype(&PQclear)> result(
      PQexec(connection.get(), ("CREATE DATABASE " + name).c_str()), &PQclear);
  if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
    throw std::runtime_error(std::string("CREATE DATABASE failed: ") +
                             PQerrorMessage(connection.get()));
  }
  return base + "/" + name;
}

}  // namespace backend::testing
