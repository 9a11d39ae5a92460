/*
 * Splits the planned rooms among worker threads, seats four clients in each room, then sends calls
 * at a fixed pace and counts what comes back. Setup runs first, on blocking sockets; afterwards
 * each worker turns its sockets non-blocking and loops over due calls, queued writes and epoll
 * events. A call goes from SendCall into the client's out buffer, through the server, and back
 * through ReadAll and HandleFrames to Count. Workers share only the plan, the clock origin and the
 * time marks, so nothing is locked, and RunLoad adds up their results once the threads have
 * joined.
 */
#include "load_generator.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "load_server.h"
#include "rooms/wire/frame_codec.h"
#include "rooms/wire/rooms.pb.h"

namespace rooms::load {
namespace {

using std::chrono::duration;
using std::chrono::duration_cast;
using std::chrono::microseconds;

constexpr auto kWarmUp = std::chrono::seconds(1);
constexpr auto kDrain = std::chrono::seconds(3);
constexpr auto kSetupWait = std::chrono::seconds(30);
const char* const kMethod = "BluffLoadCall";  // a call frame of about 40 bytes

// The in buffer keeps bytes that do not yet make a whole frame; out keeps frames not fully sent,
// with out_sent marking how far the socket took them. The destructor closes the descriptor, so a
// copy would close it twice; clients are held through unique_ptr.
struct Client {
  int fd = -1;
  int actor = 0;
  std::string in;
  std::string out;
  std::size_t out_sent = 0;
  bool queued_for_write = false;
  std::int32_t next_seq = 0;
  // Actors count from 1, so slot 0 stays unused and a sender's number is the index itself.
  std::array<std::int32_t, kPlayersPerRoom + 1> next_from{};  // by sender actor
  ~Client() {
    if (fd >= 0) close(fd);
  }
};

// 32 bits of microseconds reach about 35 minutes past the origin; seating, warm-up, window and
// drain must all fit in that.
std::int32_t MicrosSince(Clock::time_point origin, Clock::time_point t) {
  return static_cast<std::int32_t>(duration_cast<microseconds>(t - origin).count());
}

// Setup runs with blocking sockets and plain reads: one client at a time, a frame at a time.
void SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE would end the
    // whole process.
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("send failed during setup");
    done += static_cast<std::size_t>(n);
  }
}

void ReadExactly(int fd, char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    pollfd p{fd, POLLIN, 0};
    // The socket blocks, so poll is what bounds the wait. The limit starts again for each piece
    // received: it measures silence, not the length of the whole read.
    if (poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kSetupWait).count())) <= 0) {
      throw std::runtime_error("no answer from the server during setup");
    }
    const ssize_t n = read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("the server closed a connection during setup");
    done += static_cast<std::size_t>(n);
  }
}

// Reads frames until one of `kind`; others (a player entering, say) are skipped.
wire::ServerMessage ReadUntil(int fd, wire::ServerMessage::KindCase kind) {
  // Takes exactly one frame per pass, leaving later bytes in the socket, so nothing is lost when
  // Run starts reading the same socket into its own buffers.
  for (;;) {
    char header[kFrameHeaderBytes];
    ReadExactly(fd, header, sizeof header);
    std::string body(ReadFrameHeader(header), '\0');
    ReadExactly(fd, body.data(), body.size());
    wire::ServerMessage message;
    if (!message.ParseFromString(body)) throw std::runtime_error("bad frame during setup");
    if (message.kind_case() == kind) return message;
    // After an error or a disconnect the awaited answer is not expected, so setup fails at once
    // with the server's message rather than after the poll limit.
    if (message.has_error() || message.has_disconnect()) {
      throw std::runtime_error("refused during setup: " + message.DebugString());
    }
  }
}

std::unique_ptr<Client> ConnectClient(std::uint16_t port, int index) {
  auto client = std::make_unique<Client>();
  client->fd = socket(AF_INET, SOCK_STREAM, 0);
  if (client->fd < 0) throw std::runtime_error("out of descriptors");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(client->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect to the server");
  }
  const int one = 1;
  // Without this, small frames could be held back until earlier ones are acknowledged, and that
  // delay would be measured as latency.
  setsockopt(client->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  wire::ClientMessage hello;
  hello.mutable_hello()->set_protocol(kProtocolVersion);
  hello.mutable_hello()->set_version_tag("rooms_load");
  hello.mutable_hello()->set_nick_name("p" + std::to_string(index % kPlayersPerRoom));
  SendAll(client->fd, EncodeFrame(hello));
  // The handshake is complete before the client is returned, so the caller may send its room
  // request straight away.
  ReadUntil(client->fd, wire::ServerMessage::kWelcome);
  return client;
}

// One thread's share: whole rooms, so every check of a room's order stays on one thread.
class Worker {
 public:
  Worker(const LoadPlan& plan, int first_room, int rooms, Clock::time_point origin)
      : plan_(plan), first_room_(first_room), rooms_(rooms), origin_(origin) {}

  // Clients are stored room by room, four in a row. The port follows from the global room number,
  // not from the thread: with three ports, room 5 goes to ports[2] whichever worker seats it.
  void Seat() {
    for (int r = 0; r < rooms_; ++r) {
      const std::string name = "load-" + std::to_string(first_room_ + r);
      for (int k = 0; k < kPlayersPerRoom; ++k) {
        const int room = first_room_ + r;
        auto client =
            ConnectClient(plan_.ports[static_cast<std::size_t>(room) % plan_.ports.size()], k);
        wire::ClientMessage request;
        if (k == 0) {
          request.mutable_create_room()->set_name(name);
          request.mutable_create_room()->set_max_players(kPlayersPerRoom);
        } else {
          request.mutable_join_room()->set_name(name);
        }
        SendAll(client->fd, EncodeFrame(request));
        // Waiting for each answer keeps the order: the room created by client 0 exists before
        // clients 1 to 3 ask to join it.
        client->actor =
            ReadUntil(client->fd, wire::ServerMessage::kRoomJoined).room_joined().actor();
        clients_.push_back(std::move(client));
      }
    }
  }

  // Call k is due at start + k * interval, whatever happened to earlier calls. At 20000 calls per
  // second the interval is 50 us. The time marks are shared by all workers, and Seat must have run
  // before.
  void Run(Clock::time_point start, Clock::time_point window_start, Clock::time_point window_end,
           double calls_per_second) {
    PinCurrentThread(plan_.cpus);
    epoll_ = epoll_create1(0);
    for (std::size_t i = 0; i < clients_.size(); ++i) {
      const int fd = clients_[i]->fd;
      // Reads and writes below continue until EAGAIN; on a blocking socket that would stall every
      // client of this thread.
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      epoll_event event{};
      // Edge-triggered, so EPOLLOUT can stay registered: a level-triggered one would report every
      // idle socket as writable on each wait. Adding a socket also reports input already waiting
      // since setup.
      event.events = EPOLLIN | EPOLLOUT | EPOLLET;
      event.data.u64 = i;
      epoll_ctl(epoll_, EPOLL_CTL_ADD, clients_[i]->fd, &event);
    }
    // The window is put on the same scale as the due times carried in the calls, so Count can
    // compare them directly.
    window_start_us_ = MicrosSince(origin_, window_start);
    window_end_us_ = MicrosSince(origin_, window_end);
    const double interval_us = 1e6 / calls_per_second;
    std::this_thread::sleep_until(start);
    const auto drain_until = window_end + kDrain;
    std::array<epoll_event, 512> events;
    std::uint64_t k = 0;
    for (;;) {
      const auto now = Clock::now();
      if (now >= window_end) {
        // No calls are sent past the window. Sender and receivers of a room are on the same
        // worker, so its own two counts tell when everything owed has arrived.
        if (result_.received >= result_.expected || now >= drain_until) break;
      } else {
        const double elapsed_us = duration<double, std::micro>(now - start).count();
        // Catches up on everything due. Waking 210 us after the start with a 50 us interval sends
        // calls 0 to 4, each stamped with its own due time, so the lag shows in the latencies.
        while (static_cast<double>(k) * interval_us <= elapsed_us) {
          const auto due = start + microseconds(static_cast<std::int64_t>(k * interval_us));
          if (now - due > std::chrono::milliseconds(1)) ++result_.late_sends;
          SendCall(*clients_[k % clients_.size()], MicrosSince(origin_, due));
          ++k;
        }
      }
      FlushWrites();
      // Sleep until the next call is due (or input comes): a thread that spins loses its core
      // to the scheduler at random, and a late send would count as the server's delay.
      const auto next_due = start + microseconds(static_cast<std::int64_t>(k * interval_us));
      // The upper bound of 1 ms makes the loop look at the clock again soon, and keeps the value
      // within the nanosecond field of the timespec.
      const auto wait = std::clamp<Clock::duration>(
          next_due - Clock::now(), Clock::duration::zero(), std::chrono::milliseconds(1));
      const timespec timeout{
          0, static_cast<long>(duration_cast<std::chrono::nanoseconds>(wait).count())};
      // epoll_pwait2 takes nanoseconds; a timeout in whole milliseconds would be too coarse for
      // intervals of some 50 us. A return of -1, after a signal say, skips the loop below and the
      // next pass goes on from the clock.
      const int ready =
          epoll_pwait2(epoll_, events.data(), static_cast<int>(events.size()), &timeout, nullptr);
      for (int e = 0; e < ready; ++e) {
        Client& client = *clients_[events[e].data.u64];
        if (events[e].events & EPOLLIN) ReadAll(client);
        if ((events[e].events & EPOLLOUT) && client.out_sent < client.out.size()) Write(client);
      }
    }
    close(epoll_);
  }

  // Nothing guards the result, so it is to be read only after the thread in Run has been joined.
  LoadResult& result() { return result_; }

 private:
  // Only queues the frame; FlushWrites sends it, so several calls due together for one client
  // leave in a single send. The sequence is the sender's own, and all its receivers see the same
  // numbers.
  void SendCall(Client& client, std::int32_t due_us) {
    wire::ClientMessage message;
    auto& call = *message.mutable_call();
    call.set_method(kMethod);
    call.set_target(wire::TARGET_OTHERS);
    call.add_args()->set_int_value(client.next_seq++);
    call.add_args()->set_int_value(due_us);
    AppendFrame(message, client.out);
    ++result_.sent;
    result_.expected += kPlayersPerRoom - 1;
    // The flag keeps a client from entering dirty_ twice before the next flush.
    if (!client.queued_for_write) {
      client.queued_for_write = true;
      dirty_.push_back(&client);
    }
  }

  void FlushWrites() {
    for (Client* client : dirty_) {
      client->queued_for_write = false;
      Write(*client);
    }
    dirty_.clear();
  }

  // Advances out_sent rather than cutting the buffer's front, which would move the remaining bytes
  // after each partial send. Buffer and offset are reset together, once everything has left.
  void Write(Client& client) {
    while (client.out_sent < client.out.size()) {
      const ssize_t n = send(client.fd, client.out.data() + client.out_sent,
                             client.out.size() - client.out_sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // EPOLLOUT resumes
      if (n <= 0) throw std::runtime_error("the server closed a connection under load");
      client.out_sent += static_cast<std::size_t>(n);
    }
    client.out.clear();
    client.out_sent = 0;
  }

  void ReadAll(Client& client) {
    for (;;) {
      const ssize_t n = read(client.fd, buffer_.data(), buffer_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n <= 0) throw std::runtime_error("the server closed a connection under load");
      client.in.append(buffer_.data(), static_cast<std::size_t>(n));
      // One timestamp per read serves all frames in it, so the time spent parsing the first frames
      // is not added to the latency of the later ones.
      HandleFrames(client, MicrosSince(origin_, Clock::now()));
      // A short read emptied the socket: the edge-triggered epoll reports the next data.
      if (static_cast<std::size_t>(n) < buffer_.size()) return;
    }
  }

  void HandleFrames(Client& client, std::int32_t now_us) {
    std::size_t at = 0;
    while (client.in.size() - at >= kFrameHeaderBytes) {
      const std::size_t size = ReadFrameHeader(client.in.data() + at);
      // The loop condition guarantees a full header, so this unsigned subtraction cannot wrap. An
      // incomplete body stays in the buffer until a later read brings the rest.
      if (client.in.size() - at - kFrameHeaderBytes < size) break;
      message_.Clear();
      if (!message_.ParseFromArray(client.in.data() + at + kFrameHeaderBytes,
                                   static_cast<int>(size))) {
        throw std::runtime_error("bad frame from the server");
      }
      at += kFrameHeaderBytes + size;
      if (message_.has_call()) Count(client, message_.call(), now_us);
    }
    // Removes all handled frames in one move instead of shifting the buffer after each.
    client.in.erase(0, at);
  }

  void Count(Client& receiver, const wire::CallDelivered& call, std::int32_t now_us) {
    // The sender indexes next_from below and the arguments are read by position, so both are
    // checked first.
    if (call.args_size() != 2 || call.sender() < 1 || call.sender() > kPlayersPerRoom) {
      throw std::runtime_error("a call arrived that nobody sent");
    }
    ++result_.received;
    const std::int32_t seq = call.args(0).int_value();
    const std::int32_t due_us = call.args(1).int_value();
    auto& next = receiver.next_from[static_cast<std::size_t>(call.sender())];
    if (seq != next) ++result_.out_of_order;
    // Never moves backwards. Expecting 5 and getting 7 counts once and sets 8; a late 6 then
    // counts again but leaves 8 in place, so the following 8 is in order.
    next = std::max(next, seq + 1);
    // Chosen by due time, not arrival: a call due inside the window but received during the drain
    // still counts, so slow deliveries are not dropped from the percentiles.
    if (due_us >= window_start_us_ && due_us < window_end_us_) {
      ++result_.in_window;
      result_.latencies_us.push_back(static_cast<std::uint32_t>(std::max(0, now_us - due_us)));
    }
  }

  const LoadPlan& plan_;
  const int first_room_;
  const int rooms_;
  const Clock::time_point origin_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::vector<Client*> dirty_;
  std::array<char, 64 * 1024> buffer_{};
  wire::ServerMessage message_;
  int epoll_ = -1;
  std::int32_t window_start_us_ = 0;
  std::int32_t window_end_us_ = 0;
  LoadResult result_;
};

}  // namespace

LoadResult RunLoad(const LoadPlan& plan, const WindowHooks& hooks) {
  const auto origin = Clock::now();
  const int rooms = plan.clients / kPlayersPerRoom;
  // No more threads than rooms, so that no worker is left without clients to send from.
  const int threads = std::clamp(plan.threads, 1, std::max(1, rooms));
  std::vector<std::unique_ptr<Worker>> workers;
  for (int t = 0, first = 0; t < threads; ++t) {
    // The first workers take the remainder: 250 rooms over 4 threads give 63, 63, 62 and 62,
    // starting at rooms 0, 63, 126 and 188.
    const int share = rooms / threads + (t < rooms % threads ? 1 : 0);
    workers.push_back(std::make_unique<Worker>(plan, first, share, origin));
    first += share;
  }
  // Seated in parallel; the first error is passed on.
  std::vector<std::thread> seating;
  // One slot per thread, so no lock is needed. An exception leaving a thread would end the
  // process, hence the text is kept and thrown again after all have joined.
  std::vector<std::string> errors(workers.size());
  for (std::size_t t = 0; t < workers.size(); ++t) {
    seating.emplace_back([&, t] {
      try {
        workers[t]->Seat();
      } catch (const std::exception& error) {
        errors[t] = error.what();
      }
    });
  }
  for (auto& thread : seating) thread.join();
  for (const auto& error : errors) {
    if (!error.empty()) throw std::runtime_error(error);
  }

  // The lead lets every worker register its sockets before the common start.
  const auto start = Clock::now() + std::chrono::milliseconds(200);
  const auto window_start = start + kWarmUp;
  const auto window_end =
      window_start + duration_cast<Clock::duration>(duration<double>(plan.seconds));
  // One call makes three deliveries: 240000 per second over 4 threads is 20000 calls each. The
  // rate is split evenly even where workers differ by a room.
  const double calls_per_thread =
      plan.deliveries_per_second / (kPlayersPerRoom - 1) / static_cast<double>(threads);
  std::vector<std::thread> running;
  for (auto& worker : workers) {
    running.emplace_back([&, w = worker.get()] {
      try {
        w->Run(start, window_start, window_end, calls_per_thread);
      } catch (const std::exception& error) {
        // The other workers carry on. What this one counted so far still enters the totals, and
        // receipts it was still owed show up as missing.
        std::fprintf(stderr, "rooms_load: %s\n", error.what());
      }
    });
  }
  std::this_thread::sleep_until(window_start);
  if (hooks.opened) hooks.opened();
  std::this_thread::sleep_until(window_end);
  if (hooks.closed) hooks.closed();
  for (auto& thread : running) thread.join();

  LoadResult total;
  for (auto& worker : workers) {
    auto& r = worker->result();
    total.sent += r.sent;
    total.expected += r.expected;
    total.received += r.received;
    total.out_of_order += r.out_of_order;
    total.in_window += r.in_window;
    total.late_sends += r.late_sends;
    total.latencies_us.insert(total.latencies_us.end(), r.latencies_us.begin(),
                              r.latencies_us.end());
  }
  return total;
}

}  // namespace rooms::load
