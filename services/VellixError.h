#pragma once

#include <stdexcept>
#include <string>

// The one error type of the project. File and item code throws it for run-time
// failures (a damaged file, a file that cannot be written); command handlers and
// the command-line conversion catch it and report its text through ReportMessage.
class VellixError : public std::runtime_error {
  public:
    explicit VellixError(const std::string& message) : std::runtime_error(message) {}
};
