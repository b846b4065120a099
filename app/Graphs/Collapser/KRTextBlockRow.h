#pragma once
// The editable area of a text block's row on screen: a text view bound to
// the block's view model. Typing goes to the block as it happens, leaving
// the text view ends the edit (one undo step of the document, recorded by
// the block), a text loaded behind it (an undo, a stored content) is shown
// again, and the area is as tall as the text's lines plus the block's
// margin, telling its owner each time that changes. The text is edited
// with its styles (bold, italic, underline, sizes, families, colours), its
// context menu offering the program's common font families that are
// installed, a range of sizes, a few inks and the colour panel for any
// other; the block keeps it as RTF. Pictures pasted (a picture alone, RTF
// or HTML holding pictures) go in the text, made smaller where they are
// wider than the note; those that cannot be taken are said. The same goes
// in at the drop point for what another program drops into the text.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"

#include "platform/UI/TextView.h"

class KRTextBlockView;

class KRTextBlockRow : public platform::TextViewDelegate {
public:
    // The text view on screen is this much taller than its lines: its frame
    // and inner margins (8 points) and room for one line more, so that a
    // line typed at the end shows at once rather than scrolling the first
    // away before the row has grown.
    static constexpr double kRoom = 26;
    // The area's height for the block's text.
    static double areaHeight(const KRTextBlockView& block);

    // The owner is told by how much the area grew (or shrank).
    KRTextBlockRow(KRTextBlockView& block, double width, std::function<void(double)> grew);
    ~KRTextBlockRow() override;
    KRTextBlockRow(const KRTextBlockRow&) = delete;
    KRTextBlockRow& operator=(const KRTextBlockRow&) = delete;

    const std::shared_ptr<platform::View>& area() const { return area_; }
    platform::TextView& textView() const { return *text_; }
    // Shows the block's text as it is now.
    void showContent();

    void textDidBeginEditing(platform::TextView& view) override;
    void textDidChange(platform::TextView& view) override;
    void textDidEndEditing(platform::TextView& view) override;
    // Copied with its styles and pictures as RTF and HTML; pasted from the
    // richest of those (another program's too) or a picture alone.
    void writeStyledText(platform::TextView& view, const platform::StyledString& copied,
                         platform::Pasteboard& pasteboard) override;
    std::optional<platform::StyledString> readStyledText(platform::TextView& view,
                                                         const platform::Pasteboard& pasteboard) override;

    // Dropped: the files another program drops (pictures, RTF and RTFD
    // documents, web pages, plain text, each on a line of its own), else
    // the richest styled form or picture the drag carries (the plain text
    // the view takes itself); a file it cannot take is said, with why.
    std::optional<platform::StyledString> readDroppedText(platform::TextView& view,
                                                          const platform::Pasteboard& pasteboard) override;
    // The text of a file dropped into the note; none, with the reason in
    // `why`, for a file that is not a picture or a text it takes.
    static std::optional<VQRTFText::Styled> droppedFile(const std::string& path, std::string& why);
    static constexpr const char* kFileNamesType = "NSFilenamesPboardType";

    // A message for the pictures (and objects) a pasted or dropped text held
    // that the block could not take, with the reason (nothing when none);
    // the message is answered too, for the paste to show it.
    static std::string tellLeftOutPictures(const VQRTFText::Styled& styled, const std::string& how);

private:
    // The height of the lines the view wraps beyond those the text's line
    // feeds make (a line wider than the view), and the area's height with them.
    double wrappedHeight() const;
    double shownHeight() const;
    void followHeight();
    // The area and its text view at the height.
    void place(double height);

    KRTextBlockView& block_;
    std::function<void(double)> grew_;
    std::shared_ptr<platform::View> area_;
    std::shared_ptr<platform::TextView> text_;
};
