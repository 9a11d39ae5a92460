/*
 * Registers the operator's sub-commands on a CLI11 app, each as a callback that runs inside the
 * parse. A callback checks its arguments, calls `open` for a database of its own, makes its change
 * or prints what it read, and lets that database go when it returns. Failures are thrown as
 * std::runtime_error and leave through the parse, so the caller of parse() has to catch them and
 * choose the exit code. The sub-commands share one set of option fields, which works because a
 * single one of them runs per process.
 */
#include "admin_commands.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "backend/api/checks.h"
#include "backend/api/routes.h"
#include "backend/server/service.h"
#include "backend/server/tickets.h"
#include "backend/server/title_file.h"

namespace backend::app {

namespace {

void Print(const std::string& text) {
  std::printf("%s\n", text.c_str());
}

// Bytes that are not valid UTF-8 come out as the replacement character. With the default handler
// dump() would throw on them, and one bad document would stop the rest from being printed.
void PrintJson(const nlohmann::json& json) {
  Print(json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string ReadWholeFile(const std::string& path) {
  // Binary mode keeps the file's bytes as they are, so the stored text and the byte count printed
  // later match the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reports a deletion, or that there was nothing of that name to delete.
void Deleted(bool deleted, const std::string& what) {
  // Thrown rather than printed, so that a script sees a failing exit status when the name was
  // wrong.
  if (!deleted) throw std::runtime_error("there is no " + what);
  Print(what + " deleted");
}

// Turns a check's answer into the exception the commands fail with; an empty Problem means the
// check passed.
void Fail(const api::Problem& problem) {
  if (problem) throw std::runtime_error(*problem);
}

// Options of the sub-commands; they must outlive the parse.
struct AdminOptions {
  std::string key;
  std::string value;
  std::string file;
  std::vector<std::string> keys;
  std::string news_id;
  std::string title;
  std::string body;
  // 0 stands for "not given", and add-news then puts in the current time.
  std::int64_t published_at = 0;
  std::size_t count = api::kDefaultNewsCount;
  std::string player_id;
  std::int64_t amount = 0;
  std::string idempotency_key;
};

}  // namespace

CLI::App* AddAdminCommands(CLI::App& app, OpenStorageFn open) {
  // The options are bound to these fields by reference, and each callback holds a copy of the
  // pointer. The fields thus live as long as the callbacks in `app`, well after this function has
  // returned.
  auto options = std::make_shared<AdminOptions>();
  auto* admin = app.add_subcommand("admin",
                                   "Operator commands on the database (title data, "
                                   "news, currency grants); run one and exit");
  // Exactly one sub-command must be given. Two in one run would write over each other's `key`,
  // `file` or `news_id`.
  admin->require_subcommand(1);

  auto* set = admin->add_subcommand("set-title-data", "Set one title-data document");
  set->add_option("key", options->key, "Title-data key, e.g. shareurl")->required();
  set->add_option("value", options->value, "The document's text");
  set->add_option("--file", options->file, "Read the document's text from this file");
  set->callback([options, open] {
    // The two sides are equal when both are missing or both are given, and either is refused. A
    // value given as "" counts as missing, so an empty document can only come from an empty file.
    if (options->file.empty() == options->value.empty()) {
      throw std::runtime_error("set-title-data needs either a value or --file, not both");
    }
    const auto value = options->file.empty() ? options->value : ReadWholeFile(options->file);
    // Comes before open(), so an entry that this check throws on never reaches the database.
    server::CheckTitleEntry(options->key, value);
    open()->SetTitleData(options->key, value, server::SystemNow());
    Print("title data " + options->key + " set (" + std::to_string(value.size()) + " bytes)");
  });

  auto* get = admin->add_subcommand("get-title-data", "Print title data as JSON");
  get->add_option("keys", options->keys, "Keys to print; all when none");
  get->callback([options, open] { PrintJson(open()->ReadTitleData(options->keys)); });

  auto* remove = admin->add_subcommand("delete-title-data", "Delete one title-data document");
  remove->add_option("key", options->key, "Title-data key")->required();
  remove->callback([options, open] {
    Deleted(open()->DeleteTitleData(options->key), "title data " + options->key);
  });

  auto* add_news = admin->add_subcommand("add-news", "Publish a news item (or replace one by id)");
  add_news->add_option("--title", options->title, "Title")->required();
  add_news->add_option("--body", options->body, "Body text")->required();
  add_news->add_option("--id", options->news_id, "Id; a new one when missing");
  add_news->add_option("--published-at", options->published_at, "Unix seconds; now when missing");
  add_news->callback([options, open] {
    api::NewsItem item{options->news_id, options->title, options->body, options->published_at};
    // Chosen here rather than left to the storage, because the message below has to tell the
    // operator the id.
    if (item.id.empty()) item.id = server::RandomHex(8);
    // An explicit --published-at 0 also ends up here and becomes the current time.
    if (item.published_at == 0) item.published_at = server::SystemNow();
    // Checks the id after the default is filled in, so given and generated ids pass the same test.
    // All the checks come before open().
    Fail(api::CheckLine("id", item.id, 1, api::kMaxDataKeyChars));
    Fail(api::CheckNews(item.title, item.body));
    open()->PutNews(item);
    Print("news " + item.id + " published");
  });

  auto* list_news = admin->add_subcommand("list-news", "Print the newest news items as JSON");
  // The range is tested while parsing, so a count outside 1 to kMaxNewsCount ends the run before
  // the callback opens anything.
  list_news->add_option("--count", options->count, "How many")
      ->check(CLI::Range(std::size_t{1}, api::kMaxNewsCount));
  list_news->callback([options, open] {
    PrintJson(api::ToJson(api::TitleNewsResponse{open()->ReadNews(options->count)}));
  });

  auto* delete_news = admin->add_subcommand("delete-news", "Delete a news item");
  delete_news->add_option("id", options->news_id, "News id")->required();
  delete_news->callback([options, open] {
    Deleted(open()->DeleteNews(options->news_id), "news item " + options->news_id);
  });

  auto* load = admin->add_subcommand("load", "Load a title file (title data and news)");
  load->add_option("file", options->file, "The JSON file")->required();
  load->callback([options, open] {
    // Read in full before open() is called, so a file that cannot be read or parsed fails with the
    // database untouched.
    const auto file = server::ReadTitleFile(options->file);
    const auto written = server::ApplyTitleFile(*open(), file, server::SystemNow());
    Print(std::to_string(written) + " entries loaded from " + options->file);
  });

  auto* grant = admin->add_subcommand(
      "grant-currency", "Add coins to a player (a negative amount takes them), as a ledger row");
  grant->add_option("player", options->player_id, "The player's id")->required();
  grant->add_option("amount", options->amount, "Signed amount")->required();
  grant->add_option("--idempotency-key", options->idempotency_key,
                    "Ledger key; a new one when missing (a rerun with the same key counts once)");
  grant->callback([options, open] {
    // The sign is dropped so that one range test serves grants and withdrawals: -250 is tested as
    // 250, while 0 stays 0 and is refused.
    const auto magnitude = options->amount < 0 ? -options->amount : options->amount;
    if (magnitude < 1 || magnitude > api::kMaxCurrencyAmount) {
      throw std::runtime_error("amount: must be from 1 to " +
                               std::to_string(api::kMaxCurrencyAmount) + " either way");
    }
    // Kept in a variable because the lookup and the change both need it; calling open() twice
    // would open the database twice.
    auto storage = open();
    const auto player = storage->FindPlayer(options->player_id);
    if (!player) throw std::runtime_error("there is no player " + options->player_id);
    storage::CurrencyChange change;
    change.player = *player;
    change.currency = std::string(api::kCoinsCurrency);
    change.change = options->amount;
    // Without the flag each run draws a new key, so running the same command twice grants twice.
    // An operator who may have to retry should pass a key, and the second run is then reported as
    // "already granted".
    change.idempotency_key = options->idempotency_key.empty() ? "admin-" + server::RandomHex(8)
                                                              : options->idempotency_key;
    Fail(
        api::CheckLine("idempotency key", change.idempotency_key, 1, api::kMaxIdempotencyKeyChars));
    change.max_balance = api::kMaxCurrencyBalance;
    change.now = server::SystemNow();
    const auto result = storage->ChangeCurrency(change);
    using Status = storage::CurrencyResult::Status;
    // A replay counts as success and exits like a first grant, so a retry with the same key does
    // not fail. Refusals throw. A status added later needs a case of its own here, or the command
    // would end without printing anything.
    switch (result.status) {
      case Status::kApplied:
      case Status::kReplayed:
        Print(std::string(result.status == Status::kReplayed ? "already granted" : "granted") +
              "; balance " + std::to_string(result.balance));
        return;
      case Status::kInsufficientFunds:
        throw std::runtime_error("refused: the balance " + std::to_string(result.balance) +
                                 " would go below zero");
      case Status::kBalanceLimit:
        throw std::runtime_error("refused: the balance would pass its limit");
      case Status::kKeyConflict:
        throw std::runtime_error("refused: the idempotency key was used for another change");
    }
  });
  return admin;
}

}  // namespace backend::app
