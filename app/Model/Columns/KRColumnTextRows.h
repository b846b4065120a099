#pragma once
// Row edits the text-holding columns (text, number and date) share on their
// list of row texts: inserting texts at rows, replacing the texts of rows
// from an undo record, the undo record of those replacements, taking a
// character out of every text, and checking a UTF-8 cell stream with its
// offsets before a column adopts it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Columns/KRColumnTypes.h"
#include "platform/PropertyList/PropertyList.h"

using KRRowTexts = std::vector<std::string>;

// Puts texts[i] at row rows[i] of the final list (rows ascending; texts holds
// at least as many as rows), the old texts moving down past each; the list
// first grows to the length the rows need. Answers the old row of each final
// row: -1 for an inserted text, -2 for an empty filler row.
std::vector<int64_t> KRInsertTextsAtRows(KRRowTexts& list, const KRIndexSet& rows, const KRRowTexts& texts);

// The texts in the new order: row i takes the text of row order[i] (an empty
// text where that is no row), the rows past the order keep theirs.
KRRowTexts KRReorderedTexts(const KRRowTexts& list, const std::vector<int32_t>& order);

// Takes the rows (ascending) out of the list; rows past its end are passed over.
void KRRemoveRowsFromTexts(KRRowTexts& list, const KRIndexSet& rows);
// Takes the rows (ascending) out of the first `length` values and their
// inclusion marks, the later ones moving up; the marks freed at the end are 0.
void KRRemoveRowsFromValues(double* values, char* marks, int64_t length, const KRIndexSet& rows);

// Sets the text of each row of "Indices" to the matching text of "Entries"
// (an empty text where there is none), growing the list to reach a row;
// negative rows are passed over. Answers the rows and their old texts.
void KRReplaceRowEntries(KRRowTexts& list, const platform::PropertyList& entries, KRIndexSet& rows,
                         KRRowTexts& oldTexts);

// Sets each of the rows to the text, growing the list to reach a row;
// negative rows are passed over. Answers the old texts of the rows set.
KRRowTexts KRSetRowsToText(KRRowTexts& list, const KRIndexSet& rows, const std::string& text);

// The undo record of "replaceRowEntries:": the old texts under "Entries",
// their rows under "Indices".
platform::PropertyList KRRowEntriesRecord(const KRRowTexts& oldTexts, const KRIndexSet& rows);

// Takes every `c` out of each text holding one; the rows changed and their
// old texts are appended to `rows` and `oldTexts`.
void KRRemoveCharacterFromTexts(KRRowTexts& list, char c, KRIndexSet& rows, KRRowTexts& oldTexts);

class VQCharacterArrayContainer;
class VQIntArrayContainer;
// The UTF-8 cells of a column's copy: its "UTF8" stream and, with a stream,
// its "UTF8Offsets" (none when missing). False when the copy has no "UTF8";
// true with no stream when that cannot be read.
bool KRCopiedCellStream(const platform::PropertyList& copy, std::shared_ptr<VQCharacterArrayContainer>& stream,
                        std::shared_ptr<VQIntArrayContainer>& offsets);
// The stream and offsets a column adopts for a given UTF-8 cell stream:
// bytes that are not UTF-8 become U+FFFD (and the given offsets are then
// dropped), offsets that do not fit the stream are reported ("Invalid
// offset") unless `offsetsChecked` and computed again, and a last text
// without its NUL gets one. False, after "Not the right type", without bytes.
bool KRCellStreamToAdopt(const std::shared_ptr<VQCharacterArrayContainer>& given,
                         const std::shared_ptr<VQIntArrayContainer>& givenOffsets, bool offsetsChecked,
                         std::shared_ptr<VQCharacterArrayContainer>& stream,
                         std::shared_ptr<VQIntArrayContainer>& offsets);
