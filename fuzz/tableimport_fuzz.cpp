// Reads arbitrary bytes as a delimited text file imported into the data
// table: once into an empty table (new columns) and once over a text and a
// number column (targets), the way the batch mode refills a template. Every
// cell of the columns written is then read, so a wrong offset or a row past
// the end of a column shows as a read outside the data.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/DataTable/Columns/KRDataColumnSpecified.h"
#include "app/DataTable/Columns/KRDataColumnString.h"
#include "app/DataTable/DataDocumentTable.h"
#include "app/DataTable/KRImportLines.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

std::string scratchPath() {
    static const std::string path = "/tmp/tableimport_fuzz_" + std::to_string(::getpid()) + ".csv";
    return path;
}

void readAll(DataDocumentTable& table, const DataDocumentTable::IndexSet& written) {
    for (int64_t p : written) {
        AmbrelColumn* c = table.columnNumber(p);
        if (!c) continue;
        c->whichAreIncluded();
        for (int64_t r = 0; r < c->howManyEntries(); ++r) (void)c->stringVersionForRow(r);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const std::string path = scratchPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        DataDocumentTable table(nullptr);
        if (auto written = table.overwriteByImportingFileOverwriteColumnsSingleSheet(path, std::nullopt, std::nullopt))
            readAll(table, *written);
    }
    {
        DataDocumentTable table(nullptr);
        table.addDataColumnAtLocation(KRDataColumnString::createFromListForDocument({"a"}, nullptr), 1);
        table.addDataColumnAtLocation(KRDataColumnSpecified::createFromListForDocument({"1"}, nullptr), 2);
        if (auto written = table.overwriteByImportingFileOverwriteColumnsSingleSheet(
                path, DataDocumentTable::IndexSet{1, 2}, std::nullopt))
            readAll(table, *written);
    }
    std::remove(path.c_str());
    VQMessageCenter::resetForTesting();
    return 0;
}
