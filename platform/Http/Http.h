#pragma once
// HTTP(S) and FTP transfers through libcurl: GET into memory or into a file,
// POST of URL-encoded form fields, upload of a file. Only the http, https and
// ftp schemes are accepted (redirects included); any other URL is refused
// before a connection is made. A body read into memory is bounded
// (Options::maxBodyBytes). Error texts never show the user name or password
// of a URL. Calls block the calling thread; run them on a worker thread and
// abort through the progress callback.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::Http {

using Fields = std::vector<std::pair<std::string, std::string>>; // ordered name/value

inline constexpr int64_t kDefaultMaxBodyBytes = int64_t{64} << 20; // 64 MiB

struct Options {
    double timeoutSeconds = 300;        // whole transfer; 0 = none
    double connectTimeoutSeconds = 30;  // 0 = libcurl's default
    bool followRedirects = true;
    long maxRedirects = 10;
    // Follow redirects only to https addresses: for requests whose content
    // must never travel in the clear, whatever address the server names.
    bool httpsOnlyRedirects = false;
    // The most bytes of a body read into memory (get, postForm, upload); a
    // longer body stops the transfer with an error. download() writes to its
    // file and is not bounded by this.
    int64_t maxBodyBytes = kDefaultMaxBodyBytes;
    Fields headers;                     // extra request headers
    std::string userAgent = "Ambrel";
    // User name and password given apart from the URL (so that neither needs
    // escaping there nor shows in it); unused when empty.
    std::string userName;
    std::string password;
    // FTP only: ask the server for explicit TLS (AUTH TLS, protected data
    // connections) first. Try goes on in the clear when the server has no
    // TLS; Required fails instead.
    enum class FtpTLS { None, Try, Required };
    FtpTLS ftpTLS = FtpTLS::None;
    // A PEM file of the certificates to trust in place of the system's (a
    // server with a certificate of its own); empty for the system's.
    std::string caFile;
    // A transfer that moves no byte for this long is stopped; 0 = no limit.
    double idleTimeoutSeconds = 0;
    // Called as data arrives with the bytes received so far and the expected
    // total (-1 when unknown). Answer false to abort the transfer.
    std::function<bool(int64_t received, int64_t expected)> progress;
};

struct Response {
    bool ok = false;         // transfer completed and status is not 4xx/5xx
    long status = 0;         // HTTP status (or FTP reply code); 0 when none came
    std::string error;       // empty when ok
    bool aborted = false;    // stopped by the progress callback
    Fields headers;          // raw response headers of the final response, in order
    std::string body;        // get()/postForm(): the body; download(): empty
    std::string mimeType;    // Content-Type without parameters, lower case
    int64_t expectedLength = -1;   // Content-Length as announced, -1 when unknown
    int64_t bytesReceived = 0;
    std::string effectiveURL;      // after redirects
    // The file name the server suggests (Content-Disposition), reduced to a
    // single plain path component; empty when none or unusable.
    std::string suggestedFileName;

    // First header with this name (any letter case).
    std::optional<std::string> header(std::string_view name) const;
};

Response get(const std::string& url, const Options& options = {});
// Saves the body as `file` (atomically, see platform/Files). A failed
// transfer leaves an earlier file at that path as it was.
Response download(const std::string& url, const std::filesystem::path& file,
                  const Options& options = {});
// POSTs the fields as application/x-www-form-urlencoded. The field texts are
// UTF-8; they are converted to `charset` (an iconv name, e.g. "utf-8",
// "iso-8859-1") before escaping, and the charset is named in the Content-Type.
Response postForm(const std::string& url, const Fields& fields,
                  const std::string& charset = "utf-8", const Options& options = {});
// Uploads a file (FTP STOR, or HTTP PUT).
Response upload(const std::string& url, const std::filesystem::path& file,
                const Options& options = {});

// Whether the URL's scheme is http, https or ftp (any letter case).
bool isAllowedURL(std::string_view url);

// The text with the user name and password left out of every URL in it
// ("https://user:pw@host/x" becomes "https://host/x"). Every message that
// shows a URL passes it through this.
std::string withoutCredentials(std::string_view text);

// Percent-escapes every byte except the unreserved characters
// A-Z a-z 0-9 - . _ ~ (so a space becomes "%20") and the bytes of alsoKept.
std::string percentEscape(std::string_view bytes, std::string_view alsoKept = {});
// Decodes %XX escapes (and "+" as space when plusAsSpace); nullopt for a
// malformed escape.
std::optional<std::string> percentUnescape(std::string_view text, bool plusAsSpace = false);
// "name=value&name=value" with both sides escaped; bytes taken as they are.
std::string encodeForm(const Fields& fields);
// Converts UTF-8 text to the charset (iconv name); nullopt when it cannot.
std::optional<std::string> convertCharset(std::string_view utf8, const std::string& charset);

// The file name of a Content-Disposition value (filename*= preferred over
// filename=), reduced to one plain component: directory parts dropped, "."
// and ".." and names with control characters refused (empty result).
std::string fileNameFromContentDisposition(std::string_view value);

}  // namespace platform::Http
