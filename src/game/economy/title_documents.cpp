/*
 * Parses the backend's JSON documents strictly and yields either a filled struct or the reason for
 * refusing it. The helpers throw Refusal at the first problem, and Parse turns that into an error
 * result, so callers see no Refusal. ParsePublisherLookup is more lenient: it ignores other
 * members and answers a bad text with an empty result. IsAppId serves both the redirect document
 * and DesktopStoreAddress, so a change to it affects what is accepted and what is put into an
 * address.
 */
#include "game/economy/title_documents.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "game/common/extension_utils.h"

namespace bluff {
namespace {

using nlohmann::json;

struct Refusal {
  std::string reason;
};

json ParseObject(std::string_view text) {
  // Checked before parsing, so an oversized text costs no parsing work; a text of exactly the
  // limit passes.
  if (text.size() > kMaxTitleDocumentBytes)
    throw Refusal{"longer than " + std::to_string(kMaxTitleDocumentBytes) + " bytes"};
  // With exceptions off, the library returns a discarded value for bad input, which the next line
  // turns into a Refusal.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) throw Refusal{"not JSON"};
  if (!document.is_object()) throw Refusal{"not a JSON object"};
  return document;
}

// Refusing unknown names catches a misspelt member, which would otherwise count as missing and
// read as false or empty.
void OnlyMembers(const json& document, std::initializer_list<std::string_view> known) {
  for (const auto& [key, value] : document.items()) {
    bool found = false;
    for (std::string_view name : known) found |= key == name;
    if (!found) throw Refusal{"unknown member \"" + key + "\""};
  }
}

bool Flag(const json& document, const char* name) {
  const auto it = document.find(name);
  if (it == document.end()) return false;
  // A null or the text "true" is refused; only a missing member stands for false.
  if (!it->is_boolean()) throw Refusal{std::string("\"") + name + "\" must be true or false"};
  return it->get<bool>();
}

std::string Text(const json& document, const char* name) {
  const auto it = document.find(name);
  if (it == document.end()) return {};
  if (!it->is_string()) throw Refusal{std::string("\"") + name + "\" must be a string"};
  return it->get<std::string>();
}

// A store id such as "org.bluff.game2": letters, digits, '.', '_' and '-' only.
bool IsAppId(std::string_view id) {
  // An empty id passes, as the loop has nothing to reject; this lets a redirect document leave out
  // the target.
  if (id.size() > 150) return false;
  for (const char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
      return false;
  return true;
}

bool IsWebAddress(const std::string& address) {
  return (address.starts_with("https://") || address.starts_with("http://")) &&
         address.size() <= 2048 && ExtensionUtils::IsValidURL(address);
}

std::string Address(const json& document, const char* name) {
  std::string address = Text(document, name);
  if (!address.empty() && !IsWebAddress(address))
    throw Refusal{std::string("\"") + name + "\" is not an http or https address"};
  return address;
}

template <class T, class Read>
ParsedDocument<T> Parse(std::string_view text, Read read) {
  try {
    return {read(ParseObject(text)), {}};
  } catch (const Refusal& refusal) {
    return {std::nullopt, refusal.reason};
  }
}

}  // namespace

ParsedDocument<GameRedirectConfig> ParseGameRedirectConfig(std::string_view text) {
  return Parse<GameRedirectConfig>(text, [](const json& d) {
    OnlyMembers(d, {"suspended", "forceupdate", "targetstoreidandroid"});
    GameRedirectConfig config{Flag(d, "suspended"), Flag(d, "forceupdate"),
                              Text(d, "targetstoreidandroid")};
    if (!IsAppId(config.targetstoreidandroid))
      throw Refusal{"\"targetstoreidandroid\" is not a store id"};
    return config;
  });
}

ParsedDocument<CrossPromotionData> ParseCrossPromotionData(std::string_view text) {
  return Parse<CrossPromotionData>(text, [](const json& d) {
    OnlyMembers(d, {"showad", "picurl", "androidappurl"});
    // A malformed picture address refuses the whole document, even when the advert is off.
    return CrossPromotionData{Flag(d, "showad"), Address(d, "picurl"), Address(d, "androidappurl")};
  });
}

std::optional<std::string> ParsePublisherLookup(std::string_view text) {
  const json answer = json::parse(text, nullptr, false);
  // A discarded parse is not an object either, so this test covers bad JSON as well.
  if (!answer.is_object()) return std::nullopt;
  const auto results = answer.find("results");
  if (results == answer.end() || !results->is_array() || results->empty() ||
      !(*results)[0].is_object())
    return std::nullopt;
  const auto url = (*results)[0].find("artistViewUrl");
  if (url == (*results)[0].end() || !url->is_string() || !IsWebAddress(url->get<std::string>()))
    return std::nullopt;
  return url->get<std::string>();
}

std::string DesktopStoreAddress(std::string_view downloadPage, std::string_view appId) {
  if (appId.empty() || !IsAppId(appId)) return {};
  // The characters IsAppId allows need no escaping in a query. downloadPage must not carry a query
  // of its own, since "?id=" is appended as it stands.
  return std::string(downloadPage) + "?id=" + std::string(appId);
}

}  // namespace bluff
