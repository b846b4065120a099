/*
 * Translates an export's settings into the save chooser's choices and back. Both directions index
 * the same tables of formats, resolutions, qualities and widths: accessoryFor turns values into
 * chosen positions, and takeChoices turns positions into values. The order of a table's rows is
 * therefore shared by the two and must not change between filling the chooser and reading it.
 */
#include "app/Programs/Desktop/KRExportPanelChoices.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Document/KRExportAccessory.h"

namespace {

// The formats offered, each with the tag it has with a transparent background (0: none).
struct Offered {
    const char* name;
    const char* ending;
    int tag, transparentTag;
};
const std::vector<Offered>& offered() {
    static const std::vector<Offered> formats = {
        {"PDF", "pdf", 1, 0}, {"SVG", "svg", 8, 0},  {"EPS", "eps", 2, 0},
        {"PNG", "png", 4, 9}, {"TIFF", "tiff", 5, 6}, {"JPEG", "jpg", 7, 0},
    };
    return formats;
}

const std::vector<int>& resolutions() {
    static const std::vector<int> dpi = {72, 144, 150, 300, 600};
    return dpi;
}

struct Quality {
    const char* label;
    double value;
};
const std::vector<Quality>& qualities() {
    static const std::vector<Quality> q = {
        {"Low (50 %)", 0.5}, {"Medium (80 %)", 0.8}, {"High (90 %)", 0.9}, {"Best (100 %)", 1.0}};
    return q;
}

// The widths offered besides the size on the screen: a journal's column and its page (points).
struct Width {
    const char* label;
    double points;
};
const std::vector<Width>& widths() {
    static const std::vector<Width> w = {{"One column, 3.5 in wide", 252}, {"Two columns, 7 in wide", 504}};
    return w;
}

// Positions in the accessory's choices, used to fill and to read them. accessoryFor sizes the list
// to 5 to match, so a new entry needs that number raised too.
enum ChoiceIndex { kResolution, kQuality, kSize, kGrey, kTransparent };

std::string sizeText(KRSize size) {
    char text[64];
    std::snprintf(text, sizeof text, " (%.0f \u00D7 %.0f pt)", size.width, size.height);
    return text;
}

// Either tag finds a format, so 4 and 9 both give index 3, PNG. A tag no row has gives 0, PDF,
// which keeps the result a valid index.
int offeredIndexOf(int tag) {
    for (size_t i = 0; i < offered().size(); ++i)
        if (offered()[i].tag == tag || offered()[i].transparentTag == tag) return int(i);
    return 0;
}

// The chosen resolution among those offered, the settings' own added when it is another.
std::vector<std::string> resolutionOptions(const std::string& current, int* chosen) {
    std::vector<std::string> options;
    *chosen = -1;
    for (int dpi : resolutions()) {
        if (std::to_string(dpi) == current) *chosen = int(options.size());
        options.push_back(std::to_string(dpi) + " dpi");
    }
    // With "200" the five offered resolutions come first, chosen becomes 5 and a sixth option
    // reads "200 dpi". That position lies past the end of resolutions(), so takeChoices leaves the
    // settings' resolution as it is.
    if (*chosen < 0) {
        *chosen = int(options.size());
        options.push_back(current + " dpi");
    }
    return options;
}

}  // namespace

KRExportPanelChoices::Accessory KRExportPanelChoices::accessoryFor(const KRExportAccessory& settings, KRSize shown) {
    Accessory accessory;
    for (const Offered& format : offered()) accessory.types.push_back({format.name, format.ending});
    accessory.type = offeredIndexOf(settings.type());
    // Sized before references into it are taken, since growing the vector later would invalidate
    // them.
    accessory.choices.resize(5);
    Accessory::Choice& resolution = accessory.choices[kResolution];
    resolution.label = "Resolution:";
    resolution.options = resolutionOptions(settings.dpiText(), &resolution.chosen);
    Accessory::Choice& quality = accessory.choices[kQuality];
    quality.label = "JPEG quality:";
    for (size_t i = 0; i < qualities().size(); ++i) {
        quality.options.push_back(qualities()[i].label);
        // The nearest offered quality is chosen: 0.7 is 0.2 away from Low and 0.1 from Medium, so
        // Medium wins.
        if (std::fabs(qualities()[i].value - settings.qualityValue()) <
            std::fabs(qualities()[size_t(quality.chosen)].value - settings.qualityValue()))
            quality.chosen = int(i);
    }
    Accessory::Choice& size = accessory.choices[kSize];
    size.label = "Size:";
    size.options.push_back("As shown" + sizeText(shown));
    for (const Width& width : widths()) {
        // A graph of 504 × 360 points gets the factor 0.5 for one column, labelled 252 × 180 pt.
        // The height takes the same factor, which keeps the proportions.
        const double factor = shown.width > 0 ? width.points / shown.width : 1;
        size.options.push_back(width.label + sizeText({shown.width * factor, shown.height * factor}));
        if (std::fabs(factor - settings.sizeFactor()) < 1e-9) size.chosen = int(size.options.size()) - 1;
    }
    accessory.choices[kGrey] = {"Grey scale", {}, settings.shouldConvertToGrayscale() ? 1 : 0};
    // PNG and TIFF express transparency by a tag of their own (9 and 6), while PDF keeps tag 1 and
    // has a separate flag.
    const bool transparent = settings.type() == 9 || settings.type() == 6 || (settings.type() == 1 && settings.allowPDFAlpha());
    accessory.choices[kTransparent] = {"Transparent background", {}, transparent ? 1 : 0};
    return accessory;
}

void KRExportPanelChoices::takeChoices(const Accessory& accessory, const std::string& typedEnding, KRSize shown,
                                       KRExportAccessory& settings) {
    int index = accessory.type >= 0 && size_t(accessory.type) < offered().size() ? accessory.type : 0;
    // A typed ending outranks the type list. If its tag is not among the formats offered,
    // offeredIndexOf falls back to PDF.
    if (std::optional<int> typed = KRExportAccessory::tagForExtension(typedEnding)) index = offeredIndexOf(*typed);
    const Offered& format = offered()[size_t(index)];
    const bool transparent = accessory.choices[kTransparent].chosen != 0;
    settings.selectFormat(transparent && format.transparentTag ? format.transparentTag : format.tag);
    if (format.tag == 1) settings.setAllowPDFAlpha(transparent);
    const Accessory::Choice& resolution = accessory.choices[kResolution];
    if (resolution.chosen >= 0 && size_t(resolution.chosen) < resolutions().size())
        settings.setDpiText(std::to_string(resolutions()[size_t(resolution.chosen)]));
    const Accessory::Choice& quality = accessory.choices[kQuality];
    if (quality.chosen >= 0 && size_t(quality.chosen) < qualities().size())
        settings.setQuality(qualities()[size_t(quality.chosen)].value);
    const int size = accessory.choices[kSize].chosen;
    // Position 0 is "As shown" with factor 1, so the widths start at position 1, hence the minus
    // 1. A graph without width also gets 1, which avoids dividing by zero.
    settings.setSizeFactor(size > 0 && size_t(size) <= widths().size() && shown.width > 0
                               ? widths()[size_t(size) - 1].points / shown.width
                               : 1);
    settings.setShouldConvertToGrayscale(accessory.choices[kGrey].chosen != 0);
    settings.setFileType();
}
