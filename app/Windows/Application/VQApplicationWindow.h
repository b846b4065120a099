#pragma once
// A window of the application itself (the about window, the licence text,
// the small window shown while a document opens at launch) as a model:
// whether it is on the screen and key, how often it was brought to the
// front, its title and the text it shows. Main thread only.
#include <string>

class VQApplicationWindow {
public:
    explicit VQApplicationWindow(std::string title = std::string()) : title_(std::move(title)) {}

    void makeKeyAndOrderFront() {
        visible_ = key_ = true;
        ++frontCount_;
    }
    void close() { visible_ = key_ = false; }
    bool isVisible() const { return visible_; }
    bool isKeyWindow() const { return key_; }
    int orderFrontCount() const { return frontCount_; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // What the window's text view or label shows.
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

private:
    std::string title_;
    std::string text_;
    bool visible_ = false;
    bool key_ = false;
    int frontCount_ = 0;
};
