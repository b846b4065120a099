#pragma once
// A column a drawing command offers to the data table by name (a fit's
// residuals, a points command's mask, a histogram's bins): the cells of the
// answer and, apart from them, the kind of column the name stands for.
//
// The cells come in one of three forms: "Values" with "Mask" (numbers, one
// per row; a row whose mask byte is 0 is empty, and a missing mask counts
// every row as empty); "Strings" (one text per row); or "Unique Strings"
// with "String References" (each row the index of its text in the unique
// list). A command asked while it is already computing an answer (the
// request came back into it through the columns it reads) answers with the
// circular flag and no cells.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQCharacterArrayContainer;
class VQDoubleArrayContainer;
class VQIntArrayContainer;

struct KRDerivedColumn {
    // What kind of column an offered name stands for ("Type" "Number" or
    // "String"; "Is Date" for numbers shown as dates).
    struct Info {
        std::string type = "Number";
        bool isDate = false;
        bool isText() const { return type == "String"; }
    };

    bool circular = false;
    std::shared_ptr<VQDoubleArrayContainer> values;
    std::shared_ptr<VQCharacterArrayContainer> mask;
    std::optional<std::vector<std::string>> strings;
    std::optional<std::vector<std::string>> uniqueStrings;
    std::shared_ptr<VQIntArrayContainer> stringReferences;
    bool isDate = false;

    static KRDerivedColumn circularAnswer() {
        KRDerivedColumn answer;
        answer.circular = true;
        return answer;
    }
    bool holdsTexts() const { return strings.has_value() || uniqueStrings.has_value(); }
};
