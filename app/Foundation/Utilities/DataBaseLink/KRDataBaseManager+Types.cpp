// The column-type map and the pass-code generator.
#include <array>
#include <fstream>

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/Digest/Digest.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

struct TypeRule {
    const char* result;
    std::vector<std::string_view> prefixes;
    std::vector<std::string_view> names;
};

const std::array<TypeRule, 3>& typeRules() {
    static const std::array<TypeRule, 3> rules = {{
        {"Text",
         {"varchar", "char", "nchar", "character", "bpchar", "nvarchar", "ENUM", "SET"},
         {"text", "ntext", "cidr", "inet", "macaddr", "CHAR", "VARCHAR", "TINYTEXT", "TEXT", "MEDIUMTEXT",
          "MEDIUMBLOB", "LONGTEXT", "LONGBLOB", "STRING", "BLOB", "VAR_STRING"}},
        {"Date",
         {"timestamp", "datetime", "smalldatetime", "date", "time", "datetimeoffset"},
         {"TIMESTAMP", "DATETIME", "DATE", "TIME"}},
        {"Number",
         {"tinyint", "integer", "bigint", "int", "float", "decimal", "numeric", "double precision", "TINY",
          "smallint", "NEWDECIMAL"},
         {"real", "boolean", "smallserial", "serial", "bigserial", "DOUBLE", "money", "LONG", "LONGLONG",
          "SHORT"}},
    }};
    return rules;
}

}  // namespace

std::string KRDataBaseManager::typeFromColumnType(const std::optional<std::string>& typeName) {
    if (!typeName) return "Number";
    const std::string& name = *typeName;
    for (const auto& rule : typeRules()) {
        for (auto prefix : rule.prefixes)
            if (name.rfind(prefix, 0) == 0) return rule.result;
        for (auto exact : rule.names)
            if (name == exact) return rule.result;
    }
    static std::mutex m;
    static std::set<std::string> reported;
    bool first;
    {
        std::lock_guard lock(m);
        first = reported.insert(name).second;
    }
    if (first) VQMessageCenter::addMessage("Unexpected database type " + name);
    return "Number";
}

std::string KRDataBaseManager::passcodeFromNumber(uint64_t n) {
    static constexpr std::string_view alphabet = "01234567890aefgijkloqrsuvxy";
    std::string code;
    int previous = -1;
    while (n != 0) {
        const int digit = static_cast<int>(n % 26);
        n /= 26;
        const int index = previous <= digit ? digit + 1 : digit;
        code += alphabet[static_cast<size_t>(index)];
        previous = index;
    }
    return code;
}

std::string KRDataBaseManager::passcodeSuggestion() {
    std::array<unsigned char, 400> random{};
    std::ifstream device("/dev/urandom", std::ios::binary);
    device.read(reinterpret_cast<char*>(random.data()), random.size());
    if (!device) VQMessageCenter::seriousErrorMessage("Could not read the system's random device");
    const auto digest = platform::Digest::sha256(random.data(), 200);
    uint64_t n = 0;
    for (size_t i = 0; i < 8; ++i) {
        unsigned sum = 0;
        for (size_t j = 0; j < 4; ++j) sum += digest[4 * i + j];
        n = n * 256 + (sum % 256);
    }
    return passcodeFromNumber(n);
}
