#pragma once
// The four small previews of the style sheet's dash definitions ("Line 1"
// to "Line 4") in its settings row: each draws one horizontal line, 2
// points wide in the control text colour, with that definition's pattern.
// They are drawn again when the definitions change and when the system's
// appearance changes (the text colour may then differ).
#include <memory>
#include <string>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/UI/View.h"

class KRStyleSettings;

class KRStyleDashPreviews : public MBGraphicViewDelegate, public KRDocumentListener {
public:
    static constexpr double kWidth = 60, kHeight = 10;

    explicit KRStyleDashPreviews(const KRStyleSettings& style) : style_(style) {}
    // A preview still shown asks no one for its picture once the previews go.
    ~KRStyleDashPreviews() override {
        for (const auto& view : previews_)
            if (view) view->setDelegate(nullptr);
    }
    KRStyleDashPreviews(const KRStyleDashPreviews&) = delete;
    KRStyleDashPreviews& operator=(const KRStyleDashPreviews&) = delete;

    // The preview of "Line n" (1 to 4), made on first request; none for another n.
    MBGraphicView* preview(int n);
    // The preview of "Line n" as a view of the settings row, beside the
    // definition's field: it draws the preview at its own size; none for another n.
    std::shared_ptr<platform::View> shownPreview(int n);
    // The dash definitions changed: the previews that exist draw again.
    void redraw();
    void follow(KRDocumentLink* document) { following_.follow(document); }

    bool respondsToUpdate() const override { return true; }
    // A view that is not one of the four is a serious error "Not expected".
    void updateMBGraphicView(MBGraphicView& view) override;
    std::string delegateClassName() const override { return "KRStyleSettings"; }
    void darkModeChanged() override { redraw(); }

private:
    const KRStyleSettings& style_;
    std::shared_ptr<MBGraphicView> previews_[4];
    std::weak_ptr<platform::View> shown_[4];
    KRNoticeFollowing following_{this, {KRDocumentNotice::DarkModeChanged}};
};
