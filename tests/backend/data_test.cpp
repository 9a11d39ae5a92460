// Player data (own and other players', private and public) and the operator's title data and
// news.
#include <fstream>

#include "backend/api/routes.h"
#include "backend_fixture.h"

namespace backend::testing {
namespace {

using nlohmann::json;

// Adds nothing to the fixture. The type of its own gives these tests a separate suite name to be
// instantiated under.
class DataTest : public BackendTest {};

TEST_P(DataTest, DataWrittenInOneSessionIsReadInTheNext) {
  // This update names no permission, and the last check of the test expects its key to read back
  // as private, which is therefore the default.
  const auto first = client().Login("device-data");
  const auto path = PlayerDataPath(first.account.player_id);
  ASSERT_EQ(
      client()
          .Put(path, {{"data", {{"playerXP", "40"}, {"gamesPlayed", "2"}}}}, first.session_ticket)
          .status,
      200);
  // A key written again takes the new value and permission.
  ASSERT_EQ(client()
                .Put(path, {{"data", {{"playerXP", "55"}}}, {"permission", "public"}},
                     first.session_ticket)
                .status,
            200);

  // The same device name leads back to the same account. An update merges into what is stored:
  // gamesPlayed, missing from the second update, is still "2".
  const auto second = client().Login("device-data");
  EXPECT_EQ(second.player_data.at("playerXP").value, "55");
  EXPECT_EQ(second.player_data.at("playerXP").permission, api::Permission::kPublic);
  EXPECT_EQ(second.player_data.at("gamesPlayed").value, "2");
  // A requested key that does not exist is simply left out. Two keys are asked for, one comes
  // back, and the status is still 200.
  const auto read = client().Get(PlayerDataPath(first.account.player_id, {"gamesPlayed", "absent"}),
                                 second.session_ticket);
  ASSERT_EQ(read.status, 200);
  EXPECT_EQ(read.json["data"].size(), 1u);
  EXPECT_EQ(read.json["data"]["gamesPlayed"]["value"], "2");
  EXPECT_EQ(read.json["data"]["gamesPlayed"]["permission"], "private");
}

TEST_P(DataTest, AnotherPlayersPrivateKeysAreNeverReturnedPublicOnesAre) {
  const auto owner = client().Login("device-owner");
  const auto reader = client().Login("device-reader");
  const auto path = PlayerDataPath(owner.account.player_id);
  // The permission covers a whole update, so one private and one public key take two requests.
  ASSERT_EQ(client()
                .Put(path, {{"data", {{"achievements", "{\"won\":3}"}}}, {"permission", "private"}},
                     owner.session_ticket)
                .status,
            200);
  ASSERT_EQ(client()
                .Put(path, {{"data", {{"facebookID", "fb-42"}}}, {"permission", "public"}},
                     owner.session_ticket)
                .status,
            200);

  // Naming a private key does not reveal it, nor does it fail the request: the reply is 200 with
  // just the public key in it.
  const auto asked =
      client().Get(PlayerDataPath(owner.account.player_id, {"achievements", "facebookID"}),
                   reader.session_ticket);
  ASSERT_EQ(asked.status, 200);
  EXPECT_FALSE(asked.json["data"].contains("achievements"));
  EXPECT_EQ(asked.json["data"]["facebookID"]["value"], "fb-42");

  const auto only_private = client().Get(PlayerDataPath(owner.account.player_id, {"achievements"}),
                                         reader.session_ticket);
  // With nothing left to show, the data must be an empty object, not null or a missing field.
  EXPECT_EQ(only_private.json["data"], json::object());
  // Reading without a key list goes through the same filter, so the reader gets one key where the
  // owner gets two.
  const auto everything = client().Get(path, reader.session_ticket);
  EXPECT_EQ(everything.json["data"].size(), 1u);
  // The owner sees both.
  EXPECT_EQ(client().Get(path, owner.session_ticket).json["data"].size(), 2u);
  // An unknown player is an error, unlike a hidden key, which is left out of a 200 reply.
  EXPECT_EQ(client().Get(PlayerDataPath("0000000000000000"), reader.session_ticket).status, 404);
}

TEST_P(DataTest, AnUpdatePastThePlayersKeyLimitWritesNothing) {
  const auto login = client().Login("device-hoarder");
  const auto path = PlayerDataPath(login.account.player_id);
  int written = 0;
  // Fills the player up to exactly the limit. The inner loop also checks the total, so the last
  // batch may be shorter than 32: a limit of 100 would give 32, 32, 32 and 4.
  while (written < static_cast<int>(api::kMaxKeysPerPlayer)) {
    json data = json::object();
    for (int i = 0; i < 32 && written < static_cast<int>(api::kMaxKeysPerPlayer); ++i) {
      data["k" + std::to_string(written++)] = "v";
    }
    ASSERT_EQ(client().Put(path, {{"data", data}}, login.session_ticket).status, 200);
  }
  // Rewriting k0 alone would fit; one-more is what goes past the limit. Mixing the two shows that
  // the update is refused as a whole, because k0 must still read "v" afterwards and not "again".
  const auto refused =
      client().Put(path, {{"data", {{"k0", "again"}, {"one-more", "v"}}}}, login.session_ticket);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.error_code(), "limit_exceeded");
  // Rewriting keys it holds is still fine, and the refused update changed nothing.
  EXPECT_EQ(client()
                .Get(PlayerDataPath(login.account.player_id, {"k0"}), login.session_ticket)
                .json["data"]["k0"]["value"],
            "v");
  // A player at the limit can still update, since rewriting a held key does not raise the count.
  EXPECT_EQ(client().Put(path, {{"data", {{"k0", "new"}}}}, login.session_ticket).status, 200);
}

TEST_P(DataTest, TitleDataAndNewsSetByTheAdminCommandsAreReturned) {
  const auto login = client().Login("device-news");
  const auto& ticket = login.session_ticket;
  const std::string redirect = R"({"forceUpdate":false,"version":"1.0"})";
  // The admin commands work on the database while the backend keeps running. The reads below use a
  // ticket issued before the changes and still have to show them, with no restart in between.
  ASSERT_EQ(RunAdmin(database(), {"set-title-data", "gameredirectconfig", redirect}).exit_code, 0);
  {
    // The inner block closes the stream, which flushes the file before the admin command opens it.
    std::ofstream file(folder() + "/promo.json");
    file << R"({"games":[{"name":"Other"}]})";
  }
  ASSERT_EQ(RunAdmin(database(),
                     {"set-title-data", "crosspromotiondata", "--file", folder() + "/promo.json"})
                .exit_code,
            0);
  // The older item is added first and the publication times are given explicitly, so the order
  // checked below does not depend on when the commands ran.
  ASSERT_EQ(RunAdmin(database(), {"add-news", "--id", "n1", "--title", "Old", "--body", "first",
                                  "--published-at", "1000"})
                .exit_code,
            0);
  ASSERT_EQ(RunAdmin(database(), {"add-news", "--id", "n2", "--title", "New tables", "--body",
                                  "Four seats", "--published-at", "2000"})
                .exit_code,
            0);

  const auto data = client().Get(std::string(api::kTitleDataPath), ticket);
  ASSERT_EQ(data.status, 200);
  // Title data values are strings even when they contain JSON. Comparing with the raw text would
  // fail if the service returned a nested object.
  EXPECT_EQ(data.json["data"]["gameredirectconfig"], redirect);
  EXPECT_EQ(data.json["data"]["crosspromotiondata"], R"({"games":[{"name":"Other"}]})");
  const auto picked =
      client().Get(std::string(api::kTitleDataPath) + "?key=gameredirectconfig", ticket);
  EXPECT_EQ(picked.json["data"].size(), 1u);

  // Newest first: of the times 1000 and 2000, a count of 1 has to pick the item from 2000.
  const auto newest = client().Get(std::string(api::kTitleNewsPath) + "?count=1", ticket);
  ASSERT_EQ(newest.status, 200);
  ASSERT_EQ(newest.json["news"].size(), 1u);
  EXPECT_EQ(newest.json["news"][0]["title"], "New tables");
  EXPECT_EQ(newest.json["news"][0]["body"], "Four seats");
  EXPECT_EQ(client().Get(std::string(api::kTitleNewsPath), ticket).json["news"].size(), 2u);
  // A count of zero is refused as a bad request instead of being answered with an empty list.
  EXPECT_EQ(client().Get(std::string(api::kTitleNewsPath) + "?count=0", ticket).status, 400);

  // With n2 gone, the same count=1 query falls back to n1.
  ASSERT_EQ(RunAdmin(database(), {"delete-news", "n2"}).exit_code, 0);
  ASSERT_EQ(RunAdmin(database(), {"delete-title-data", "gameredirectconfig"}).exit_code, 0);
  EXPECT_EQ(
      client().Get(std::string(api::kTitleNewsPath) + "?count=1", ticket).json["news"][0]["id"],
      "n1");
  EXPECT_FALSE(client()
                   .Get(std::string(api::kTitleDataPath), ticket)
                   .json["data"]
                   .contains("gameredirectconfig"));
  // A mistaken command says what is wrong and fails.
  const auto missing = RunAdmin(database(), {"delete-news", "n2"});
  // The item was deleted above, so this second delete finds nothing. The command has to exit
  // nonzero and name the id, instead of treating the repeat as success.
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_NE(missing.output.find("no news item n2"), std::string::npos) << missing.output;
}

TEST_P(DataTest, ATitleFileLoadedAtStartIsReturnedAtLogin) {
  {
    // The block closes the file before StartBackend reads it.
    std::ofstream file(folder() + "/title.json");
    file << R"({"title_data": {"shareurl": {"message": "Play Bluff with me"}, "plain": "text"},
                "news": [{"id": "welcome", "title": "Welcome", "body": "Hello"}]})";
  }
  StartBackend({"--title-data", folder() + "/title.json"});
  const auto login = client().Login("device-title-file");
  // A value written as an object in the file arrives as compact JSON text, with the space after
  // the colon gone. A plain string arrives as it is, without added quotes.
  EXPECT_EQ(login.title_data.at("shareurl"), R"({"message":"Play Bluff with me"})");
  EXPECT_EQ(login.title_data.at("plain"), "text");
  const auto news = client().Get(std::string(api::kTitleNewsPath), login.session_ticket);
  EXPECT_EQ(news.json["news"][0]["id"], "welcome");

  // A broken file stops the start with a message naming it.
  {
    std::ofstream file(folder() + "/broken.json");
    file << R"({"title_data": {"shareurl": )";
  }
  // A failed start surfaces as an exception from StartBackend, so the test needs no running
  // service to observe it.
  EXPECT_THROW(StartBackend({"--title-data", folder() + "/broken.json"}), std::runtime_error);
}

TEST_P(DataTest, AnAdminGrantIsOneLedgerRowAndCountsOnce) {
  const auto login = client().Login("device-granted");
  // Each call repeats the identical command, key included, as an operator would who is unsure
  // whether the first run went through.
  const auto grant = [&] {
    return RunAdmin(database(), {"grant-currency", login.account.player_id, "250",
                                 "--idempotency-key", "support-ticket-7"});
  };
  ASSERT_EQ(grant().exit_code, 0);
  // The repeat must also exit 0: a replayed grant is a success that changes nothing. The balance
  // becomes 1000 + 250 = 1250, not 1500.
  ASSERT_EQ(grant().exit_code, 0);
  EXPECT_EQ(client()
                .Get(std::string(api::kCurrenciesPath), login.session_ticket)
                .json["currencies"]["CN"],
            1250);
  // Taking 5000 from a wallet of 1250 would leave -3750, so the command must not succeed.
  EXPECT_NE(RunAdmin(database(), {"grant-currency", login.account.player_id, "-5000"}).exit_code,
            0);
}

BLUFF_BACKEND_ENGINES(DataTest);

}  // namespace
}  // namespace backend::testing
