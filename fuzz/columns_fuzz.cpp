// Reads arbitrary bytes as a document's column data file and as a column
// file of a package: every entry is handed to the number, text, date and
// binary columns the way a document reader names them ("utf8", "labels
// utf8" with "offsets", "Data" with "Mask"), and the same bytes are read as a
// raw UTF-8 column file. Every value, text and unique text of the columns
// made is then read, so a wrong size, an offset past the end or an index past
// the unique texts shows as a read outside the data.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzMessages.h"
#include "fuzz/FuzzScratch.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

std::string scratchPath(const char* ending) {
    return ambrel_fuzz::privateScratchPath("columns_fuzz", ("input" + std::string(ending)).c_str());
}

void readAll(AmbrelColumn& c) {
    const int64_t n = c.howManyEntries();
    for (int64_t i = 0; i < n && i < 2000; ++i) {
        c.stringVersionForRow(i);
        c.editStringVersionForRow(i);
    }
    if (c.isNumberColumn()) {
        auto v = c.numberVersion();
        auto m = c.whichAreIncluded();
        volatile double sum = 0;
        for (int64_t i = 0; i < n && i < v->length() && i < m->length(); ++i) sum = sum + (m->valueAtIndex(uint64_t(i)) ? v->valueAtIndex(uint64_t(i)) : 0);
    }
    if (c.isStringColumn()) {
        c.uniqueStringValues();
        c.numberOfStringInUniqueList();
        c.stringList();
        c.utf8Bytes();
    }
    c.removeRowNumbers({0});
}

platform::PropertyList names(std::initializer_list<std::pair<const char*, std::string>> entries) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    for (const auto& [k, v] : entries) p.set(k, platform::PropertyList::string(v));
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        VQMessageCenter::setSharedCenter(std::make_shared<VQMessageCenter>());
        return true;
    }();
    (void)once;
    const std::string path = scratchPath(".qxbin");
    ambrel_fuzz::writeBytes(path, data, size);

    if (auto file = VQDataFile::openFileName(path)) {
        std::vector<std::string> all = file->variablesNames();
        if (all.size() > 12) all.resize(12);
        for (const auto& name : all) {
            auto number = KRDataColumnSpecified::createEmptyFor(nullptr);
            number->setFromPropertyListDataFile(names({{"utf8", name}}), *file);
            readAll(*number);
            auto date = KRDataColumnDate::createEmptyFor(nullptr);
            date->setFromPropertyListDataFile(names({{"utf8", name}}), *file);
            readAll(*date);
            auto text = KRDataColumnString::createEmptyFor(nullptr);
            text->setFromPropertyListDataFile(names({{"utf8", name}}), *file);
            readAll(*text);
            for (const auto& other : all) {
                auto compact = KRDataColumnString::createEmptyFor(nullptr);
                compact->setFromPropertyListDataFile(names({{"labels utf8", name}, {"offsets", other}}), *file);
                readAll(*compact);
                auto binary = KRDataColumnBinary::createEmptyFor(nullptr);
                binary->setFromPropertyListDataFile(names({{"Data", name}, {"Mask", other}}), *file);
                readAll(*binary);
            }
        }
    }

    // The same bytes as a raw UTF-8 column file of a package.
    auto stream = AmbrelColumn::readUTF8FromFile(path);
    if (auto text = KRDataColumnString::createWithUTF8OffsetsForDocument(stream, nullptr, nullptr)) readAll(*text);
    auto number = KRDataColumnSpecified::createWithUTF8OffsetsForDocument(stream, nullptr, nullptr);
    readAll(*number);
    ::unlink(path.c_str());
    ambrel_fuzz::forgetMessages();
    return 0;
}
