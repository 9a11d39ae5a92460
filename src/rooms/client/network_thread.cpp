#include "rooms/client/network_thread.h"

#include <chrono>

namespace rooms {
namespace {
// Long enough for a closing socket to be shut down properly, short enough not to stall an exit.
constexpr auto kDrainTime = std::chrono::seconds(2);
}  // namespace

NetworkThread::NetworkThread()
    : work_(asio::make_work_guard(io_)), thread_([this] {
        io_.run();
        ran_out_of_work_.set_value();
      }) {}

NetworkThread::~NetworkThread() {
  // Connections closed just before this still have handlers queued; running them closes the
  // sockets, so the server sees the client go at once.
  work_.reset();
  if (ran_out_of_work_.get_future().wait_for(kDrainTime) != std::future_status::ready) io_.stop();
  thread_.join();
}

}  // namespace rooms
