// Log lines to standard error and to the optional sink.
#include "engine/Log.h"

#include <cstdio>

namespace eng {
namespace {
// Each line goes to standard error and then to one replaceable sink. Both settings live in
// function-local statics, built on first use, so logging already works from another file's static
// initialiser.
std::function<void(LogLevel, const std::string&)>& SinkRef() {
    static std::function<void(LogLevel, const std::string&)> sink;
    return sink;
}
bool& EchoRef() {
    static bool echo = true;
    return echo;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& msg) {
    if (EchoRef()) {
        const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warn" : "error";
        std::fprintf(stderr, "[%s] %s\n", tag, msg.c_str());
    }
    // Calling an empty std::function throws, hence the test first.
    if (SinkRef()) SinkRef()(level, msg);
}
void Log::SetSink(std::function<void(LogLevel, const std::string&)> sink) {
    SinkRef() = std::move(sink);
}
void Log::SetEcho(bool on) {
    EchoRef() = on;
}

}  // namespace eng
