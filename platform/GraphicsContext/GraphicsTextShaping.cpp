#include "platform/GraphicsContext/GraphicsTextShaping.h"

#include <fontconfig/fontconfig.h>

#include <bitset>
#include <charconv>
#include <cstring>
#include <unordered_map>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsFontFace.h"

namespace platform::textshaping {

namespace {

class ThreadFontMap {
public:
    ~ThreadFontMap() {
        if (map_) g_object_unref(map_);
    }
    PangoFontMap* get() {
        if (!map_) map_ = pango_cairo_font_map_new();
        return map_;
    }

private:
    PangoFontMap* map_ = nullptr;
};

thread_local ThreadFontMap fontMap;

// A face as the shaper uses it: which printable ASCII characters it holds,
// asked once each.
struct FaceEntry {
    PangoFont* font = nullptr;
    std::bitset<128> asked, holds;
    bool holdsAll(const std::string& text) {
        for (unsigned char c : text) {
            if (!asked[c]) {
                asked[c] = true;
                holds[c] = pango_font_has_char(font, c);
            }
            if (!holds[c]) return false;
        }
        return true;
    }
};

// At most this many shaped lines are kept; a drawing with more labels shapes
// the rest again when it draws them.
constexpr size_t kMostLines = 65536;
constexpr size_t kMostFaces = 256;

class ThreadShaper {
public:
    ~ThreadShaper() {
        releaseLines();
        releaseFaces();
        if (context_) g_object_unref(context_);
    }

    const ShapedLine* line(const std::string& text, const GraphicsFont& font) {
        if (!plain(text)) return nullptr;
        std::string key = faceKey(font);
        FaceEntry* face = faceFor(key, font);
        if (!face || !face->holdsAll(text)) return nullptr;
        key.push_back('\x1f');
        key += text;
        if (auto found = lines_.find(key); found != lines_.end()) return &found->second;
        if (lines_.size() >= kMostLines) releaseLines();
        ShapedLine shaped = shape(text, face->font);
        return &lines_.emplace(std::move(key), shaped).first->second;
    }

    void releaseLines() {
        for (auto& entry : lines_) pango_glyph_string_free(entry.second.glyphs);
        lines_.clear();
    }

    int liveContexts = 0;

private:
    static bool plain(const std::string& text) {
        if (text.empty()) return false;
        for (unsigned char c : text)
            if (c < 0x20 || c > 0x7e) return false;
        return true;
    }

    static std::string faceKey(const GraphicsFont& font) {
        const GraphicsFontFace& face = font.face();
        std::string key = face.family;
        char buffer[64];
        char* end = buffer;
        for (int n : {face.weight, face.slant, face.width}) {
            *end++ = '\x1f';
            end = std::to_chars(end, buffer + sizeof buffer, n).ptr;
        }
        *end++ = '\x1f';
        end = std::to_chars(end, buffer + sizeof buffer, font.pointSize()).ptr;
        key.append(buffer, end);
        return key;
    }

    FaceEntry* faceFor(const std::string& key, const GraphicsFont& font) {
        if (auto found = faces_.find(key); found != faces_.end()) return &found->second;
        if (faces_.size() >= kMostFaces) {
            releaseLines();  // lines point at their faces
            releaseFaces();
        }
        if (!context_) context_ = newUnhintedContext();
        PangoFontDescription* d = descriptionFor(font);
        PangoFont* loaded = pango_context_load_font(context_, d);
        pango_font_description_free(d);
        if (!loaded) return nullptr;
        FaceEntry entry;
        entry.font = loaded;
        return &faces_.emplace(key, entry).first->second;
    }

    void releaseFaces() {
        for (auto& entry : faces_) g_object_unref(entry.second.font);
        faces_.clear();
    }

    ShapedLine shape(const std::string& text, PangoFont* font) {
        // As the layout's itemizer would: text with a letter is Latin, digits
        // and signs alone are common to every script.
        bool letter = false;
        for (unsigned char c : text) letter = letter || g_ascii_isalpha(c);
        PangoAnalysis analysis;
        std::memset(&analysis, 0, sizeof analysis);
        analysis.font = font;
        analysis.level = 0;
        analysis.gravity = PANGO_GRAVITY_SOUTH;
        analysis.script = letter ? PANGO_SCRIPT_LATIN : PANGO_SCRIPT_COMMON;
        analysis.language = pango_context_get_language(context_);
        ShapedLine shaped;
        shaped.font = font;
        shaped.glyphs = pango_glyph_string_new();
        const int length = static_cast<int>(text.size());
        pango_shape_with_flags(text.data(), length, text.data(), length, &analysis, shaped.glyphs, PANGO_SHAPE_NONE);
        pango_glyph_string_extents(shaped.glyphs, font, &shaped.ink, &shaped.logical);
        return shaped;
    }

    PangoContext* context_ = nullptr;
    std::unordered_map<std::string, FaceEntry> faces_;
    std::unordered_map<std::string, ShapedLine> lines_;
};

thread_local ThreadShaper shaper;

}  // namespace

PangoFontMap* threadFontMap() { return fontMap.get(); }

PangoContext* newUnhintedContext() {
    PangoContext* context = pango_font_map_create_context(threadFontMap());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

PangoFontDescription* descriptionFor(const GraphicsFont& font) {
    const GraphicsFontFace& face = font.face();
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, face.family.c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(FcWeightToOpenType(face.weight)));
    pango_font_description_set_style(d, face.slant == 0     ? PANGO_STYLE_NORMAL
                                        : face.slant == 100 ? PANGO_STYLE_ITALIC
                                                            : PANGO_STYLE_OBLIQUE);
    PangoStretch stretch = PANGO_STRETCH_NORMAL;
    if (face.width <= 75) stretch = PANGO_STRETCH_CONDENSED;
    else if (face.width < 100) stretch = PANGO_STRETCH_SEMI_CONDENSED;
    else if (face.width > 100) stretch = PANGO_STRETCH_EXPANDED;
    pango_font_description_set_stretch(d, stretch);
    pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
    return d;
}

const ShapedLine* plainLine(const std::string& text, const GraphicsFont& font) { return shaper.line(text, font); }

void contextCreated() { ++shaper.liveContexts; }

void contextDestroyed() {
    if (--shaper.liveContexts <= 0) {
        shaper.liveContexts = 0;
        shaper.releaseLines();
    }
}

}  // namespace platform::textshaping
