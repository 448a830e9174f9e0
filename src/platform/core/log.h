#pragma once
// The developer log: info, warnings and errors on stderr. Errors are also kept in
// memory so the runner can report them and tests can assert on them.

#include <string>
#include <vector>

namespace aero {

enum class LogLevel { Info, Warning, Error };

void logInfo(const std::string& message);
void logWarning(const std::string& message);
void logError(const std::string& message);
// Logs an error only the first time this exact message is seen in the run; for faults of
// scene data met every frame (a missing reference, say).
void logErrorOnce(const std::string& message);

// Every error logged since the last clear, oldest first.
const std::vector<std::string>& loggedErrors();
void clearLoggedErrors();
// When false, info lines are not printed (tests keep their output short).
void setLogVerbose(bool verbose);

}  // namespace aero
