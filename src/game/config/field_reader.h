#pragma once
// Typed reading of a configuration JSON object. Every field must be present with the expected
// type, and a field the record does not know is an error too (it is most likely a typo). All
// errors are ConfigErrors naming the file and the field's path ("aiPlayerProfiles[2].avatarID").
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/common/enum_traits.h"
#include "game/config/config_error.h"

namespace bluff {

// The JSON document in `file`; a missing, unreadable or unparsable file is a ConfigError.
nlohmann::json ParseConfigFile(const std::filesystem::path& file);

class FieldReader {
 public:
  FieldReader(const nlohmann::json& object, std::string file, std::string path = "");

  void Read(std::string_view key, int& out);
  void Read(std::string_view key, bool& out);
  void Read(std::string_view key, std::string& out);
  void Read(std::string_view key, std::vector<std::string>& out);
  // An array whose entries the caller reads itself.
  const nlohmann::json& ReadArray(std::string_view key);
  // A nested object, kept as JSON for its owner to read.
  const nlohmann::json& ReadObject(std::string_view key);
  template <ListedEnum E>
  void Read(std::string_view key, E& out) {
    std::string name;
    Read(key, name);
    if (auto value = EnumFromName<E>(name)) {
      out = *value;
      return;
    }
    Fail(key, "\"" + name + "\" is not one of " + MemberList<E>());
  }
  // An array of records, each read by Record::Read(FieldReader&).
  template <class Record>
  void ReadRecords(std::string_view key, std::vector<Record>& out) {
    const nlohmann::json& array = Expect(key, nlohmann::json::value_t::array, "an array");
    out.clear();
    for (std::size_t i = 0; i < array.size(); ++i) {
      FieldReader item(array[i], file_, PathOf(key) + "[" + std::to_string(i) + "]");
      out.push_back(Record::Read(item));
      item.Finish();
    }
  }
  // Whether the object has the field at all (for the few optional ones).
  bool Has(std::string_view key) const;
  // Marks a field as one this record must never carry, with the reason.
  void Forbid(std::string_view key, std::string_view reason);
  // Rejects fields that were never read.
  void Finish() const;

  [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;
  const std::string& file() const { return file_; }

 private:
  const nlohmann::json& Expect(std::string_view key, nlohmann::json::value_t type,
                               const char* expected);
  std::string PathOf(std::string_view key) const;
  template <ListedEnum E>
  static std::string MemberList() {
    std::string list;
    for (const auto& m : EnumTraits<E>::members)
      list += (list.empty() ? "" : ", ") + std::string(m.name);
    return list;
  }

  const nlohmann::json& object_;
  std::string file_;
  std::string path_;
  std::set<std::string, std::less<>> read_;
};

}  // namespace bluff
