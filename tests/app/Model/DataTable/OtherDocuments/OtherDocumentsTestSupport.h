#pragma once
// Fixture files made by independent writers (Python's struct, plistlib and
// numpy, ncgen) in a temporary folder, and short looks into a result.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "app/Model/DataTable/OtherDocuments/KRImportedColumns.h"

namespace other_documents_test {

struct Folder : ::testing::Test {
    Folder() {
        folder = std::filesystem::temp_directory_path() /
                 ("ambrel-otherdocs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~Folder() override { std::filesystem::remove_all(folder); }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Runs the Python script with the output path as sys.argv[1]; answers what it printed.
    std::string python(const std::string& script, const std::string& output) const {
        const std::string file = path("make.py");
        std::ofstream(file) << script;
        return run("/usr/bin/python3 '" + file + "' '" + output + "' 2>&1");
    }
    static std::string run(const std::string& command) {
        std::string out;
        if (FILE* p = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t got;
            while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, got);
            ::pclose(p);
        }
        return out;
    }

    std::filesystem::path folder;
};

inline const KRImportedColumns::Numbers& numbers(const KRImportedColumns& r, size_t i) {
    return std::get<KRImportedColumns::Numbers>(r.columns.at(i));
}
inline const KRImportedColumns::Texts& texts(const KRImportedColumns& r, size_t i) {
    return std::get<KRImportedColumns::Texts>(r.columns.at(i));
}

}  // namespace other_documents_test
