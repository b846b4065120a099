/*
 * Finds the folder that holds the starter gallery and turns its documents into records with title,
 * description and picture. The guide is cut into sections, and a section belongs to a document
 * only through the "-script" command line it contains, not through its heading or picture name.
 * Documents are gathered in a map by name first, taken out of it in the guide's order, and what
 * remains follows by name. File errors go to error codes, so a missing gallery gives an empty list
 * and a missing guide gives records titled from file names.
 */
#include "app/Settings/Templates/KRInstalledTemplates.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* kGalleryFolder = "examples/gallery";
constexpr const char* kGuide = "docs/gallery.md";
constexpr const char* kEnding = ".ambrls";

std::mutex& rootLock() {
    static std::mutex m;
    return m;
}
// The outer optional is empty until a test sets a root. An inner nullopt is a test's way of saying
// that there is no gallery.
std::optional<std::optional<std::string>>& testRoot() {
    static std::optional<std::optional<std::string>> root;
    return root;
}

// With the error code a missing or unreadable folder answers false instead of throwing.
bool holdsGallery(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder / kGalleryFolder, ec);
}

// One "## " section of the guide.
struct Section {
    std::string title, picture, description, stem;
    // The first text line sets inDescription and the next blank line sets descriptionDone, so
    // blank lines ahead of the text do not end it.
    bool inDescription = false, descriptionDone = false;
};

// The picture of a line "![Title](images/gallery/name.png)", relative to the guide's folder.
std::string pictureOf(const std::string& line) {
    const size_t open = line.find("](");
    if (line.rfind("![", 0) != 0 || open == std::string::npos) return {};
    // For "![Bars](images/gallery/bars.png)" open is 6 and close is 31, so 23 characters from
    // position 8 are the path.
    const size_t close = line.find(')', open);
    return close == std::string::npos ? std::string() : line.substr(open + 2, close - open - 2);
}

// The gallery template a command line runs ("-script examples/gallery/name.ambrls").
std::string stemOfScript(const std::string& line) {
    const std::string flag = "-script ";
    const size_t at = line.find(flag);
    if (at == std::string::npos) return {};
    const size_t start = at + flag.size();
    // When no space follows, find gives npos, and the huge count left after the subtraction makes
    // substr run to the end of the line.
    const std::string path = line.substr(start, line.find(' ', start) - start);
    const fs::path script(path);
    // The parent must match exactly: a script in a subfolder of the gallery, or one written with a
    // leading "./", is refused.
    if (script.parent_path() != kGalleryFolder || script.extension() != kEnding) return {};
    return script.stem().string();
}

// The first script and the first picture of a section win. Both are looked for before the early
// return, because they may stand after the description.
void takeLine(Section& section, const std::string& line) {
    if (const std::string stem = stemOfScript(line); !stem.empty() && section.stem.empty()) section.stem = stem;
    if (section.picture.empty()) section.picture = pictureOf(line);
    if (section.descriptionDone) return;
    const bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
    if (blank) {
        if (section.inDescription) section.descriptionDone = true;
        return;
    }
    // Picture lines and lines indented by four spaces are left out of the description, but they do
    // not end it as a blank line does.
    if (line.rfind("![", 0) == 0 || line.rfind("    ", 0) == 0) return;
    if (!section.description.empty()) section.description += ' ';
    section.description += line;
    section.inDescription = true;
}

std::vector<Section> readGuide(const fs::path& guide) {
    std::vector<Section> sections;
    std::ifstream in(guide);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // "### " does not match, so smaller headings stay inside their section. Lines before the
        // first "## " have no section and are dropped.
        if (line.rfind("## ", 0) == 0) {
            sections.push_back({});
            sections.back().title = line.substr(3);
        } else if (!sections.empty()) {
            takeLine(sections.back(), line);
        }
    }
    return sections;
}

}  // namespace

std::optional<std::string> KRInstalledTemplates::rootBeside(const std::string& programPath) {
    const fs::path folder = fs::path(programPath).parent_path();
    if (const fs::path installed = folder.parent_path() / "share" / "doc" / "ambrel"; holdsGallery(installed))
        return installed.string();
    for (fs::path above = folder; !above.empty(); above = above.parent_path()) {
        if (holdsGallery(above)) return above.string();
        // The parent of "/" is "/" itself, so without this stop the walk up from an absolute path
        // would never end.
        if (above == above.parent_path()) break;
    }
    return std::nullopt;
}

std::optional<std::string> KRInstalledTemplates::root() {
    {
        std::lock_guard<std::mutex> guard(rootLock());
        if (testRoot()) return *testRoot();
    }
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    std::optional<std::string> found = ec ? std::nullopt : rootBeside(program.string());
#ifdef AMBREL_CONFIGURED_SOURCE_DIR
    // A build made outside the sources (cmake -B ~/build) finds them where it was configured.
    if (!found && holdsGallery(AMBREL_CONFIGURED_SOURCE_DIR)) found = AMBREL_CONFIGURED_SOURCE_DIR;
#endif
    return found;
}

void KRInstalledTemplates::setRootForTesting(std::optional<std::string> root) {
    std::lock_guard<std::mutex> guard(rootLock());
    // The outer optional is filled even when root is nullopt, so root() then answers none; it does
    // not go back to the normal search.
    testRoot().emplace(std::move(root));
}

std::string KRInstalledTemplates::titleFromName(const std::string& stem) {
    std::string title = stem;
    std::replace_if(title.begin(), title.end(), [](char c) { return c == '-' || c == '_'; }, ' ');
    // toupper is undefined for negative values, which bytes beyond ASCII are where char is signed.
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return title;
}

std::vector<KRInstalledTemplate> KRInstalledTemplates::templatesIn(const std::string& root) {
    const fs::path gallery = fs::path(root) / kGalleryFolder;
    std::map<std::string, std::string> documents;  // by name: a std::map walks them in order
    std::error_code ec;
    for (fs::directory_iterator it(gallery, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == kEnding && it->is_regular_file(ec))
            documents[it->path().stem().string()] = it->path().string();
    const fs::path guide = fs::path(root) / kGuide;
    std::vector<KRInstalledTemplate> found;
    // A document leaves the map once it is taken, so a second section naming it adds nothing, nor
    // does a section whose document does not exist.
    auto take = [&](const std::string& stem, KRInstalledTemplate made) {
        auto document = documents.find(stem);
        if (document == documents.end()) return;
        made.path = document->second;
        if (made.title.empty()) made.title = titleFromName(stem);
        if (made.picture.empty()) made.picture = (guide.parent_path() / "images" / "gallery" / (stem + ".png")).string();
        // This also clears a picture the guide names but the disk lacks; the default picture path
        // is not tried in its place.
        if (!fs::is_regular_file(made.picture, ec)) made.picture.clear();
        found.push_back(std::move(made));
        // The erase comes last because in the closing loop stem refers to this very key. It is
        // also what lets that loop end.
        documents.erase(document);
    };
    for (const Section& section : readGuide(guide))
        if (!section.stem.empty())
            take(section.stem, {{}, section.title, section.description,
                                section.picture.empty() ? std::string() : (guide.parent_path() / section.picture).string()});
    while (!documents.empty()) take(documents.begin()->first, {});
    return found;
}
