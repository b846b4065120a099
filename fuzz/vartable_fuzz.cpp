// Opens any bytes as a table file and reads its "Var" table the way a file
// group does: member names and types, time values, row counts, the entry of
// every member at every step, and the stacked copies of all steps (row
// counts from the file must never make a copy allocate without bound).
// Every member entry is then read by the columns' readers.
// Stacking runs only while the declared rows stay below 2^20 (the copies
// allocate what the file declares, up to 2^28 rows).
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/FuzzMessages.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileNumber.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileText.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromQXTable.h"
#include "fuzz/FuzzScratch.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

AMBREL_FUZZ_DATA_FOLDER_IN_SCRATCH("vartable_fuzz")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        VQMessageCenter::setSharedCenter(std::make_shared<VQMessageCenter>());
        VQDataFileFormats::registerAll();
        return true;
    }();
    (void)once;
    if (size > 1 << 16) return 0;
    // The group watches the file's folder while it is open.
    static const std::string path = ambrel_fuzz::privateScratchPath("vartable_fuzz", "input.qxtable");
    ambrel_fuzz::writeBytes(path, data, size);

    auto group = KRDataColumnGroupFromQXTable::createEmptyFor(nullptr);
    // The number reader replaces its content at every read: one for the run.
    static const auto number = KRDataColumnFromFileNumber::createEmptyFor(nullptr);
    group->setFileNameRecordUndo(path, false);
    const size_t steps = group->timeValuesInFile().size();
    // Stacked copies allocate the rows the file declares (refused past 2^28);
    // the harness stays within the fuzzer's memory limit.
    int64_t declared = 0;
    if (!group->variablesInFile().empty())
        for (int64_t g : *group->variablesInFile().front().rows) declared += g < 0 ? 0 : std::min<int64_t>(g, 1 << 22);
    const int lastMode = declared <= (1 << 20) ? 2 : 1;
    for (int combine = 1; combine <= lastMode; ++combine) {
        group->setCombineTimesRecordUndo(combine, false);
        for (size_t t = 0; t < steps && t < 64; ++t) {
            group->setTimeValueRecordUndo(group->timeValuesInFile()[t], false);
            for (const auto& v : group->variablesInFile()) {
                auto name = group->nameForElement(v.name);
                auto file = group->dataFileForElement(v.name);
                if (!name || !file) continue;
                number->readInContent(*file, *name);
                KRDataColumnFromFileText::readInContent(*file, *name);
            }
        }
    }
    group->setDocument(nullptr);
    ambrel_fuzz::forgetMessages();
    return 0;
}
