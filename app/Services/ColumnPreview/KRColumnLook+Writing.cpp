// The template documents of the column preview, made through the embedding
// interface: a new document (its row-number column "#" first), the data
// columns of the template's kinds, and the commands that draw them (a bars
// command draws a bar row for each number column after its categories).
#include <filesystem>
#include <utility>

#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBBarsCommand.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/ColumnPreview/KRColumnLook.h"

namespace {

struct Command {
    const char* type;  // the creation name of the embedding interface
    std::vector<std::pair<const char*, int>> columns;  // entry, column index (0 is "#")
};
struct Template {
    std::string name;
    std::vector<const char*> columnTypes;  // after "#"
    std::vector<Command> commands;
};

std::vector<Template> templates() {
    std::vector<Template> all;
    for (int n = 1; n <= int(KRColumnLook::kMostLines); ++n) {
        Template t{"Line " + std::to_string(n), {}, {}};
        for (int i = 1; i <= n; ++i) {
            t.columnTypes.push_back("Binary");
            t.commands.push_back({"Plot", {{"X", 0}, {"Y", i}}});
        }
        all.push_back(std::move(t));
    }
    all.push_back({"Text", {"String"}, {{"Bars", {{"Categories", 1}}}}});
    all.push_back({"Histogram", {"Binary"}, {{"Histogram", {{"Data", 1}}}}});
    for (int k = 1; k <= 3; ++k) {
        Template t{"Bars " + std::to_string(k), {"String"}, {{"Bars", {{"Categories", 1}}}}};
        for (int i = 0; i < k; ++i) t.columnTypes.push_back("Binary");
        all.push_back(std::move(t));
    }
    const char* const scatters[] = {"Scatter", "Scatter 3", "Scatter 4"};
    for (int k = 1; k <= 3; ++k) {
        Template t{scatters[k - 1], {"Binary"}, {}};
        for (int i = 0; i < k; ++i) {
            t.columnTypes.push_back("Binary");
            t.commands.push_back({"Scatter", {{"X", 1}, {"Y", 2 + i}}});
        }
        all.push_back(std::move(t));
    }
    return all;
}

bool writeTemplate(const Template& t, const std::filesystem::path& folder, std::string* error) {
    auto controller = MBController::createEmpty();
    for (size_t i = 0; i < t.columnTypes.size(); ++i)
        if (!controller->addDataColumnWithNameType("Column " + std::to_string(i + 1), t.columnTypes[i])) {
            if (error) *error = "Could not add a column to \"" + t.name + "\"";
            return false;
        }
    for (const Command& c : t.commands) {
        auto command = controller->addDrawingCommandWithType(c.type);
        if (!command) {
            if (error) *error = std::string("Could not add the command \"") + c.type + "\" to \"" + t.name + "\"";
            return false;
        }
        for (const auto& [entry, index] : c.columns) command->selectColumnForEntry(controller->dataColumnAtIndex(index), entry);
        // A bars command has one bar row for each column after its categories.
        if (auto bars = std::dynamic_pointer_cast<MBBarsCommand>(command); bars && t.columnTypes.size() > 1) {
            std::vector<std::shared_ptr<MBDataColumn>> values;
            for (size_t i = 2; i <= t.columnTypes.size(); ++i) values.push_back(controller->dataColumnAtIndex(int64_t(i)));
            bars->setColumns(values);
        }
    }
    return controller->writeToPath((folder / (t.name + ".ambrl")).string(), error);
}

}  // namespace

bool KRColumnLook::writeTemplates(const std::string& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "Could not make the folder \"" + folder + "\": " + ec.message();
        return false;
    }
    for (const Template& t : templates())
        if (!writeTemplate(t, folder, error)) return false;
    return true;
}
