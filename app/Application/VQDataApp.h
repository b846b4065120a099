#pragma once
// The base of the application object: what every program of this kind
// answers whatever its interface. The processor count (cached when the
// object is made), saving in place, the per-process temporary folder and the
// folder of the program's own resources (the "bundle"), whose
// "Contents/Library" holds the build marks and the built-in templates.
#include <cstdint>
#include <string>

class VQDataApp {
public:
    VQDataApp();
    virtual ~VQDataApp() = default;
    VQDataApp(const VQDataApp&) = delete;
    VQDataApp& operator=(const VQDataApp&) = delete;

    // The processors of the machine, cached after the first query (never fewer than one).
    static int64_t howManyProcessors();
    // Documents are saved in place.
    static bool shouldSaveInPlace() { return true; }
    static std::string nameOfTempDirectory();

    // The program's resource folder: set by the program at start (from where
    // it is installed) and by tests.
    static void setBundleFolder(const std::string& folder);
    static std::string bundleFolder();
    // "Contents/Library" inside it.
    static std::string libraryFolder();

    // Nothing: the temporary folder is removed by the program's exit.
    virtual void applicationIsTerminating() {}
};

// The same count as howManyProcessors, without the cache.
int64_t numcpu();
