/*
 * Keeps the published rooms in process memory, grouped by tag and then by name, and answers
 * matchmaking searches over them. Publish gives a new room a rising order number that Update
 * leaves alone; FindRandom and List use it to put older rooms first. Each lobby method holds the
 * one mutex for its whole run and returns copies, so no pointer into the maps outlives the lock.
 */
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "rooms/server/lobby.h"

namespace rooms::server {

bool Matches(const RoomListing& room, const RandomJoinFilter& filter) {
  if (!room.open || !room.visible) return false;
  if (room.max_players > 0 && room.player_count >= room.max_players) return false;
  if (filter.max_players > 0 && room.max_players != filter.max_players) return false;
  // A key the room does not publish fails the match even when the expected value is 0.
  for (const auto& [key, value] : filter.expected) {
    const auto it = room.published.find(key);
    if (it == room.published.end() || it->second != value) return false;
  }
  return true;
}

namespace {

// One mutex over everything: matchmaking requests are rare next to room traffic.
class InMemoryLobby final : public Lobby {
 public:
  bool Publish(std::string_view tag, const RoomListing& listing) override {
    std::lock_guard lock(mutex_);
    auto& rooms = tags_[std::string(tag)];
    // try_emplace leaves an existing entry untouched, so a second room of the same name cannot
    // overwrite the first, and no order number is used up.
    const auto [it, inserted] =
        rooms.by_name.try_emplace(listing.name, Entry{listing, next_order_});
    if (!inserted) return false;
    ++next_order_;
    ++count_;
    return true;
  }

  void Update(std::string_view tag, const RoomListing& listing) override {
    std::lock_guard lock(mutex_);
    // Only the listing is replaced: the entry keeps its order, so a change of player count does
    // not cost the room its place.
    if (auto* entry = FindLocked(tag, listing.name)) entry->listing = listing;
  }

  void Withdraw(std::string_view tag, std::string_view name) override {
    std::lock_guard lock(mutex_);
    const auto tag_it = tags_.find(std::string(tag));
    if (tag_it == tags_.end()) return;
    if (tag_it->second.by_name.erase(std::string(name)) > 0) --count_;
    // Dropping the emptied group keeps tags_ from growing with every tag ever used.
    if (tag_it->second.by_name.empty()) tags_.erase(tag_it);
  }

  std::optional<std::string> FindRandom(std::string_view tag, const RandomJoinFilter& filter,
                                        const std::vector<std::string>& exclude) override {
    std::lock_guard lock(mutex_);
    const auto tag_it = tags_.find(std::string(tag));
    if (tag_it == tags_.end()) return std::nullopt;
    const Entry* best = nullptr;
    // The map has no useful order, so the whole group is scanned for the lowest number: with
    // orders 4, 2 and 7, and 2 full, the answer is 4.
    for (const auto& [name, entry] : tag_it->second.by_name) {
      if (!Matches(entry.listing, filter)) continue;
      if (std::find(exclude.begin(), exclude.end(), name) != exclude.end()) continue;
      if (!best || entry.order < best->order) best = &entry;
    }
    if (!best) return std::nullopt;
    return best->listing.name;
  }

  std::vector<RoomListing> List(std::string_view tag, std::size_t limit) override {
    std::lock_guard lock(mutex_);
    std::vector<const Entry*> visible;
    if (const auto tag_it = tags_.find(std::string(tag)); tag_it != tags_.end()) {
      for (const auto& [name, entry] : tag_it->second.by_name) {
        if (entry.listing.visible) visible.push_back(&entry);
      }
    }
    std::sort(visible.begin(), visible.end(),
              [](const Entry* a, const Entry* b) { return a->order < b->order; });
    // Cut only after sorting, so the limit drops the newest rooms. Closed and full rooms are
    // listed too.
    if (visible.size() > limit) visible.resize(limit);
    std::vector<RoomListing> out;
    out.reserve(visible.size());
    for (const Entry* entry : visible) out.push_back(entry->listing);
    return out;
  }

  std::size_t RoomCount() override {
    std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  struct Entry {
    RoomListing listing;
    std::uint64_t order = 0;  // publication order, for "longest waiting first"
  };
  struct TagRooms {
    std::unordered_map<std::string, Entry> by_name;
  };

  // The caller must hold mutex_, and may use the pointer only while it does.
  Entry* FindLocked(std::string_view tag, const std::string& name) {
    const auto tag_it = tags_.find(std::string(tag));
    if (tag_it == tags_.end()) return nullptr;
    const auto it = tag_it->second.by_name.find(name);
    return it == tag_it->second.by_name.end() ? nullptr : &it->second;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, TagRooms> tags_;
  std::uint64_t next_order_ = 0;
  std::size_t count_ = 0;
};

}  // namespace

std::unique_ptr<Lobby> MakeInMemoryLobby() {
  return std::make_unique<InMemoryLobby>();
}

}  // namespace rooms::server
