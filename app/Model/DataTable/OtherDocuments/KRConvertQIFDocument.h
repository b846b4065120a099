#pragma once
// The transactions of a QIF file (the line-oriented interchange format of
// personal finance programs) as three text columns: date, description and
// amount. Records end with a line "^"; of each record the first D (date),
// P (payee) and T (amount) line is read. An amount is written with a decimal
// point: thousands commas are removed, a decimal comma ("-1.234,50") becomes
// the point; without T, a U line is the amount. An investment without a
// payee is described by its action and security ("ShrsIn Intuit").
//
// Header lines ("!Type:Bank", "!Account") say what the records after them
// are: the transactions of bank, cash, card, asset, liability, invoice and
// investment accounts are read; the lists of a full export (accounts,
// categories, classes, securities, payees, budgets, prices, memorized
// transactions), whose D and T lines are descriptions and kinds, are not.
// Records of a kind not known here are read as transactions. The result's
// notes say what was left out or read so and where, and which records hold
// nothing.
#include <optional>
#include <string>
#include <string_view>

#include "app/Model/DataTable/OtherDocuments/KRImportedColumns.h"

// none when the file cannot be read as text.
std::optional<KRImportedColumns> KRConvertQIFDocument(const std::string& path);
// The same over the file's bytes.
std::optional<KRImportedColumns> KRConvertQIFBytes(std::string_view bytes);
