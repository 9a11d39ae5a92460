#pragma once
// What a room needs of a member: somewhere to put the frames meant for it. A session is one;
// the room rules' tests use a recorder.

#include "rooms/net/frame_socket.h"

namespace rooms::server {

class Participant {
 public:
  virtual ~Participant() = default;
  // Takes a frame for the member. Called on the room's thread; never calls back into the room.
  virtual void Deliver(const Frame& frame) = 0;
};

}  // namespace rooms::server
