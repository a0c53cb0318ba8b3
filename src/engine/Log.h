// The engine log: lines go to standard error and to a sink the driver can read back.
#pragma once
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    static void Info(const std::string& msg) { Write(LogLevel::Info, msg); }
    static void Warning(const std::string& msg) { Write(LogLevel::Warning, msg); }
    static void Error(const std::string& msg) { Write(LogLevel::Error, msg); }
    static void Write(LogLevel level, const std::string& msg);
    /// Extra receiver of every line (the event log); empty function to remove it.
    static void SetSink(std::function<void(LogLevel, const std::string&)> sink);
    /// Standard error output on or off (tests keep it quiet).
    static void SetEcho(bool on);
};

}  // namespace eng
