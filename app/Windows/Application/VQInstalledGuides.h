#pragma once
// The guides installed with the program as the help browser's pages: HTML
// pages rendered from the guides when the program was built, with their
// pictures, in "Help" of the resource folder (beside a build as beside an
// installed program). They need no network, so the help browser shows them
// when the help site cannot be reached.
#include <optional>
#include <string>

class VQInstalledGuides {
public:
    static constexpr const char* kIndex = "index.html";
    // The folder of the pages, when its index is there.
    static std::optional<std::string> folder();
    // The "file://" address of a page of the guides (the index unless named);
    // none when the guides are not installed.
    static std::optional<std::string> address(const std::string& page = kIndex);
    // Whether the address is of a page of the installed guides.
    static bool holds(const std::string& address);
};
