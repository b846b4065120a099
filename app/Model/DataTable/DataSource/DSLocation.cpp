/*
 * Turns a URL text or path into a location, reads named files from it over HTTP or from disk, and
 * writes files together with their digests. A location comes from fromURL or folder, which
 * normalise the text; child and read then append one plain name to it. The two forms differ in
 * their ending: a web address ends in "/", a disk path does not unless it is the root. The
 * property-list functions hand back the exact bytes read or written, because the SHA-256 is taken
 * over those and not over a fresh encoding.
 */
#include "app/Model/DataTable/DataSource/DSLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Digest/Digest.h"
#include "platform/Files/AtomicFile.h"
#include "platform/Files/FolderMember.h"
#include "platform/Files/SafeFolderSave.h"
#include "platform/Http/Http.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<DSLocation> DSLocation::fromURL(const std::string& url) {
    if (url.empty()) return std::nullopt;
    if (startsWith(url, "http://") || startsWith(url, "https://")) {
        // Only a folder is read over the web: the address keeps its scheme,
        // host and path, and ends with "/".
        std::string where = url.substr(0, url.find_first_of("?#"));
        if (where.find('/', where.find("//") + 2) == std::string::npos) return std::nullopt;
        if (where.back() != '/') where += '/';
        return DSLocation{where, true};
    }
    std::string path = url;
    if (startsWith(url, "file://")) path = url.substr(7);
    else if (url.find("://") != std::string::npos) return std::nullopt;
    if (path.empty()) return std::nullopt;
    return folder(path);
}

DSLocation DSLocation::folder(const std::string& path) {
    // Normalising works on the text alone and keeps a trailing slash, which the loop then removes:
    // "/a/x/../b/" becomes "/a/b/" and then "/a/b". The root "/" stays as it is. Callers compare
    // these paths as text, so one folder should have one spelling.
    std::string p = fs::path(path).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return DSLocation{p, false};
}

std::optional<DSLocation> DSLocation::child(const std::string& name) const {
    if (!DSFiles::isPlainName(name)) return std::nullopt;
    // The closing "/" keeps the rule that a web location ends in one; read() joins the file name
    // to it without adding a separator.
    if (online) return DSLocation{where + platform::Http::percentEscape(name) + "/", true};
    return DSLocation{(fs::path(where) / name).string(), false};
}

std::string DSLocation::url() const { return online ? where : "file://" + where; }

std::string DSLocation::baseName() const {
    std::string w = where;
    while (!w.empty() && w.back() == '/') w.pop_back();
    return fs::path(w).stem().string();
}

namespace DSFiles {

bool isPlainName(const std::string& name) {
    // A name that plainComponent would have to change is refused instead of being used in its
    // changed form, so the file opened has exactly the name that was asked for.
    const std::optional<std::string> plain = platform::FolderMember::plainComponent(name);
    return plain && *plain == name;
}

std::optional<Bytes> read(const DSLocation& location, const std::string& name, uint64_t largest) {
    if (!isPlainName(name)) return std::nullopt;
    if (location.online) {
        platform::Http::Options options;
        options.timeoutSeconds = 2;
        options.connectTimeoutSeconds = 2;
        // The limit is unsigned here and signed in the HTTP options; without the cap a value above
        // INT64_MAX would turn negative.
        options.maxBodyBytes = int64_t(std::min<uint64_t>(largest, uint64_t(INT64_MAX)));
        const platform::Http::Response r = platform::Http::get(location.where + platform::Http::percentEscape(name), options);
        if (!r.ok) return std::nullopt;
        return Bytes(r.body.begin(), r.body.end());
    }
    // A problem found here, including a file larger than the limit, ends the read before any byte
    // is loaded into memory.
    if (platform::FolderMember::problem(location.where, name, largest)) return std::nullopt;
    std::ifstream in(fs::path(location.where) / name, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<platform::PropertyList> readDictionary(const DSLocation& location, const std::string& name, Bytes& bytes) {
    std::optional<Bytes> read = DSFiles::read(location, name);
    if (!read) return std::nullopt;
    // Filled before parsing, so the caller's bytes are replaced even when the result is none
    // because the data is no dictionary.
    bytes = std::move(*read);
    std::optional<platform::PropertyList> value = platform::PropertyListCodec::fromData(bytes);
    if (!value || !value->isDictionary()) return std::nullopt;
    return value;
}

bool write(const std::string& path, const Bytes& bytes, std::string& error) {
    return platform::AtomicFile::writeWhole(path, bytes.data(), bytes.size(), &error);
}

bool writePlist(const std::string& path, const platform::PropertyList& value, Bytes& written, std::string& error) {
    written = platform::PropertyListCodec::toBinary(value);
    if (written.empty()) {
        error = "the property list could not be encoded (" + platform::PropertyListCodec::lastError() + ")";
        return false;
    }
    return write(path, written, error);
}

// The digest is computed from the bytes in memory, so the caller must pass the same ones it wrote
// to the file being described.
std::optional<std::string> writeDigest(const std::string& path, const Bytes& of, std::string& error) {
    std::string sum = sha256Text(of);
    if (!write(path, Bytes(sum.begin(), sum.end()), error)) return std::nullopt;
    return sum;
}

bool reportFolderSave(const platform::SafeFolderSave& result, const std::string& what) {
    if (result.saved) return true;
    // An exception's text takes the place of the result's message. If both are empty nothing is
    // shown, since a fill that returned false is expected to have told the user itself.
    std::string why = result.message;
    if (result.exception) {
        try {
            std::rethrow_exception(result.exception);
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
            why = "unexpected failure";
        }
    }
    if (!why.empty()) VQMessageCenter::addMessageLongVersion("Write error", what + ": " + why);
    return false;
}

bool isUUID(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        // The cast matters: isxdigit is undefined for negative values, which a plain char can hold
        // for bytes above 127.
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool isColumnFileName(const std::string& name, const std::string& ending) {
    // The length test demands at least one digit before the dot and also keeps the subtractions
    // below from wrapping. With the ending "little", "0.little" has 8 characters and passes, while
    // ".little" has 7 and is refused.
    if (name.size() <= ending.size() + 1 || name.compare(name.size() - ending.size(), ending.size(), ending) != 0 ||
        name[name.size() - ending.size() - 1] != '.')
        return false;
    const size_t digits = name.size() - ending.size() - 1;
    // Nine digits at most keep the number within a 32-bit int.
    if (digits > 9) return false;
    for (size_t i = 0; i < digits; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

std::string sha256Text(const Bytes& bytes) { return platform::Digest::sha256Hex(bytes.data(), bytes.size()); }

double now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string userFullName() {
    std::string login;
    if (const passwd* pw = ::getpwuid(::getuid())) {
        login = pw->pw_name ? pw->pw_name : "";
        std::string gecos = pw->pw_gecos ? pw->pw_gecos : "";
        // The user record's text field is a comma-separated list that starts with the full name.
        // An empty first part falls through to the login name, and a user without a record gives
        // an empty text.
        gecos = gecos.substr(0, gecos.find(','));
        if (!gecos.empty()) return platform::PropertyListCodec::storableText(gecos);
    }
    return platform::PropertyListCodec::storableText(login);
}

}  // namespace DSFiles
