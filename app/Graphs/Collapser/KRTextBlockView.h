#pragma once
// The editable area of a text block's row, as a headless model: the text
// (RTF, its pictures held in it), its height, the editing state and the content of the last
// completed edit as a temporary file. Each completed edit that changed the
// text is one undo step of the document, recorded through the block's
// command with this view as its target ("setFromRTFD:").
//
// Content files: a temporary content file holds the RTF itself; an RTFD
// written for the document is a folder holding "TXT.rtf".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

class KRTextBlockController;

namespace KRTextBlockFiles {
// The RTF of an RTF file or an RTFD folder (the pictures of another
// program's RTFD, files in its folder, put in the RTF); none when it cannot
// be read or is larger than a text block takes. An RTFD's pictures read
// give their text in *read (with those left out).
std::optional<std::string> readContent(const std::string& path, VQRTFText::Styled* read = nullptr);
// An RTFD folder at the path (replacing what is there) holding the RTF.
bool writeRTFD(const std::string& folder, const std::string& rtf);
// A new temporary content file holding the RTF; none when it cannot be written.
VQContainerFileName::Ptr temporaryFileWith(const std::string& rtf);
// The RTF of a plain text (the initial "Text").
std::string rtfForPlainText(const std::string& text);
constexpr size_t kLargestContent = size_t(64) << 20;
}  // namespace KRTextBlockFiles

class KRTextBlockView : public KRDependencyBase {
public:
    static constexpr const char* kSetFromRTFD = "setFromRTFD:";
    // The text view's height for one line, and the block's margin around it.
    static constexpr double kLineHeight = 15;
    static constexpr double kMargin = 8;
    // The size of the text's font where its style gives none; a line of a
    // larger size is taller in proportion.
    static constexpr double kFontSize = 13;
    // A picture that comes into the note wider than this is shown smaller,
    // to fit the row; and the room under a picture on its line.
    static constexpr double kLargestPictureWidth = 270;
    static constexpr double kBelowPicture = 4;
    // The text with each picture wider than the note takes made smaller to fit.
    static VQRTFText::Styled fittedPictures(VQRTFText::Styled styled);

    KRTextBlockView() = default;
    std::string className() const override { return "KRTextBlockView"; }
    void createTextView();
    bool textViewExists() const { return textViewMade_; }

    // ---- content ----
    const std::string& rtf() const { return rtf_; }
    // The plain text (empty for an RTF the reader refuses), and the text
    // with its styles.
    std::string plainText() const;
    const VQRTFText::Styled& styledText() const { return styled_; }
    // The height of the text view (its lines).
    double textHeight() const { return textHeight_; }
    double height() const { return heightAtStartOfEdit_; }
    double blockHeight() const { return textHeight_ + kMargin; }
    // Loads the content at the path (an empty path: an empty text) with the height.
    void restoreFromFile(const std::string& path, double height);
    void setFromTempFile(const VQContainerFileName::Ptr& file, double height);
    // Replaces the whole text by RTF bytes (stored data).
    void replaceWholeText(const std::string& rtf);
    // The holder of the last completed edit's content, made on demand.
    VQContainerFileName::Ptr currentContent();
    bool writeIntoFile(const std::string& path) const { return KRTextBlockFiles::writeRTFD(path, rtf_); }
    // Told when a content is loaded or replaced (not at the user's typing),
    // so that what shows the text shows it again.
    void setContentLoaded(std::function<void()> loaded) { contentLoaded_ = std::move(loaded); }

    // ---- editing (the text view's delegate) ----
    void textDidBeginEditing();
    // The user's typing: the text becomes the RTF (or the styled text, written as RTF).
    void textDidChange(const std::string& rtf);
    void textDidChange(const VQRTFText::Styled& styled);
    void textDidEndEditing();
    bool textChanged() const { return textChanged_; }
    bool textIsBeingEdited() const { return textIsBeingEdited_; }

    // ---- undo ----
    void setFromRTFD(const platform::PropertyList& argument);
    bool answersOperation(const std::string& operation) const override { return operation == kSetFromRTFD; }
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    KRTextBlockController* textController() const { return textController_; }
    void setTextController(KRTextBlockController* controller) { textController_ = controller; }
    bool entryIsSelected() const { return entryIsSelected_; }
    void setEntryIsSelected(bool flag) { entryIsSelected_ = flag; }
    bool isOpen() const { return true; }

private:
    void setText(const std::string& rtf);
    void setText(VQRTFText::Styled styled, std::string rtf);
    // A holder that the undo records name by path stays alive with the view.
    VQContainerFileName::Ptr keep(VQContainerFileName::Ptr file);

    std::string rtf_;
    VQRTFText::Styled styled_;
    bool textViewMade_ = false;
    bool ignoreNotificationsFromText_ = false;
    KRTextBlockController* textController_ = nullptr;
    bool entryIsSelected_ = false;
    double textHeight_ = kLineHeight;
    double heightAtStartOfEdit_ = kLineHeight;
    bool textChanged_ = false;
    bool textChangedDuringEdit_ = false;
    bool textIsBeingEdited_ = false;
    VQContainerFileName::Ptr currentContent_;
    std::vector<VQContainerFileName::Ptr> undoFiles_;
    std::function<void()> contentLoaded_;
};
