#pragma once
// The starter templates installed with the program: the documents of
// "examples/gallery" with the pictures and titles their guide
// ("docs/gallery.md") gives them. Installed, they are in
// "share/doc/ambrel" beside the program's folder; run from a build, in the
// source folder the build folder lies in.
#include <optional>
#include <string>
#include <vector>

struct KRInstalledTemplate {
    std::string path;         // the template document (.ambrls)
    std::string title;        // the guide's heading, else from the file's name
    std::string description;  // the guide's first paragraph after the picture
    std::string picture;      // a PNG file; empty when there is none
};

class KRInstalledTemplates {
public:
    // The folder holding "examples/gallery" for a program at `programPath`:
    // "../share/doc/ambrel" from its folder, else the nearest folder above
    // it with "examples/gallery" (a build inside the source folder).
    static std::optional<std::string> rootBeside(const std::string& programPath);
    // The root for the running program, or the one set for tests.
    static std::optional<std::string> root();
    static void setRootForTesting(std::optional<std::string> root);

    // The templates under `root`: the guide's order first, then the others by
    // name. Documents outside "examples/gallery" that the guide names are not
    // taken.
    static std::vector<KRInstalledTemplate> templatesIn(const std::string& root);
    // A file's name as a title: "grouped-bars" gives "Grouped bars".
    static std::string titleFromName(const std::string& stem);
};
