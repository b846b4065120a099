#pragma once
// netCDF fixtures made from CDL text with ncgen, and ncdump's view of a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace netcdf_test {

inline std::string run(const std::string& command) {
    std::string out;
    std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, got);
    const int status = ::pclose(p);
    EXPECT_EQ(status, 0) << command << "\n" << out;
    return out;
}

// Writes the CDL text beside `path` and makes the file with ncgen; `kind` is
// ncgen's format number (1 classic, 2 64-bit offset, 3 netCDF-4, 5 64-bit data).
inline std::string makeNetCDF(const std::filesystem::path& path, const std::string& cdl, int kind = 1) {
    // The text goes beside the folder, so that folder listings see only the file.
    const std::string source = path.parent_path().string() + "-" + path.filename().string() + ".cdl";
    std::ofstream(source) << cdl;
    run("/usr/bin/ncgen -k " + std::to_string(kind) + " -o '" + path.string() + "' '" + source + "'");
    return path.string();
}

inline bool hasMessage(const std::string& text) {
    for (auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() == text) return true;
    return false;
}

template <class C>
std::vector<double> valuesOf(const std::shared_ptr<C>& c) {
    std::vector<double> out;
    if (!c) return out;
    auto p = static_cast<const typename C::ElementType*>(c->rawBytes());
    for (int64_t i = 0; i < c->length(); ++i) out.push_back(double(p[i]));
    return out;
}

}  // namespace netcdf_test
