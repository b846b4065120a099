#pragma once
// The gallery's list of categories on a display: "All" and each category
// with its count, one row each from the top, the chosen row filled; a
// press on a row chooses that category.
#include "platform/UI/View.h"

class KROpenTemplateController;

class KRTemplateCategoryList : public platform::View {
public:
    static constexpr double kRowHeight = 24;

    explicit KRTemplateCategoryList(KROpenTemplateController& gallery) : gallery_(gallery) {}
    // The row at a height of the list's own coordinates (y up), or -1.
    int rowAtY(double y) const;

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;

private:
    KROpenTemplateController& gallery_;
};
