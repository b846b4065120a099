#pragma once
// The plus button of a document: pressing it pops up the document's menu of
// the kinds of column to add, at the button's lower left, 5 points in.
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"

class KRDocumentLink;

class KRPlusButton : public platform::Button {
public:
    // Not owned; connected when the panel is loaded.
    void setPlotDocument(KRDocumentLink* document) { plotDocument_ = document; }
    KRDocumentLink* plotDocument() const { return plotDocument_; }

    void mouseDown(const platform::Event& event) override;
    bool clicksOnPress() const override { return false; }
    bool isHighlighted() const { return highlighted_; }
    int redrawCount() const { return redraws_; }

private:
    KRDocumentLink* plotDocument_ = nullptr;
    bool highlighted_ = false;
    int redraws_ = 0;
};
