#pragma once
// What the readers of other programs' documents hand to the table: titles
// with parallel columns of numbers or texts and their presence masks (1 a
// value, 0 missing; an empty mask means every row is present), or text lines
// to be imported as tab-separated text. Plain data: the table's import turns
// it into a column description list.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct KRImportedColumns {
    using Numbers = std::vector<double>;
    using Texts = std::vector<std::string>;
    using Content = std::variant<Numbers, Texts>;

    std::vector<std::string> headers;
    std::vector<Content> columns;
    std::vector<std::vector<uint8_t>> masks;  // one per column
    // The columns keep their kinds: numbers go into binary columns and
    // texts into text columns, replacing the columns of another kind they fill.
    bool binary = false;
    // The text form: lines to import as tab-separated text, titles first.
    std::optional<std::vector<std::string>> lines;
    // Why the reading stopped before the end of a damaged file (what was read
    // before it is kept); empty for a whole file.
    std::string damage;
    // What the reading of a whole file left out, one sentence each, said to
    // the user with the import (lists that are not data, records of a kind
    // the reader does not know, naming their lines).
    std::vector<std::string> notes;

    void add(std::string header, Content content, std::vector<uint8_t> mask) {
        headers.push_back(std::move(header));
        columns.push_back(std::move(content));
        masks.push_back(std::move(mask));
    }
    // A numbers column with every row present.
    void addNumbers(std::string header, Numbers numbers) {
        std::vector<uint8_t> mask(numbers.size(), 1);
        add(std::move(header), std::move(numbers), std::move(mask));
    }
};
