/*
 * Records each listener callback as one line of text in `events`, with the details a line leaves
 * out kept in fields beside it. The helpers further down drive one or more clients by calling
 * Service() in a loop until a condition on that log or on the client's state holds, or the time
 * runs out. Where an answer to a new request is awaited, the length of the log is noted before the
 * request goes out, so that older events are not taken for the answer.
 */
#include "test_client.h"

#include <algorithm>
#include <thread>

#include "support/loopback.h"

namespace rooms::testing {
namespace {
// Cuts the six characters of "ERROR_" off the enum name, so ERROR_ROOM_FULL reads ROOM_FULL. A
// name without that prefix is kept whole.
std::string Code(ErrorCode code) {
  std::string name = wire::ErrorCode_Name(code);
  return name.rfind("ERROR_", 0) == 0 ? name.substr(6) : name;
}
}  // namespace

// The whole text has to match: "rooms" does not find "rooms 3".
bool RecordingListener::Has(const std::string& event) const {
  return std::find(events.begin(), events.end(), event) != events.end();
}

// rfind from position 0 can match only at the very start of the event. A prefix that ends in a
// number should include the space after it, since "entered 1" also matches "entered 12 Bob".
bool RecordingListener::HasPrefix(const std::string& prefix) const {
  return std::any_of(events.begin(), events.end(),
                     [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
}

int RecordingListener::Count(const std::string& event) const {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

void RecordingListener::OnConnectedToLobby() {
  events.push_back("lobby");
}
void RecordingListener::OnConnectionFailed(const DisconnectInfo& info) {
  last_disconnect = info;
  events.push_back(std::string("failed ") + ToString(info.cause));
}
// Shares last_disconnect with OnConnectionFailed, so the field holds whichever came last. The
// server's code is part of the text only here.
void RecordingListener::OnConnectionLost(const DisconnectInfo& info) {
  last_disconnect = info;
  events.push_back(std::string("lost ") + ToString(info.cause) + " " + Code(info.server_code));
}
// The message stays out of the event text, which therefore depends on the code alone.
// last_error_message is shared with the other refusals and OnError, and each of them overwrites
// it.
void RecordingListener::OnCreateRoomFailed(ErrorCode code, const std::string& message) {
  last_error_message = message;
  events.push_back("create_failed " + Code(code));
}
void RecordingListener::OnJoinRoomFailed(ErrorCode code, const std::string& message) {
  last_error_message = message;
  events.push_back("join_failed " + Code(code));
}
void RecordingListener::OnJoinRandomFailed(ErrorCode code, const std::string& message) {
  last_error_message = message;
  events.push_back("random_failed " + Code(code));
}
void RecordingListener::OnJoinedRoom() {
  events.push_back("joined");
}
void RecordingListener::OnLeftRoom() {
  events.push_back("left_room");
}
void RecordingListener::OnPlayerEntered(const Player& p) {
  events.push_back("entered " + std::to_string(p.actor) + " " + p.nick_name);
}
void RecordingListener::OnPlayerLeft(const Player& p) {
  events.push_back("left " + std::to_string(p.actor) + " " + p.nick_name);
}
void RecordingListener::OnPlayerChanged(const Player& p) {
  events.push_back("changed " + std::to_string(p.actor) + " " + p.nick_name);
}
void RecordingListener::OnMasterChanged(const Player& p) {
  events.push_back("master " + std::to_string(p.actor));
}
// std::to_string turns the flags into 0 or 1, so an open, hidden room reads "flags open=1
// visible=0".
void RecordingListener::OnRoomFlagsChanged(bool open, bool visible) {
  events.push_back("flags open=" + std::to_string(open) + " visible=" + std::to_string(visible));
}
// The event tells only the number of rooms; the rooms themselves are in last_room_list, which each
// new list replaces.
void RecordingListener::OnRoomList(const std::vector<RoomSummary>& rooms) {
  last_room_list = rooms;
  events.push_back("rooms " + std::to_string(rooms.size()));
}
void RecordingListener::OnCall(const RemoteCall& call) {
  calls.push_back(call);
  events.push_back(CallText(call));
}
void RecordingListener::OnError(ErrorCode code, const std::string& message) {
  last_error_message = message;
  events.push_back("error " + Code(code));
}

// The arguments follow in call order, each after a space; a call without arguments ends with the
// method name.
std::string CallText(const RemoteCall& call) {
  std::string text = "call " + std::to_string(call.sender) + " " + call.method;
  for (const auto& arg : call.args) text += " " + Describe(arg);
  return text;
}

TestClient::TestClient(ClientSettings settings, std::shared_ptr<NetworkThread> network)
    : client(std::move(settings), std::move(network)) {
  // `events` is declared after `client`, so it is handed over here, once both are built. The
  // client gets the address of a member, which ties a TestClient to the place it was built in; the
  // unique_ptr of ConnectedClient can change hands without moving it.
  client.SetListener(&events);
}

ClientSettings Settings(std::uint16_t port, const std::string& nick, const std::string& tag) {
  ClientSettings settings;
  settings.host = testsupport::kLoopbackHost;
  settings.port = port;
  settings.nick_name = nick;
  settings.version_tag = tag;
  settings.connect_timeout = std::chrono::seconds(5);
  settings.ping_interval = std::chrono::milliseconds(100);
  settings.server_timeout = std::chrono::seconds(5);
  return settings;
}

// Each round services all clients before `done` is asked, so the condition sees them after the
// same number of rounds. At least one round runs, even with a limit of zero.
bool PumpUntil(const std::vector<TestClient*>& clients, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    for (auto* c : clients) c->client.Service();
    if (done()) return true;
    // Tested after `done`, so a condition that comes true in the last round still counts.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool PumpUntil(std::initializer_list<TestClient*> clients, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
  // Naming the vector type picks the other overload; passing `clients` on as it is would call this
  // one again.
  return PumpUntil(std::vector<TestClient*>(clients), done, limit);
}

bool SyncWithServer(TestClient& c) {
  // An index and not an iterator, because events appended while pumping can reallocate the vector.
  // With 4 events so far, the search starts at index 4 and an earlier room list is not mistaken
  // for this answer.
  const std::size_t seen = c.events.events.size();
  if (!c.client.RequestRoomList()) return false;
  return PumpUntil({&c}, [&] {
    return std::any_of(c.events.events.begin() + static_cast<std::ptrdiff_t>(seen),
                       c.events.events.end(),
                       [](const std::string& e) { return e.rfind("rooms ", 0) == 0; });
  });
}

// Null stands for both a refused Connect() and a lobby not reached within PumpUntil's default
// limit; the client is destroyed in either case.
std::unique_ptr<TestClient> ConnectedClient(ClientSettings settings) {
  auto client = std::make_unique<TestClient>(std::move(settings));
  if (!client->client.Connect()) return nullptr;
  if (!PumpUntil({client.get()},
                 [&] { return client->client.state() == Client::State::kInLobby; })) {
    return nullptr;
  }
  return client;
}

// Sets the seat count both as the room's limit and as its "MaxPlayers" property, the two values
// JoinOrCreateTable filters by. The two have to stay equal.
RoomOptions TableOptions(int seats) {
  RoomOptions options;
  options.max_players = seats;
  options.properties["MaxPlayers"] = seats;
  options.lobby_keys = {"MaxPlayers"};
  return options;
}

bool JoinOrCreateTable(TestClient& c, int seats) {
  const std::size_t seen = c.events.events.size();
  RandomJoinFilter filter;
  filter.expected_properties["MaxPlayers"] = seats;
  filter.expected_max_players = seats;
  if (!c.client.JoinRandomRoom(filter)) return false;
  // The first event after the request ends the wait, whatever it is, and the checks below then
  // read the newest entry of the log.
  if (!PumpUntil({&c}, [&] { return c.events.events.size() > seen; })) return false;
  if (c.events.events.back() == "joined") return true;
  // Only NO_MATCH leads on to creating a table; with another refusal the helper gives up and
  // returns false.
  if (c.events.events.back() != "random_failed NO_MATCH") return false;
  if (!c.client.CreateRoom("", TableOptions(seats))) return false;
  return PumpUntil({&c}, [&] { return c.client.InRoom(); });
}

}  // namespace rooms::testing
