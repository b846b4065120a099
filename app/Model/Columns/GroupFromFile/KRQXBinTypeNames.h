#pragma once
// Whether a type name of a data file's variable is one of a list.
#include <initializer_list>
#include <string>

inline bool KRQXBinTypeIsOneOf(const std::string& type, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (type == n) return true;
    return false;
}
