#pragma once
// The clean-ups that turn formatted texts into plain numbers, shared by
// Paste Special and search and replace. Each works on one text in place and
// answers whether its condition was met (something to remove, parentheses at
// both ends, a number found), even when the text came out the same.
#include <string>

namespace KRTextCleanups {

// Every double quote removed.
bool removeQuotes(std::string& text);
// Every "$", "€", "£", "¥" and "₣" removed.
bool removeCurrency(std::string& text);
// "(12.5)" becomes "-12.5".
bool parenthesesToMinus(std::string& text);
// Every "." removed, then every "," made a ".": "1.234,5" becomes "1234.5".
bool europeanNumbers(std::string& text);
// Thousands separators, only when every comma starts a group of three and
// the text without them is a number.
bool removeThousandsCommas(std::string& text);
// Runs of spaces made one, then one space at each end removed.
bool removeExtraSpaces(std::string& text);
bool removeAllSpaces(std::string& text);
// The text reduced to its first number (sign, digits, fraction, exponent),
// read on its bytes; unchanged when it holds none.
bool firstNumberOnly(std::string& text);

// Which clean-ups run; they run in the order of the fields.
struct Switches {
    bool removeQuotes = false;
    bool removeCurrency = false;
    bool removeParenthesis = false;
    bool changeFromEuropeNumbers = false;
    bool removeCommas = false;
    bool removeExtraSpaces = false;  // skipped when removeAllSpaces is on
    bool removeAllSpaces = false;
    bool removeNonNumbers = false;
};
// The switched-on clean-ups in order; true when any acted.
bool apply(const Switches& switches, std::string& text);

}  // namespace KRTextCleanups
