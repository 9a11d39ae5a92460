/*
 * Lists this node's rooms in the shared Redis directory and answers lookups and random joins from
 * it, mostly through Lua scripts run on pool_. Publish, Update and Withdraw also maintain local_,
 * the copy from which Redis can be put right. An update or withdrawal that cannot reach Redis sets
 * needs_resync_; the keeper is given that flag and Resync as callbacks. Publish, MatchRandom,
 * Locate and List let DirectoryUnavailable reach the caller instead. Start has to come before
 * Stop, because Stop destroys the keeper that Start uses.
 */
#include "rooms/directory/redis_lobby.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "rooms/directory/directory_scripts.h"
#include "rooms/directory/node_keeper.h"
#include "rooms/net/random_id.h"

namespace rooms::directory {
namespace {

using server::DirectoryUnavailable;
using server::NodeRef;
using server::RandomJoinFilter;
using server::RandomMatch;
using server::RoomListing;

// Script arguments are all text, so a flag travels as 1 or 0; List reads the open flag back the
// same way.
const char* Flag(bool value) {
  return value ? "1" : "0";
}

// Random joins for the same filter wait for one client opening a room for it; a room whose
// maximum and published properties are these releases them.
std::string FilterKey(int max_players, const std::map<std::string, std::int32_t>& properties) {
  // The map is sorted by name, so equal properties give equal keys whatever order they were added
  // in: 4 players with mode 1 and map 2 give "4\nmap=2\nmode=1\n".
  std::string key = std::to_string(max_players) + '\n';
  for (const auto& [name, value] : properties) key += name + '=' + std::to_string(value) + '\n';
  return key;
}

// A field the row lacks reads as empty, so a short or nil reply matches none of the kinds in
// MatchRandom and nothing is read out of range.
std::string Text(const std::vector<Reply>& row, std::size_t index) {
  return index < row.size() ? row[index].text : std::string();
}

}  // namespace

// settings_ is declared before pool_ and so is set first; pool_ must read from it, as the
// parameter has been moved from by then.
RedisLobby::RedisLobby(DirectorySettings settings)
    : settings_(std::move(settings)), pool_(settings_.redis, settings_.command_timeout) {
  // This check has to precede the reap below, which would otherwise remove the rooms of a live
  // node using the same id. A key left by this node's own crashed run also refuses the start until
  // it expires.
  const auto holder = pool_.Command({"GET", settings_.key_prefix + "node:" + settings_.node_id});
  if (!holder.nil()) {
    throw std::runtime_error("node id '" + settings_.node_id + "' is in use by a live node at " +
                             holder.text + " (a node that stopped frees it within " +
                             std::to_string(settings_.heartbeat_ttl.count()) + " ms)");
  }
  // Whatever a crashed earlier run of this node left behind goes now.
  pool_.Eval(scripts::Reap(), {settings_.key_prefix, settings_.node_id});
  // Both callbacks capture this, so the keeper must not outlive the lobby; Stop, which the
  // destructor also calls, destroys it.
  keeper_ = std::make_unique<NodeKeeper>(
      pool_, settings_, [this] { return needs_resync_.load(); }, [this] { Resync(); });
}

RedisLobby::~RedisLobby() {
  Stop();
}

void RedisLobby::Start(const std::string& public_address) {
  keeper_->Start(public_address);
}

void RedisLobby::Stop() {
  // A null keeper means Stop has already run, so the destructor may call it again after an
  // explicit Stop.
  if (!keeper_) return;
  // The keeper ends before the reap, since a later heartbeat or Resync would put back what the
  // reap takes out.
  keeper_->Stop();
  keeper_.reset();
  try {
    pool_.Eval(scripts::Reap(), {settings_.key_prefix, settings_.node_id});
    pool_.Command({"DEL", settings_.key_prefix + "node:" + settings_.node_id});
  } catch (const DirectoryUnavailable& error) {
    spdlog::warn("{}; the other nodes reap this node once its heartbeat expires", error.what());
  }
}

// The scripts read arguments by position, so this order is a contract with the Publish script. The
// property count goes before the pairs: two properties are sent as 2, name, value, name, value.
// Any reply that does not read as 1 counts as a refusal.
bool RedisLobby::PublishListing(std::string_view tag, const RoomListing& listing, bool republish) {
  std::vector<std::string> args{settings_.key_prefix,
                                std::string(tag),
                                listing.name,
                                settings_.node_id,
                                std::to_string(listing.max_players),
                                std::to_string(listing.player_count),
                                Flag(listing.open),
                                Flag(listing.visible),
                                FilterKey(listing.max_players, listing.published),
                                Flag(republish),
                                std::to_string(listing.published.size())};
  for (const auto& [key, value] : listing.published) {
    args.push_back(key);
    args.push_back(std::to_string(value));
  }
  return pool_.Eval(scripts::Publish(), args).AsInteger() == 1;
}

// Sends the player count, flags and claim but neither the maximum nor the published properties;
// those reach Redis through PublishListing alone.
bool RedisLobby::UpdateListing(std::string_view tag, const RoomListing& listing,
                               std::string_view claim) {
  return pool_
             .Eval(scripts::Update(), {settings_.key_prefix, std::string(tag), listing.name,
                                       settings_.node_id, std::to_string(listing.player_count),
                                       Flag(listing.open), Flag(listing.visible),
                                       std::string(claim)})
             .AsInteger() == 1;
}

bool RedisLobby::Publish(std::string_view tag, const RoomListing& listing) {
  // Redis decides first: a refused name, or an exception, leaves local_ untouched, so Resync never
  // relists a room that was not accepted.
  if (!PublishListing(tag, listing, false)) return false;
  std::lock_guard lock(local_mutex_);
  local_[{std::string(tag), listing.name}] = listing;
  // An earlier room of this name may have a missed withdrawal waiting; left in place, it would
  // make Resync withdraw the new room.
  unwithdrawn_.erase({std::string(tag), listing.name});
  return true;
}

void RedisLobby::Update(std::string_view tag, const RoomListing& listing) {
  UpdateSeated(tag, listing, {});
}

void RedisLobby::UpdateSeated(std::string_view tag, const RoomListing& listing,
                              std::string_view claim) {
  {
    // The lock covers only the local copy, so no other thread waits on it for a Redis round trip.
    std::lock_guard lock(local_mutex_);
    const auto it = local_.find({std::string(tag), listing.name});
    // An update arriving after Withdraw ends here and cannot bring the room back.
    if (it == local_.end()) return;
    it->second = listing;
  }
  try {
    UpdateListing(tag, listing, claim);
  } catch (const DirectoryUnavailable& error) {
    WriteFailed(error);  // a claim given with it expires by itself
  }
}

void RedisLobby::Withdraw(std::string_view tag, std::string_view name) {
  {
    std::lock_guard lock(local_mutex_);
    // Erased before Redis is asked, so a Resync that copies local_ from now on no longer lists the
    // room.
    if (local_.erase({std::string(tag), std::string(name)}) == 0) return;
  }
  try {
    pool_.Eval(scripts::Withdraw(),
               {settings_.key_prefix, std::string(tag), std::string(name), settings_.node_id});
  } catch (const DirectoryUnavailable& error) {
    {
      std::lock_guard lock(local_mutex_);
      // Recorded before WriteFailed raises the flag; otherwise a Resync could clear the flag in
      // between and miss this withdrawal.
      unwithdrawn_.insert({std::string(tag), std::string(name)});
    }
    WriteFailed(error);
  }
}

void RedisLobby::WriteFailed(const DirectoryUnavailable& error) {
  // exchange returns the old value, so only the first failure since the last Resync is logged.
  if (!needs_resync_.exchange(true)) {
    spdlog::warn("{}; this node's listings are put right once it answers", error.what());
  }
}

void RedisLobby::Resync() {
  // Cleared before the copy is taken: a write that fails during this pass sets it again and asks
  // for another, where clearing it at the end would lose that request.
  needs_resync_.store(false);
  std::map<RoomKey, RoomListing> local;
  std::set<RoomKey> unwithdrawn;
  {
    std::lock_guard lock(local_mutex_);
    local = local_;
    unwithdrawn.swap(unwithdrawn_);
  }
  try {
    for (const auto& [key, name] : unwithdrawn) {
      pool_.Eval(scripts::Withdraw(), {settings_.key_prefix, key, name, settings_.node_id});
    }
    for (const auto& [key, listing] : local) {
      // A listing Redis still holds needs only the update; one it no longer has, say because this
      // node expired, is published again.
      if (UpdateListing(key.first, listing)) continue;
      if (!PublishListing(key.first, listing, true)) {
        spdlog::error("room '{}' could not be listed again: another node took its name meanwhile",
                      listing.name);
      }
    }
  } catch (const DirectoryUnavailable& error) {
    std::lock_guard lock(local_mutex_);
    unwithdrawn_.insert(unwithdrawn.begin(), unwithdrawn.end());
    // local_ was only copied, so restoring the withdrawals and the flag is enough for a later pass
    // to start over.
    needs_resync_.store(true);
    throw;
  }
}

RandomMatch RedisLobby::MatchRandom(std::string_view tag, const RandomJoinFilter& filter,
                                    const std::vector<std::string>& exclude,
                                    std::string_view requester) {
  std::vector<std::string> args{settings_.key_prefix,
                                std::string(tag),
                                std::to_string(filter.max_players),
                                RandomHexId(),
                                std::to_string(settings_.claim_ttl.count()),
                                FilterKey(filter.max_players, filter.expected),
                                std::to_string(settings_.opening_ttl.count()),
                                std::string(requester),
                                std::to_string(exclude.size())};
  // Each list follows its own count: excluding a and b and expecting map 3 sends 2, a, b, 1, map,
  // 3.
  args.insert(args.end(), exclude.begin(), exclude.end());
  args.push_back(std::to_string(filter.expected.size()));
  for (const auto& [key, value] : filter.expected) {
    args.push_back(key);
    args.push_back(std::to_string(value));
  }
  const Reply reply = pool_.Eval(scripts::Match(), args);
  const std::string kind = Text(reply.elements, 0);
  RandomMatch match;
  if (kind == "room") {
    match.kind = RandomMatch::Kind::kRoom;
    match.room = Text(reply.elements, 1);
    match.node = NodeRef{Text(reply.elements, 2), Text(reply.elements, 3)};
    // args[3] is the random id drawn above, which the script was given for the counted seat; an
    // argument inserted before it must shift this index.
    match.claim = args[3];
  } else if (kind == "wait") {
    match.kind = RandomMatch::Kind::kWait;
  } else if (kind == "create") {
    match.node = NodeRef{Text(reply.elements, 1), Text(reply.elements, 2)};
  }
  return match;
}

std::optional<std::string> RedisLobby::FindRandom(std::string_view tag,
                                                  const RandomJoinFilter& filter,
                                                  const std::vector<std::string>& exclude) {
  // Only a room of this node counts here; the seat the match counted is given back at once.
  const RandomMatch match = MatchRandom(tag, filter, exclude, settings_.node_id);
  if (match.kind != RandomMatch::Kind::kRoom) return std::nullopt;
  // Released before the node check, so a match on another node does not hold its seat until
  // claim_ttl runs out.
  ReleaseClaim(tag, match.room, match.claim);
  if (match.node.id != settings_.node_id) return std::nullopt;
  return match.room;
}

void RedisLobby::ReleaseClaim(std::string_view tag, std::string_view name, std::string_view claim) {
  if (claim.empty()) return;
  try {
    pool_.Eval(scripts::ReleaseClaim(),
               {settings_.key_prefix, std::string(tag), std::string(name), std::string(claim)});
  } catch (const DirectoryUnavailable& error) {
    // No resync is asked for, since claims are not part of local_ and Resync could not replay
    // them.
    spdlog::debug("{}; the counted seat expires by itself", error.what());
  }
}

std::optional<NodeRef> RedisLobby::Locate(std::string_view tag, std::string_view name) {
  const Reply reply =
      pool_.Eval(scripts::Locate(), {settings_.key_prefix, std::string(tag), std::string(name)});
  // Only a reply of exactly two elements names a node; an unknown room gives nothing, while an
  // unreachable Redis throws.
  if (reply.elements.size() != 2) return std::nullopt;
  return NodeRef{reply.elements[0].text, reply.elements[1].text};
}

std::vector<RoomListing> RedisLobby::List(std::string_view tag, std::size_t limit) {
  const Reply reply =
      pool_.Eval(scripts::List(), {settings_.key_prefix, std::string(tag), std::to_string(limit)});
  std::vector<RoomListing> out;
  for (const auto& row : reply.elements) {
    const auto& fields = row.elements;
    if (fields.size() < 4) continue;
    RoomListing listing;
    listing.name = fields[0].text;
    listing.max_players = static_cast<int>(fields[1].AsInteger());
    listing.player_count = static_cast<int>(fields[2].AsInteger());
    listing.open = fields[3].text == "1";
    // Name and value pairs start at index 4: with eight fields they are 4 and 5, then 6 and 7. An
    // unpaired last field is ignored.
    for (std::size_t i = 4; i + 1 < fields.size(); i += 2) {
      listing.published[fields[i].text] = static_cast<std::int32_t>(fields[i + 1].AsInteger());
    }
    out.push_back(std::move(listing));
  }
  return out;
}

// Counts the rooms this node has published, without asking Redis.
std::size_t RedisLobby::RoomCount() {
  std::lock_guard lock(local_mutex_);
  return local_.size();
}

}  // namespace rooms::directory
