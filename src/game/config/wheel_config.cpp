/*
 * Turns wheels.json into checked settings and keeps a loaded copy for each thread that asks.
 * LoadWheelsConfig opens one reader on the whole document and one on each wheel's object; the two
 * Read functions fill a struct and then check its ranges. CurrentWheelsConfig loads on demand, and
 * UseWheelsConfig fills the same slot directly.
 */
#include "game/config/wheel_config.h"

#include <optional>

#include "game/config/config_resources.h"
#include "game/config/field_reader.h"

namespace bluff {
namespace {

struct SectorRecord {
  WheelSectorConfig sector;
  static SectorRecord Read(FieldReader& fields) {
    SectorRecord r;
    fields.Read("rewardValue", r.sector.rewardValue);
    fields.Read("probability", r.sector.probability);
    if (r.sector.rewardValue <= 0) fields.Fail("rewardValue", "must be at least 1");
    // A weight of 0 is accepted for a single sector; ReadDaily refuses only a wheel whose weights
    // are all 0.
    if (r.sector.probability < 0) fields.Fail("probability", "must not be negative");
    return r;
  }
};

DailyWheelConfig ReadDaily(FieldReader& fields) {
  DailyWheelConfig daily;
  std::vector<SectorRecord> sectors;
  fields.ReadRecords("sectors", sectors);
  for (const SectorRecord& r : sectors) daily.sectors.push_back(r.sector);
  fields.Read("turnCost", daily.turnCost);
  fields.Read("timerMaxHours", daily.timerMaxHours);
  fields.Read("timerMaxMinutes", daily.timerMaxMinutes);
  fields.Read("timerMaxSeconds", daily.timerMaxSeconds);
  fields.Read("isFreeTurnEnabled", daily.isFreeTurnEnabled);
  fields.Read("isPaidTurnEnabled", daily.isPaidTurnEnabled);
  fields.Finish();
  if (daily.sectors.size() != static_cast<std::size_t>(kWheelSectors))
    fields.Fail("sectors", "the wheel has " + std::to_string(kWheelSectors) + " sectors");
  // Summed as long long because eight large int weights could overflow an int.
  long long weights = 0;
  for (const WheelSectorConfig& s : daily.sectors) weights += s.probability;
  if (weights <= 0) fields.Fail("sectors", "at least one sector needs a probability above 0");
  if (daily.turnCost < 0) fields.Fail("turnCost", "must not be negative");
  if (daily.timerMaxHours < 0) fields.Fail("timerMaxHours", "must not be negative");
  if (daily.timerMaxMinutes < 0) fields.Fail("timerMaxMinutes", "must not be negative");
  if (daily.timerMaxSeconds < 0) fields.Fail("timerMaxSeconds", "must not be negative");
  // The parts are checked for sign first, so a negative one cannot hide in the sum. 24 h 0 min 0 s
  // gives 86400; all zeros gives 0, which is refused only while free turns are on.
  if (daily.isFreeTurnEnabled && daily.IntervalSeconds() <= 0)
    fields.Fail("timerMaxSeconds", "free turns need an interval of at least 1 second");
  return daily;
}

LuckyDrawConfig ReadLuckyDraw(FieldReader& fields) {
  LuckyDrawConfig lucky;
  const nlohmann::json& prizes = fields.ReadArray("prizes");
  for (std::size_t i = 0; i < prizes.size(); ++i) {
    const std::string at = "prizes[" + std::to_string(i) + "]";
    // Checked before get, which would quietly turn 50.5 into 50.
    if (!prizes[i].is_number_integer()) fields.Fail(at, "expected an integer");
    const long long prize = prizes[i].get<long long>();
    // Tested as long long, before the narrowing to int. 150 passes; 175 leaves a remainder of 25
    // and fails.
    if (prize <= 0 || prize > 1'000'000 || prize % LuckyDrawConfig::kPrizeStep != 0)
      fields.Fail(at, "must be a positive whole multiple of 50, at most 1000000");
    lucky.prizes.push_back(static_cast<int>(prize));
  }
  fields.Read("spinEverySeconds", lucky.spinEverySeconds);
  fields.Finish();
  if (lucky.prizes.size() != static_cast<std::size_t>(kWheelSectors))
    fields.Fail("prizes", "the wheel has " + std::to_string(kWheelSectors) + " sectors");
  if (lucky.spinEverySeconds <= 0) fields.Fail("spinEverySeconds", "must be at least 1");
  return lucky;
}

thread_local std::optional<WheelsConfig> current_;

}  // namespace

WheelsConfig LoadWheelsConfig(const ConfigResources& resources) {
  const auto file = resources.dir() / "wheels.json";
  const auto document = ParseConfigFile(file);
  FieldReader fields(document, file.string());
  WheelsConfig config;
  FieldReader daily(fields.ReadObject("dailyRewardWheel"), file.string(), "dailyRewardWheel");
  config.daily = ReadDaily(daily);
  FieldReader lucky(fields.ReadObject("luckyDrawWheel"), file.string(), "luckyDrawWheel");
  config.luckyDraw = ReadLuckyDraw(lucky);
  fields.Finish();
  return config;
}

const WheelsConfig& CurrentWheelsConfig() {
  // If loading throws, the slot stays empty and the next call tries again.
  if (!current_) current_ = LoadWheelsConfig(ConfigResources::LocateFromProcess());
  return *current_;
}

void UseWheelsConfig(const WheelsConfig& config) {
  current_ = config;
}

}  // namespace bluff
