#pragma once
// A network that only records: every message the table sends, in its job-text form, and the
// room-service calls it makes. Nothing comes back; a test delivers messages itself.
#include <string>
#include <vector>

#include "game/table/table_network.h"

namespace bluff::testing {

class RecordingNetwork : public ITableNetwork {
 public:
  bool master = false;
  bool connected = true;
  std::vector<std::string> sent;
  int disconnects = 0;

  bool IsConnected() const override { return connected; }
  bool IsMasterClient() const override { return master; }
  void SendBluffCards(const std::string& cards, bool claimed, Turn seat, bool) override {
    sent.push_back("OnBluffCards$" + cards + "$" + (claimed ? "True" : "False") + "$" +
                   std::to_string(ToInt(seat)));
  }
  void SendSelectedBluff(const std::string& rank) override {
    sent.push_back("SelectedBluff$" + rank);
  }
  void SendShowOpen() override { sent.push_back("ShowOpenCards$0"); }
  void SendPass() override { sent.push_back("Pass$0"); }
  void SendEndRound(Turn seat) override {
    sent.push_back("EndRoundForPlayer$" + std::to_string(ToInt(seat)));
  }
  void SendOpen(bool right) override {
    sent.push_back(std::string("OnOpen$") + (right ? "True" : "False"));
  }
  void SendOpenIndex(int uid, int count, bool right) override {
    sent.push_back("RemoteOpenIndex$" + std::to_string(uid) + "$" + std::to_string(count) + "$" +
                   (right ? "True" : "False"));
  }
  void SendChatPreset(Turn seat, int index) override {
    sent.push_back("ChatPreset$" + std::to_string(ToInt(seat)) + "$" + std::to_string(index));
  }
  void Disconnect() override { ++disconnects; }
};

// A host that records the screens the table asks for.
class RecordingHost : public ITableHost {
 public:
  ScreenID screen = ScreenID::Game;
  int disconnectedScreens = 0, noHostScreens = 0;
  void AddToWallet(int) override {}
  void TakeFromWallet(int) override {}
  ScreenID CurrentScreen() const override { return screen; }
  void ShowDisconnectedScreen() override {
    ++disconnectedScreens;
    screen = ScreenID::DisconnectedFromGame;
  }
  void NoHostFound() override {
    ++noHostScreens;
    screen = ScreenID::NoHostFound;
  }
};

}  // namespace bluff::testing
