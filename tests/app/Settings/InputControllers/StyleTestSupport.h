/*
 * Builds a style sheet with live inputs, places it with a plot command in one graph, and keeps
 * both ready for a test. The sheet's build makes the inputs and passes them through add, which
 * ties them to the sheet and the document and files them by name; recordUndoFor later finds an
 * input again by that name. The fixture clears shared state first, builds second, and on the way
 * out takes the document off what it connected. A test connects its setting with inPlot and turns
 * the run loop with releaseMouse.
 */
#pragma once
// A graph whose style settings hand out their shared colours, main line
// width, dash lists and fonts, and a drawing command in it that owns the
// settings under test: what the colour, line and font settings link to.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRStyleInputSource.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/app/Settings/InputControllers/TokenTestSupport.h"

namespace style_test {

using token_test::TestCommand;

// The style settings: its inputs are connected to it the way a command connects them.
class TestStyle : public KRStyleSettings, public KRStyleInputSource {
public:
    TestStyle() { setSerialNumber(1); }
    std::string className() const override { return "TestStyle"; }
    bool answers(KROwnerQuestion q) const override {
        return q == KROwnerQuestion::RecordUndo || q == KROwnerQuestion::InsideDrawing;
    }
    DataDocumentDrawing* insideDrawing() override { return DataDrawingCommand::insideDrawing(); }
    // The qualified calls here and below reach the settings' own version; an unqualified call
    // would enter this override again without end.
    std::string decimalSeparator() const override { return KRStyleSettings::decimalSeparator(); }
    std::string thousandsSeparator() const override { return KRStyleSettings::thousandsSeparator(); }
    int64_t language() const override { return KRStyleSettings::language(); }
    void setLanguage(int64_t tag) override { KRStyleSettings::setLanguage(tag); }

    // The document has to be set before the first add, because add hands document() on to the
    // input it connects.
    void build(KRDocumentLink* doc) {
        setDocument(doc);
        pen = add(std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 0, 0)), "Line Color");
        point = add(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 1, 0)), "Point Color");
        axis = add(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 1)), "Axis Color");
        axis->banColorNumber(3);
        // The grey level rises with the number, from 0.05 for Color 1 to 0.7 for Color 14, so a
        // test can tell from the colour which one was used.
        for (int n = 1; n <= 14; ++n)
            numbered[n - 1] = add(std::make_shared<KRColorSelectorController>(VQColor::grey(n / 20.0)),
                                  "Color " + std::to_string(n));
        width = add(std::make_shared<KRNumberInputController>("1"), "Line Width");
        for (int n = 1; n <= 4; ++n)
            dashes[n - 1] = add(std::make_shared<KRNumberListInputController>(n == 1 ? "6,2" : "1,1"),
                                "Line " + std::to_string(n));
    }
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> input, const std::string& name) {
        // finishConnections comes last, when the link, the document, the user and the name are all
        // in place. A second input under the same name takes over the entry in inputs, and undo
        // and detach then no longer reach the first.
        connectAsSupplier(input.get());
        input->setDocument(document());
        input->setUsedInside(this);
        inputs[name] = input;
        input->finishConnections();
        return input;
    }
    void detach() {
        for (auto& [n, i] : inputs) i->setDocument(nullptr);
        setDocument(nullptr);
    }
    // The undo step keeps the input's name, not its address, and looks it up when it runs, so it
    // acts on whatever input holds the name by then. Without a document nothing is recorded.
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) override {
        KRDocumentLink* doc = document();
        if (!doc) return;
        std::string name;
        for (auto& [n, i] : inputs)
            if (i.get() == &target) name = n;
        // A weak pointer keeps the undo stack from holding the sheet alive; once the sheet is gone
        // the step does nothing.
        std::weak_ptr<KRDependencyBase> self = weak_from_this();
        doc->documentUndoManager()->registerUndo([self, name, operation, argument] {
            auto style = std::dynamic_pointer_cast<TestStyle>(self.lock());
            if (!style) return;
            auto it = style->inputs.find(name);
            if (it != style->inputs.end()) it->second->performOperation(operation, argument);
        });
    }

    // This test sheet answers the settings' questions itself, with live colours.
    KRStyleInputSource* inputSource() override { return this; }
    KRColorSelectorController* penColor() override { return pen.get(); }
    KRColorSelectorController* pointColor() override { return point.get(); }
    KRColorSelectorController* axisColor() override { return axis.get(); }
    // Numbers count from 1 and the array from 0: 1 gives numbered[0], 14 gives numbered[13], while
    // 0 and 15 give null.
    KRColorSelectorController* colorNumber(int n) override {
        return n >= 1 && n <= 14 ? numbered[static_cast<size_t>(n - 1)].get() : nullptr;
    }
    KRNumberInputController* mainLineWidth() override { return width.get(); }
    KRNumberListInputController* definitionForLineType(int n) override {
        return n >= 1 && n <= 4 ? dashes[static_cast<size_t>(n - 1)].get() : nullptr;
    }
    // The style is left as it came when the line number is outside 1 to 4, or when the list has no
    // readable numbers or is empty.
    void adjustStyleForLine(VQDrawingStyleCurve& style, int n) override {
        KRNumberListInputController* list = definitionForLineType(n);
        auto numbers = list ? list->numbers() : std::nullopt;
        if (numbers && !numbers->empty()) style.setDashPattern(numbers->data(), static_cast<int>(numbers->size()), 0);
    }
    KRFontInputController* mainFont() override { return fonts[0]; }
    KRFontInputController* titleFont() override { return fonts[1]; }
    KRFontInputController* axisFont() override { return fonts[2]; }
    KRFontInputController* labelFont() override { return fonts[3]; }
    KRFontInputController* userFont() override { return fonts[4]; }

    std::map<std::string, KRInputController::Ptr> inputs;
    std::shared_ptr<KRColorSelectorController> pen, point, axis;
    std::array<std::shared_ptr<KRColorSelectorController>, 14> numbered;
    std::shared_ptr<KRNumberInputController> width;
    std::array<std::shared_ptr<KRNumberListInputController>, 4> dashes;
    // Null until a test fills them in. The sheet does not own these, so the test must keep a font
    // input alive while it is entered here.
    std::array<KRFontInputController*, 5> fonts{};
};

// A document with one graph (the style settings, then one command) and a
// command outside any graph.
struct StyleFixture : ::testing::Test {
    StyleFixture() {
        app_test::clearMessages();
        KRFloatingAlert::resetForTesting();
        KRDependencyBase::resetForTesting();
        // Work queued by an earlier test runs now, before this fixture has anything it could
        // touch.
        platform::RunLoop::main().drain();
        style = std::make_shared<TestStyle>();
        style->build(&doc);
        graph = std::make_shared<token_test::TestGraph>();
        plot = makeCommand("Plot");
        loose = makeCommand("Loose");
        // Only the sheet and Plot go into the graph; Loose has the same document but stays
        // outside.
        graph->setCommandList({style, plot});
        doc.first = doc.current = graph.get();
    }
    ~StyleFixture() override {
        // Queued work is run first, while the commands and the sheet still have their document.
        platform::RunLoop::main().drain();
        for (auto* c : {plot.get(), loose.get()}) {
            for (auto& [n, i] : c->inputs) i->setDocument(nullptr);
            c->setDocument(nullptr);
        }
        style->detach();
    }
    std::shared_ptr<TestCommand> makeCommand(const std::string& type) {
        // Plot is made while plot is still null and gets 200; Loose, made after it, gets 201. A
        // further command made by a test would get 201 too.
        auto c = std::make_shared<TestCommand>(type, 200 + (plot ? 1 : 0));
        c->setDocument(&doc);
        return c;
    }
    // Give each setting its own name when a test connects several, since the default name would
    // replace the earlier entry in the command's inputs.
    template <class T>
    std::shared_ptr<T> inPlot(std::shared_ptr<T> input, const std::string& name = "Setting") {
        plot->connectWithName(input, name);
        return input;
    }
    // The end of a drag through the colour panel: the run loop turns.
    void releaseMouse() { platform::RunLoop::main().drain(); }

    // Declared first and so destroyed last, after the sheet, the graph and the commands that were
    // given its address.
    token_test::TokenDocument doc;
    std::shared_ptr<TestStyle> style;
    std::shared_ptr<token_test::TestGraph> graph;
    std::shared_ptr<TestCommand> plot, loose;
};

}  // namespace style_test
