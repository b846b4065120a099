// Files, pictures and graphs that reach a Cartesian graph from outside its
// own commands: files pasted or dropped, a picture pasted or dropped on the
// graph's view, and a graph of the strip dropped on the command list. Each
// becomes an anchored image (or, for rich text, a text block).
#include "app/Graphs/Commands/KRPictureCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Graphs/Collapser/KRTextBlockController.h"
#include "app/Model/CommandBase/KRDraggedGraphSource.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Text/AsciiCase.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/View.h"
#include "platform/Undo/UndoManager.h"

namespace {
// kindOfFileForDrop hands these out as a plain int, so callers elsewhere see the numbers
// themselves; changing them changes what those callers receive.
enum FileKind { kNotTaken = 0, kPicture = 1, kRichText = 2 };

// A graph without a document counts as writable.
bool readOnly(KRDocumentLink* doc) { return doc && doc->isReadOnly(); }

// A pasteboard with no file list gives an empty vector, so callers can loop without a further
// test.
std::vector<std::string> fileNamesOn(const platform::Pasteboard& pasteboard) {
    return pasteboard.stringArrayForType(KRDrawingView::kFileNamesType).value_or(std::vector<std::string>{});
}

// A new anchored image, made through the registry, and what it takes as a picture.
struct Picture {
    // This pointer keeps the command alive. The raw pointer beside it is the same object seen as a
    // picture command, and is good only while the command is held.
    std::shared_ptr<DataDrawingCommand> command;
    KRPictureCommand* picture = nullptr;
    explicit operator bool() const { return picture != nullptr; }
};

// The result is empty when the registry makes nothing or makes something that is not a picture
// command; callers test it as a bool.
Picture anchoredImageFor(DataDocumentDrawingGraph& graph) {
    std::shared_ptr<DataDrawingCommand> command = KRCommandRegistry::shared().create("Anchored Image", &graph);
    auto* picture = dynamic_cast<KRPictureCommand*>(command.get());
    if (!picture) return {};
    return {command, picture};
}

// A command showing one file, not yet placed; none for a file of no kind taken.
std::shared_ptr<DataDrawingCommand> commandForFile(DataDocumentDrawingGraph& graph, const std::filesystem::path& file) {
    switch (DataDocumentDrawingGraph::kindOfFileForDrop(file)) {
        case kPicture: {
            Picture image = anchoredImageFor(graph);
            if (image) image.picture->setImageFromFile(file);
            // Null if no image could be made, so this one return serves success and failure.
            return image.command;
        }
        case kRichText: {
            auto command = KRCommandRegistry::shared().create("Text Block", &graph);
            auto* block = dynamic_cast<KRTextBlockController*>(command.get());
            if (!block) return nullptr;
            block->setContentFromFile(file.string());
            return command;
        }
        default: return nullptr;
    }
}
}  // namespace


// Judges by the extension alone and does not open the file. For "Photo.PNG" the extension is
// ".PNG", which is lowercased, loses its dot and matches "png", giving kPicture. A name without an
// extension is not taken.
int DataDocumentDrawingGraph::kindOfFileForDrop(const std::filesystem::path& file) {
    std::string ext = platform::asciiLowercase(file.extension().string());
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    static const char* const images[] = {"png", "jpg", "jpeg", "jp2", "tif", "tiff", "gif", "bmp", "pdf", "eps",
                                         "qxg", "mov"};
    for (const char* image : images)
        if (ext == image) return kPicture;
    if (ext == "rtf" || ext == "rtfd") return kRichText;
    return kNotTaken;
}

// Accepts rich text only; a picture file returns null here. Both refusals come before the undo
// scope, so a file of the wrong kind opens no stream.
std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::addTextBlockFromFile(const std::filesystem::path& file,
                                                                                 const DataDrawingCommand* anchor) {
    KRDocumentLink* doc = document();
    if (readOnly(doc) || kindOfFileForDrop(file) != kRichText) return nullptr;
    KRUndoStreamScope stream(doc);
    std::shared_ptr<DataDrawingCommand> command = commandForFile(*this, file);
    if (command) finishCommandAndPutAfterCommandWithCounts(command, anchor);
    return command;
}

std::vector<std::shared_ptr<DataDrawingCommand>> DataDocumentDrawingGraph::pasteFile() {
    std::vector<std::shared_ptr<DataDrawingCommand>> added;
    KRDocumentLink* doc = document();
    if (readOnly(doc)) return added;
    const std::vector<std::string> files = fileNamesOn(*platform::Pasteboard::generalPasteboard());
    if (files.empty()) return added;
    // One scope spans the whole loop, so all files of a paste share a single undo stream. It is
    // opened after the empty check, so a paste without files does not open one.
    KRUndoStreamScope stream(doc);
    for (const std::string& file : files) {
        std::shared_ptr<DataDrawingCommand> command = commandForFile(*this, file);
        // A file that cannot become a command is skipped and the rest are still added.
        if (!command) continue;
        finishCommandAndPutAfterCommandWithCounts(command, nullptr);
        added.push_back(command);
    }
    if (!added.empty() && doc)
        if (platform::UndoManager* undo = doc->undoManager()) undo->setActionName("Add File");
    return added;
}

// The image is placed in the graph and opened before it is filled. The picture is then set with
// undo recording off.
std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::createGraphicFromClipboard() {
    if (readOnly(document())) return nullptr;
    Picture image = anchoredImageFor(*this);
    if (!image) return nullptr;
    finishCommandAndPutAfterCommandWithCounts(image.command, nullptr);
    image.command->setOpen(true);
    image.command->setGraphicFromClipboardRecordUndo(false);
    return image.command;
}

// Makes the commands but does not put them in the graph; that is left to the caller. The first
// type found decides: file names, then PDF or TIFF data, then a dragged graph. A pasteboard that
// has file names but no usable file therefore gives an empty list, and its picture data is not
// tried.
std::vector<std::shared_ptr<DataDrawingCommand>> DataDocumentDrawingGraph::commandsForDrop(
    const std::shared_ptr<platform::Pasteboard>& pasteboard, const platform::View* source) {
    std::vector<std::shared_ptr<DataDrawingCommand>> made;
    if (readOnly(document()) || !pasteboard) return made;
    if (pasteboard->hasPayloadForType(KRDrawingView::kFileNamesType)) {
        for (const std::string& file : fileNamesOn(*pasteboard)) {
            if (auto command = commandForFile(*this, file))
                made.push_back(command);
        }
        return made;
    }
    if (pasteboard->hasPayloadForType(KRDrawingView::kPDFType) || pasteboard->hasPayloadForType(KRDrawingView::kTIFFType)) {
        Picture image = anchoredImageFor(*this);
        if (image && image.picture->setImageFromPasteboard(*pasteboard)) made.push_back(image.command);
        return made;
    }
    // A graph dragged from the strip: shown as an image of that graph, unless
    // it is this graph or showing it would make the graphs read each other.
    const auto* dragged = dynamic_cast<const KRDraggedGraphSource*>(source);
    DataDocumentDrawing* graph = dragged ? dragged->draggedGraph() : nullptr;
    // If graph A already shows graph B, dropping A on B is refused here with a beep. So is a
    // source that carries no graph at all.
    if (!graph || graph == this || !canAddSupplier(graph) || KRPictureCommand::graphShowsGraph(graph, this)) {
        platform::Application::beep();
        return made;
    }
    Picture image = anchoredImageFor(*this);
    if (!image) return made;
    image.picture->setGraphAtConstruction(graph);
    // The command is not in the graph yet, so it gets its axis counts directly, and before the
    // update that may need them.
    giveAxisCounts(*image.command);
    image.command->updateIfNeeded();
    made.push_back(image.command);
    return made;
}

// PDF data is preferred over file names. True means that the drop was dealt with, not that
// something was added: once the document is writable and a pasteboard exists, the answer is true
// even if no image came of it.
bool DataDocumentDrawingGraph::performDragOperation(platform::DraggingInfo& info) {
    KRDocumentLink* doc = document();
    if (readOnly(doc) || !info.pasteboard) return false;
    KRUndoStreamScope stream(doc);
    if (info.pasteboard->hasPayloadForType(KRDrawingView::kPDFType)) {
        Picture image = anchoredImageFor(*this);
        if (image && image.picture->setImageFromPasteboard(*info.pasteboard)) {
            finishCommandAndPutAfterCommandWithCounts(image.command, nullptr);
            // Placing the image at the pointer needs a view to convert the point and a finished
            // pass to supply the cells. Without either, the image is still added but gets no drop
            // position.
            if (drawView_ && lastDrawingInfos_) {
                const _Point2D window{info.locationInWindow.x, info.locationInWindow.y};
                const _Point2D at = drawView_->mapToPointInGraphic(drawView_->convertPointFromWindow(window));
                std::vector<KRDrawingCommand::InfoPtr> cells;
                // The cells run with i fastest: two by two gives (0,0), (1,0), (0,1), (1,1).
                for (int64_t j = 0; j < lastDrawingInfos_->n(); ++j)
                    for (int64_t i = 0; i < lastDrawingInfos_->m(); ++i) cells.push_back(lastDrawingInfos_->objectAtIJ(i, j));
                image.picture->positionAtDropPoint(at, cells);
            }
        }
        return true;
    }
    for (const std::string& file : fileNamesOn(*info.pasteboard)) {
        // Rich text files are passed over here, although commandsForDrop accepts them.
        if (kindOfFileForDrop(file) != kPicture) continue;
        if (Picture image = anchoredImageFor(*this)) {
            image.picture->setImageFromFile(file);
            finishCommandAndPutAfterCommandWithCounts(image.command, nullptr);
        }
    }
    return true;
}
