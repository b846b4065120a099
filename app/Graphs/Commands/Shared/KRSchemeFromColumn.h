#pragma once
// A colour scheme made from a command's scheme menu starts with one colour
// for each distinct value of the column the command colours by.
#include <string>

class KRColumnLink;
class KRVariableLink;

// Fills a new colour scheme from the column; a variable of another kind is
// reported as not made for the command (e.g. "bar command").
void KRStartSchemeFromColumn(KRVariableLink& variable, KRColumnLink* column, const std::string& command);
