#pragma once
// Writing small data files for the file-group tests, and the messages the
// tests expect to have been reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace data_file_test {

inline void writeNumbers(VQDataStorage& f, const std::string& name, const std::vector<double>& values) {
    auto a = VQDoubleArrayContainer::createArrayOfLength(int64_t(values.size()));
    std::copy(values.begin(), values.end(), a->mutableDoublePointer());
    ASSERT_TRUE(f.writeDoubleArray(*a, name));
}

inline std::vector<std::string> shownMessages() {
    std::vector<std::string> out;
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        out.push_back(m.shortDescription());
    return out;
}

}  // namespace data_file_test
