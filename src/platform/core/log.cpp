/*
 * Prints messages to stderr tagged with their level, and keeps error texts in globals until they
 * are cleared.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <set>

namespace aero {
namespace {
std::vector<std::string> g_errors;
std::set<std::string> g_onceSeen;
bool g_verbose = true;

void emit(const char* level, const std::string& message) {
  std::fprintf(stderr, "[%s] %s\n", level, message.c_str());
}
}  // namespace

void logInfo(const std::string& message) {
  if (g_verbose) emit("info", message);
}

void logWarning(const std::string& message) { emit("warning", message); }

void logError(const std::string& message) {
  emit("error", message);
  g_errors.push_back(message);
}

// The set insert reports whether the text is new, so a repeat is neither printed nor added to the
// kept errors.
void logErrorOnce(const std::string& message) {
  if (g_onceSeen.insert(message).second) logError(message);
}

const std::vector<std::string>& loggedErrors() { return g_errors; }

void clearLoggedErrors() {
  g_errors.clear();
  // Forgotten too, so logErrorOnce can report a text again.
  g_onceSeen.clear();
}

void setLogVerbose(bool verbose) { g_verbose = verbose; }

}  // namespace aero
