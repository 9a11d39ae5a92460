#pragma once
// The two prize wheels' settings, from assets/config/wheels.json: the daily-reward wheel's sectors
// (prize and weight, in wheel order), its paid turn and free-turn interval, and the lucky-draw
// wheel's prizes and the time between its spins. Every field is required; the values are checked
// (weights not negative and not all 0, prizes positive, lucky-draw prizes whole multiples of 50,
// eight sectors each: the wheels' picture has eight).
#include <vector>

namespace bluff {

class ConfigResources;

inline constexpr int kWheelSectors = 8;

struct WheelSectorConfig {
  int rewardValue = 100;
  int probability = 100;
};

struct DailyWheelConfig {
  std::vector<WheelSectorConfig> sectors;
  int turnCost = 0;
  int timerMaxHours = 24;
  int timerMaxMinutes = 0;
  int timerMaxSeconds = 0;
  bool isFreeTurnEnabled = true;
  bool isPaidTurnEnabled = true;

  long long IntervalSeconds() const {
    return timerMaxHours * 3600LL + timerMaxMinutes * 60LL + timerMaxSeconds;
  }
};

struct LuckyDrawConfig {
  static constexpr int kPrizeStep = 50;
  std::vector<int> prizes;
  int spinEverySeconds = 1800;
};

struct WheelsConfig {
  DailyWheelConfig daily;
  LuckyDrawConfig luckyDraw;
};

// ConfigError naming the file and the field when the file is missing or wrong.
WheelsConfig LoadWheelsConfig(const ConfigResources& resources);

// This thread's wheels: read from the located assets on first use, or the ones a test installed.
const WheelsConfig& CurrentWheelsConfig();
void UseWheelsConfig(const WheelsConfig& config);

}  // namespace bluff
