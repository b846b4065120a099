#pragma once
// An engine of the streamed command language driven from the test's thread:
// the bytes are read where they are given, the hand-over runs on the main
// loop, which the test drains, and the output reaches a callback through
// the engine's real output thread. Documents are made by the real document
// controller, in a home folder of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/TestSupport.h"

namespace streaming_test {

using ambrel_test::ScopedEnvironment;

struct Fixture : ::testing::Test {
    Fixture()
        : dir(ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name())),
          home("HOME", (dir / "home").string()),
          data("XDG_DATA_HOME", (dir / "support").string()) {
        std::filesystem::create_directories(dir / "home" / "AmbrelConnect");
        VQMessageCenter::resetForTesting();
        platform::Settings::resetForTesting();
        VQAmbrelApp::registerKinds();
        MBDocumentController::resetForTesting();
        platform::RunLoop::main().drain();
        engine = KRStreamingCommunication::create(KRStreamingCommunication::kStandardInName);
        engine->setOutputCallback([this](const std::string& bytes) {
            std::lock_guard<std::mutex> guard(outputLock);
            output += bytes;
        });
    }
    ~Fixture() override {
        engine->stop();
        engine.reset();
        MBDocumentController::resetForTesting();
        platform::RunLoop::main().drain();
        platform::Settings::resetForTesting();
    }

    // Bytes as they arrive on the engine's thread, then every entry they
    // queued executed on the main thread.
    void send(const std::string& bytes) {
        engine->newDataAvailable(bytes);
        platform::RunLoop::main().drain();
        engine->emptyQueNow();
    }
    // Everything written to the output so far.
    std::string out() {
        engine->flushOutput();
        std::lock_guard<std::mutex> guard(outputLock);
        return output;
    }
    std::vector<std::string> results() const {
        std::vector<std::string> texts;
        for (const auto& r : engine->listOfCommandsAndResults()) texts.push_back(r.result.value_or("<none>"));
        return texts;
    }
    std::string lastResult() const {
        const auto& all = engine->listOfCommandsAndResults();
        return all.empty() ? std::string("<nothing>") : all.back().result.value_or("<none>");
    }
    // The result of one more line.
    std::string resultOf(const std::string& line) {
        const size_t before = engine->listOfCommandsAndResults().size();
        send(line + "\n");
        if (engine->listOfCommandsAndResults().size() == before) return "<nothing recorded>";
        return lastResult();
    }
    AmbrelDocument* document() const { return engine->currentFile(); }
    // The cells of a column as text ("" for an empty cell).
    static std::vector<std::string> cells(AmbrelColumn& column) {
        std::vector<std::string> texts;
        for (int64_t row = 0; row < column.howManyEntries(); ++row) texts.push_back(column.stringVersionForRow(row).value_or(""));
        return texts;
    }
    AmbrelColumn* column(const std::string& name) const {
        return document() ? KRStreamingCommunication::columnWithNameInTable(name, document()->dataTable()) : nullptr;
    }
    void writeConnectFile(const std::string& name, const std::string& text) {
        std::ofstream(dir / "home" / "AmbrelConnect" / name) << text;
    }

    std::filesystem::path dir;
    ScopedEnvironment home, data;
    std::shared_ptr<KRStreamingCommunication> engine;
    std::mutex outputLock;
    std::string output;
};

}  // namespace streaming_test
