#pragma once
// Writing small data files for the file-group tests, and the messages the
// tests expect to have been reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Model/Columns/KRColumnArrays.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace data_file_test {

inline void writeNumbers(VQDataStorage& f, const std::string& name, const std::vector<double>& values) {
    auto a = VQDoubleArrayContainer::createArrayOfLength(int64_t(values.size()));
    std::copy(values.begin(), values.end(), a->mutableDoublePointer());
    ASSERT_TRUE(f.writeDoubleArray(*a, name));
}

// A table description under `base`: "y", a list of numbers, and "z", a single number.
inline void writeTableDescription(VQDataFile& f, const std::string& base) {
    EXPECT_TRUE(f.writeNumber(2.0, base + "_N"));
    EXPECT_TRUE(f.writeString("y", base + "_1N") && f.writeString("List of Numbers", base + "_1T"));
    EXPECT_TRUE(f.writeString("z", base + "_2N") && f.writeString("Single Number", base + "_2T"));
}

// A binary data file of numbers "x", texts "s", a single number "one" of
// the given type and a table "T" of the description above.
inline void writeMeasuredFile(const std::string& path, const std::string& singleNumberType) {
    auto f = VQDataFile::openNewFileWithName(path);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->writeString("List of Numbers", "Seq_x") && f->writeDoubleArray(*krcol::numbersFrom({1, 2}), "x"));
    EXPECT_TRUE(f->writeString("List of Strings", "Seq_s") &&
                f->writeCharacterArray(*krcol::bytesFrom(std::string("a\0b\0", 4)), "s"));
    EXPECT_TRUE(f->writeString(singleNumberType, "Seq_one") && f->writeNumber(3.0, "one"));
    writeTableDescription(*f, "SeqInfo_T");
    EXPECT_TRUE(f->writeString("Table", "Seq_T") && f->writeDoubleArray(*krcol::numbersFrom({7}), "y"));
    f->addIndexBlock();
    f->closeFile();
}

inline std::vector<std::string> shownMessages() {
    std::vector<std::string> out;
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        out.push_back(m.shortDescription());
    return out;
}

}  // namespace data_file_test
