// Filling in the link script before it is installed on the user's server.
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"

namespace {

// A quote or backslash in a password must not end the PHP text early and
// turn the rest of the value into code.
std::string phpSingleQuoted(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out;
}

void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

}  // namespace

std::string KRDataBaseManager::dataSourceText(const std::string& databaseType, const std::string& host) {
    if (databaseType == "MySQL") return "mysql:host=" + host + ";dbname=$dbname;charset=UTF8";
    if (databaseType == "Cubrid") return "cubrid:dbname=$dbname;host=" + host + ";port=33000;charset=UTF8";
    return host + ";dbname=$dbname;charset=UTF8";
}

std::string KRDataBaseManager::filledLinkScript(std::string scriptTemplate, const LinkAccount& account) {
    replaceAll(scriptTemplate, "MB_USER", phpSingleQuoted(account.databaseUser));
    replaceAll(scriptTemplate, "MB_PASSWORD", phpSingleQuoted(account.databasePassword));
    replaceAll(scriptTemplate, "MB_DBNAME", phpSingleQuoted(account.databaseName));
    replaceAll(scriptTemplate, "MB_HOST",
               phpSingleQuoted(dataSourceText(account.databaseType, account.databaseHost)));
    replaceAll(scriptTemplate, "MB_MASTERSECRET", phpSingleQuoted(account.masterSecret));
    return scriptTemplate;
}
