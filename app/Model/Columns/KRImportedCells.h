#pragma once
// The cells of one column as an import hands them over in one piece
// (AmbrelColumn::takeImportedCells), and the form a column takes them in.
#include <memory>

class VQCharacterArrayContainer;
class VQIntArrayContainer;
class VQDoubleArrayContainer;
class KRJoinedTexts;

// The form of cells a column takes in one piece.
enum class KRImportedCellForm {
    None,         // cell by cell only (setStringFromStructure)
    Texts,        // packed texts, kept as they are
    NumberTexts,  // packed texts read as numbers; the numbers may come read already
    DateTexts,    // packed texts read as dates
    Numbers,      // numbers with their inclusion flags, no texts
};

// Whether a column of that form takes its cells as packed texts.
inline bool KRTakesPackedTexts(KRImportedCellForm form) {
    return form == KRImportedCellForm::NumberTexts || form == KRImportedCellForm::Texts ||
           form == KRImportedCellForm::DateTexts;
}

struct KRImportedCells {
    // NUL-terminated cells packed one after the other, and each cell's start
    // (one more than the rows: the last is the stream's length).
    std::shared_ptr<VQCharacterArrayContainer> bytes;
    std::shared_ptr<VQIntArrayContainer> offsets;
    // The caller made sure the starts fit the cells, so they are not looked at again.
    bool offsetsChecked = false;
    // Numbers: each cell's number. With texts (NumberTexts), a flag of 1
    // marks a cell read as a plain number already (the others are read by
    // the column); without texts, 1 marks a cell that is included (none: all are).
    std::shared_ptr<VQDoubleArrayContainer> numbers;
    std::shared_ptr<VQCharacterArrayContainer> flags;
    // A number column whose cells are all plain fixed-point numbers or empty
    // gets each cell's count of decimals (KRFixedDecimals) instead of the
    // texts, with its numbers and flags of the cells that are not empty.
    std::shared_ptr<VQCharacterArrayContainer> decimals;
    // Texts (for a column of the Texts form only) held as the pieces they
    // were read in, one after the other, instead of bytes and offsets: the
    // column joins them into one stream when it is first asked for one.
    std::shared_ptr<const KRJoinedTexts> joined;
};
