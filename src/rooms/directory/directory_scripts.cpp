/*
 * Builds the Lua scripts that keep rooms, seats and nodes consistent in Redis. Publish lists a
 * room and Match picks one and claims a seat in it; Update then turns the claim into a member, or
 * ReleaseClaim or GiveBack returns the seat. The helper relist recomputes whether a room belongs
 * in the open index: with a maximum of 4, two members and one claim keep it there, and a second
 * claim takes it out. Withdraw and Reap remove rooms through drop_room.
 */
#include "rooms/directory/directory_scripts.h"

namespace rooms::directory::scripts {
namespace {

// Helpers every script starts with.
constexpr const char* kPrelude = R"lua(
local P = ARGV[1]
local function now_ms()
  local t = redis.call('TIME')
  return tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
end
local function alive(node)
  return redis.call('EXISTS', P .. 'node:' .. node) == 1
end
-- In the open index of its maximum exactly when open, visible and a seat is free with the
-- members and the unexpired claims counted.
-- Returns the number of expired claims it gave back.
local function relist(scope, name, now)
  local rk = P .. 'room:' .. scope .. name
  local f = redis.call('HMGET', rk, 'max', 'members', 'open', 'visible', 'order')
  if not f[1] then return 0 end
  local ck = P .. 'claims:' .. scope .. name
  local expired = redis.call('ZREMRANGEBYSCORE', ck, '-inf', now)
  local index = P .. 'open:' .. scope .. f[1]
  if f[3] == '1' and f[4] == '1' and tonumber(f[2]) + redis.call('ZCARD', ck) < tonumber(f[1]) then
    redis.call('ZADD', index, f[5], name)
  else
    redis.call('ZREM', index, name)
  end
  return expired
end
local function drop_room(tag, name, node)
  local scope = tag .. '\n'
  local rk = P .. 'room:' .. scope .. name
  local max = redis.call('HGET', rk, 'max')
  if max then redis.call('ZREM', P .. 'open:' .. scope .. max, name) end
  redis.call('DEL', rk, P .. 'claims:' .. scope .. name)
  redis.call('ZREM', P .. 'rooms:' .. tag, name)
  redis.call('SREM', P .. 'noderooms:' .. node, scope .. name)
  local nk = P .. 'name:' .. scope .. name
  if redis.call('GET', nk) == node then redis.call('DEL', nk) end
end
)lua";

// Prelude and body form one Lua chunk, so the body can use P and the local helper functions.
// Callers keep the result in a local static, so it is joined and hashed once, on first use.
Script Make(const char* body) {
  return Script(std::string(kPrelude) + body);
}

}  // namespace

// SET with NX takes the name first, so two nodes cannot both publish it. Old fields and claims are
// then deleted, and a new number from seq makes the room the youngest, on a republish too. The
// creating lock is deleted in the same atomic run that lists the room, so clients told to wait can
// find it on their next Match.
const Script& Publish() {
  // With two properties ARGV[11] is 2, and the pairs are read from positions 12 and 13, then 14
  // and 15.
  static const Script script = Make(R"lua(
local tag, name, node = ARGV[2], ARGV[3], ARGV[4]
local scope = tag .. '\n'
local nk = P .. 'name:' .. scope .. name
if not redis.call('SET', nk, node, 'NX') then
  -- Taken, unless this node publishes its own rooms again after losing the directory.
  if ARGV[10] ~= '1' or redis.call('GET', nk) ~= node then return 0 end
end
local rk = P .. 'room:' .. scope .. name
local order = redis.call('INCR', P .. 'seq')
redis.call('DEL', rk, P .. 'claims:' .. scope .. name)
redis.call('HSET', rk, 'node', node, 'max', ARGV[5], 'members', ARGV[6], 'open', ARGV[7],
           'visible', ARGV[8], 'order', order)
local n = tonumber(ARGV[11])
for i = 0, n - 1 do redis.call('HSET', rk, 'p:' .. ARGV[12 + 2 * i], ARGV[13 + 2 * i]) end
redis.call('ZADD', P .. 'rooms:' .. tag, order, name)
redis.call('SADD', P .. 'maxes:' .. tag, ARGV[5])
redis.call('SADD', P .. 'noderooms:' .. node, scope .. name)
redis.call('ZINCRBY', P .. 'load', 1, node)
redis.call('DEL', P .. 'creating:' .. scope .. ARGV[9])
relist(scope, name, now_ms())
return 1
)lua");
  return script;
}

// A missing room and one hosted by another node both fail the node check and change nothing. When
// a joiner arrives, 2 members and 1 claim become 3 members and no claim, so 3 seats stay taken
// throughout.
const Script& Update() {
  static const Script script = Make(R"lua(
local scope, name = ARGV[2] .. '\n', ARGV[3]
local rk = P .. 'room:' .. scope .. name
if redis.call('HGET', rk, 'node') ~= ARGV[4] then return 0 end
redis.call('HSET', rk, 'members', ARGV[5], 'open', ARGV[6], 'visible', ARGV[7])
if ARGV[8] ~= '' then redis.call('ZREM', P .. 'claims:' .. scope .. name, ARGV[8]) end
relist(scope, name, now_ms())
return 1
)lua");
  return script;
}

// The load goes down only when a room was really removed, so a repeated call does not lower it
// twice. Without such a room, a name key still held by this node is freed and the result is 0.
const Script& Withdraw() {
  static const Script script = Make(R"lua(
local tag, name, node = ARGV[2], ARGV[3], ARGV[4]
local scope = tag .. '\n'
if redis.call('HGET', P .. 'room:' .. scope .. name, 'node') == node then
  drop_room(tag, name, node)
  redis.call('ZINCRBY', P .. 'load', -1, node)
  return 1
end
local nk = P .. 'name:' .. scope .. name
if redis.call('GET', nk) == node then redis.call('DEL', nk) end
return 0
)lua");
  return script;
}

// Removing a claim that is already gone does no harm; relist then puts the room back in the open
// index if it has a free seat.
const Script& ReleaseClaim() {
  static const Script script = Make(R"lua(
local scope, name = ARGV[2] .. '\n', ARGV[3]
redis.call('ZREM', P .. 'claims:' .. scope .. name, ARGV[4])
relist(scope, name, now_ms())
return 1
)lua");
  return script;
}

// Walks the open index of each allowed maximum, oldest room first, and stops at the first fit in
// each; the lowest order wins, so order 3 in one index beats order 5 in another. The claim is
// added in the same atomic run, and a room that had 3 of 4 seats taken leaves the index at once.
// Without a fit, the NX lock lets one requester per filter create a room, on the live node with
// the lowest load; its expiry frees the filter if no room appears.
const Script& Match() {
  // The lists shift what follows them: with two excluded names in ARGV[10] and ARGV[11], the
  // property count is ARGV[12] and the first pair ARGV[13] and ARGV[14]. Property values are
  // compared as strings.
  static const Script script = Make(R"lua(
local tag, fmax = ARGV[2], tonumber(ARGV[3])
local claim, claim_ms = ARGV[4], tonumber(ARGV[5])
local lock, lock_ms, requester = ARGV[6], tonumber(ARGV[7]), ARGV[8]
local i = 9
local excluded = {}
for _ = 1, tonumber(ARGV[i]) do i = i + 1; excluded[ARGV[i]] = true end
i = i + 1
local props = {}
for _ = 1, tonumber(ARGV[i]) do props[ARGV[i + 1]] = ARGV[i + 2]; i = i + 2 end
local now = now_ms()
local scope = tag .. '\n'
local maxes = fmax > 0 and {tostring(fmax)} or redis.call('SMEMBERS', P .. 'maxes:' .. tag)
local live = {}
local function live_node(node)
  if live[node] == nil then live[node] = alive(node) end
  return live[node]
end
local best, best_order, best_node, best_max, best_taken
for _, max in ipairs(maxes) do
  local index = P .. 'open:' .. scope .. max
  for _, name in ipairs(redis.call('ZRANGE', index, 0, -1)) do
    if not excluded[name] then
      local rk = P .. 'room:' .. scope .. name
      local f = redis.call('HMGET', rk, 'node', 'max', 'members', 'order')
      local fits = f[1] and live_node(f[1])
      if fits then
        for key, value in pairs(props) do
          if redis.call('HGET', rk, 'p:' .. key) ~= value then fits = false; break end
        end
      end
      if fits then
        local ck = P .. 'claims:' .. scope .. name
        redis.call('ZREMRANGEBYSCORE', ck, '-inf', now)
        local taken = tonumber(f[3]) + redis.call('ZCARD', ck)
        if taken < tonumber(f[2]) then
          local order = tonumber(f[4])
          if not best or order < best_order then
            best, best_order, best_node, best_max, best_taken = name, order, f[1], f[2], taken
          end
          break
        end
        redis.call('ZREM', index, name)
      end
    end
  end
end
if best then
  redis.call('ZADD', P .. 'claims:' .. scope .. best, now + claim_ms, claim)
  redis.call('SADD', P .. 'claimed:' .. best_node, scope .. best)
  if best_taken + 1 >= tonumber(best_max) then
    redis.call('ZREM', P .. 'open:' .. scope .. best_max, best)
  end
  return {'room', best, best_node, redis.call('HGET', P .. 'nodes', best_node) or ''}
end
if not redis.call('SET', P .. 'creating:' .. scope .. lock, requester, 'NX', 'PX', lock_ms) then
  return {'wait'}
end
local loads = redis.call('ZRANGE', P .. 'load', 0, -1)
for _, node in ipairs(loads) do
  if live_node(node) then
    return {'create', node, redis.call('HGET', P .. 'nodes', node) or ''}
  end
end
return {'none'}
)lua");
  return script;
}

// Lua's false reaches the caller as a nil reply, both for an unknown room and for one whose node
// lost its heartbeat but is not reaped yet.
const Script& Locate() {
  static const Script script = Make(R"lua(
local node = redis.call('HGET', P .. 'room:' .. ARGV[2] .. '\n' .. ARGV[3], 'node')
if not node or not alive(node) then return false end
return {node, redis.call('HGET', P .. 'nodes', node) or ''}
)lua");
  return script;
}

// The limit counts returned rows, so hidden rooms and rooms on dead nodes use none of it. Full and
// closed rooms are listed too. A field p:map is sent as map.
const Script& List() {
  static const Script script = Make(R"lua(
local tag, limit = ARGV[2], tonumber(ARGV[3])
local scope = tag .. '\n'
local live = {}
local rows = {}
for _, name in ipairs(redis.call('ZRANGE', P .. 'rooms:' .. tag, 0, -1)) do
  if #rows >= limit then break end
  local flat = redis.call('HGETALL', P .. 'room:' .. scope .. name)
  local room = {}
  for j = 1, #flat, 2 do room[flat[j]] = flat[j + 1] end
  if room.node and live[room.node] == nil then live[room.node] = alive(room.node) end
  if room.node and live[room.node] and room.visible == '1' then
    local row = {name, room.max, room.members, room.open}
    for j = 1, #flat, 2 do
      if string.sub(flat[j], 1, 2) == 'p:' then
        row[#row + 1] = string.sub(flat[j], 3)
        row[#row + 1] = flat[j + 1]
      end
    end
    rows[#rows + 1] = row
  end
end
return rows
)lua");
  return script;
}

// EXISTS has to run before SET, which creates the key. Address and load entry are written on each
// beat, so a reaped node registers again; NX keeps an existing load from being reset to 0.
const Script& Heartbeat() {
  static const Script script = Make(R"lua(
local key = P .. 'node:' .. ARGV[2]
local was_alive = redis.call('EXISTS', key)
redis.call('SET', key, ARGV[3], 'PX', ARGV[4])
redis.call('HSET', P .. 'nodes', ARGV[2], ARGV[3])
redis.call('ZADD', P .. 'load', 'NX', 0, ARGV[2])
return was_alive
)lua");
  return script;
}

// A node given by ID is reaped even if its heartbeat is alive. Entries are split at their first
// newline, so a tag must not contain one. The load entry is removed whole, which makes a decrement
// per room unnecessary.
const Script& Reap() {
  static const Script script = Make(R"lua(
local nodes = ARGV[2] ~= '' and {ARGV[2]} or redis.call('HKEYS', P .. 'nodes')
local reaped, rooms = 0, 0
for _, node in ipairs(nodes) do
  if ARGV[2] ~= '' or not alive(node) then
    local set = P .. 'noderooms:' .. node
    for _, entry in ipairs(redis.call('SMEMBERS', set)) do
      local at = string.find(entry, '\n', 1, true)
      drop_room(string.sub(entry, 1, at - 1), string.sub(entry, at + 1), node)
      rooms = rooms + 1
    end
    redis.call('DEL', set, P .. 'claimed:' .. node)
    redis.call('HDEL', P .. 'nodes', node)
    redis.call('ZREM', P .. 'load', node)
    reaped = reaped + 1
  end
end
return {reaped, rooms}
)lua");
  return script;
}

// A room that claims had filled is not in the open index, and the expiry of a claim alone does not
// bring it back; relist does. The room stays in the claimed set while claims remain, so a later
// call checks it again.
const Script& GiveBack() {
  static const Script script = Make(R"lua(
local set = P .. 'claimed:' .. ARGV[2]
local now = now_ms()
local given = 0
for _, entry in ipairs(redis.call('SMEMBERS', set)) do
  local at = string.find(entry, '\n', 1, true)
  local scope, name = string.sub(entry, 1, at), string.sub(entry, at + 1)
  given = given + relist(scope, name, now)
  if redis.call('ZCARD', P .. 'claims:' .. entry) == 0 then redis.call('SREM', set, entry) end
end
return given
)lua");
  return script;
}

// The value check keeps a holder whose lock has expired from deleting the next holder's lock.
// ARGV[2] is the full key, prefix included.
const Script& ReleaseLock() {
  static const Script script = Make(R"lua(
if redis.call('GET', ARGV[2]) == ARGV[3] then return redis.call('DEL', ARGV[2]) end
return 0
)lua");
  return script;
}

}  // namespace rooms::directory::scripts
