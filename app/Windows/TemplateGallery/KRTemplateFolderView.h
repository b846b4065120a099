#pragma once
// A folder of template documents on a display, flipped through by the
// pointer: its place across the picture chooses the template shown (the
// left edge the first, the right edge the last), a click opens the shown
// one as a new untitled document. Under the picture the folder's name and
// the number of templates. The gallery shows the user's templates folder
// this way below its categories.
#include <functional>
#include <memory>
#include <string>

#include "platform/UI/View.h"

class KROpenTemplateEntry;

class KRTemplateFolderView : public platform::View {
public:
    static constexpr double kLabelHeight = 20;

    // `opened` is called after a click opened a template.
    KRTemplateFolderView(const std::string& folder, std::function<void()> opened);
    ~KRTemplateFolderView() override;

    KROpenTemplateEntry& entry() { return *entry_; }
    // No template in the folder: nothing to show.
    bool isEmpty() const;

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseMoved(const platform::Event& event) override;
    void mouseDown(const platform::Event& event) override;

protected:
    void frameDidChange(const platform::GraphicsRect& oldFrame) override;

private:
    std::unique_ptr<KROpenTemplateEntry> entry_;
    std::function<void()> opened_;
};
