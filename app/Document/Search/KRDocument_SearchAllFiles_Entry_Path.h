#pragma once
// The path cell of the search window's result table: a path control that
// shows a document's file address, hands presses to its row (selecting it;
// its double action, on a double click, opens the document) and offers, on
// a right click, a menu to open the document, reveal it or move it to the
// trash.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PathControl.h"

class KRDocument_SearchAllFiles;

class KRDocument_SearchAllFiles_Entry_Path : public platform::PathControl, public platform::ControlTarget {
public:
    static constexpr int kTag = 100;
    // The menu's font and where it opens against the click.
    static constexpr double kMenuFontSize = 11;
    static constexpr double kMenuShiftLeft = 15, kMenuShiftUp = 10;

    KRDocument_SearchAllFiles_Entry_Path(KRDocument_SearchAllFiles& search, int64_t row, std::string path);
    ~KRDocument_SearchAllFiles_Entry_Path() override;

    // "file://" and the document's path.
    std::string url() const { return "file://" + path_; }
    const std::string& documentPath() const { return path_; }
    int64_t row() const { return row_; }

    // The row takes the press as a single click; a double click then sends the double action.
    void mouseDown(const platform::Event& event) override;
    void rightMouseDown(const platform::Event& event) override { openContextMenu(event); }
    // "Open", "Show in Finder" and "Move to Trash" with its one item naming the path.
    std::shared_ptr<platform::Menu> openContextMenu(const platform::Event& event);
    // Where the last menu opened, in window coordinates.
    platform::GraphicsPoint menuLocation() const { return menuLocation_; }
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    KRDocument_SearchAllFiles& search_;
    int64_t row_;
    std::string path_;
    platform::GraphicsPoint menuLocation_{0, 0};
};
