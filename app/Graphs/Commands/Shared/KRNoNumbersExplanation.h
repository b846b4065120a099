#pragma once
// The explanation a command shows when the columns it draws from hold rows
// but none of them gives a finite number to draw (text, numbers the import
// kept as typed, empty cells): "None of the 6 rows of "x" and "y" has a
// finite number in each column".
#include <cstdint>
#include <string>
#include <vector>

class KRColumnLink;

std::string KRNoNumbersExplanation(int64_t rows, const std::vector<const KRColumnLink*>& columns,
                                   const std::string& leftOutBy = {});
