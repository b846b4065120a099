/*
 * Carries out http, https and ftp transfers through libcurl, with the helpers for URLs, forms,
 * character sets and file names that go with them. A request checks the URL's scheme, loads
 * libcurl, builds a Session, sets its options with prepare and runs it; the callbacks fill the
 * Session's Transfer while perform blocks, and perform then turns the outcome into a Response.
 * Failures come back as text in Response::error. Loading must succeed before a Session is made,
 * because its members call into libcurl, and the caller's Options must last until the request
 * returns.
 */
#include "platform/Http/Http.h"

#include "platform/Files/AtomicFile.h"
#include "platform/Loading/LazyLibrary.h"
#include "platform/Text/AsciiCase.h"

#include <curl/curl.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>

namespace platform {

namespace {

// The list libcurl enforces on the first address and on redirects. isAllowedURL tests the same
// three schemes by hand, so a change here needs one there.
const char* const kAllowedProtocols = "http,https,ftp";

// The transfers are libcurl's, opened the first time the network is used.
LazyLibrary curlLibrary(AMBREL_SONAME_CURL);

// Goes through curlLibrary, so initialiseOnce must have returned true before the first use.
#define CURL_CALL(fn) AMBREL_LAZY_CALL(curlLibrary, fn)

// False, with why, when libcurl cannot be had.
bool initialiseOnce(std::string& why) {
    if (!curlLibrary.available(&why)) return false;
    static std::once_flag once;
    // Global initialisation belongs once to the process, while requests may start on several
    // threads; call_once makes the later ones wait until it is done.
    std::call_once(once, [] { CURL_CALL(curl_global_init)(CURL_GLOBAL_DEFAULT); });
    return true;
}

// The result is a view into the caller's text, so it must be copied if it is to outlive that text.
std::string_view trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r' || text[b] == '\n')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' ||
                     text[e - 1] == '\n'))
        --e;
    return text.substr(b, e - b);
}

// Converts the whole of `in` or gives nullopt: a sequence that is invalid, cut short or without a
// counterpart in `to` fails the conversion instead of being dropped.
std::optional<std::string> iconvAll(std::string_view in, const std::string& from,
                                    const std::string& to) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(std::max<size_t>(16, in.size() * 4), '\0');
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
        // E2BIG only means the output is full. iconv has already moved inPtr and outPtr past what
        // it converted, so after the buffer has doubled the loop goes on from there.
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        size_t done = out.size() - outLeft;
        out.resize(out.size() * 2);
        // resize may have moved the storage, so the pointer is rebuilt from the count of bytes
        // written.
        outPtr = out.data() + done;
        outLeft = out.size() - done;
    }
    // A call without input writes the closing shift sequence that stateful encodings such as
    // ISO-2022-JP need to return to their initial state.
    if (ok && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) ok = false;
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

bool isUTF8Name(std::string_view charset) {
    return platform::asciiEqualIgnoringCase(charset, "utf-8") || platform::asciiEqualIgnoringCase(charset, "utf8");
}

// The state of one transfer, handed to libcurl's callbacks.
struct Transfer {
    Http::Response response;
    std::FILE* file = nullptr;
    // Borrowed from the caller of the request and read by the callbacks during the transfer.
    const Http::Options* options = nullptr;
    bool writeFailed = false;
    bool tooLarge = false;   // the body passed Options::maxBodyBytes
};

// Stores one chunk, in the file if there is one and otherwise in the response body. Returning less
// than n makes libcurl end the transfer with a write error; the two flags let perform tell a
// failed write from a body over the limit. maxBodyBytes is not applied to a file.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->file) {
        if (std::fwrite(data, 1, n, t->file) != n) {
            t->writeFailed = true;
            return 0; // makes libcurl stop with a write error
        }
    } else {
        // Compares with the room that is left. With a limit of 10 and 8 bytes held, a chunk of 2
        // is taken and one of 3 stops the transfer. The signed types keep the difference correct
        // when it is negative.
        if (static_cast<int64_t>(n) > t->options->maxBodyBytes - static_cast<int64_t>(t->response.body.size())) {
            t->tooLarge = true;
            return 0;
        }
        t->response.body.append(data, n);
    }
    t->response.bytesReceived += static_cast<int64_t>(n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response (after a redirect or a 100 Continue): keep only the last one's headers.
        t->response.headers.clear();
        return n;
    }
    // Splits at the first colon only, so a value such as an address in Location keeps its own
    // colons. The blank line that ends the headers has none and is skipped.
    size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        t->response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                         std::string(trim(line.substr(colon + 1))));
    }
    return n;
}

// Reports bytes so far and the total, or -1 when the length is unknown. A progress function that
// returns false sets aborted, and the nonzero result makes libcurl cancel the transfer.
int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
               curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(user);
    if (!t->options->progress) return 0;
    // An upload counts as such until the length of an answer's body is known; from then on the
    // download figures are reported.
    bool uploading = ultotal > 0 && dltotal == 0;
    int64_t now = uploading ? ulnow : dlnow;
    int64_t total = uploading ? ultotal : (dltotal > 0 ? dltotal : -1);
    if (!t->options->progress(now, total)) {
        t->response.aborted = true;
        return 1;
    }
    return 0;
}

using CurlHandle = std::unique_ptr<CURL, void (*)(CURL*)>;
using HeaderList = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;

HeaderList headerList(const Http::Fields& headers, const std::string& extra) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        // A header line must not carry line breaks of its own.
        std::string line = name + ": " + value;
        // Only the offending line is left out; the request still goes out with the others.
        if (line.find_first_of("\r\n") != std::string::npos) continue;
        list = CURL_CALL(curl_slist_append)(list, line.c_str());
    }
    if (!extra.empty()) list = CURL_CALL(curl_slist_append)(list, extra.c_str());
    // libcurl does not copy the list, so the owner returned here has to live until the transfer
    // has ended.
    return HeaderList(list, CURL_CALL(curl_slist_free_all));
}

// Sets what all kinds of request share. libcurl copies the strings given here, but keeps the
// addresses of errorBuffer and t, which therefore must not move before the transfer is over.
void setCommonOptions(CURL* curl, const std::string& url, Transfer& t, char* errorBuffer) {
    const Http::Options& o = *t.options;
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_URL, url.c_str());
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_REDIR_PROTOCOLS_STR, o.httpsOnlyRedirects ? "https" : kAllowedProtocols);
    // Keeps libcurl from using signals for its timeouts, which would not suit a process with
    // several threads.
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_NOSIGNAL, 1L);
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_FOLLOWLOCATION, o.followRedirects ? 1L : 0L);
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_MAXREDIRS, o.maxRedirects);
    // Seconds become milliseconds, so 1.5 is set as 1500. Zero or less leaves libcurl's own
    // default in force, as it does for the connection timeout below.
    if (o.timeoutSeconds > 0)
        CURL_CALL(curl_easy_setopt)(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(o.timeoutSeconds * 1000));
    if (o.connectTimeoutSeconds > 0)
        CURL_CALL(curl_easy_setopt)(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(o.connectTimeoutSeconds * 1000));
    if (!o.userAgent.empty()) CURL_CALL(curl_easy_setopt)(curl, CURLOPT_USERAGENT, o.userAgent.c_str());
    if (!o.userName.empty()) CURL_CALL(curl_easy_setopt)(curl, CURLOPT_USERNAME, o.userName.c_str());
    if (!o.password.empty()) CURL_CALL(curl_easy_setopt)(curl, CURLOPT_PASSWORD, o.password.c_str());
    // CURLUSESSL_TRY goes on without TLS when the server does not offer it, while CURLUSESSL_ALL
    // fails the transfer.
    if (o.ftpTLS != Http::Options::FtpTLS::None)
        CURL_CALL(curl_easy_setopt)(curl, CURLOPT_USE_SSL,
                         o.ftpTLS == Http::Options::FtpTLS::Required ? long{CURLUSESSL_ALL} : long{CURLUSESSL_TRY});
    if (!o.caFile.empty()) CURL_CALL(curl_easy_setopt)(curl, CURLOPT_CAINFO, o.caFile.c_str());
    if (o.idleTimeoutSeconds > 0) {
        // Stops a transfer that stays below 1 byte per second for the given time. A time of 0
        // would switch the check off, so at least 1 second is set.
        CURL_CALL(curl_easy_setopt)(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        CURL_CALL(curl_easy_setopt)(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(o.idleTimeoutSeconds)));
    }
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_WRITEFUNCTION, onBody);
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_WRITEDATA, &t);
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_HEADERFUNCTION, onHeader);
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_HEADERDATA, &t);
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_XFERINFODATA, &t);
    // libcurl leaves progress reports off by default and would never call onProgress, which is
    // also the way to cancel.
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_NOPROGRESS, 0L);
}

// Runs the prepared transfer and fills in what the response reports.
void perform(CURL* curl, Transfer& t, char* errorBuffer) {
    Http::Response& r = t.response;
    CURLcode rc = CURL_CALL(curl_easy_perform)(curl);
    // The details are read even after a failure, because the error texts below need the status and
    // the headers.
    long status = 0;
    CURL_CALL(curl_easy_getinfo)(curl, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    curl_off_t length = -1;
    if (CURL_CALL(curl_easy_getinfo)(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        r.expectedLength = length;
    char* type = nullptr;
    if (CURL_CALL(curl_easy_getinfo)(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        std::string_view full(type);
        // "Text/HTML; charset=utf-8" becomes "text/html". Without a semicolon find gives npos and
        // substr keeps the whole value.
        r.mimeType = platform::asciiLowercase(trim(full.substr(0, full.find(';'))));
    }
    char* effective = nullptr;
    // The string belongs to the handle and goes away with it, so the response takes a copy.
    if (CURL_CALL(curl_easy_getinfo)(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        r.effectiveURL = effective;
    if (auto disposition = r.header("Content-Disposition"))
        r.suggestedFileName = Http::fileNameFromContentDisposition(*disposition);

    if (rc != CURLE_OK) {
        // The callbacks' own flags come first: for libcurl a full disk and an oversized body are
        // the same write error, and its message would not say which.
        if (t.writeFailed) {
            r.error = "Could not write the downloaded data";
        } else if (t.tooLarge) {
            r.error = "The answer is larger than the limit of " + std::to_string(t.options->maxBodyBytes) + " bytes";
        } else if (r.aborted) {
            r.error = "The transfer was cancelled";
        } else if (auto location = r.header("Location");
                   rc == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400 && location) {
            // A redirect to a scheme that is not allowed: the last response's headers are the redirect's.
            r.error = "The server redirected to " + Http::withoutCredentials(*location) +
                      (t.options->httpsOnlyRedirects ? ", which is not an https address"
                                                     : ", whose scheme is not allowed");
        } else {
            // The buffer stays empty for some errors, and the general text for the code stands in.
            // Either may quote the address, so a user name and password are taken out.
            r.error = Http::withoutCredentials(errorBuffer[0] ? errorBuffer : CURL_CALL(curl_easy_strerror)(rc));
        }
        r.ok = false;
        return;
    }
    // The prefix covers https as well. An ftp reply code is not an HTTP status and is not judged
    // here.
    bool isHttp = r.effectiveURL.size() >= 4 && platform::asciiEqualIgnoringCase(r.effectiveURL.substr(0, 4), "http");
    // libcurl counts an error page as a completed transfer, so the status has to be checked
    // separately. The page's body stays in the response. A 3xx that is not followed still ends as
    // ok.
    if (isHttp && status >= 400) {
        r.error = "The server answered with status " + std::to_string(status);
        r.ok = false;
        return;
    }
    r.ok = true;
}

// One transfer: the handle, its state, and the options and header lines every
// request sets. It stays in place while libcurl holds pointers into it.
struct Session {
    // Null when libcurl could not make a handle; the request functions test for this before they
    // call prepare.
    CurlHandle curl{CURL_CALL(curl_easy_init)(), CURL_CALL(curl_easy_cleanup)};
    Transfer t;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    HeaderList headers{nullptr, CURL_CALL(curl_slist_free_all)};

    explicit Session(const Http::Options& options) { t.options = &options; }
    // A copy would leave libcurl writing to the first object's t and errorBuffer, and two owners
    // would free the same handle.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The common options, the caller's header lines and extraHeader (if any).
    void prepare(const std::string& url, const std::string& extraHeader) {
        setCommonOptions(curl.get(), url, t, errorBuffer);
        headers = headerList(t.options->headers, extraHeader);
        if (headers) CURL_CALL(curl_easy_setopt)(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    }
    // Expects prepare, and any options particular to the request, to have come before.
    void run() { perform(curl.get(), t, errorBuffer); }
};

Http::Response refused(const std::string& url) {
    Http::Response r;
    r.error = "Only http, https and ftp addresses can be used: " + Http::withoutCredentials(url);
    return r;
}

Http::Response noHandle(const std::string& why = {}) {
    Http::Response r;
    r.error = "Could not start a network transfer" + (why.empty() ? std::string() : ": " + why);
    return r;
}

} // namespace

namespace Http {

// Names compare without regard to case, and the first match wins when a header occurs more than
// once.
std::optional<std::string> Response::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (platform::asciiEqualIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

// The scheme must be written out: a bare host name, for which libcurl would guess one, is refused.
bool isAllowedURL(std::string_view url) {
    size_t colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    std::string_view scheme = url.substr(0, colon);
    return platform::asciiEqualIgnoringCase(scheme, "http") || platform::asciiEqualIgnoringCase(scheme, "https") ||
           platform::asciiEqualIgnoringCase(scheme, "ftp");
}

Response get(const std::string& url, const Options& options) {
    if (!isAllowedURL(url)) return refused(url);
    if (std::string why; !initialiseOnce(why)) return noHandle(why);
    Session session(options);
    if (!session.curl) return noHandle();
    session.prepare(url, "");
    session.run();
    // A member is not moved from implicitly on return; without std::move the whole body would be
    // copied.
    return std::move(session.t.response);
}

Response download(const std::string& url, const std::filesystem::path& file,
                  const Options& options) {
    if (!isAllowedURL(url)) return refused(url);
    if (std::string why; !initialiseOnce(why)) return noHandle(why);
    Session session(options);
    if (!session.curl) return noHandle();
    Transfer& t = session.t;
    // Written beside the path and put in place only when whole, so a failed
    // transfer leaves an earlier file there as it was.
    platform::AtomicFile out(file.string());
    // Setting t.file is what sends the body to the file instead of into memory, so it has to
    // happen before the transfer runs.
    t.file = out.openStream();
    if (!t.file) {
        t.response.error = "Could not create " + file.string() + ": " + out.error();
        return std::move(t.response);
    }
    session.prepare(url, "");
    session.run();
    // Closed whatever the outcome and before commit, because the last buffered bytes are written
    // only now and a full disk may show up only here.
    bool closed = std::fclose(t.file) == 0;
    t.file = nullptr;
    // commit is reached only when the transfer succeeded and the file closed well. A 404 has ok
    // false, so its error page does not replace an earlier file.
    if (t.response.ok && !(closed && out.commit())) {
        t.response.ok = false;
        t.response.error = "Could not write the downloaded data";
    }
    return std::move(t.response);  // an uncommitted file goes with `out`
}

Response postForm(const std::string& url, const Fields& fields, const std::string& charset,
                  const Options& options) {
    if (!isAllowedURL(url)) return refused(url);
    std::string cs = charset.empty() ? "utf-8" : charset;
    // The name goes into the Content-Type line, which headerList adds without its test for line
    // breaks. A semicolon or a quote would change how the line's parameters are read.
    if (cs.find_first_of("\r\n;\"") != std::string::npos) {
        Response r;
        r.error = "Not a character set name: " + cs;
        return r;
    }
    Fields converted;
    for (const auto& [name, value] : fields) {
        // The fields are converted before the network is touched, so one character the character
        // set lacks fails the form and nothing is sent.
        auto n = convertCharset(name, cs);
        auto v = convertCharset(value, cs);
        if (!n || !v) {
            Response r;
            r.error = "The form field \"" + name + "\" cannot be written in the character set " + cs;
            return r;
        }
        converted.emplace_back(std::move(*n), std::move(*v));
    }
    std::string body = encodeForm(converted);

    if (std::string why; !initialiseOnce(why)) return noHandle(why);
    Session session(options);
    if (!session.curl) return noHandle();
    session.prepare(url, "Content-Type: application/x-www-form-urlencoded; charset=" + cs);
    CURL* curl = session.curl.get();
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_POST, 1L);
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // libcurl keeps the pointer without copying the data, so body has to stay alive and unchanged
    // until run returns.
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_POSTFIELDS, body.c_str());
    session.run();
    return std::move(session.t.response);
}

Response upload(const std::string& url, const std::filesystem::path& file, const Options& options) {
    if (!isAllowedURL(url)) return refused(url);
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    std::FILE* in = ec ? nullptr : std::fopen(file.c_str(), "rb");
    if (!in) {
        Response r;
        r.error = "Could not read " + file.string();
        return r;
    }
    if (std::string why; !initialiseOnce(why)) return noHandle(why);
    Session session(options);
    if (!session.curl) {
        std::fclose(in);
        return noHandle();
    }
    session.prepare(url, "");
    CURL* curl = session.curl.get();
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_UPLOAD, 1L);
    // No read function is set, so libcurl's default one reads this FILE with fread while the
    // transfer runs; it may be closed only afterwards.
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_READDATA, in);
    CURL_CALL(curl_easy_setopt)(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    session.run();
    std::fclose(in);
    return std::move(session.t.response);
}

// Copies the text and leaves out the "user:password@" part of each URL in it. `done` is the first
// position not yet handled. With "u:p@host/a@b" after "://", the authority is "u:p@host", `at` is
// 3 and copying resumes at "host/a@b", so the second @ stays.
std::string withoutCredentials(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t done = 0;
    for (size_t scheme = text.find("://"); scheme != std::string_view::npos; scheme = text.find("://", done)) {
        size_t host = scheme + 3;
        // The authority ends where the path, query or fragment begins, or the text around the URL goes on.
        size_t end = text.find_first_of("/?#\" \t\r\n<>", host);
        if (end == std::string_view::npos) end = text.size();
        // The last @ ends the credentials, so a password that itself contains one is removed
        // whole.
        size_t at = text.substr(host, end - host).rfind('@');
        out.append(text.substr(done, host - done));
        done = at == std::string_view::npos ? host : host + at + 1;
    }
    out.append(text.substr(done));
    return out;
}

// Keeps the unreserved characters of URLs and whatever alsoKept lists; other bytes become % and
// two hex digits. The byte 0xE9 gives "%E9", E from c >> 4 and 9 from c & 15.
std::string percentEscape(std::string_view bytes, std::string_view alsoKept) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        // Bytes from 0x80 up are negative where char is signed and would index outside `digits`.
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~' || alsoKept.find(ch) != std::string_view::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

// Gives nullopt for a % without two hex digits after it. "%41" yields 4 * 16 + 1 = 65, the letter
// A. The result is plain bytes, in whatever character set the sender used.
std::optional<std::string> percentUnescape(std::string_view text, bool plusAsSpace) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Joins the pairs in their given order, so repeated names are kept. The pair "a b" and "c&d"
// becomes "a%20b=c%26d": a space is written as %20, not as +.
std::string encodeForm(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out.push_back('&');
        out += percentEscape(name);
        out.push_back('=');
        out += percentEscape(value);
    }
    return out;
}

std::optional<std::string> convertCharset(std::string_view utf8, const std::string& charset) {
    // UTF-8 passes through as it is, without a check that the bytes are well formed.
    if (isUTF8Name(charset)) return std::string(utf8);
    return iconvAll(utf8, "UTF-8", charset);
}

// Reads the parameters after the first semicolon and gives a bare file name, or an empty string
// when there is no usable one. A filename* that can be decoded takes precedence over filename, in
// whichever order they come.
std::string fileNameFromContentDisposition(std::string_view value) {
    std::string plain, extended;
    // Parameters are separated by ";" outside quoted strings.
    size_t i = value.find(';');
    while (i != std::string_view::npos && i < value.size()) {
        ++i;
        size_t eq = value.find('=', i);
        if (eq == std::string_view::npos) break;
        std::string name = platform::asciiLowercase(trim(value.substr(i, eq - i)));
        size_t j = eq + 1;
        while (j < value.size() && (value[j] == ' ' || value[j] == '\t')) ++j;
        std::string param;
        if (j < value.size() && value[j] == '"') {
            ++j;
            while (j < value.size() && value[j] != '"') {
                // A backslash makes the next character literal, so an escaped quote does not end
                // the string.
                if (value[j] == '\\' && j + 1 < value.size()) ++j;
                param.push_back(value[j++]);
            }
            // The search starts at the closing quote, so semicolons within the quoted name do not
            // split it.
            i = value.find(';', j);
        } else {
            size_t end = value.find(';', j);
            param = std::string(trim(value.substr(j, end == std::string_view::npos ? end : end - j)));
            i = end;
        }
        if (name == "filename") {
            plain = param;
        } else if (name == "filename*") {
            // charset'language'percent-encoded
            size_t q1 = param.find('\''), q2 = q1 == std::string::npos ? q1 : param.find('\'', q1 + 1);
            if (q2 != std::string::npos) {
                std::string charset = param.substr(0, q1);
                auto bytes = percentUnescape(std::string_view(param).substr(q2 + 1));
                // A bad escape or a character set iconv cannot convert leaves `extended` empty,
                // and the plain name is used.
                if (bytes) {
                    auto text = isUTF8Name(charset) ? std::optional<std::string>(*bytes)
                                                    : iconvAll(*bytes, charset, "UTF-8");
                    if (text) extended = *text;
                }
            }
        }
    }
    std::string name = extended.empty() ? plain : extended;
    // Only the last component of whatever path the server sent.
    size_t slash = name.find_last_of("/\\");
    // Both separators count, so "../a/b.txt" and "a\b.txt" each leave "b.txt".
    if (slash != std::string::npos) name = name.substr(slash + 1);
    name = std::string(trim(name));
    // "." and ".." name directories and cannot serve as file names.
    if (name.empty() || name == "." || name == "..") return {};
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        // The comparison is unsigned so that the bytes of UTF-8 letters, from 0x80 up, are not
        // taken for control characters.
        if (u < 0x20 || u == 0x7f) return {};
    }
    return name;
}

} // namespace Http

}  // namespace platform

#undef CURL_CALL
