#pragma once
// What the network thread hands to the thread that calls Service(): server messages and the
// end of a connection, each stamped with the connection it belongs to.

#include <cstdint>
#include <deque>
#include <mutex>

#include "rooms/client/types.h"
#include "rooms/wire/rooms.pb.h"

namespace rooms {

struct InboxItem {
  enum class Kind { kMessage, kConnectFailed, kConnectionLost };
  Kind kind = Kind::kMessage;
  std::uint64_t generation = 0;
  wire::ServerMessage message;
  DisconnectInfo info;
};

class Inbox {
 public:
  explicit Inbox(std::size_t limit) : limit_(limit) {}

  // False when the inbox is full; the end of a connection always fits.
  bool Push(InboxItem item) {
    std::lock_guard lock(mutex_);
    if (item.kind == InboxItem::Kind::kMessage && items_.size() >= limit_) return false;
    items_.push_back(std::move(item));
    return true;
  }

  void TakeAll(std::deque<InboxItem>& out) {
    std::lock_guard lock(mutex_);
    out.swap(items_);
  }

 private:
  std::mutex mutex_;
  std::deque<InboxItem> items_;
  const std::size_t limit_;
};

}  // namespace rooms
