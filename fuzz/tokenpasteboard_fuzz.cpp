// "KRTokenInputPboard" data from any program: read strictly, then pasted
// into the token field of a command in a graph, rendered, shown, saved and
// copied again, the way a paste reaches a token text.
//
// Checked besides crashes and hangs: an accepted list has at most the
// element limit and only elements of the format; written again it reads
// back the same; the pasted list reaches the token list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRTokenPasteboard.h"
#include "fuzz/FuzzFonts.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

class Graph : public DataDocumentDrawing {
public:
    std::optional<int64_t> whereDrawingCommandsStart() const override { return 1; }
};

// Labels by their first letter: n a number, d a date, t a text, g nothing.
class Command : public DataDrawingCommand {
public:
    platform::PropertyList labelForTokenName(const std::string& label) override {
        if (label.empty()) return {};
        switch (label[0]) {
            case 'n': return platform::PropertyList::real(-1234.5678 * static_cast<double>(label.size()));
            case 'd': return platform::PropertyList::real(1175432709.25 + 86400.0 * static_cast<double>(label.size()));
            case 't': return platform::PropertyList::string(label + "_x^2");
            default: return {};
        }
    }
    std::vector<std::string> labelsFor(const KRDependencyBase&) override { return {"n", "d", "t"}; }
    bool propertyIsANumber(const std::string& label) override { return !label.empty() && (label[0] == 'n' || label[0] == 'd'); }
    bool propertyIsADate(const std::string& label) override { return !label.empty() && label[0] == 'd'; }
    std::string changeParameterName(const std::string& label) override { return label == "old" ? "n" : label; }
};

void fail(const char* why) {
    std::fprintf(stderr, "tokenpasteboard_fuzz: %s\n", why);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();  // the token field's labels are laid out
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<platform::PropertyList::Array> list = KRTokenPasteboard::read(data, size);
    if (list) {
        if (list->size() > KRTokenPasteboard::kMaxElements) fail("too many elements accepted");
        for (const auto& e : *list)
            if (!KRTokenPasteboard::isValidElement(e)) fail("an element outside the format accepted");
        if (KRTokenPasteboard::read(KRTokenPasteboard::write(*list)) != list) fail("a list does not read back");
    }

    auto style = std::make_shared<KRStyleSettings>();
    style->setDecimalTag(size % 2 ? 1 : 2);
    style->setLanguage(static_cast<int64_t>(size % 3));
    auto graph = std::make_shared<Graph>();
    std::vector<std::shared_ptr<Command>> commands;
    DataDocumentDrawing::CommandList entries{style};
    for (int i = 0; i < 4; ++i) {
        auto c = std::make_shared<Command>();
        c->setSerialNumber(100 + i);
        c->setType(i % 2 ? "Plot" : "Label");
        if (i == 2) c->setName("group");
        commands.push_back(c);
        entries.push_back(c);
    }
    graph->setCommandList(entries);

    auto input = KRTokenInputController::initWithStringUsedInside("<Label>n</Label>", commands[1].get());
    commands[1]->connectAsSupplier(input.get());
    auto field = std::make_shared<platform::TokenField>();
    input->connectField(field);

    platform::Pasteboard board("fuzz");
    board.declareTypes({platform::Pasteboard::kStringType, KRTokenPasteboard::kType});
    board.setStringForType("plain", platform::Pasteboard::kStringType);
    board.setDataForType(platform::Pasteboard::Bytes(data, data + size), KRTokenPasteboard::kType);
    field->beginEditing();
    bool pasted = field->paste(board);
    if (pasted != list.has_value()) fail("a paste disagrees with the reading");
    field->endEditing();

    (void)input->stringValue();
    (void)input->xmlForm();
    (void)field->displayStrings();
    for (size_t i = 0; i < field->objectValue().size() && i < 8; ++i) (void)field->menuForObjectAtIndex(i);
    platform::PropertyList saved = input->propertyList(platform::PropertyList());
    input->setFromPropertyList(saved);
    input->establishDependencyConnections();
    (void)input->stringValue();
    platform::Pasteboard copy("fuzz copy");
    field->selectAll();
    field->copySelection(copy);

    input->disconnectUI();
    commands[1]->disconnectAsSupplier(input.get());
    input->setDocument(nullptr);
    return 0;
}
