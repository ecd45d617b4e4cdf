#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

// A readable name of a C++ type, for error messages.
std::string Demangle(const char* mangled);

template <class T>
std::string TypeName() {
    return Demangle(typeid(T).name());
}

inline std::string TypeName(const std::type_info& info) {
    return Demangle(info.name());
}

}  // namespace engine
