/*
 * Keeps one note of rich text as a temporary content file, as RTF bytes or as live text in a row
 * view, and moves it between these and four stored forms. Readers prefer the live view;
 * disconnectUI brings its changed text and height back into the members before the view goes.
 * Saving chooses the form from the context: in-memory copy, self-contained data, a block in a data
 * file, or a folder in a package. fillFromPropertyListDataFile reads those forms back. Calls of
 * one save must share one context, because the numbers that keep block names distinct advance in
 * it.
 */
#include "app/Graphs/Collapser/KRTextBlockController.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/Graphs/Collapser/KRTextBlockRow.h"
#include "app/Graphs/Collapser/KRTextBlockView.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Settings/InputControllers/KRDocumentNamedFile.h"
#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"
#include "platform/Files/FolderMember.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {
// Reports a failure without a text of its own; callers go on with the content they have.
void bareReport() { VQMessageCenter::addMessage(std::nullopt); }

// The format must take exactly one long long, and the result is cut at 63 characters. "Text
// %lld.rtfd" with 2 gives "Text 2.rtfd".
std::string numbered(const char* format, int64_t n) {
    char name[64];
    std::snprintf(name, sizeof name, format, static_cast<long long>(n));
    return name;
}

// An entry of another type counts as absent, so numbering then starts at the given default.
int64_t counter(const PL& context, const char* key, int64_t missing) {
    const PL* v = context.get(key);
    return v && v->isNumber() ? v->asInteger() : missing;
}

// Links the file to the target, or copies it when linking fails.
bool linkOrCopy(const fs::path& from, const fs::path& to) {
    // A hard link shares the bytes without copying them, but fails across volumes or when the
    // target name exists. The fallback therefore clears the target first, then copies.
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    std::error_code ec;
    fs::remove_all(to, ec);
    return fs::copy_file(from, to, ec);
}
}  // namespace

// Opens the row through the base class by name, as virtual calls do not reach further overrides
// during construction.
KRTextBlockController::KRTextBlockController() { DataDrawingCommand::setOpen(true); }

// The editor was built on a reference to the view, so it goes first. The view is shared and may
// outlive this object; its callback and back pointer are cleared so that neither reaches a
// destroyed controller.
KRTextBlockController::~KRTextBlockController() {
    editor_.reset();
    if (view_) {
        view_->setContentLoaded(nullptr);
        view_->setTextController(nullptr);
    }
}

// ---- stored form ----

std::optional<std::string> KRTextBlockController::contentForDictionary() {
    // Live text wins over anything held. Without a view, bytes read from the file are cached in
    // textData_, so afterwards both members may be set; a failed read leaves the cache empty and
    // is tried again next time.
    if (view_) return view_->rtf();
    if (textData_) return textData_;
    if (textFile_) textData_ = KRTextBlockFiles::readContent(textFile_->fileName());
    return textData_;
}

// Works on a copy of the context, so numbers advanced here are lost to the caller. A save of
// several blocks has to go through propertyListInSave.
platform::PropertyList KRTextBlockController::propertyList(const platform::PropertyList& saveInformation) {
    PL context = saveInformation;
    return propertyListInSave(context, nullptr);
}

platform::PropertyList KRTextBlockController::propertyListInSave(platform::PropertyList& C, VQDataStorage* F) {
    PL out = PL::dictionary();
    out.set("Type", PL::string("Text Block"));
    // The view's height may have changed with editing, so the member is refreshed before it is
    // stored.
    if (view_) hForText_ = view_->height();
    out.set("Height", PL::real(hForText_));

    // An empty context, or one with no dictionary request, data file or package folder, means a
    // copy within the program.
    if (C.isNone() || (!C.contains("For a Dictionary") && !F && !C.contains("Wrapper"))) {
        // An in-memory copy (undo, copying within the program).
        if (textFile_) {
            const auto content = view_ ? view_->currentContent() : textFile_;
            out.set("Content", PL::string(content->fileName()));
            // The bytes as well, for a copy that outlives the temporary file.
            if (const auto rtf = KRTextBlockFiles::readContent(content->fileName()))
                out.set("Data", PL::data(std::vector<uint8_t>(rtf->begin(), rtf->end())));
        } else if (view_) {
            out.set("Data", PL::data(std::vector<uint8_t>(view_->rtf().begin(), view_->rtf().end())));
        } else if (textData_) {
            // Data alone (a block whose row was never made) is kept too.
            out.set("Data", PL::data(std::vector<uint8_t>(textData_->begin(), textData_->end())));
        }
        return out;
    }
    // "For a Dictionary" takes precedence when a data file is given as well: the bytes go into the
    // list itself and no block number is used.
    if (C.contains("For a Dictionary") || F) {
        int64_t n = 0;
        if (!C.contains("For a Dictionary")) {
            // The number is used up before the content is read, so a block that fails leaves a gap
            // and does not share its name with the next one. From an empty context the first block
            // is "TextBlock_0" and "Next Number" becomes 1.
            n = counter(C, "Next Number", 0);
            C.set("Next Number", PL::integer(n + 1));
        }
        const std::optional<std::string> rtf = contentForDictionary();
        if (!rtf) {
            if (view_) VQMessageCenter::addMessage(std::string("Can't store this text block (prop list)"));
            else bareReport();
            return out;
        }
        if (C.contains("For a Dictionary")) {
            out.set("Data", PL::data(std::vector<uint8_t>(rtf->begin(), rtf->end())));
            return out;
        }
        const std::string name = numbered("TextBlock_%lld", n);
        // The name is stored after a successful write, so the list does not refer to a block that
        // was not written.
        if (F->writeDataBlock(VQData(rtf->data(), rtf->size()), name)) out.set("textData", PL::string(name));
        return out;
    }
    if (!writeIntoPackage(C, out)) VQMessageCenter::addMessage(std::string("Can't store this text block"));
    return out;
}

// Writes the block as a folder "Text n.rtfd" holding "TXT.rtf" and puts its name in the list;
// false means that the content was not stored.
bool KRTextBlockController::writeIntoPackage(platform::PropertyList& C, platform::PropertyList& out) {
    const PL* wrapper = C.get("Wrapper");
    if (!wrapper || !wrapper->isString()) return false;
    const fs::path folder = fs::path(wrapper->asString()) / "Text";
    std::error_code ec;
    // The first text block of a save clears and recreates "Text", then sets "TextCreated". Later
    // blocks see that mark and skip this; without it each would delete the folders written before
    // it.
    if (!C.contains("TextCreated")) {
        fs::remove_all(folder, ec);
        if (!fs::create_directory(folder, ec)) return false;
        PL created = C.contains("Created Dictionaries") ? *C.get("Created Dictionaries") : PL::array();
        created.push(PL::string("Text"));
        C.set("Created Dictionaries", std::move(created));
        C.set("TextCreated", PL::string(""));
    }
    // Numbering starts at 1 here: the first block becomes "Text 1.rtfd" and leaves 2 for the next.
    const int64_t n = counter(C, "Next Text Number", 1);
    C.set("Next Text Number", PL::integer(n + 1));
    const std::string name = numbered("Text %lld.rtfd", n);
    const fs::path target = folder / name;
    out.set("File", PL::string(name));

    if (!(view_ && view_->textIsBeingEdited())) {
        // Bytes held without a file are put in a temporary file first, so that they take the same
        // link-or-copy path as the rest.
        if (textData_ && !textFile_) textFile_ = KRTextBlockFiles::temporaryFileWith(*textData_);
        if (view_ && view_->textChanged()) textFile_ = view_->currentContent();
        if (!textFile_) {
            if (view_ && view_->writeIntoFile(target.string())) return true;
        } else {
            // A leftover of the same name would make create_directory return false, so it is
            // removed beforehand.
            fs::remove_all(target, ec);
            if (fs::create_directory(target, ec) && linkOrCopy(textFile_->fileName(), target / "TXT.rtf")) return true;
        }
    }
    // While the text is edited the live text is written, not the last edit.
    if (view_) return view_->writeIntoFile(target.string());
    return false;
}

// Restores height and content from a list. Without a finite numeric "Height" the whole list is
// ignored and the block stays as it was. A data file decides the form if given; otherwise
// "Content" is tried before "Data", and "File" last.
void KRTextBlockController::fillFromPropertyListDataFile(const platform::PropertyList& P, VQDataStorage* F) {
    const PL* height = P.get("Height");
    if (!height || !height->isNumber() || !std::isfinite(height->asReal())) return;
    hForText_ = height->asReal();
    if (F) {
        const PL* name = P.get("textData");
        std::optional<VQData> block = name && name->isString() ? F->readDataBlock(name->asString()) : std::nullopt;
        if (!block) return bareReport();
        textData_ = std::string(block->bytes.begin(), block->bytes.end());
        if (view_) view_->replaceWholeText(*textData_);
        return;
    }
    if (const PL* content = P.get("Content"); content && content->isString()) {
        // Only a temporary file of this process that is still there is taken
        // from a copy; else its bytes, when the copy has them.
        const std::string path = content->asString();
        // The closing slash makes the prefix test match whole folder names: with an area "/tmp/a",
        // a path in "/tmp/ab" does not pass.
        const std::string area = VQContainerFileName::nameOfGlobalTemporaryDirectory() + "/";
        std::error_code ec;
        if (path.compare(0, area.size(), area) == 0 && path.find("/../") == std::string::npos &&
            fs::is_regular_file(path, ec)) {
            // If the path is the one already held, the existing file object is kept instead of
            // making a second one for it.
            if (!textFile_ || textFile_->fileName() != path) textFile_ = VQContainerFileName::createWithName(path);
            textData_.reset();
            if (view_) view_->setFromTempFile(textFile_, hForText_);
            return;
        }
    }
    if (const PL* data = P.get("Data")) {
        if (!data->isData()) return;
        const auto& bytes = data->asData();
        textData_ = std::string(bytes.begin(), bytes.end());
        // The file is dropped because makeBlockView and the package save prefer it to the bytes
        // and would bring back the old text.
        textFile_.reset();
        if (view_) view_->replaceWholeText(*textData_);
        return;
    }
    // "textData" names a block in a data file, which cannot be looked up without one.
    if (P.contains("textData")) return bareReport();
    if (const PL* file = P.get("File"); file && file->isString()) readPackageFile(file->asString());
}

void KRTextBlockController::readPackageFile(const std::string& stored) {
    // The name comes from the document: one plain component inside "Text",
    // or the content is missing.
    const std::optional<std::string> name = platform::FolderMember::plainComponent(stored);
    if (!name) return bareReport();
    KRDocumentLink* doc = document();
    const std::string documentPath = doc ? doc->documentFilePath() : std::string();
    if (documentPath.empty()) return VQMessageCenter::seriousErrorMessage("No file specified");
    // An RTFD folder holds its text as "TXT.rtf"; either is read only as a
    // member of the package (no link on the way, "Text" included).
    const std::string relative = "Text/" + *name;
    // symlink_status does not follow a final link, so a link to a folder is not taken for an RTFD
    // folder.
    std::error_code ec;
    const bool folder = fs::is_directory(fs::symlink_status(fs::path(documentPath) / relative, ec));
    const std::optional<fs::path> rtf =
        KRDocumentNamedFile::resolve(folder ? relative + "/TXT.rtf" : relative, fs::path(documentPath));
    if (!rtf) return bareReport();
    VQTemporaryArea::initializeTemporary();
    // The block works from its own temporary file, because a save into the same package deletes
    // "Text" before writing. The name checked out is given back if the file cannot be filled.
    const std::string temporary = VQContainerFileName::checkOutTemporaryNameWithExtension("rtf");
    if (!linkOrCopy(*rtf, temporary)) {
        VQContainerFileName::stoppedUsingTemporaryFile(temporary);
        return bareReport();
    }
    textFile_ = VQContainerFileName::createWithTemporaryFile(temporary);
    textData_.reset();
    if (view_) view_->setFromTempFile(textFile_, hForText_);
}

// Replaces the content with a private copy of the file. The RTF is encoded anew if it holds
// pictures, after they are fitted; otherwise the bytes read are kept unchanged.
void KRTextBlockController::setContentFromFile(const std::string& path) {
    VQTemporaryArea::initializeTemporary();
    VQRTFText::Styled attachments;
    std::optional<std::string> rtf = KRTextBlockFiles::readContent(path, &attachments);
    std::optional<VQRTFText::Styled> styled = rtf ? VQRTFText::styledText(*rtf) : std::nullopt;
    if (!styled) {
        VQMessageCenter::addMessage("The file \"" + fs::path(path).filename().string() +
                                    "\" is not a readable RTF or RTFD document; the text block is empty.");
        // Empty content stands in for an unreadable file, so the steps below run the same way in
        // both cases.
        rtf = std::string();
    } else {
        // The pictures it held that could not be taken are said; those wider than the note fit it.
        if (!attachments.refusedPictures.empty()) {
            styled->leftOutPictures = true;
            styled->refusedPictures.insert(styled->refusedPictures.begin(), attachments.refusedPictures.begin(),
                                           attachments.refusedPictures.end());
        }
        KRTextBlockRow::tellLeftOutPictures(*styled, "dropped");
        if (platform::StyledText::hasPictures(styled->runs)) {
            const VQRTFText::Styled fitted = KRTextBlockView::fittedPictures(std::move(*styled));
            rtf = VQRTFText::rtfOf(fitted.text, fitted.runs);
        }
    }
    // The block keeps its own copy: later changes of the file do not reach it.
    textFile_ = KRTextBlockFiles::temporaryFileWith(*rtf);
    textData_.reset();
    // The height starts again at one line, since the former one belonged to the replaced text.
    hForText_ = KRTextBlockView::kLineHeight;
    if (view_ && textFile_) view_->restoreFromFile(textFile_->fileName(), hForText_);
}

std::optional<std::string> KRTextBlockController::stringVersion() const {
    if (!view_) return std::nullopt;
    return view_->plainText();
}

// ---- row ----

void KRTextBlockController::makeBlockView() {
    // Repeated calls keep the existing view and its edits. For a new one the file is preferred
    // when both forms are held, as after contentForDictionary has cached the file's bytes.
    if (view_) return;
    view_ = std::make_shared<KRTextBlockView>();
    view_->setTextController(this);
    view_->createTextView();
    if (textFile_)
        view_->restoreFromFile(textFile_->fileName(), hForText_);
    else if (textData_)
        view_->replaceWholeText(*textData_);
    else
        bareReport();  // the row shows the initial text
}

// Makes the block view before the base class does its part, so settingsAreaHeight can measure real
// text by then.
KRTextBlockView* KRTextBlockController::containingView() {
    makeBlockView();
    DataDrawingCommand::containingView();
    return view_.get();
}

std::shared_ptr<platform::View> KRTextBlockController::containingListView() {
    containingView();
    return DataDrawingCommand::containingListView();
}

void KRTextBlockController::loadRowTemplate(Row& row) {
    layOutRow(row, kRowWidth, false);
    // The triangle stays (it keeps the box open) but is not shown: the row does not close.
    if (row.disclosure) row.disclosure->setHidden(true);
}

double KRTextBlockController::settingsAreaHeight() {
    // Before the view exists, the last known height plus the fixed margins serves as the estimate.
    return view_ ? KRTextBlockRow::areaHeight(*view_) : hForText_ + KRTextBlockView::kMargin + KRTextBlockRow::kRoom;
}

std::shared_ptr<platform::View> KRTextBlockController::insideToggleView() {
    makeBlockView();
    // The old callback is removed while the editor is replaced, so loading content cannot reach an
    // editor in transition.
    view_->setContentLoaded(nullptr);
    const double width = rowView() ? rowView()->width() : kRowWidth;
    editor_ = std::make_unique<KRTextBlockRow>(*view_, width, [this](double delta) { changeToggleViewSizeBy(delta); });
    // The callback captures this object and looks up editor_ when it runs, which is why teardown
    // has to clear it.
    view_->setContentLoaded([this] {
        if (editor_) editor_->showContent();
    });
    return editor_->area();
}

platform::TextView* KRTextBlockController::rowTextView() const { return editor_ ? &editor_->textView() : nullptr; }

// Takes the row down and keeps its text. The editor goes before the view it refers to; height and
// changed content are read while the view still exists. The cached bytes are dropped with a
// change, as they would otherwise hide the newer file from contentForDictionary.
void KRTextBlockController::disconnectUI() {
    if (view_) view_->setContentLoaded(nullptr);
    editor_.reset();
    if (view_) {
        hForText_ = view_->height();
        if (view_->textChanged()) {
            textFile_ = view_->currentContent();
            textData_.reset();
        }
        view_->setTextController(nullptr);
        view_.reset();
    }
    // The base version is asked by name because the override here answers for view_, which is
    // already gone at this point.
    if (DataDrawingCommand::viewExists()) DataDrawingCommand::disconnectUI();
}

void KRTextBlockController::clearView() {
    if (view_) disconnectUI();
}

KRDependencyBase* KRTextBlockController::targetForKey(const std::string& key) {
    return key == "Text View" ? view_.get() : nullptr;
}

// Inverse of targetForKey: the current block view gives "Text View", while any other object is
// reported and gets no key.
std::optional<std::string> KRTextBlockController::findKeyFor(const KRDependencyBase& object) {
    if (view_ && &object == view_.get()) return std::string("Text View");
    bareReport();
    return std::nullopt;
}
