#pragma once
// A fresh document controller for each test: the message centre, the
// settings and the file formats reset, the user's data folder (where the
// controller keeps its recent list and looks for the template) a folder of
// the test's own, removed with everything the test wrote there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace controller_test {

struct Fixture : ::testing::Test {
    // The test's folder: "<stem><process>-<test name>" in the temporary folder.
    explicit Fixture(const std::string& stem) {
        VQMessageCenter::resetForTesting();
        VQDataFileFormats::registerAll();
        KRVariableKinds::registerBuiltIn();
        platform::Settings::resetForTesting();
        dir = std::filesystem::temp_directory_path() /
              (stem + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "support");
        const char* old = std::getenv("XDG_DATA_HOME");
        oldData = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (dir / "support").c_str(), 1);
        MBDocumentController::resetForTesting();
    }
    ~Fixture() override {
        MBDocumentController::resetForTesting();
        platform::RunLoop::main().drain();
        if (oldData)
            ::setenv("XDG_DATA_HOME", oldData->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        platform::Settings::resetForTesting();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::optional<std::string> oldData;
};

}  // namespace controller_test
