#pragma once
// What the table needs from the online layer, the computer players and the scene around it. All
// do nothing by default (except the wallet, which is the player's own), so every local path runs
// without them; the later layers override what they serve.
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
  // A chat preset, by its index in the configuration's list, to the other seats.
  virtual void SendChatPreset(Turn /*seat*/, int /*index*/) {}

  // The result screen opened: stop fetching snapshots and drop every queued move.
  virtual void OnResultShown() {}
  // The local player timed out twice: leave the room and run the lost-connection handling.
  virtual void LeaveAfterTimeouts() {}

  // Matchmaking for a random table: the room session, and what the finding-match timer asks.
  virtual void Connect() {}
  virtual bool InRoom() const { return false; }
  virtual bool IsRoomVisible() const { return false; }
  virtual void CloseRoom() {}
  virtual bool IsOnlyPlayerInTheRoom() const { return true; }
  virtual bool IsMissingOnePlayer() const { return false; }
  virtual bool IsMissingTwoPlayers() const { return false; }
  // Match start: "StartMatch" to all; a substitute's information; the master's shuffled pack
  // (dealt here first, then sent to the others).
  virtual void StartOnlineMatch() {}
  virtual void ShareFakePlayerInformation(Turn /*seat*/, int /*avatar*/,
                                          const std::string& /*name*/, int /*stake*/) {}
  virtual void ShareShuffledCards(const std::string& /*names*/, const std::string& /*uids*/) {}

  virtual void Disconnect() {}

  // The rematch: a seat's wish for it (to all), the master's start of it without the missing
  // wishes (to all), and the room's head count.
  virtual void SendRematchWish(Turn /*seat*/) {}
  virtual void LoadRematchGame() {}
  virtual int PlayerCount() const { return 0; }
  // Every queued move dropped: the table is made new.
  virtual void ReplaceJobQueue() {}
};

// The seam for computer players: called when a seat played by this client's computer is to act.
class ITableAI {
 public:
  virtual ~ITableAI() = default;
  // Offline: a computer seat's turn began (mCurrentTurn is the seat). Online: a substitute's
  // turn began on the master client.
  virtual void OnAITurn(GameManager& /*game*/) {}
};

// The scene around the table: the wallet the result pays into, the scene's screens and pause.
class ITableHost {
 public:
  virtual ~ITableHost() = default;
  // The player's wallet: the pot of a won match, the stake of a table. Failures are the wallet's
  // own business. By default the player's profile wallet, when this thread has a stored profile.
  virtual void AddToWallet(int coins);
  virtual void TakeFromWallet(int coins);
  // A matchmaking screen (join room, finding match, creating room) is up: no result is shown.
  virtual bool IsShowingMatchmakingScreen() const { return false; }
  virtual void OnResultScreen() {}  // the scene's screen is now the result screen
  // The result screen gave way to the rematch (its waiting screen or its table).
  virtual void OnResultClosed() {}
  virtual void SetPaused(bool /*paused*/) {}
  // The scene's current panel (the table by default).
  virtual ScreenID CurrentScreen() const { return ScreenID::Game; }
  // The local client lost the room: the disconnected dialog, whose only way on is the title.
  virtual void ShowDisconnectedScreen() {}
  // A private table's host left before the match began.
  virtual void NoHostFound() {}
};

// What a table has until others are set: no network, no computer player, and the plain host
// (the profile's wallet). Stateless, so one of each serves every table.
ITableNetwork& NoTableNetwork();
ITableAI& NoTableAI();
ITableHost& DefaultTableHost();

}  // namespace bluff
