#pragma once
// A system library opened the first time one of its functions is called.
// The program links the libraries every run needs; the ones only a few
// runs need (PDF pages, EPS pictures, netCDF files, printers, the network)
// are opened when first asked for, so that a batch job that needs none of
// them does not spend its start loading them and all that they load.
//
// A call goes through AMBREL_LAZY_CALL(library, function)(arguments...):
// the function's own declaration (from the library's header) gives its
// type, and its address is looked up once per place it is called from.
// When the library or the function cannot be had, the call throws
// LazyLibraryMissing, whose text names the library and says why.
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>

namespace platform {

class LazyLibraryMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LazyLibrary {
public:
    // `soname`: the library's name as the loader finds it ("libgs.so.10").
    explicit LazyLibrary(const char* soname) : soname_(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of the function `name`; throws LazyLibraryMissing.
    void* function(const char* name);
    // Whether the library could be opened (it is, when it can); why not in `why`.
    bool available(std::string* why = nullptr);
    // True once the process has begun to exit after the library was opened.
    // The library's own static objects are destroyed before the objects of
    // the program made before it was opened: such an object that still
    // holds one of the library's must leave it be (see keepUntilExit).
    bool closing() const { return closing_; }
    // Keeps a pointer reachable to the end of the process, for an object of
    // the library that can no longer be given back once it is closing.
    static void keepUntilExit(void* object);
    const char* soname() const { return soname_; }

private:
    void* handle();

    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string error_;
    std::atomic<bool> closing_{false};

    friend void markLastOpenedAsClosing();
};

}  // namespace platform

// The function `fn` of `library` (a LazyLibrary of namespace scope), typed
// as its declaration: looked up at the first call from this place.
#define AMBREL_LAZY_CALL(library, fn)                                                              \
    ([]() {                                                                                        \
        static const auto address = reinterpret_cast<decltype(&fn)>((library).function(#fn));     \
        return address;                                                                            \
    }())
