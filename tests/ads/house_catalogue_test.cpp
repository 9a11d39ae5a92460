/*
 * Runs the parser over the repository's own catalogue file, first as it stands and then with one
 * fault at a time. The cases depend on that file's contents: they index its first three creatives
 * and expect the first to have the id "invite_friend", so editing the file can break them.
 * Refusals are recognised by a part of the message that names the faulty member.
 */
#include "ads/house_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ads {
namespace {

// The languages the parser is told to demand; erasing "pt" below is an error because it is listed
// here.
const std::vector<std::string> kLanguages = {"en", "fr", "de", "es", "it", "pt"};

std::string Shipped() {
  std::ifstream in(std::string(BLUFF_SOURCE_DIR) + "/assets/ads/house_ads.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HouseCatalogue, ShippedCatalogueHasEveryLanguageAndPlacement) {
  const HouseCatalogue catalogue = ParseHouseCatalogue(Shipped(), kLanguages);
  EXPECT_EQ(catalogue.interstitialMinIntervalSeconds, 180);
  EXPECT_EQ(catalogue.interstitialSkipAfterSeconds, 5);
  for (Placement placement : kPlacements) {
    bool served = false;
    // The |= keeps an earlier match, so one creative is enough for a placement.
    for (const HouseCreative& creative : catalogue.creatives) served |= creative.Serves(placement);
    EXPECT_TRUE(served) << PlacementName(placement);
  }
  // A language the catalogue lacks is expected to fall back to the English text.
  EXPECT_EQ(catalogue.creatives[0].TextsFor("xx").headline,
            catalogue.creatives[0].TextsFor("en").headline);
}

// One change to a good document each, and the reason it must be refused for.
TEST(HouseCatalogue, DamagedCataloguesAreRefusedWithTheReason) {
  using nlohmann::json;
  const json good = json::parse(Shipped());
  struct Case {
    // Changes the parsed document in place and may replace its root, as the first case does.
    std::function<void(json&)> damage;
    std::string reason;
  };
  // Indexes in the reasons count from 0. A repeated id is expected to be blamed on its second
  // holder, creatives[1], not on the first.
  const std::vector<Case> cases = {
      {[](json& d) { d = json::array(); }, "document: must be an object"},
      {[](json& d) { d["version"] = 2; }, "version: must be 1"},
      {[](json& d) { d.erase("interstitialMinIntervalSeconds"); },
       "interstitialMinIntervalSeconds: missing"},
      {[](json& d) { d["interstitialMinIntervalSeconds"] = "3 minutes"; },
       "interstitialMinIntervalSeconds: must be a number"},
      {[](json& d) { d["interstitialMinIntervalSeconds"] = -1; },
       "interstitialMinIntervalSeconds: must be between"},
      {[](json& d) { d["interstitialSkipAfterSeconds"] = 60; },
       "interstitialSkipAfterSeconds: must not be longer"},
      {[](json& d) { d["frequencyCap"] = 1; }, "frequencyCap: unknown member"},
      {[](json& d) { d["creatives"][1]["placements"] = {"popup"}; },
       "creatives[1].placements: names"},
      {[](json& d) { d["creatives"][0]["picture"] = ""; },
       "creatives[0].picture: must be a non-empty string"},
      {[](json& d) { d["creatives"][2]["texts"]["fr"].erase("body"); },
       "creatives[2].texts.fr.body: missing"},
      {[](json& d) { d["creatives"][0]["texts"].erase("pt"); }, "creatives[0].texts.pt: missing"},
      {[](json& d) { d["creatives"][0]["accent"] = "gold"; },
       "creatives[0].accent: must be a colour"},
      {[](json& d) { d["creatives"][1]["id"] = d["creatives"][0]["id"]; },
       "creatives[1].id: \"invite_friend\" twice"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the faults from adding up, so each refusal has one cause.
    json document = good;
    c.damage(document);
    try {
      ParseHouseCatalogue(document.dump(), kLanguages);
      ADD_FAILURE() << "accepted; wanted: " << c.reason;
    } catch (const CatalogueError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << e.what() << "\nwanted: " << c.reason;
    }
  }
  // Text cut off inside the object must surface as the same exception type, not as the JSON
  // library's own.
  EXPECT_THROW(ParseHouseCatalogue("{\"version\": 1,", kLanguages), CatalogueError);
}

}  // namespace
}  // namespace ads
