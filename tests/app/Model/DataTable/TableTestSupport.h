#pragma once
// A document that owns a real data table: notices reach the listeners
// registered for them and are logged, replaced columns are logged, and the
// undo manager outlives the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/AppTestSupport.h"

namespace table_test {

class TableDocument : public app_test::TestDocument {
public:
    TableDocument() : dataTable(this) {}
    ~TableDocument() override { dataTable.setDocument(nullptr); }
    KRDataTableLink* table() override { return &dataTable; }
    void sendNotice(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& send) override {
        notices.push_back(notice);
        auto list = listeners[notice];
        for (auto* l : list) send(*l);
    }
    void replacedColumnWithColumn(AmbrelColumn* oldColumn, AmbrelColumn* newColumn) override {
        replaced.emplace_back(oldColumn, newColumn);
    }
    void dataColumnChanged(AmbrelColumn*) override { ++dataChanges; }
    void updateGraphicWhenPossible() override { ++graphicUpdates; }
    void openParameterDrawer() override { ++drawerOpenings; }
    std::string documentFilePath() const override { return filePath; }
    size_t count(KRDocumentNotice notice) const { return size_t(std::count(notices.begin(), notices.end(), notice)); }

    std::vector<KRDocumentNotice> notices;
    std::vector<std::pair<AmbrelColumn*, AmbrelColumn*>> replaced;
    int dataChanges = 0;
    int graphicUpdates = 0;
    int drawerOpenings = 0;
    std::string filePath;
    DataDocumentTable dataTable;
};

struct Fixture : ::testing::Test {
    Fixture() {
        app_test::clearMessages();
        KRDependencyBase::resetForTesting();
        platform::Pasteboard::resetForTesting();
        platform::RunLoop::main().drain();
    }
    ~Fixture() override { platform::RunLoop::main().drain(); }

    DataDocumentTable& table() { return doc.dataTable; }
    std::shared_ptr<KRDataColumnSpecified> numbers(const std::string& name, const std::vector<std::string>& cells) {
        auto c = KRDataColumnSpecified::createFromListForDocument(cells, &doc);
        table().addDataColumnAtLocation(c, table().numberOfColumns());
        c->setName(name);  // after: an empty name stays empty (as a name the user cleared)
        return c;
    }
    std::shared_ptr<KRDataColumnString> texts(const std::string& name, const std::vector<std::string>& cells) {
        auto c = KRDataColumnString::createFromListForDocument(cells, &doc);
        table().addDataColumnAtLocation(c, table().numberOfColumns());
        c->setName(name);  // after: an empty name stays empty (as a name the user cleared)
        return c;
    }
    // A group start named `name` at the end of the table; close() ends the group.
    std::shared_ptr<KRDataColumnCollapserOpen> group(const std::string& name) {
        auto g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        g->setName(name);
        table().addDataColumnAtLocation(g, table().numberOfColumns());
        return g;
    }
    void close() {
        table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (AmbrelColumn* c : table().allColumns()) out.push_back(c->name().value_or(c->type()));
        return out;
    }
    static std::vector<std::string> cells(AmbrelColumn& c) {
        std::vector<std::string> out;
        for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(c.stringVersionForRow(i).value_or("?"));
        return out;
    }

    TableDocument doc;
};

// The item of that title in the menu or its submenus, none when there is none.
inline std::shared_ptr<platform::MenuItem> findItem(const platform::Menu& menu, const std::string& title) {
    for (const auto& i : menu.items()) {
        if (i->title() == title) return i;
        if (i->submenu())
            if (auto inner = findItem(*i->submenu(), title)) return inner;
    }
    return nullptr;
}

// Runs /usr/bin/python3 with the script and the bytes in a file named by
// sys.argv[1]; answers what it printed.
inline std::string runPython(const std::string& script, const std::vector<uint8_t>& input) {
    auto dir = std::filesystem::temp_directory_path() / ("ambrel-table-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "script.py") << script;
    std::ofstream(dir / "input.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
    std::string command = "/usr/bin/python3 '" + (dir / "script.py").string() + "' '" + (dir / "input.bin").string() + "'";
    std::string output;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, got);
        ::pclose(p);
    }
    std::filesystem::remove_all(dir);
    return output;
}

}  // namespace table_test
