/*
 * Keeps a note's text both as RTF bytes and as the styled text read from them; setText sets the
 * two together and works out the height of the lines. An edit runs through textDidBeginEditing,
 * textDidChange and textDidEndEditing: the first sees that the text before the edit is in a
 * temporary file, the last records an undo that names this file by its path. setFromRTFD loads
 * such a file, after recording the opposite step. undoFiles_ holds on to the files, so that the
 * paths in the records outlast the edit.
 */
#include "app/Graphs/Collapser/KRTextBlockView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/Graphs/Collapser/KRTextBlockController.h"
#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"
#include "platform/Files/AtomicFile.h"
#include "platform/Files/FolderMember.h"

namespace fs = std::filesystem;

namespace {
std::optional<std::string> readFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec || size > KRTextBlockFiles::kLargestContent) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // The size is checked before this buffer is made, so a file over the limit costs no memory.
    // One that cannot be opened, or has shrunk since, fails in the read below; an empty one gives
    // an empty string, not none.
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}
}  // namespace

std::optional<std::string> KRTextBlockFiles::readContent(const std::string& path, VQRTFText::Styled* read) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return readFile(path);
    std::optional<std::string> rtf = readFile(fs::path(path) / "TXT.rtf");
    if (!rtf || rtf->find("\\NeXTGraphic") == std::string::npos) return rtf;
    // Another program's RTFD keeps its pictures as files beside its text:
    // each is read (a plain name in the folder, no link) into the text.
    const fs::path folder = path;
    const VQRTFText::AttachmentFiles files = [&folder](const std::string& name) -> std::optional<std::string> {
        const std::optional<std::string> plain = platform::FolderMember::plainComponent(name);
        std::error_code error;
        // The is_regular_file test in readFile follows links, so a link is turned away here;
        // otherwise a name in the folder could bring in a file from elsewhere.
        if (!plain || fs::is_symlink(folder / *plain, error)) return std::nullopt;
        return readFile(folder / *plain);
    };
    std::optional<VQRTFText::Styled> styled = VQRTFText::styledText(*rtf, &files);
    if (!styled) return rtf;
    // Written before the move below takes the contents of *styled. This RTF holds the pictures
    // themselves, so the note no longer needs the folder.
    std::string whole = VQRTFText::rtfOf(styled->text, styled->runs);
    if (read) *read = std::move(*styled);
    return whole;
}

bool KRTextBlockFiles::writeRTFD(const std::string& folder, const std::string& rtf) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    // create_directory answers false for a folder that is already there, so an old one that could
    // not be removed ends the write here.
    if (!fs::create_directory(folder, ec)) return false;
    return platform::AtomicFile::writeWhole((fs::path(folder) / "TXT.rtf").string(), rtf.data(), rtf.size());
}

VQContainerFileName::Ptr KRTextBlockFiles::temporaryFileWith(const std::string& rtf) {
    const std::string name = VQContainerFileName::checkOutTemporaryNameWithExtension("rtf");
    if (!platform::AtomicFile::writeWhole(name, rtf.data(), rtf.size())) {
        // No holder has been made yet, so the name checked out above is given back by hand.
        VQContainerFileName::stoppedUsingTemporaryFile(name);
        return nullptr;
    }
    return VQContainerFileName::createWithTemporaryFile(name);
}

std::string KRTextBlockFiles::rtfForPlainText(const std::string& text) { return VQRTFText::rtfOf(text, {}); }

// ---- content ----

void KRTextBlockView::createTextView() {
    if (textViewMade_) return;
    textViewMade_ = true;
    setText(KRTextBlockFiles::rtfForPlainText("Text"));
    heightAtStartOfEdit_ = textHeight_;
}

std::string KRTextBlockView::plainText() const {
    std::string plain;
    size_t at = 0;
    for (const platform::TextRun& run : styled_.runs) {
        const size_t from = at;
        // Counts characters while `at` moves in bytes: "é" is 0xC3 0xA9, so a run of length 1
        // moves `at` by 2.
        for (size_t n = 0; at < styled_.text.size() && n < run.length; ++n) {
            ++at;
            while (at < styled_.text.size() && (styled_.text[at] & 0xC0) == 0x80) ++at;
        }
        if (!run.style.picture) plain.append(styled_.text, from, at - from);
    }
    return plain;
}

VQRTFText::Styled KRTextBlockView::fittedPictures(VQRTFText::Styled styled) {
    for (platform::TextRun& run : styled.runs) {
        const platform::TextPicture::Ptr& shown = run.style.picture;
        // The height shrinks in proportion: 540 by 200 becomes 270 by 100. A strip of 2700 by 4
        // would round to a height of 0 and is kept at 1.
        if (shown && shown->width > kLargestPictureWidth)
            run.style.picture =
                shown->resized(kLargestPictureWidth, std::max(1.0, std::round(shown->height * kLargestPictureWidth / shown->width)));
    }
    return styled;
}

// RTF that cannot be read leaves the styled text empty, while rtf_ still keeps its bytes as they
// came.
void KRTextBlockView::setText(const std::string& rtf) {
    setText(VQRTFText::styledText(rtf).value_or(VQRTFText::Styled{}), rtf);
}

void KRTextBlockView::setText(VQRTFText::Styled styled, std::string rtf) {
    rtf_ = std::move(rtf);
    styled_ = std::move(styled);
    // Each line as tall as its largest characters and pictures, one line's height at the least.
    const auto& runs = styled_.runs;
    double height = 0, largest = kFontSize, tallestPicture = 0;
    const auto lineEnds = [&] {
        // A line with characters of size 26 is 15 * 26 / 13 = 30 high; with a picture 100 high on
        // it as well, it is 104. Sizes under 13 do not make a line lower, since `largest` starts
        // at 13.
        height += std::max(kLineHeight * largest / kFontSize, tallestPicture > 0 ? tallestPicture + kBelowPicture : 0);
        largest = kFontSize;
        tallestPicture = 0;
    };
    size_t run = 0, usedInRun = 0;
    for (const char c : styled_.text) {
        if ((c & 0xC0) == 0x80) continue;  // inside a character
        while (run < runs.size() && usedInRun == runs[run].length) ++run, usedInRun = 0;
        if (run < runs.size()) ++usedInRun;
        if (c == '\n') {
            lineEnds();
        } else if (run < runs.size()) {
            largest = std::max(largest, runs[run].style.size);
            if (runs[run].style.picture) tallestPicture = std::max(tallestPicture, runs[run].style.picture->height);
        }
    }
    // The last line has no line feed after it, so it is counted here; an empty text comes to one
    // line, 15 high.
    lineEnds();
    textHeight_ = std::round(height);
}

void KRTextBlockView::restoreFromFile(const std::string& path, double height) {
    ignoreNotificationsFromText_ = true;
    setText(path.empty() ? std::string() : KRTextBlockFiles::readContent(path).value_or(std::string()));
    ignoreNotificationsFromText_ = false;
    // The height follows the text laid out; the stored one is only a start.
    (void)height;
    heightAtStartOfEdit_ = textHeight_;
    if (contentLoaded_) contentLoaded_();
}

void KRTextBlockView::setFromTempFile(const VQContainerFileName::Ptr& file, double height) {
    if (!file || file == currentContent_) return;
    restoreFromFile(file->fileName(), height);
    currentContent_ = keep(file);
}

void KRTextBlockView::replaceWholeText(const std::string& rtf) {
    ignoreNotificationsFromText_ = true;
    setText(rtf);
    ignoreNotificationsFromText_ = false;
    heightAtStartOfEdit_ = textHeight_;
    if (contentLoaded_) contentLoaded_();
}

VQContainerFileName::Ptr KRTextBlockView::keep(VQContainerFileName::Ptr file) {
    if (file && std::find(undoFiles_.begin(), undoFiles_.end(), file) == undoFiles_.end()) undoFiles_.push_back(file);
    return file;
}

VQContainerFileName::Ptr KRTextBlockView::currentContent() {
    // If the file cannot be written, the holder stays null and the next call tries again.
    if (!currentContent_) currentContent_ = keep(KRTextBlockFiles::temporaryFileWith(rtf_));
    return currentContent_;
}

// ---- editing ----

void KRTextBlockView::textDidBeginEditing() {
    if (ignoreNotificationsFromText_) return;
    // Called for its effect, not its answer: the text before the edit has to be in a file before
    // typing replaces rtf_.
    currentContent();
    heightAtStartOfEdit_ = textHeight_;
    textIsBeingEdited_ = true;
    textChangedDuringEdit_ = false;
}

void KRTextBlockView::textDidChange(const std::string& rtf) {
    if (ignoreNotificationsFromText_) return;
    setText(rtf);
    textChanged_ = true;
    textChangedDuringEdit_ = true;
}

void KRTextBlockView::textDidChange(const VQRTFText::Styled& styled) {
    if (ignoreNotificationsFromText_) return;
    setText(styled, VQRTFText::rtfOf(styled.text, styled.runs));
    textChanged_ = true;
    textChangedDuringEdit_ = true;
}

void KRTextBlockView::textDidEndEditing() {
    if (ignoreNotificationsFromText_) return;
    if (!textIsBeingEdited_ && !textChanged_) return;
    textIsBeingEdited_ = false;
    if (!textChangedDuringEdit_) return;
    if (textController_ && currentContent_) {
        platform::PropertyList before = platform::PropertyList::dictionary();
        before.set("Height", platform::PropertyList::real(heightAtStartOfEdit_));
        before.set("File", platform::PropertyList::string(currentContent_->fileName()));
        textController_->startingAnUndoStream();
        textController_->recordUndoFor(*this, kSetFromRTFD, before);
        textController_->endingAnUndoStream();
    }
    // Comes after the record, which needs the path of the old file. When "A" is edited to "AB",
    // the record names the file with "A", and the file with "AB" made here is what the next edit
    // starts from.
    currentContent_ = keep(KRTextBlockFiles::temporaryFileWith(rtf_));
    heightAtStartOfEdit_ = textHeight_;
    textChangedDuringEdit_ = false;
}

// ---- undo ----

void KRTextBlockView::setFromRTFD(const platform::PropertyList& argument) {
    const platform::PropertyList* file = argument.get("File");
    const platform::PropertyList* height = argument.get("Height");
    if (!file || !file->isString()) return;
    if (textController_) {
        // Done before restoreFromFile overwrites rtf_, while the present text can still be saved.
        // The opposite step is this same operation, so it comes back through this method.
        if (auto now = keep(KRTextBlockFiles::temporaryFileWith(rtf_))) {
            platform::PropertyList opposite = platform::PropertyList::dictionary();
            opposite.set("File", platform::PropertyList::string(now->fileName()));
            opposite.set("Height", platform::PropertyList::real(heightAtStartOfEdit_));
            textController_->recordUndoFor(*this, kSetFromRTFD, opposite);
        }
    }
    restoreFromFile(file->asString(), height && height->isNumber() ? height->asReal() : kLineHeight);
    textChanged_ = true;
    // The holder is looked up by path, since the record names no more than that. If none matches,
    // currentContent makes a new file from the restored text when next asked.
    currentContent_ = nullptr;
    for (const auto& kept : undoFiles_)
        if (kept->fileName() == file->asString()) currentContent_ = kept;
}

bool KRTextBlockView::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    if (operation != kSetFromRTFD) return false;
    setFromRTFD(argument);
    return true;
}
