// Converting a JSON array of records into a data file, the measurement
// bench/json_conversion_vs_pandas.sh sets beside pandas: the file is read
// and parsed, the path entries of the record members (t and value numbers,
// name text, flag number from true/false, nested pos.x number) gather their
// columns, and the table is written into a new data file that is closed
// (synced and renamed into place). Making the entries and removing the
// output of the run before are outside the time.
//   bench_json_conversion --once <file.json> <out.qxbin>   its time in ms and the rows written
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Model/Columns/GroupFromFile/KRConvertToDataFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Parser.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"

using platform::PropertyList;

namespace {
PropertyList step(const char* type, const char* name = nullptr) {
    PropertyList s = PropertyList::dictionary();
    s.set("Type", PropertyList::string(type));
    if (name) s.set("Name", PropertyList::string(name));
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_json_conversion --once <file.json> <out.qxbin>\n");
        return 2;
    }
    VQDataFileFormats::registerAll();
    const std::string out = argv[3];
    std::filesystem::remove(out);
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    const std::pair<const char*, int> members[] = {{"t", 0}, {"value", 0}, {"name", 1}, {"flag", 0}};
    PropertyList saved = PropertyList::array();
    for (const auto& [name, type] : members) {
        auto e = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
        e->setReference(PropertyList::array({step("Array"), step("Dictionary"), step("Value", name)}));
        e->setEntryType(type);
        saved.push(e->propertyList(PropertyList()));
    }
    auto x = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
    x->setReference(PropertyList::array({step("Array"), step("Dictionary"), step("Dictionary", "pos"), step("Value", "x")}));
    saved.push(x->propertyList(PropertyList()));
    editor->setFromPropertyList(saved);

    const auto start = std::chrono::steady_clock::now();
    auto file = VQDataFile::openNewFileWithName(out);
    if (!file) return 1;
    editor->writeTableDefinitionToFileWithName(*file, "Var");
    auto reading = std::make_shared<KRConvertToDataFile_ConvertJSONToPropertyList>(argv[2]);
    std::shared_ptr<KRConvertPlistConvertAndSaveTable> saving = editor->createParserForImport();
    saving->setDataFileTableName(file, "Var_0");
    saving->setPropertySource(reading);
    reading->main();
    if (!reading->convertedPropertyList()) return 1;
    if (!saving->main()) return 1;
    const int64_t rows = file->readNumber("Var_0_R") ? int64_t(file->readNumber("Var_0_R")->doubleValue()) : -1;
    file->closeFile();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.1f %lld\n", ms, static_cast<long long>(rows));
    return 0;
}
