/*
 * Turns a compiler's mangled type name into readable text, or returns it unchanged when demangling
 * fails.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string Demangle(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status != 0 || !text) return mangled;
    std::string result(text);
    // __cxa_demangle allocates with malloc, so free must release it.
    std::free(text);
    return result;
}

}  // namespace engine
