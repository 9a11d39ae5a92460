#pragma once
// The Lua scripts that keep the room directory in Redis. Each runs atomically, so a random
// join sees and counts seats without racing the other nodes. The first argument of every
// script is the key prefix; the keys under it:
//
//   node:ID               the node's address, expiring: its heartbeat
//   nodes                 hash ID -> address of every node that registered and was not reaped
//   load                  sorted set ID -> rooms hosted (the least-loaded node opens new rooms)
//   room:TAG\nNAME        hash: node, max, members, open, visible, order, p:KEY -> published value
//   name:TAG\nNAME        the hosting node's ID; SET NX makes names (private codes) unique
//   claims:TAG\nNAME      sorted set claim -> expiry (ms): seats counted for joiners on their way
//   open:TAG\nMAX         sorted set NAME -> order: open, visible rooms with a free seat, per
//   maximum rooms:TAG             sorted set NAME -> order: every room of the tag, oldest first
//   maxes:TAG             the maxima in use, for a random join that takes any
//   noderooms:ID          TAG\nNAME of every room the node hosts, for the reaper
//   claimed:ID            TAG\nNAME of the node's rooms with seats counted for joiners
//   creating:TAG\nFILTER  the client opening a room for that filter; the others wait for it
//   seq, reaper           the publication counter; the reaper's lock

#include "rooms/directory/redis_client.h"

namespace rooms::directory::scripts {

// P tag name node max members open visible filter-key republish n k1 v1 ...: 1, or 0 when the
// name is taken (republish "1": unless by this node).
const Script& Publish();
// P tag name node members open visible claim: 1, or 0 when the room is not this node's; a
// claim (its joiner is now a member) is given up in the same step, so it never counts twice.
const Script& Update();
// P tag name node.
const Script& Withdraw();
// P tag name claim: gives a counted seat back.
const Script& ReleaseClaim();
// P tag max claim claim-ms filter-key lock-ms requester n-excluded names... n-props k v ...
// {"room", name, node, address} | {"create", node, address} | {"wait"} | {"none"}
const Script& Match();
// P tag name: {node, address} of a room on a live node, or nil.
const Script& Locate();
// P tag limit: rows {name, max, members, open, k1, v1, ...} of visible rooms on live nodes.
const Script& List();
// P node address ttl-ms: refreshes the heartbeat; 1 when it was still alive, 0 when not.
const Script& Heartbeat();
// P node: reaps that node; P "": every node whose heartbeat expired. {nodes, rooms} removed.
const Script& Reap();
// P node: gives back the seats counted for joiners that did not come in time, relisting
// their rooms; the number of seats given back.
const Script& GiveBack();
// P key value: deletes the key only if it still holds the value (a lock's release).
const Script& ReleaseLock();

}  // namespace rooms::directory::scripts
