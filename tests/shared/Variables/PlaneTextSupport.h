#pragma once
// Writing a container's text form to a string and reading one from a string.
#include <cstdio>
#include <string>

namespace plane_test {

// What `write(stream)` puts into a stream.
template <class Write>
std::string textOf(Write write) {
    FILE* f = std::tmpfile();
    write(f);
    std::fflush(f);
    long n = std::ftell(f);
    std::rewind(f);
    std::string text(static_cast<size_t>(n), '\0');
    size_t got = std::fread(text.data(), 1, text.size(), f);
    text.resize(got);
    std::fclose(f);
    return text;
}

// Calls read(stream) on a stream holding the text.
template <class Read>
auto readFrom(const std::string& text, Read read) {
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    auto result = read(f);
    std::fclose(f);
    return result;
}

}  // namespace plane_test
