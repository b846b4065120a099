// ambrlconnect: hands its arguments, its standard input and a document to
// the running application of the same user and writes what the application
// streams back to standard output.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "connector/Tool/ConnectorRun.h"

int main(int argc, char** argv) {
    ::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    return connector::runConnector(arguments, cwd, STDIN_FILENO, STDOUT_FILENO);
}
