// Where windows can be shown, and this program started again, apart from
// the one that starts it: GLib's
// spawn without reaping forks twice, so the new process is nobody's child
// to wait for, and it gets a session of its own, so that the terminal's
// Ctrl+C to the first one does not end it.
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Workspace/Workspace.h"

namespace platform {

namespace {
bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0];
}
}  // namespace

bool Workspace::displayNamed() {
    if (named("DISPLAY") || named("WAYLAND_DISPLAY") || named("GDK_BACKEND")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat socket {};
    return runtime && runtime[0] == '/' && ::stat((std::string(runtime) + "/wayland-0").c_str(), &socket) == 0;
}

bool Workspace::launchThisProgram(const std::vector<std::string>& arguments,
                                  const std::vector<std::pair<std::string, std::string>>& environment,
                                  std::string* error, int* child) {
    GError* failure = nullptr;
    gchar* program = g_file_read_link("/proc/self/exe", &failure);
    if (!program) {
        if (error) *error = std::string("this program's file could not be found: ") + failure->message;
        g_error_free(failure);
        return false;
    }
    std::vector<gchar*> argv{program};
    for (const std::string& argument : arguments) argv.push_back(const_cast<gchar*>(argument.c_str()));
    argv.push_back(nullptr);
    gchar** envp = g_get_environ();
    for (const auto& [name, value] : environment) envp = g_environ_setenv(envp, name.c_str(), value.c_str(), TRUE);
    const int reaping = child ? G_SPAWN_DO_NOT_REAP_CHILD : 0;
    GPid startedChild = 0;
    const gboolean started = g_spawn_async(
        nullptr, argv.data(), envp, GSpawnFlags(G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL | reaping),
        +[](gpointer) { setsid(); }, nullptr, child ? &startedChild : nullptr, &failure);
    if (started && child) *child = startedChild;
    g_strfreev(envp);
    g_free(program);
    if (!started) {
        if (error) *error = std::string("the program could not be started again: ") + failure->message;
        g_error_free(failure);
    }
    return started;
}

}  // namespace platform
