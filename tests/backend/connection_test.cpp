// The service's HTTP connections, byte by byte over raw sockets: pipelined requests, the
// 100-continue handshake, refusals that end a connection, slow senders, bursts of clients, and
// a stop with idle connections open. The transport is the same over either database, so these
// run on SQLite only.
#include <signal.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "backend/api/routes.h"
#include "backend_fixture.h"
#include "raw_http_connection.h"

namespace backend::testing {
namespace {

using nlohmann::json;

class ConnectionTest : public BackendTest {
 protected:
  HttpConnection Connect() { return HttpConnection(backend().port()); }
};

std::string LoginRequest(const std::string& custom_id) {
  return Request("POST", std::string(api::kGuestLoginPath), json{{"custom_id", custom_id}}.dump());
}

std::string HealthRequest(const std::string& extra_headers = "") {
  return "GET " + std::string(api::kHealthPath) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
         extra_headers + "\r\n";
}

TEST_P(ConnectionTest, PipelinedRequestsAreAnsweredInOrderOnOneConnection) {
  auto connection = Connect();
  connection.Send(LoginRequest("pipe-1") + HealthRequest() + Request("GET", "/v1/nothing", "") +
                  LoginRequest("pipe-2"));
  std::string body;
  ASSERT_EQ(connection.Receive(body), 200);
  EXPECT_EQ(json::parse(body)["account"]["custom_id"], "pipe-1");
  ASSERT_EQ(connection.Receive(body), 200);
  EXPECT_EQ(json::parse(body)["status"], "ok");
  ASSERT_EQ(connection.Receive(body), 404);
  EXPECT_EQ(json::parse(body)["error"]["code"], "not_found");
  ASSERT_EQ(connection.Receive(body), 200);
  EXPECT_EQ(json::parse(body)["account"]["custom_id"], "pipe-2");
  // And the connection stays for the next one.
  connection.Send(HealthRequest());
  EXPECT_EQ(connection.Receive(body), 200);
}

TEST_P(ConnectionTest, HeadAnswersAsGetWouldWithoutTheBody) {
  auto connection = Connect();
  connection.Send("HEAD " + std::string(api::kHealthPath) + " HTTP/1.1\r\n\r\n" + HealthRequest());
  // The head says how long the body would be, and the next answer follows it at once.
  std::string head, body;
  ASSERT_EQ(connection.ReceiveHead(head), 200);
  EXPECT_NE(head.find("Content-Length: "), std::string::npos);
  ASSERT_EQ(connection.Receive(body), 200);
  EXPECT_EQ(json::parse(body)["status"], "ok");
}

TEST_P(ConnectionTest, AClientWaitingFor100ContinueGetsItThenItsAnswer) {
  auto connection = Connect();
  const std::string body = json{{"custom_id", "patient"}}.dump();
  connection.Send("POST " + std::string(api::kGuestLoginPath) +
                  " HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\n\r\n");
  std::string answer;
  ASSERT_EQ(connection.Receive(answer), 100);
  connection.Send(body);
  ASSERT_EQ(connection.Receive(answer), 200);
  EXPECT_EQ(json::parse(answer)["account"]["custom_id"], "patient");
}

TEST_P(ConnectionTest, ARefusedRequestIsAnsweredAsJsonAndEndsItsConnection) {
  StartBackend({"--max-body-bytes", "2000"});
  const struct {
    const char* name;
    std::string bytes;
    int status;
    const char* code;
  } cases[] = {
      {"body over the limit, sent anyway",
       Request("POST", std::string(api::kGuestLoginPath), std::string(50000, 'x')), 413,
       "payload_too_large"},
      {"body over the limit, announced", "POST / HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", 413,
       "payload_too_large"},
      {"malformed request line", "GET /healthz\r\n\r\n", 400, "invalid_request"},
      {"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 411,
       "invalid_request"},
      {"head too large", "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n", 431,
       "invalid_request"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto connection = Connect();
    // A request answered before the refused one is answered still.
    connection.Send(HealthRequest() + c.bytes);
    std::string body;
    ASSERT_EQ(connection.Receive(body), 200);
    ASSERT_EQ(connection.Receive(body), c.status);
    EXPECT_EQ(json::parse(body)["error"]["code"], c.code);
    EXPECT_FALSE(json::parse(body)["error"]["message"].get<std::string>().empty());
    EXPECT_TRUE(connection.Closed());
  }
  // The service goes on serving.
  EXPECT_EQ(client().Get(std::string(api::kHealthPath)).status, 200);
}

TEST_P(ConnectionTest, ARequestMustArriveWholeWithinTheReadTimeoutHoweverSlowly) {
  StartBackend({"--read-timeout", "1"});
  // Bytes that keep coming, each well within the time-out, do not stretch it.
  auto trickle = Connect();
  const auto request = HealthRequest();
  try {
    for (std::size_t i = 0; i < 8; ++i) {
      trickle.Send(request.substr(i, 1));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  } catch (const std::runtime_error&) {
    // Closed by the service while still sending.
  }
  EXPECT_TRUE(trickle.Closed());
  // A request that comes in parts within the time-out is answered.
  auto parts = Connect();
  parts.Send(request.substr(0, 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  parts.Send(request.substr(10));
  std::string body;
  EXPECT_EQ(parts.Receive(body), 200);
}

TEST_P(ConnectionTest, ABurstOfClientsIsServedByOneThreadWithNoneRefused) {
  StartBackend({"--threads", "1", "--max-requests-per-address", "0"});
  constexpr int kClients = 200;
  std::vector<std::unique_ptr<HttpConnection>> connections;
  for (int i = 0; i < kClients; ++i) {
    connections.push_back(std::make_unique<HttpConnection>(backend().port()));
    connections.back()->Send(HealthRequest("Connection: close\r\n"));
  }
  int answered = 0;
  for (auto& connection : connections) {
    std::string body;
    answered += connection->Receive(body) == 200;
  }
  EXPECT_EQ(answered, kClients);
}

TEST_P(ConnectionTest, SigtermStopsCleanlyWithIdleConnectionsOpen) {
  auto idle = Connect();
  idle.Send(HealthRequest());
  std::string body;
  ASSERT_EQ(idle.Receive(body), 200);
  auto opened_only = Connect();
  EXPECT_EQ(backend().Signal(SIGTERM), 0);
  EXPECT_TRUE(idle.Closed());
  EXPECT_TRUE(opened_only.Closed());
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ConnectionTest, ::testing::Values(Engine::kSqlite), EngineName);

}  // namespace
}  // namespace backend::testing
