#pragma once
// A mark on a column's header row: the busy dot ("BusyDot") of a group that
// is fetching, the red dot ("RedDot") of a column that lost its source. The
// mark's state is kept whether or not the column has a settings panel; while
// it has one, an image at the header's dot place shows it.
#include <memory>
#include <string>

namespace platform {
class Button;
}
class AmbrelColumn;

class KRHeaderDot {
public:
    explicit KRHeaderDot(std::string imageName) : imageName_(std::move(imageName)) {}
    void show(AmbrelColumn& column) { setShown(column, true); }
    void hide(AmbrelColumn& column) { setShown(column, false); }
    void setShown(AmbrelColumn& column, bool shown);
    bool shown() const { return shown_; }
    // Puts the mark on the column's current panel (made or taken over since).
    void attach(AmbrelColumn& column);
    void detach();
    // The image shown on the header now, empty when none is.
    std::string imageOnHeader() const;

private:
    std::string imageName_;
    bool shown_ = false;
    std::shared_ptr<platform::Button> view_;
};
