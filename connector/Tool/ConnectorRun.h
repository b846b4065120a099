#pragma once
// A whole run of the tool: help, connect, arguments, the request, the input
// (or the test stream, or nothing with "-atomic"), the wait and the record
// file. Answers the exit status: 0 when the application took everything, 1
// when it is not running, refused the request, went away, or a document
// could not be handed over.
#include <string>
#include <vector>

namespace connector {

int runConnector(const std::vector<std::string>& arguments, const std::string& cwd, int input, int output);

}  // namespace connector
