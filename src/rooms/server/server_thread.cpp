#include "rooms/server/server_thread.h"

#include "rooms/server/connection.h"

namespace rooms::server {
namespace {
thread_local const ServerThread* current_thread = nullptr;
}  // namespace

ServerThread::ServerThread(int index) : index_(index), io_(1), work_(asio::make_work_guard(io_)) {}

ServerThread::~ServerThread() {
  if (thread_.joinable()) Stop();
}

void ServerThread::Start() {
  thread_ = std::thread([this] {
    current_thread = this;
    io_.run();
  });
}

void ServerThread::Stop() {
  work_.reset();
  io_.stop();
  if (thread_.joinable()) thread_.join();
}

bool ServerThread::running_here() const {
  return current_thread == this;
}

std::size_t ServerThread::Drain() {
  io_.restart();
  return io_.poll();
}

void ServerThread::ScheduleFlush(std::shared_ptr<Connection> connection) {
  pending_.push_back(std::move(connection));
  PostFlush();
}

void ServerThread::ScheduleAfterFlush() {
  PostFlush();
}

void ServerThread::PostFlush() {
  if (flush_posted_) return;
  flush_posted_ = true;
  // Posted behind the handlers that are already ready, so it runs once they all have.
  asio::post(io_, [this] { Flush(); });
}

void ServerThread::Flush() {
  // A flush can close a connection, and its room may then queue frames for others; those go
  // out in the next round of this loop.
  while (!pending_.empty()) {
    flushing_.swap(pending_);
    for (auto& connection : flushing_) connection->Flush();
    flushing_.clear();
  }
  flush_posted_ = false;
  if (after_flush_) after_flush_();
}

}  // namespace rooms::server
