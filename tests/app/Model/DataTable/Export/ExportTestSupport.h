#pragma once
// A table with columns of each stored kind, a temporary folder for exported
// files, and Python run on a file to read it back.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/DataTable/Export/KRTableExporter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace export_test {

struct ExportFixture : table_test::Fixture {
    ExportFixture() {
        folder = std::filesystem::temp_directory_path() /
                 ("ambrel-export-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~ExportFixture() override { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // An export to the file by its ending, waited for; whether it succeeded.
    bool exportAndWait(const std::vector<AmbrelColumn*>& columns, const std::optional<std::vector<int64_t>>& rows,
                       const std::string& file) {
        const bool started = table().exportColumns(columns, rows, file);
        table().exporter().waitUntilFinished();
        return started && table().exporter().lastFailure().empty();
    }

    // A number column without row texts of its own (its values are written by
    // the text form's number formatting); missing rows are NaN here.
    std::shared_ptr<KRDataColumnBinary> values(const std::string& name, const std::vector<double>& v) {
        auto numbers = VQDoubleArrayContainer::createArrayOfLength(v.size());
        auto mask = VQCharacterArrayContainer::createArrayOfLength(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            numbers->mutableDoublePointer()[i] = std::isnan(v[i]) ? 0 : v[i];
            mask->mutableCharPointer()[i] = std::isnan(v[i]) ? 0 : 1;
        }
        auto c = KRDataColumnBinary::createWithNumbersMaskLength(numbers, mask, int64_t(v.size()), &doc);
        table().addDataColumnAtLocation(c, table().numberOfColumns());
        c->setName(name);  // after: an empty name stays empty (as a name the user cleared)
        return c;
    }
    std::shared_ptr<KRDataColumnDate> dates(const std::string& name, const std::vector<std::string>& cells) {
        auto c = KRDataColumnDate::createFromListForDocument(cells, &doc);
        table().addDataColumnAtLocation(c, table().numberOfColumns());
        c->setName(name);  // after: an empty name stays empty (as a name the user cleared)
        return c;
    }

    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The files in the folder (a failed save must leave no temporary file).
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Runs /usr/bin/python3 with the script and the file as sys.argv[1].
    static std::string python(const std::string& script, const std::string& file) {
        const std::string scriptFile = file + ".py";
        std::ofstream(scriptFile) << script;
        const std::string command = "/usr/bin/python3 '" + scriptFile + "' '" + file + "' 2>&1";
        std::string output;
        if (FILE* p = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t got;
            while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, got);
            ::pclose(p);
        }
        std::filesystem::remove(scriptFile);
        return output;
    }

    std::filesystem::path folder;
};

}  // namespace export_test
