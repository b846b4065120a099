#pragma once
// Workbooks made for the tests by the Python libraries a user's scripts
// would write them with (openpyxl for xlsx, xlwt for xls), in a fresh
// temporary folder that goes with the object. The libraries are installed
// by scripts/install-deps; a missing one fails the test that needs it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ambrel_test {

class WorkbookFolder {
public:
    WorkbookFolder() {
        dir_ = std::filesystem::temp_directory_path() / ("ambrel-workbooks-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(counter()++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~WorkbookFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

    // Runs the Python script with the folder as its working directory;
    // false (and a test failure) when it fails.
    bool python(const std::string& script) const {
        std::ofstream(dir_ / "make.py") << script;
        const std::string command =
            "cd '" + dir_.string() + "' && /usr/bin/python3 make.py > make.log 2>&1";
        if (std::system(command.c_str()) == 0) return true;
        std::ifstream log(dir_ / "make.log");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        ADD_FAILURE() << "the fixture script failed (run scripts/install-deps):\n" << text;
        return false;
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dir_;
};

}  // namespace ambrel_test
