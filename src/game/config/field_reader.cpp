/*
 * Parses configuration files and reads their fields with strict type checks, turning failures into
 * ConfigErrors that name the file and field. The typed readers go through Expect, which notes the
 * key in read_, finds the value and checks its type. Finish compares the object's keys with read_,
 * so it must come after the last read. The reader keeps a reference to the JSON object, which must
 * outlive it.
 */
#include "game/config/field_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace bluff {
namespace {

const char* TypeName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number with a fraction";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the tag helps nobody.
std::string WithoutExceptionTag(std::string message) {
  if (message.starts_with("[json.exception.")) {
    if (const auto end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

}  // namespace

nlohmann::json ParseConfigFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ConfigError(file.string(), std::string("cannot open: ") + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ConfigError(file.string(), "cannot read the file");
  try {
    // An empty file ends up here too: it gives an empty text, which the parser rejects as invalid
    // JSON.
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw ConfigError(file.string(), "invalid JSON: " + WithoutExceptionTag(e.what()));
  }
}

FieldReader::FieldReader(const nlohmann::json& object, std::string file, std::string path)
    : object_(object), file_(std::move(file)), path_(std::move(path)) {
  // An empty path stands for the top of the document; a nested record is named by its path, such
  // as "aiPlayerProfiles[2]".
  if (!object_.is_object())
    throw ConfigError(file_, (path_.empty() ? std::string("the document") : "\"" + path_ + "\"") +
                                 ": expected an object, found " + TypeName(object_));
}

std::string FieldReader::PathOf(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void FieldReader::Fail(std::string_view key, const std::string& problem) const {
  throw ConfigError(file_, "field \"" + PathOf(key) + "\": " + problem);
}

bool FieldReader::Has(std::string_view key) const {
  return object_.contains(key);
}

const nlohmann::json& FieldReader::Expect(std::string_view key, nlohmann::json::value_t type,
                                          const char* expected) {
  read_.emplace(key);
  const auto it = object_.find(key);
  if (it == object_.end()) Fail(key, std::string("missing (expected ") + expected + ")");
  const bool integer_wanted = type == nlohmann::json::value_t::number_integer;
  // The parser stores 5 as unsigned and -5 as signed, so comparing the type directly would refuse
  // 5. is_number_integer accepts both, but not 5.0, which is a float.
  const bool matches = integer_wanted ? it->is_number_integer() : it->type() == type;
  if (!matches) Fail(key, std::string("expected ") + expected + ", found " + TypeName(*it));
  return *it;
}

void FieldReader::Read(std::string_view key, int& out) {
  const auto& value = Expect(key, nlohmann::json::value_t::number_integer, "an integer");
  const auto wide = value.get<long long>();
  // The value is compared while still 64 bits wide: 3000000000 exceeds 2147483647 and fails here
  // instead of being narrowed to a wrong int.
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
    Fail(key, "the integer " + value.dump() + " is out of range");
  out = static_cast<int>(wide);
}

void FieldReader::Read(std::string_view key, bool& out) {
  out = Expect(key, nlohmann::json::value_t::boolean, "a boolean").get<bool>();
}

void FieldReader::Read(std::string_view key, std::string& out) {
  out = Expect(key, nlohmann::json::value_t::string, "a string").get<std::string>();
}

void FieldReader::Read(std::string_view key, std::vector<std::string>& out) {
  const auto& array = Expect(key, nlohmann::json::value_t::array, "an array of strings");
  out.clear();
  for (std::size_t i = 0; i < array.size(); ++i) {
    // The index becomes part of the key, so a bad third entry of "icons" is reported as
    // "icons[2]". Entries before it are already in out when this throws.
    if (!array[i].is_string())
      Fail(std::string(key) + "[" + std::to_string(i) + "]",
           std::string("expected a string, found ") + TypeName(array[i]));
    out.push_back(array[i].get<std::string>());
  }
}

const nlohmann::json& FieldReader::ReadArray(std::string_view key) {
  // The entries are not checked here, and the reference points into the caller's document, so it
  // is valid only as long as that is.
  return Expect(key, nlohmann::json::value_t::array, "an array");
}

const nlohmann::json& FieldReader::ReadObject(std::string_view key) {
  return Expect(key, nlohmann::json::value_t::object, "an object");
}

void FieldReader::Forbid(std::string_view key, std::string_view reason) {
  // Mere presence fails, whatever the value. Call this before Finish, which would report the same
  // key as just an unknown field.
  if (object_.contains(key)) Fail(key, std::string(reason));
}

void FieldReader::Finish() const {
  // Has does not mark a key as read, so an optional field that is present must also be read or it
  // is rejected here.
  for (const auto& [key, value] : object_.items())
    if (!read_.count(key)) Fail(key, "unknown field");
}

}  // namespace bluff
