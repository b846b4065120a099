#pragma once
// What the tests of the command wrappers share: a controller over an empty
// document, its reports, typed views of wrappers and of their inputs, and
// tables of accessor cases.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace mb_wrapper_test {

struct Fixture : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    Fixture() { platform::SystemLog::clearForTesting(); }
    std::vector<std::string> reports() { return platform::SystemLog::recentLines(); }
    template <class W>
    std::shared_ptr<W> as(const std::shared_ptr<MBCommand>& wrapper) {
        auto typed = std::dynamic_pointer_cast<W>(wrapper);
        EXPECT_NE(typed, nullptr);
        return typed;
    }
    template <class T>
    T* input(const std::shared_ptr<MBCommand>& wrapper, const char* entry) {
        return dynamic_cast<T*>(wrapper->command()->objectWithName(entry));
    }
};

// One accessor, the entry it reaches and how that entry reads back.
struct Case {
    const char* what;
    std::function<void()> set;
    std::function<bool()> holds;
};

inline void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        c.set();
        EXPECT_TRUE(c.holds()) << c.what;
    }
}

}  // namespace mb_wrapper_test
