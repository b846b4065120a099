#pragma once
// A view that flips through the template documents of a local folder: the
// pointer's place across the picture chooses the template shown, a click
// opens it as a new untitled document. Its label names the folder and the
// number of templates.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/UI/TextField.h"

class KROpenTemplateEntry : public MBGraphicViewDelegate {
public:
    static std::unique_ptr<KROpenTemplateEntry> createForDirectory(const std::string& folder);
    KROpenTemplateEntry();
    ~KROpenTemplateEntry() override;

    // Lists the folder's ".ambrl" templates (only the first call does anything).
    void setDirectory(const std::string& folder);
    // The picture of a template (cached by its name); none outside the list.
    VQDrawingGroup::Ptr imageForEntry(int index);
    // The pointer at x (in the picture's coordinates) chooses the template shown.
    void mouseMoved(double x);
    void pointerInView(MBGraphicView&, MBPointerEvent) override {}
    // A single click opens the shown template; further clicks of a multiple click do nothing.
    void mouseDownInGraphicView(int clickCount);
    void setFrameSize(double width, double height);
    int howMany() const { return static_cast<int>(names_.size()); }
    int shownIndex() const { return shown_; }
    const std::vector<std::string>& templates() const { return names_; }
    MBGraphicView& view() { return graphicView_; }
    platform::TextField& nameLabel() { return nameLabel_; }
    int cachedImages() const { return static_cast<int>(cache_.size()); }

private:
    void show(int index);

    std::string folder_;
    std::vector<std::string> names_;
    std::map<std::string, VQDrawingGroup::Ptr> cache_;
    MBGraphicView graphicView_{200, 150};
    platform::TextField nameLabel_;
    int shown_ = 0;
    bool directorySet_ = false;
};
