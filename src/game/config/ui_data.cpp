/*
 * Loads one skin's UI settings by parsing the file and taking the name and the styles object from
 * it.
 */
#include "game/config/ui_data.h"

#include "game/config/field_reader.h"

namespace bluff {

UIData UIData::Load(const std::filesystem::path& file) {
  const auto document = ParseConfigFile(file);
  FieldReader fields(document, file.string());
  UIData data;
  fields.Read("name", data._name);
  data._styles = fields.ReadObject("styles");
  fields.Finish();
  return data;
}

}  // namespace bluff
