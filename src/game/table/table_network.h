#pragma once
// What the table needs from the online layer and from the computer players. Both do nothing by
// default, so every local path runs without them; the online and computer-player layers override
// what they serve.
#include <string>

#include "game/table/table_types.h"

namespace bluff {

class GameManager;

class ITableNetwork {
 public:
  virtual ~ITableNetwork() = default;

  virtual bool IsConnected() const { return false; }
  virtual bool IsMasterClient() const { return false; }

  // Moves. "All" messages run the sender's own handler too; "others" do not.
  virtual void SendBluffCards(const std::string& /*cards*/, bool /*claimed*/, Turn /*seat*/,
                              bool /*threeOrMoreSeats*/) {}
  virtual void SendSelectedBluff(const std::string& /*rank*/) {}
  virtual void SendShowOpen() {}
  virtual void SendPass() {}
  virtual void SendOpen(bool /*callerWasRight*/) {}
  virtual void SendOpenIndex(int /*uid*/, int /*cardCount*/, bool /*callerWasRight*/) {}
  virtual void SendEndRound(Turn /*seat*/) {}
  virtual void SendDeclareWinner(Turn /*seat*/) {}

  // The result screen opened: stop fetching snapshots and drop every queued move.
  virtual void OnResultShown() {}
  // The local player timed out twice: leave the room and run the lost-connection handling.
  virtual void LeaveAfterTimeouts() {}
};

// The seam for computer players: called when a seat played by this client's computer is to act.
class ITableAI {
 public:
  virtual ~ITableAI() = default;
  // Offline: a computer seat's turn began (mCurrentTurn is the seat). Online: a substitute's
  // turn began on the master client.
  virtual void OnAITurn(GameManager& /*game*/) {}
};

// Coins the result moves outside the scene (the wallet), and the scene's screen bookkeeping.
class ITableEconomy {
 public:
  virtual ~ITableEconomy() = default;
  virtual void AddToWallet(int /*coins*/) {}
  virtual void OnResultScreen() {}  // the scene's screen is now the result screen
  virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace bluff
