#pragma once
// A real PostgreSQL server for the tests, made in a temporary folder with initdb and run with
// pg_ctl on a free loopback port, stopped and deleted when the test program ends. Under root it
// runs as "nobody" (initdb refuses root), with the folder owned by that user.

#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace backend::testing {

class PostgresServer {
 public:
  // The one server of this test program, started on first use; nothing when the PostgreSQL
  // programs are not installed (why is in SkipReason).
  static PostgresServer* Shared();
  static const std::string& SkipReason();

  PostgresServer(std::string bindir, std::string folder);
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // A new empty database; returns its postgresql:// address.
  std::string NewDatabase();
  // Waits (at most timeout_ms) until no session but the caller's is open on the database at
  // `address`: a killed client's session can still be finishing its last statements, a
  // COMMIT among them, after the client is gone. False when some stayed.
  static bool WaitUntilAlone(const std::string& address, int timeout_ms);
  // Ends every other session on the database at `address`, as a server restart would.
  static void DisconnectOthers(const std::string& address);

 private:
  void Start();
  CommandResult RunAsServerUser(std::vector<std::string> argv) const;

  std::string bindir_;
  std::string folder_;
  int port_ = 0;
  int databases_ = 0;
  bool started_ = false;
};

}  // namespace backend::testing
