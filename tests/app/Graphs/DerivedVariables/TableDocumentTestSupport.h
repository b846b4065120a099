#pragma once
// A document with a real data table (for variables that read column groups)
// and a variable list, and the base of fixtures over it: readers that count
// the changes they hear, released with the variables at the end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/Graphs/DerivedVariables/DerivedTestSupport.h"

namespace derived_test {

class TableVariableDocument : public variables_test::VariableDocument {
public:
    TableVariableDocument() : dataTable(this) {}
    ~TableVariableDocument() override { dataTable.setDocument(nullptr); }
    KRDataTableLink* table() override { return &dataTable; }
    DataDocumentTable dataTable;
};

struct TableVariableFixture : ::testing::Test {
    TableVariableFixture() {
        app_test::clearMessages();
        KRDependencyBase::resetForTesting();
        platform::Pasteboard::resetForTesting();
        KRVariableKinds::registerBuiltIn();
        KRDerivedVariableKinds::registerBuiltIn();
    }
    ~TableVariableFixture() override {
        for (auto& r : readers) r->setDocument(nullptr);
        doc.detachAll();
        platform::RunLoop::main().drain();
    }
    std::shared_ptr<variables_test::Reader> readerOf(KRDependencyBase& supplier) {
        auto r = std::make_shared<variables_test::Reader>();
        r->setDocument(&doc);
        r->connectAsSupplier(&supplier);
        readers.push_back(r);
        return r;
    }

    TableVariableDocument doc;
    std::vector<std::shared_ptr<variables_test::Reader>> readers;
};

}  // namespace derived_test
