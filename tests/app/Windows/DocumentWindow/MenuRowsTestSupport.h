/*
 * Puts a window of 1000 by 700 over a fresh document, then adds the columns a and b and picks up
 * the current graph, so a test starts with data and a graph already there. Built-in variable kinds
 * are registered and the shared preferences reset before the document is made. Tests go through
 * validate(), which sends an action name to the window and returns its answer. The window is built
 * on a reference to the document, so the document has to outlive it.
 */
#pragma once
// A document window over an empty document with two number columns and its
// first graph, for the tests of the window's menu rows: a menu item's
// validation by the window.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Menu.h"

namespace document_window_test {

struct MenuRowsFixture : ::testing::Test {
    MenuRowsFixture() {
        KRVariableKinds::registerBuiltIn();
        KRPreferencesController::sharedPreferences().resetForTesting();
        doc = AmbrelDocument::makeEmpty(false);
        window = std::make_unique<DataDocument>(*doc, platform::GraphicsSize{1000, 700});
        window->adjustViewsInContentView();
        a = KRDataColumnSpecified::createFromListForDocument({"1", "2"}, doc.get());
        b = KRDataColumnSpecified::createFromListForDocument({"3", "4"}, doc.get());
        doc->dataTable().insertColumnsAt({a, b}, 1, false);
        graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    }
    // The graph lets go of its draw view while the window still exists. The run loop is drained
    // once the window is gone but before the members are destroyed, so queued work still finds the
    // document.
    ~MenuRowsFixture() override {
        if (graph) graph->setDrawView(nullptr);
        window.reset();
        platform::RunLoop::main().drain();
    }
    // Pass `into` to look afterwards at what validation did to the item itself; its action is
    // overwritten with the one asked about. Without it a throwaway item is used.
    std::optional<bool> validate(const std::string& action, platform::MenuItem* into = nullptr) {
        auto item = platform::MenuItem::create("");
        item->setAction(action);
        platform::MenuItem& used = into ? *into : *item;
        used.setAction(action);
        return window->validateMenuItem(used);
    }
    std::unique_ptr<AmbrelDocument> doc;
    std::unique_ptr<DataDocument> window;
    std::shared_ptr<KRDataColumnSpecified> a, b;
    // Not owned, and null if the current graph is of another type, which is why the destructor
    // tests it.
    DataDocumentDrawingGraph* graph = nullptr;
};

}  // namespace document_window_test
