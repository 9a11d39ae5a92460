/*
 * Parses the catalogue text and checks it in the same pass, throwing CatalogueError at the first
 * problem, so a caller gets a complete catalogue or none. ParseHouseCatalogue handles the settings
 * and hands each array entry to ParseCreative, which uses ParseTexts for each language. The small
 * helpers above them fetch one member and check its type. The `where` string they pass along is
 * the path of the enclosing object, used only in messages; it is empty at the top level.
 */
#include "ads/house_catalogue.h"

#include <nlohmann/json.hpp>

namespace ads {
namespace {

using nlohmann::json;

// Upper limit, inclusive, for every duration in the document.
constexpr double kMaxSeconds = 3600;

// Being noreturn, it lets callers use a value straight after its check without an else branch.
[[noreturn]] void Fail(const std::string& where, const std::string& why) {
  throw CatalogueError(where + ": " + why);
}

// Expects an object, so callers check is_object first. It finds surplus members only; absent ones
// are found by Member.
void OnlyMembers(const json& object, const std::string& where,
                 std::initializer_list<std::string_view> allowed) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view name : allowed) known |= name == key;
    if (!known) Fail(where.empty() ? key : where + "." + key, "unknown member");
  }
}

// The reference points into the parsed document and lives no longer than it. A member set to null
// counts as present and fails later, at its type check.
const json& Member(const json& object, const std::string& where, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) Fail(where.empty() ? name : where + "." + name, "missing");
  return *it;
}

std::string Path(const std::string& where, const char* name) {
  return where.empty() ? name : where + "." + name;
}

// The type test must come first: get_ref throws nlohmann's own type error, not CatalogueError, on
// a value that is not a string.
std::string Text(const json& object, const std::string& where, const char* name) {
  const json& value = Member(object, where, name);
  if (!value.is_string() || value.get_ref<const std::string&>().empty())
    Fail(Path(where, name), "must be a non-empty string");
  return value.get<std::string>();
}

// Reads top-level members only, as the path it passes is empty. Both limits are inclusive: with
// least = 1, 0.5 is refused while 1 and 3600 pass. The message cuts the limits to whole numbers,
// so least should be whole.
double Seconds(const json& object, const char* name, double least) {
  const json& value = Member(object, "", name);
  if (!value.is_number()) Fail(name, "must be a number");
  const double seconds = value.get<double>();
  if (!(seconds >= least && seconds <= kMaxSeconds))
    Fail(name, "must be between " + std::to_string(static_cast<int>(least)) + " and " +
                   std::to_string(static_cast<int>(kMaxSeconds)));
  return seconds;
}

// Shifts the RGB value up one byte and fills in full opacity: "#ffc83c" becomes 0xffc83c00, then
// 0xffc83cff. After the check stoul sees exactly six hex digits, so it can neither throw nor
// overflow.
unsigned Colour(const std::string& text, const std::string& where) {
  const bool hex = text.size() == 7 && text[0] == '#' &&
                   text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!hex) Fail(where, "must be a colour like \"#ffc83c\"");
  return (static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16)) << 8) | 0xffu;
}

CreativeTexts ParseTexts(const json& value, const std::string& where) {
  if (!value.is_object()) Fail(where, "must be an object");
  OnlyMembers(value, where, {"headline", "body", "action"});
  // The order must match the fields of CreativeTexts, since the values are assigned by position.
  return {Text(value, where, "headline"), Text(value, where, "body"), Text(value, where, "action")};
}

HouseCreative ParseCreative(const json& value, const std::string& where,
                            const std::vector<std::string>& languages) {
  if (!value.is_object()) Fail(where, "must be an object");
  OnlyMembers(value, where, {"id", "placements", "picture", "banner", "clip", "accent", "texts"});
  HouseCreative creative;
  creative.id = Text(value, where, "id");
  const json& placements = Member(value, where, "placements");
  if (!placements.is_array() || placements.empty())
    Fail(Path(where, "placements"), "must be a non-empty array");
  for (const json& name : placements) {
    // An entry that is not a string becomes nullopt as well, so it gets the same message as an
    // unknown name.
    const auto placement =
        name.is_string() ? PlacementFromName(name.get<std::string>()) : std::nullopt;
    if (!placement)
      Fail(Path(where, "placements"), "names \"banner\", \"video\" or \"rewardedVideo\" only");
    // A set, so a placement listed twice counts once.
    creative.placements.insert(*placement);
  }
  creative.picture = Text(value, where, "picture");
  creative.banner = Text(value, where, "banner");
  // Absent leaves the clip empty, meaning none; a clip that is present but empty is refused by
  // Text.
  if (value.contains("clip")) creative.clip = Text(value, where, "clip");
  creative.accent = Colour(Text(value, where, "accent"), Path(where, "accent"));
  const json& texts = Member(value, where, "texts");
  if (!texts.is_object()) Fail(Path(where, "texts"), "must be an object");
  // Languages beyond the required ones are kept, and their texts are checked just as strictly.
  for (const auto& [language, entry] : texts.items())
    creative.texts.emplace(language, ParseTexts(entry, Path(where, "texts") + "." + language));
  // Required even when `languages` does not list it, because TextsFor falls back to it with at(),
  // which would throw.
  if (!creative.texts.count("en")) Fail(Path(where, "texts") + ".en", "missing");
  for (const std::string& language : languages)
    if (!creative.texts.count(language)) Fail(Path(where, "texts") + "." + language, "missing");
  return creative;
}

}  // namespace

// Matches the whole code: "fr-CA" does not find "fr" and gets English. The reference is valid as
// long as the creative is.
const CreativeTexts& HouseCreative::TextsFor(std::string_view language) const {
  const auto it = texts.find(language);
  return it != texts.end() ? it->second : texts.at("en");
}

HouseCatalogue ParseHouseCatalogue(std::string_view text,
                                   const std::vector<std::string>& languages) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& e) {
    throw CatalogueError(std::string("not JSON: ") + e.what());
  }
  if (!document.is_object()) Fail("document", "must be an object");
  OnlyMembers(document, "",
              {"version", "interstitialMinIntervalSeconds", "interstitialSkipAfterSeconds",
               "interstitialSeconds", "rewardedSeconds", "creatives"});
  const json& version = Member(document, "", "version");
  // The integer test comes first, so 1.0 and "1" are refused as well.
  if (!version.is_number_integer() || version.get<int>() != 1) Fail("version", "must be 1");

  HouseCatalogue catalogue;
  catalogue.interstitialMinIntervalSeconds = Seconds(document, "interstitialMinIntervalSeconds", 0);
  catalogue.interstitialSkipAfterSeconds = Seconds(document, "interstitialSkipAfterSeconds", 0);
  catalogue.interstitialSeconds = Seconds(document, "interstitialSeconds", 1);
  catalogue.rewardedSeconds = Seconds(document, "rewardedSeconds", 1);
  // Equal values pass: 12 and 12 are accepted, 13 against 12 is not.
  if (catalogue.interstitialSkipAfterSeconds > catalogue.interstitialSeconds)
    Fail("interstitialSkipAfterSeconds", "must not be longer than interstitialSeconds");

  const json& creatives = Member(document, "", "creatives");
  // An empty array is accepted; loading any placement then ends in NoFill.
  if (!creatives.is_array()) Fail("creatives", "must be an array");
  std::set<std::string> ids;
  for (std::size_t i = 0; i < creatives.size(); ++i) {
    const std::string where = "creatives[" + std::to_string(i) + "]";
    HouseCreative creative = ParseCreative(creatives[i], where, languages);
    // insert reports false for an id seen before, so the later of two equal creatives is the one
    // named in the error.
    if (!ids.insert(creative.id).second) Fail(where + ".id", "\"" + creative.id + "\" twice");
    catalogue.creatives.push_back(std::move(creative));
  }
  return catalogue;
}

}  // namespace ads
