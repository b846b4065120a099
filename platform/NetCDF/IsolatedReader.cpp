/*
 * Opens a netCDF file in a forked child process and fetches its contents over a socket pair, so
 * that a crash or an endless loop in the library ends the child and not the caller. The child
 * first sends one framed description (dimensions, variables, attributes), which open() parses into
 * the reader's tables. From then on the two ends alternate: read() sends one request and
 * answerRead() sends one answer. Both ends must agree on the order and width of the fields. Once
 * stop() or collect() has reaped the child, the tables and the first failure reason remain, but
 * further reads return false.
 */
#include "platform/NetCDF/IsolatedReader.h"

#include <fcntl.h>
#include <netcdf.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/NetCDF/NetCDFLibrary.h"
#include "platform/Threads/MemoryRoom.h"

// Set by a sanitizer runtime when one is linked in (fuzzing and checked
// builds); see isolate().
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace platform::NetCDF {

namespace {

// Both limits are shared by the whole process. open() copies the address limit before it forks, so
// a change reaches only children started later; the seconds are loaded at the start of each
// receiveInto(), so a change also applies to readers already open.
std::atomic<uint64_t> gAddressBytes{IsolatedReader::Limits{}.addressBytes};
std::atomic<int> gSeconds{IsolatedReader::Limits{}.seconds};

// The largest description of a file the child may send (names, attributes).
constexpr uint64_t kLargestCatalogue = uint64_t(256) << 20;

// ---- The messages between the two processes: a 64-bit length, then the
// fields in this machine's byte order (both ends are the same program).

class MessageWriter {
public:
    // The width on the wire is sizeof(T), so callers spell T out, and it must be the type that
    // get<T>() names at the same place in open().
    template <typename T>
    void put(T v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bytes_.insert(bytes_.end(), p, p + sizeof v);
    }
    void text(const std::string& s) {
        put<uint64_t>(s.size());
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    // Unlike text(), this puts no length in front: the count has to be written separately
    // beforehand, as describe() does for an attribute's numbers.
    void raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    // The message with its length in front.
    std::vector<uint8_t> framed() const {
        // The prefix counts the bytes behind it and not itself: a lone text "ab" makes a body of 8
        // + 2 = 10 bytes, framed as 18 bytes that begin with the number 10.
        std::vector<uint8_t> out(sizeof(uint64_t));
        const uint64_t n = bytes_.size();
        std::memcpy(out.data(), &n, sizeof n);
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        return out;
    }

private:
    std::vector<uint8_t> bytes_;
};

// Failure sticks: after the first field that does not fit, each later one comes back as zero or
// empty, so a caller can parse on and ask ok() at the end. The bytes are held by reference and
// must outlive the reader.
class MessageReader {
public:
    explicit MessageReader(const std::vector<uint8_t>& bytes) : b_(bytes) {}
    bool ok() const { return ok_; }
    template <typename T>
    T get() {
        T v{};
        // pos_ never passes the end, so the subtraction cannot wrap round.
        if (!(ok_ = ok_ && sizeof v <= b_.size() - pos_)) return v;
        std::memcpy(&v, b_.data() + pos_, sizeof v);
        pos_ += sizeof v;
        return v;
    }
    std::string text() {
        const uint64_t n = get<uint64_t>();
        if (!(ok_ = ok_ && n <= b_.size() - pos_)) return {};
        std::string s(reinterpret_cast<const char*>(b_.data() + pos_), size_t(n));
        pos_ += size_t(n);
        return s;
    }
    // A count of items of at least `itemBytes` each that the rest can hold.
    uint64_t count(uint64_t itemBytes) {
        // Dividing what is left avoids the overflow that n * itemBytes could have. With 100 bytes
        // left and items of 20, a count of 5 passes and 6 fails, so a false count cannot make the
        // caller size a vector far beyond the message.
        const uint64_t n = get<uint64_t>();
        ok_ = ok_ && n <= (b_.size() - pos_) / itemBytes;
        return ok_ ? n : 0;
    }

private:
    const std::vector<uint8_t>& b_;
    size_t pos_ = 0;
    bool ok_ = true;
};

bool sendAll(int fd, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        // Without MSG_NOSIGNAL, writing to an end that is gone would raise SIGPIPE, which by
        // default kills the process; this way it is an ordinary false.
        const ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        p += sent;
        n -= size_t(sent);
    }
    return true;
}

// ---- The child's side. It uses the library directly (the parent's lock
// belongs to the parent's threads) and ends with _exit, never returning
// into the parent's code.

bool receiveBlocking(int fd, void* into, size_t n) {
    auto* p = static_cast<uint8_t*>(into);
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the other end was closed. For the child that is the normal end of its work:
        // answerRead() returns false and serve() exits.
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

// The child keeps only its end of the connection and writes no diagnostics
// where the user would see them (the HDF5 library prints its error stacks).
void isolate(int& fd, uint64_t addressBytes) {
    // A fault the sanitizer catches in the child is the child's end, not the
    // parent's: the parent's last words (a fuzzer's crash report) stay unsaid.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
    // Handlers set in the parent are inherited through fork. With the default action back, a fault
    // ends the child by that very signal, which howItEnded() can then report.
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE}) ::signal(sig, SIG_DFL);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        ::dup2(devnull, STDERR_FILENO);
        ::dup2(devnull, STDOUT_FILENO);
        ::close(devnull);
    }
    // The connection has to sit at 3 before everything from 4 upwards is closed. fd is a reference
    // so that serve() goes on with the new number.
    if (fd != 3) {
        ::dup2(fd, 3);
        fd = 3;
    }
    ::close_range(4, ~0U, 0);
    platform::limitAddressSpaceTo(addressBytes);
}

// Writes the dimensions, then the variables, then one attribute list for the file and one per
// variable. What the library cannot read is left out or marked, so one bad entry does not cost the
// whole description.
void describe(int id, MessageWriter& w) {
    int count = 0;
    std::vector<int> ids;
    // The first call asks for the count alone, the second fills the ids. They are fetched rather
    // than counted up from 0 because netCDF-4 dimension ids need not be consecutive.
    if (NETCDF(nc_inq_dimids)(id, &count, nullptr, 0) == NC_NOERR && count > 0) {
        ids.resize(size_t(count));
        if (NETCDF(nc_inq_dimids)(id, &count, ids.data(), 0) != NC_NOERR) ids.clear();
    }
    std::vector<Dimension> dims;
    for (int d : ids) {
        char name[NC_MAX_NAME + 1] = {0};
        size_t length = 0;
        if (NETCDF(nc_inq_dim)(id, d, name, &length) == NC_NOERR) dims.push_back({d, name, length});
    }
    // Written only now because dimensions whose inquiry failed were dropped above, and the count
    // must match the entries that follow.
    w.put<uint64_t>(dims.size());
    for (const auto& d : dims) {
        w.put<int32_t>(d.id);
        w.text(d.name);
        w.put<uint64_t>(d.length);
    }
    int nvars = 0;
    if (NETCDF(nc_inq_nvars)(id, &nvars) != NC_NOERR || nvars < 0) nvars = 0;
    w.put<uint64_t>(uint64_t(nvars));
    for (int v = 0; v < nvars; ++v) {
        char name[NC_MAX_NAME + 1] = {0};
        nc_type type = 0;
        int ndims = 0, natts = 0;
        std::vector<int> dimIds;
        // The rank is checked before it sizes dimIds. A variable that fails is still sent, with a
        // 0 flag and no dimensions, because its place in the sequence is its id and its attribute
        // list is found by the same place.
        bool ok = NETCDF(nc_inq_var)(id, v, name, &type, &ndims, nullptr, &natts) == NC_NOERR && ndims >= 0 &&
                  ndims <= NC_MAX_VAR_DIMS;
        if (ok) {
            dimIds.resize(size_t(ndims));
            ok = ndims == 0 || NETCDF(nc_inq_vardimid)(id, v, dimIds.data()) == NC_NOERR;
        }
        w.put<uint8_t>(ok);
        w.text(name);
        w.put<int32_t>(readType(type));
        w.put<int32_t>(natts);
        w.put<uint64_t>(ok ? dimIds.size() : 0);
        if (ok)
            for (int d : dimIds) w.put<int32_t>(d);
    }
    // Attributes: the file's, then each variable's.
    for (int v = NC_GLOBAL; v < nvars; ++v) {
        // NC_GLOBAL is -1, so the loop runs from the file's own attributes straight on to variable
        // 0 and sends nvars + 1 lists. A failed inquiry gives an empty list and not a missing one,
        // which would shift those after it.
        int natts = 0;
        if ((v == NC_GLOBAL ? NETCDF(nc_inq_natts)(id, &natts) : NETCDF(nc_inq_varnatts)(id, v, &natts)) != NC_NOERR || natts < 0)
            natts = 0;
        std::vector<IsolatedReader::StoredAttribute> list;
        for (int a = 0; a < natts; ++a) {
            char name[NC_MAX_NAME + 1] = {0};
            IsolatedReader::StoredAttribute s;
            nc_type type = 0;
            if (NETCDF(nc_inq_attname)(id, v, a, name) != NC_NOERR ||
                NETCDF(nc_inq_att)(id, v, name, &type, &s.attribute.length) != NC_NOERR)
                continue;
            s.attribute.name = name;
            s.attribute.type = readType(type);
            // From here on the tests use the type as readType() gives it, the same one that is
            // sent.
            type = s.attribute.type;
            if (type == NC_CHAR || type == NC_BYTE) {
                s.text.resize(s.attribute.length);
                // The signed char call is tried only if the text call refuses the attribute. If
                // both fail the text is emptied while the stored length stays as it was.
                if (s.attribute.length > 0 && NETCDF(nc_get_att_text)(id, v, name, s.text.data()) != NC_NOERR &&
                    NETCDF(nc_get_att_schar)(id, v, name, reinterpret_cast<signed char*>(s.text.data())) != NC_NOERR)
                    s.text.clear();
            }
            // Byte attributes pass both this test and the one above, so they travel as text and as
            // numbers. A type without a size that is not NC_CHAR travels with neither, just its
            // name, type and length.
            if (type != NC_CHAR && sizeOfType(type) != 0) {
                s.numbers.resize(s.attribute.length);
                if (s.attribute.length > 0 && NETCDF(nc_get_att_double)(id, v, name, s.numbers.data()) != NC_NOERR)
                    s.numbers.clear();
            }
            list.push_back(std::move(s));
        }
        w.put<uint64_t>(list.size());
        for (const auto& s : list) {
            w.text(s.attribute.name);
            w.put<int32_t>(s.attribute.type);
            w.put<uint64_t>(s.attribute.length);
            w.text(s.text);
            w.put<uint64_t>(s.numbers.size());
            w.raw(s.numbers.data(), s.numbers.size() * sizeof(double));
        }
    }
}

// The library converts from the stored type to the one asked for, so `into` must hold the product
// of the counts in elements of `type`, not of the variable's own type.
int readValues(int id, int variable, const size_t* start, const size_t* count, int type, void* into) {
    switch (type) {
        case Byte: return NETCDF(nc_get_vara_schar)(id, variable, start, count, static_cast<signed char*>(into));
        case Char: return NETCDF(nc_get_vara_text)(id, variable, start, count, static_cast<char*>(into));
        case Short: return NETCDF(nc_get_vara_short)(id, variable, start, count, static_cast<short*>(into));
        case Int: return NETCDF(nc_get_vara_int)(id, variable, start, count, static_cast<int*>(into));
        case Float: return NETCDF(nc_get_vara_float)(id, variable, start, count, static_cast<float*>(into));
        case Double: return NETCDF(nc_get_vara_double)(id, variable, start, count, static_cast<double*>(into));
        default: return NC_EBADTYPE;
    }
}

// One read request: the variable, the type, the rank, then the starts and counts.
bool answerRead(int fd, int id, uint64_t addressBytes) {
    int32_t head[3];
    if (!receiveBlocking(fd, head, sizeof head)) return false;
    const int32_t variable = head[0], type = head[1], rank = head[2];
    if (rank < 0 || rank > NC_MAX_VAR_DIMS) return false;
    // The starts of all dimensions come first and the counts after them: for rank 2 the order is
    // start0, start1, count0, count1.
    std::vector<uint64_t> bounds(size_t(rank) * 2);
    if (rank > 0 && !receiveBlocking(fd, bounds.data(), bounds.size() * sizeof(uint64_t))) return false;
    // One element more than the rank, so that a scalar (rank 0) still gives the library valid
    // pointers.
    std::vector<size_t> start(size_t(rank) + 1, 0), count(size_t(rank) + 1, 0);
    unsigned __int128 total = sizeOfType(type);
    for (int32_t i = 0; i < rank; ++i) {
        start[size_t(i)] = size_t(bounds[size_t(i)]);
        count[size_t(i)] = size_t(bounds[size_t(rank + i)]);
        total *= count[size_t(i)];
        // Cutting an excessive product back to just over the limit keeps the next multiplication
        // within 128 bits. A later count of 0 still brings the total to 0, which is a valid empty
        // read.
        if (total > addressBytes) total = addressBytes + 1;
    }
    int status = NC_ENOMEM;
    std::vector<uint8_t> values;
    if (total <= addressBytes) {
        try {
            values.resize(size_t(total));
            status = readValues(id, variable, start.data(), count.data(), type, values.data());
        } catch (const std::bad_alloc&) {
            status = NC_ENOMEM;
        }
    }
    // A failed read carries no values at all. This includes a range error, where the library may
    // have converted part of them.
    if (status != NC_NOERR) values.clear();
    // The length covers the status and the values: 10 doubles give 4 + 80 = 84, sent behind an
    // 8-byte prefix.
    const std::vector<uint8_t> head2 = [&] {
        std::vector<uint8_t> h(sizeof(uint64_t) + sizeof(int32_t));
        const uint64_t n = sizeof(int32_t) + values.size();
        std::memcpy(h.data(), &n, sizeof n);
        std::memcpy(h.data() + sizeof n, &status, sizeof status);
        return h;
    }();
    return sendAll(fd, head2.data(), head2.size()) && sendAll(fd, values.data(), values.size());
}

[[noreturn]] void serve(int fd, const std::string& path, uint64_t addressBytes) {
    // Must come before nc_open, so that the library already parses the file with the descriptors
    // closed and the memory limit requested.
    isolate(fd, addressBytes);
    int id = -1;
    MessageWriter w;
    try {
        const int status = NETCDF(nc_open)(path.c_str(), NC_NOWRITE, &id);
        // The status goes first because it tells open() whether a description or an error text
        // follows.
        w.put<int32_t>(status);
        if (status == NC_NOERR)
            describe(id, w);
        else
            w.text(NETCDF(nc_strerror)(status));
    } catch (const std::bad_alloc&) {
        ::_exit(3);
    }
    const auto message = w.framed();
    // With id still at -1 there is no file to serve, so the child ends once the error text is
    // sent.
    if (!sendAll(fd, message.data(), message.size()) || id < 0) ::_exit(0);
    try {
        while (answerRead(fd, id, addressBytes)) {
        }
    } catch (const std::bad_alloc&) {
        ::_exit(3);
    }
    ::_exit(0);
}

std::string howItEnded(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return std::string(kReaderFailure) + " stopped on signal " + std::to_string(sig) + " (" + ::strsignal(sig) +
               "): the file is damaged or needs more memory than it may use";
    }
    if (WIFEXITED(status))
        return std::string(kReaderFailure) + " stopped (exit status " + std::to_string(WEXITSTATUS(status)) +
               "): the file is damaged or needs more memory than it may use";
    return std::string(kReaderFailure) + " stopped";
}

}  // namespace

void IsolatedReader::setLimits(const Limits& limits) {
    gAddressBytes = limits.addressBytes;
    gSeconds = limits.seconds;
}

IsolatedReader::Limits IsolatedReader::limits() { return {gAddressBytes.load(), gSeconds.load()}; }

std::unique_ptr<IsolatedReader> IsolatedReader::open(const std::string& absolutePath, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return fail(std::string(std::string(kReaderFailure) + " could not be started: ") + std::strerror(errno));
    const uint64_t addressBytes = gAddressBytes;
    const pid_t pid = ::fork();
    if (pid < 0) {
        // Kept before the two closes, which may overwrite errno.
        const int e = errno;
        ::close(pair[0]);
        ::close(pair[1]);
        return fail(std::string(std::string(kReaderFailure) + " could not be started: ") + std::strerror(e));
    }
    if (pid == 0) {
        ::close(pair[0]);
        // Never returns, so the child does not run on into the parent's half below.
        serve(pair[1], absolutePath, addressBytes);
    }
    ::close(pair[1]);
    // Once child_ and socket_ are set, the destructor ends and reaps the child on whichever return
    // follows.
    std::unique_ptr<IsolatedReader> r(new IsolatedReader);
    r->child_ = pid;
    r->socket_ = pair[0];

    std::vector<uint8_t> message;
    if (!r->receive(message, kLargestCatalogue)) return fail(r->failure_);
    MessageReader in(message);
    const int32_t status = in.get<int32_t>();
    if (in.ok() && status != NC_NOERR) {
        const std::string why = in.text();
        r->stop("");
        return fail(in.ok() ? why : std::string(kReaderFailure) + " answered out of form");
    }
    // 20 is the smallest dimension entry: a 4-byte id, an 8-byte name length and an 8-byte length.
    // In the same way a variable takes at least 1 + 8 + 4 + 4 + 8 = 25 bytes and an attribute 8 +
    // 4 + 8 + 8 + 8 = 36.
    for (uint64_t n = in.count(20), i = 0; i < n; ++i) {
        Dimension d;
        d.id = in.get<int32_t>();
        d.name = in.text();
        d.length = size_t(in.get<uint64_t>());
        r->dimensions_.push_back(d);
    }
    const uint64_t nvars = in.count(25);
    for (uint64_t i = 0; i < nvars && in.ok(); ++i) {
        Variable v;
        const bool ok = in.get<uint8_t>() != 0;
        // A variable the child could not describe keeps its slot but gets the id -1.
        v.id = ok ? int(i) : -1;
        v.name = in.text();
        v.type = in.get<int32_t>();
        v.attributeCount = in.get<int32_t>();
        v.dimensionIds.resize(size_t(in.count(4)));
        for (int& d : v.dimensionIds) d = in.get<int32_t>();
        r->variables_.push_back(std::move(v));
    }
    for (uint64_t list = 0; list <= nvars && in.ok(); ++list) {
        std::vector<StoredAttribute> attributes(size_t(in.count(36)));
        for (auto& s : attributes) {
            s.attribute.name = in.text();
            s.attribute.type = in.get<int32_t>();
            s.attribute.length = size_t(in.get<uint64_t>());
            s.text = in.text();
            s.numbers.resize(size_t(in.count(sizeof(double))));
            for (double& x : s.numbers) x = in.get<double>();
        }
        r->attributes_.push_back(std::move(attributes));
    }
    if (!in.ok()) {
        r->stop(std::string(kReaderFailure) + " answered out of form");
        return fail(r->failure_);
    }
    return r;
}

IsolatedReader::~IsolatedReader() {
    if (child_ > 0) stop("");
}

// The file's own list is stored first, so a list's place is the id's distance from kGlobal. The
// pointer leads into the reader's table and is good only while the reader lives; an id outside the
// table gives null.
const std::vector<IsolatedReader::StoredAttribute>* IsolatedReader::attributes(int variableId) const {
    const size_t at = size_t(variableId - File::kGlobal);
    if (variableId < File::kGlobal || at >= attributes_.size()) return nullptr;
    return &attributes_[at];
}

bool IsolatedReader::read(int variableId, const std::vector<size_t>& start, const std::vector<size_t>& count,
                          int type, void* into) {
    // Refusing here, before a byte is sent, leaves the connection in step and the child ready for
    // the next read. Requests carry no number, so reads on one reader must not overlap.
    if (child_ <= 0 || sizeOfType(type) == 0 || start.size() != count.size() || count.size() > NC_MAX_VAR_DIMS)
        return false;
    unsigned __int128 total = sizeOfType(type);
    // The total is tested after each factor: at most 2^63 times a 64-bit count still fits in 128
    // bits.
    for (size_t c : count) {
        total *= c;
        if (total > (unsigned __int128)(SIZE_MAX / 2)) return false;
    }
    std::vector<int32_t> head{variableId, type, int32_t(count.size())};
    std::vector<uint64_t> bounds(start.begin(), start.end());
    bounds.insert(bounds.end(), count.begin(), count.end());
    if (!sendAll(socket_, head.data(), head.size() * sizeof(int32_t)) ||
        !sendAll(socket_, bounds.data(), bounds.size() * sizeof(uint64_t))) {
        collect();
        return false;
    }
    struct {
        uint64_t length;
        int32_t status;
    } answer{};
    // The answer's head is 12 bytes on the wire, while the struct is usually padded to 16, so it
    // is received raw and copied field by field.
    uint8_t raw[sizeof(uint64_t) + sizeof(int32_t)];
    if (!receiveInto(raw, sizeof raw)) return false;
    std::memcpy(&answer.length, raw, sizeof answer.length);
    std::memcpy(&answer.status, raw + sizeof answer.length, sizeof answer.status);
    // An error from the library is an ordinary answer of length 4: the read fails, but the child
    // lives on and failure_ stays unset. With any other length the stream can no longer be
    // followed, so the child is ended.
    if (answer.status != NC_NOERR) {
        if (answer.length != sizeof(int32_t)) stop(std::string(kReaderFailure) + " answered out of form");
        return false;
    }
    if (answer.length != sizeof(int32_t) + uint64_t(total)) {
        stop(std::string(kReaderFailure) + " answered out of form");
        return false;
    }
    // If this fails midway, `into` may already be partly overwritten.
    return receiveInto(into, uint64_t(total));
}

bool IsolatedReader::receive(std::vector<uint8_t>& message, uint64_t largest) {
    uint64_t length = 0;
    if (!receiveInto(&length, sizeof length)) return false;
    if (length > largest) {
        stop(std::string(kReaderFailure) + " sent a description larger than " + std::to_string(largest >> 20) + " MiB");
        return false;
    }
    message.resize(size_t(length));
    return receiveInto(message.data(), length);
}

// Reads `bytes` from the child within the time limit; on anything else the
// child is ended and the reason kept.
bool IsolatedReader::receiveInto(void* into, uint64_t bytes) {
    if (child_ <= 0) return false;
    // The time runs anew for each call, so the length of a message and its body each have the full
    // limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(gSeconds.load());
    auto* p = static_cast<uint8_t*>(into);
    while (bytes > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            stop(std::string(kReaderFailure) + " took longer than " + std::to_string(gSeconds.load()) + " seconds");
            return false;
        }
        struct pollfd pfd{socket_, POLLIN, 0};
        // Waits at most a second at a time, then the deadline is checked again; a timeout or an
        // interrupted poll just goes round the loop.
        const int ready = ::poll(&pfd, 1, int(std::min<int64_t>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) {
            stop(std::string(std::string(kReaderFailure) + " could not be heard: ") + std::strerror(errno));
            return false;
        }
        if (ready <= 0) continue;
        const ssize_t got = ::read(socket_, p, size_t(std::min<uint64_t>(bytes, uint64_t(1) << 20)));
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            collect();
            return false;
        }
        p += got;
        bytes -= uint64_t(got);
    }
    return true;
}

// The child closed its end: it has ended or is ending; why is kept.
void IsolatedReader::collect() {
    int status = 0;
    // Closed before the wait: a child still blocked on the connection then sees its end and exits,
    // where waitpid could otherwise block for good.
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    const pid_t pid = child_;
    child_ = -1;
    if (pid > 0)
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    if (failure_.empty()) failure_ = howItEnded(status);
}

void IsolatedReader::stop(const std::string& why) {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        // Waiting after the kill keeps the child from staying behind as a zombie. Its status is
        // dropped, since the signal came from here.
        while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    child_ = -1;
    // The first reason stands: a later stop(), such as one with an empty text, does not replace
    // what an earlier failure recorded.
    if (failure_.empty()) failure_ = why.empty() ? std::string(kReaderFailure) + " was ended" : why;
}

}  // namespace platform::NetCDF
