#pragma once
// The preview of a converter on the first lines of a file: the records the
// parsers read there, and the lines as the sheet shows them, each field
// highlighted in its entry's colour. Lines are held in memory; the rules are
// those of the conversion engine.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_UIBlocks.h"

class DataDocumentTable_Header_Action;

// A field or passage read, with how it is shown.
struct DataDocumentTable_PreviewField {
    DataDocumentTable_ParseResult read;
    int colour = -1;           // index into the palette; -1 for none
    bool termination = false;  // the line that ends the data (red background)
};

// A highlighted range of the displayed text, in characters.
struct DataDocumentTable_PreviewHighlight {
    enum class Style { Field, Strike, Termination };
    int64_t start = 0, length = 0;
    Style style = Style::Field;
    int colour = -1;
};

struct DataDocumentTable_PreviewResult {
    // A row: the sub-header values (none where none was read), then the
    // fields of the record. After a termination line, a last row holding
    // only its mark.
    std::vector<std::vector<std::optional<DataDocumentTable_PreviewField>>> parsedResult;
    // Every preview line and a line end, tabs shown as "⇥" and form feeds as "↡".
    std::string totalText;
    std::vector<int64_t> whereALineStarts;  // in characters
    std::vector<DataDocumentTable_PreviewHighlight> highlights;
    int64_t headerLines = 0;
};

class DataDocumentTable_ImportPreview {
public:
    using Parsers = std::vector<std::shared_ptr<DataDocumentTable_Parser>>;
    using Lines = DataDocumentTable_Parser::Lines;
    static constexpr int kPaletteSize = 11;
    static constexpr size_t kMostRows = 10000000;

    struct Colour {
        double red, green, blue;  // 0 to 1
        // Mixed with black: the level is black's share (0 leaves it as it is).
        Colour shadowWithLevel(double level) const {
            return {red * (1 - level), green * (1 - level), blue * (1 - level)};
        }
    };
    // Colour k of the palette (k modulo its size), darkened in dark mode.
    static Colour colourNumber(int k, bool darkMode);

    // `howMany` lines are previewed (1 for 0).
    static DataDocumentTable_PreviewResult computeParserForPreview(
        const Lines& lines, bool skipEmptyLines, const Parsers& content, int64_t howMany,
        const std::vector<std::shared_ptr<DataDocumentTable_Header_Action>>& header,
        const std::optional<DataDocumentTable_LineRule>& termination, const Parsers& subHeader,
        const std::optional<DataDocumentTable_LineRule>& subHeaderInfo);

    // The shown form of a line.
    static std::string displayedLine(std::string_view line);
};
