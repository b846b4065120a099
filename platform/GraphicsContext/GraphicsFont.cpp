/*
 * Turns font names into installed faces and gives each face's metrics at a point size. The first
 * lookup builds a table from fontconfig's list, held for the life of the process and only read
 * afterwards, and GraphicsFont's lookups all go through it. A font holds a shared face and a size,
 * so fonts of different sizes can share one face. Metrics are read with FreeType when first asked
 * for, kept in the face as fractions of the em, and multiplied by the size in the accessors.
 */
#include "platform/GraphicsContext/GraphicsFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "platform/GraphicsContext/GraphicsFontFace.h"
#include "platform/GraphicsContext/GraphicsFontSystem.h"
#include "platform/GraphicsContext/GraphicsTextShaping.h"
#include "platform/Text/AsciiCase.h"

namespace platform {

namespace {

using FacePtr = std::shared_ptr<const GraphicsFontFace>;

// Takes the first value of a property that may hold several, such as a family name in more than
// one language. The text belongs to the pattern, so it is copied into the result; a missing
// property gives an empty string.
std::string fcString(FcPattern* p, const char* object) {
    FcChar8* v = nullptr;
    return FcPatternGetString(p, object, 0, &v) == FcResultMatch && v ? reinterpret_cast<char*>(v) : "";
}

// A property of another type also gives the fallback, for instance a weight that a variable font
// states as a range.
int fcInt(FcPattern* p, const char* object, int fallback) {
    int v = fallback;
    return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

// Fills `m` with fractions of the em. Whatever cannot be read keeps the value `m` came with, so a
// face without a file or one FreeType cannot open still has usable defaults. The FreeType library
// is opened for this call alone, so threads reading different faces share no FreeType state.
void readMetrics(const GraphicsFontFace& face, GraphicsFontMetrics& m) {
    if (face.file.empty()) return;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0 || !library) return;
    FT_Face ft = nullptr;
    if (FT_New_Face(library, face.file.c_str(), face.index, &ft) != 0 || !ft) {
        FT_Done_FreeType(library);
        return;
    }
    // Bitmap-only faces can have no em size, and dividing by zero must be avoided. With 2048 units
    // to the em, an ascender of 1854 becomes about 0.905.
    const double em = ft->units_per_EM > 0 ? ft->units_per_EM : 1000.0;
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST));
    if (hhea) {
        m.ascender = hhea->Ascender / em;
        m.descender = hhea->Descender / em;
        m.leading = hhea->Line_Gap / em;
    } else {
        m.ascender = ft->ascender / em;
        m.descender = ft->descender / em;
    }
    // Cap height and x-height exist only from version 2 of the OS/2 table, and 0xFFFF is
    // FreeType's mark for a table that is absent.
    if (os2 && os2->version != 0xFFFF && os2->version >= 2) {
        if (os2->sCapHeight > 0) m.capHeight = os2->sCapHeight / em;
        if (os2->sxHeight > 0) m.xHeight = os2->sxHeight / em;
    }
    if (post) {
        // The angle is 16.16 fixed point in degrees, not font units, so the em plays no part:
        // -786432 gives -12.
        m.italicAngle = post->italicAngle / 65536.0;
        m.underlineThickness = post->underlineThickness / em;
    }
    // The table pointers above point into the face's own memory, so every value has to be copied
    // out before this.
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
}

// Every installed face, listed once per process.
class FaceTable {
public:
    static const FaceTable& shared() {
        static FaceTable table;
        return table;
    }

    // PostScript names win over full names, and those over family names. Aliases sit in the
    // PostScript map, so they also come before a full or family name spelled the same.
    FacePtr find(const std::string& name) const {
        auto key = platform::asciiLowercase(name);
        for (const auto* index : {&byPostScript_, &byFullName_, &byFamily_}) {
            auto it = index->find(key);
            if (it != index->end()) return it->second;
        }
        return nullptr;
    }

    // Null when the family is unknown or has no face with exactly these traits.
    FacePtr inFamily(const std::string& family, bool bold, bool italic) const {
        const std::string key = platform::asciiLowercase(family);
        FacePtr best;
        for (size_t i = 0; i < faces_.size(); ++i)
            if (familyKeys_[i] == key) best = closerToStyle(best, faces_[i], bold, italic);
        return best;
    }

    FacePtr firstSans() const { return sans_; }

private:
    FaceTable() {
        textshaping::awaitFontConfiguration();
        FcPattern* pattern = FcPatternCreate();
        // Listed patterns carry only the properties named here; one left out would read as missing
        // below.
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_FILE,
                                                FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
        FcFontSet* set = FcFontList(nullptr, pattern, objects);
        if (set) {
            for (int i = 0; i < set->nfont; ++i) {
                FcPattern* p = set->fonts[i];
                auto face = std::make_shared<GraphicsFontFace>();
                face->family = fcString(p, FC_FAMILY);
                face->style = fcString(p, FC_STYLE);
                face->postScriptName = fcString(p, FC_POSTSCRIPT_NAME);
                face->fullName = fcString(p, FC_FULLNAME);
                face->file = fcString(p, FC_FILE);
                face->index = fcInt(p, FC_INDEX, 0);
                face->weight = fcInt(p, FC_WEIGHT, 80);
                face->slant = fcInt(p, FC_SLANT, 0);
                face->width = fcInt(p, FC_WIDTH, 100);
                if (face->file.empty() || face->family.empty()) continue;
                faces_.push_back(face);
            }
            // Frees the patterns too; the faces hold their own copies of the strings.
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        // A stable order, so that equal names always find the same face.
        std::sort(faces_.begin(), faces_.end(), [](const FacePtr& a, const FacePtr& b) {
            return std::tie(a->file, a->index) < std::tie(b->file, b->index);
        });
        // emplace keeps the first entry, so among faces with equal names the earliest in the
        // sorted order is found.
        for (const auto& f : faces_) {
            if (!f->postScriptName.empty()) byPostScript_.emplace(platform::asciiLowercase(f->postScriptName), f);
            if (!f->fullName.empty()) byFullName_.emplace(platform::asciiLowercase(f->fullName), f);
        }
        // A family's name finds its regular face, or its first face when it has none.
        std::map<std::string, FacePtr> regulars;
        for (size_t i = 0; i < faces_.size(); ++i) {
            familyKeys_.push_back(platform::asciiLowercase(faces_[i]->family));
            // A family met for the first time gets a null entry here, which closerToStyle takes as
            // no face yet.
            FacePtr& regular = regulars[familyKeys_[i]];
            regular = closerToStyle(regular, faces_[i], false, false);
        }
        // Needs a second pass, since a family's bold face may sort before its regular one and the
        // family name must still lead to the regular.
        for (size_t i = 0; i < faces_.size(); ++i) {
            const FacePtr& regular = regulars[familyKeys_[i]];
            byFamily_.emplace(familyKeys_[i], regular ? regular : faces_[i]);
        }
        // Comes after the maps are filled, because aliases are resolved through find and must not
        // displace an installed PostScript name.
        addAliases();
        sans_ = find("LiberationSans");
        if (!sans_) {
            for (const auto& f : faces_)
                if (platform::asciiLowercase(f->family).find("sans") != std::string::npos) {
                    sans_ = byFamily_[platform::asciiLowercase(f->family)];
                    break;
                }
        }
        if (!sans_ && !faces_.empty()) sans_ = faces_.front();
    }

    // Of `best` so far and `face`, the face of the style nearest the normal
    // width (the earlier on a tie); none while neither is of the style.
    static FacePtr closerToStyle(const FacePtr& best, const FacePtr& face, bool bold, bool italic) {
        // Both traits must match exactly. Weight 200 with slant 0 passes for bold upright only.
        if ((face->weight >= 180) != bold || (face->slant != 0) != italic) return best;
        // Strictly nearer, so with widths 75 and then 125, both 25 away, the 75 stays.
        if (!best || std::abs(face->width - 100) < std::abs(best->width - 100)) return face;
        return best;
    }

    void alias(const char* name, const char* target) {
        auto f = find(target);
        // An alias whose target is not installed is left out, and the name then falls through to
        // the other maps.
        if (f) byPostScript_.emplace(platform::asciiLowercase(name), f);
    }

    void addAliases() {
        static const char* const table[][2] = {
            {"Helvetica", "LiberationSans"}, {"Helvetica-Bold", "LiberationSans-Bold"},
            {"Helvetica-Oblique", "LiberationSans-Italic"}, {"Helvetica-BoldOblique", "LiberationSans-BoldItalic"},
            {"Helvetica Neue", "LiberationSans"}, {"HelveticaNeue", "LiberationSans"},
            {"HelveticaNeue-Bold", "LiberationSans-Bold"}, {"ArialMT", "LiberationSans"},
            {"Arial", "LiberationSans"}, {"Arial-BoldMT", "LiberationSans-Bold"},
            {"Arial-ItalicMT", "LiberationSans-Italic"}, {"Arial-BoldItalicMT", "LiberationSans-BoldItalic"},
            {"LucidaGrande", "LiberationSans"}, {"Lucida Grande", "LiberationSans"},
            {"Times-Roman", "LiberationSerif"}, {"Times", "LiberationSerif"},
            {"Times-Bold", "LiberationSerif-Bold"}, {"Times-Italic", "LiberationSerif-Italic"},
            {"Times-BoldItalic", "LiberationSerif-BoldItalic"}, {"TimesNewRomanPSMT", "LiberationSerif"},
            {"Times New Roman", "LiberationSerif"}, {"Courier", "LiberationMono"},
            {"Courier-Bold", "LiberationMono-Bold"}, {"Courier New", "LiberationMono"},
            {"CourierNewPSMT", "LiberationMono"}, {"Symbol", "STIX-Regular"},
        };
        for (const auto& row : table) alias(row[0], row[1]);
    }

    std::vector<FacePtr> faces_;
    // The family of each face, in lower case.
    std::vector<std::string> familyKeys_;
    std::map<std::string, FacePtr> byPostScript_, byFullName_, byFamily_;
    FacePtr sans_;
};

// NaN and infinity fail the first test, zero and negative sizes the second.
bool usableSize(double size) { return std::isfinite(size) && size > 0; }

} // namespace

const GraphicsFontMetrics& GraphicsFontFace::metrics() const {
    // Runs once per face even when several threads ask together; the others wait for the values.
    // Opening the file here spares the table from opening every installed font.
    std::call_once(metricsRead_, [this] { readMetrics(*this, metrics_); });
    return metrics_;
}

void loadFontSystem() {
    FaceTable::shared();
    textshaping::threadFontMap();
}

GraphicsFont::Ptr GraphicsFont::named(const std::string& name, double size) {
    if (!usableSize(size) || name.empty()) return nullptr;
    auto face = FaceTable::shared().find(name);
    return face ? std::make_shared<GraphicsFont>(face, size) : nullptr;
}

GraphicsFont::Ptr GraphicsFont::userFont(double size) {
    if (!usableSize(size)) return nullptr;
    auto face = FaceTable::shared().firstSans();
    // With no fonts installed the user font still exists: its face has no file, so its metrics
    // stay at their defaults.
    if (!face) face = std::make_shared<GraphicsFontFace>();
    return std::make_shared<GraphicsFont>(face, size);
}

const std::string& GraphicsFont::fontName() const { return face_->postScriptName; }
const std::string& GraphicsFont::familyName() const { return face_->family; }
const std::string& GraphicsFont::styleName() const { return face_->style; }
// The same thresholds as closerToStyle, so a face picked as bold or italic also reports itself so.
bool GraphicsFont::isBold() const { return face_->weight >= 180; }
bool GraphicsFont::isItalic() const { return face_->slant != 0; }
double GraphicsFont::ascender() const { return face_->metrics().ascender * size_; }
double GraphicsFont::descender() const { return face_->metrics().descender * size_; }
double GraphicsFont::leading() const { return face_->metrics().leading * size_; }
double GraphicsFont::capHeight() const { return face_->metrics().capHeight * size_; }
double GraphicsFont::xHeight() const { return face_->metrics().xHeight * size_; }
// An angle does not grow with the size, so it is not multiplied.
double GraphicsFont::italicAngle() const { return face_->metrics().italicAngle; }
double GraphicsFont::underlineThickness() const { return face_->metrics().underlineThickness * size_; }

GraphicsFont::Ptr GraphicsFont::withSize(double size) const {
    if (!usableSize(size)) return nullptr;
    // The face is shared, so metrics already read are not read again.
    return std::make_shared<GraphicsFont>(face_, size);
}

GraphicsFont::Ptr GraphicsFont::convertTraits(bool bold, bool italic) const {
    auto face = FaceTable::shared().inFamily(face_->family, bold, italic);
    if (!face || face == face_) return nullptr;
    return std::make_shared<GraphicsFont>(face, size_);
}

}  // namespace platform
