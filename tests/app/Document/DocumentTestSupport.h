#pragma once
// A document with real columns, variables and graphs, in a scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "tests/app/AppTestSupport.h"

namespace document_test {

// The examples/ folder of the source tree.
inline std::filesystem::path examplesFolder() {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "examples";
}

struct Fixture : ::testing::Test {
    Fixture() {
        app_test::clearMessages();
        KRDependencyBase::resetForTesting();
        VQDataFileFormats::registerAll();
        KRVariableKinds::registerBuiltIn();
        platform::RunLoop::main().drain();
        // A parameterised test's name holds a slash ("Name/3"): one folder, not two.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder = std::filesystem::temp_directory_path() / ("ambrel-doc-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~Fixture() override {
        platform::RunLoop::main().drain();
        std::error_code ec;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(folder, ec);
    }

    static std::shared_ptr<KRDataColumnSpecified> numbers(AmbrelDocument& doc, const std::string& name,
                                                          const std::vector<std::string>& cells) {
        auto c = KRDataColumnSpecified::createFromListForDocument(cells, &doc);
        c->setName(name);
        doc.dataTable().appendColumnRecordUndo(c, false);
        return c;
    }
    static std::shared_ptr<KRDataColumnString> texts(AmbrelDocument& doc, const std::string& name,
                                                     const std::vector<std::string>& cells) {
        auto c = KRDataColumnString::createFromListForDocument(cells, &doc);
        c->setName(name);
        doc.dataTable().appendColumnRecordUndo(c, false);
        return c;
    }
    static std::vector<std::string> cells(AmbrelColumn* c) {
        std::vector<std::string> out;
        for (int64_t r = 0; r < c->howManyEntries(); ++r) out.push_back(c->stringVersionForRow(r).value_or(""));
        return out;
    }
    static std::vector<std::string> columnNames(AmbrelDocument& doc) {
        std::vector<std::string> out;
        for (AmbrelColumn* c : doc.dataTable().allColumns())
            if (!c->isRowNumberColumn()) out.push_back(c->name().value_or(""));
        return out;
    }

    // "Graphs/<name>.plist", the file of the n-th graph (from 0, group
    // markers not counted) that a package's contents refer to; empty when
    // there is none.
    static std::string graphFile(const std::filesystem::path& package, size_t n) {
        auto content = platform::PropertyListCodec::readFile(package / "Content.plist");
        const platform::PropertyList* views = content ? content->get("Drawing Views") : nullptr;
        if (!views) return {};
        for (const platform::PropertyList& v : views->asArray())
            if (const platform::PropertyList* name = v.get("File Name"); name && name->isString() && n-- == 0)
                return "Graphs/" + name->asString() + ".plist";
        return {};
    }

    std::filesystem::path folder;
};

// The graph list as "A B [ C ]": graphs by their names ("?" without one),
// groups by brackets.
inline std::string graphListShape(AmbrelDocument& doc) {
    std::string out;
    for (const auto& e : doc.listOfAllGraphs()) {
        if (!out.empty()) out += " ";
        if (auto* g = dynamic_cast<KRGraphEntry*>(e.get()))
            out += g->name().empty() ? "?" : g->name();
        else
            out += e->entryType() == "Group Open" ? "[" : "]";
    }
    return out;
}

// A number slider of the document over the range, at the value, with its
// range applied as its view would.
inline KRParameterSlider& slider(AmbrelDocument& doc, const std::string& name, const std::string& range,
                                 double value) {
    auto* s = dynamic_cast<KRParameterSlider*>(doc.createNumberSlider(name, nullptr));
    EXPECT_NE(s, nullptr);
    s->setRangeStringRecordUndo(range, false);
    s->setReturnValue();
    s->containingView();
    s->adjustSliderRange();
    s->setNumberRecordUndo(value, false);
    return *s;
}

}  // namespace document_test
