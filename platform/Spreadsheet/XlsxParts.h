#pragma once
// The parts of an xlsx workbook other than its sheets: relationships, the
// workbook's sheet list and date system, shared strings, styles and the
// theme's colours. Each is an expat handler filled while its member is read.
#include <string>
#include <vector>

#include "platform/Spreadsheet/Spreadsheet.h"
#include "platform/Spreadsheet/XmlStream.h"

namespace platform::Spreadsheet::detail {

struct Relationship {
    std::string id, type, target;
};

class RelationshipsHandler : public XmlHandler {
public:
    std::vector<Relationship> relationships;
    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view) override {}
};

// A member path from a relationship's target, relative to the folder of the
// part that names it (an absolute target from the package's root); "." and
// ".." resolved, never above the root (empty when it would be).
std::string resolveTarget(const std::string& partFolder, const std::string& target);

class WorkbookHandler : public XmlHandler {
public:
    struct SheetEntry {
        std::string name, relationshipId;
        bool hasName = false;
    };
    std::vector<SheetEntry> sheets;
    bool date1904 = false;
    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view) override { --depth_; }

private:
    // Elements open around the current one: the date system is the
    // workbook's own workbookPr (a child of the root), not the
    // namespaced ones that extensions carry further down.
    int depth_ = 0;
};

class SharedStringsHandler : public XmlHandler {
public:
    explicit SharedStringsHandler(std::vector<std::string>& texts) : texts_(texts) {}
    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;
    void text(const char* text, int length) override;

private:
    std::vector<std::string>& texts_;
    std::string current_;
    bool inItem_ = false, inText_ = false;
    int phonetic_ = 0;
};

// Colours of the theme in the order cells name them: light 1, dark 1,
// light 2, dark 2, accents 1 to 6, the two link colours.
class ThemeHandler : public XmlHandler {
public:
    std::vector<int> colors;  // packed
    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;

private:
    std::vector<int> scheme_;  // in the file's order: dark 1, light 1, dark 2, light 2, …
    int depth_ = 0;            // inside the colour scheme
    bool inScheme_ = false;
};

class StylesHandler : public XmlHandler {
public:
    explicit StylesHandler(const std::vector<int>& themeColors) : theme_(themeColors) {}
    std::vector<Format> formats;
    std::vector<Font> fonts;
    std::vector<std::pair<int, std::string>> custom;
    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;
    // After the parse: the formats' font, fill and border indexes resolved
    // and checked; false (with failure()) when one names nothing.
    bool resolve();

private:
    int colorOf(const char** attributes) const;
    const std::vector<int>& theme_;
    struct Fill {
        int pattern = 0, foreground = 0, background = 0;
    };
    struct Borders {
        Border left, right, top, bottom;
    };
    struct Pending {
        int font = 0, fill = 0, border = 0;
    };
    std::vector<Fill> fills_;
    std::vector<Borders> borders_;
    std::vector<Pending> pending_;
    std::vector<std::string> stack_;
    Border* side_ = nullptr;
};

}  // namespace platform::Spreadsheet::detail
