#pragma once
// The full, readable name of a type ("bluff::GameMode"), for error messages.
#include <string>
#include <typeinfo>

namespace bluff {

std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string TypeFullName() {
  return DemangledTypeName(typeid(T));
}

}  // namespace bluff
