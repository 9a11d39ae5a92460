#pragma once
// A configuration file that is missing or wrong. The message names the file and the problem
// ("assets/config/game_data/bluff.json: field \"rewardAdCoins\": expected an integer, found a
// string"); the app shows it and stops, because it cannot run without its configuration.
#include <stdexcept>
#include <string>

namespace bluff {

class ConfigError : public std::runtime_error {
 public:
  ConfigError(std::string file, std::string problem)
      : std::runtime_error(file + ": " + problem),
        file_(std::move(file)),
        problem_(std::move(problem)) {}
  const std::string& file() const { return file_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  std::string problem_;
};

}  // namespace bluff
