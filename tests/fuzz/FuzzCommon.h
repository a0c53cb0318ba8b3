// Shared bits of the fuzz targets: the entry point's signature and quiet logging.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Log lines would drown the fuzzer's own output and slow every run; they are dropped.
inline void QuietLog() {
    static const bool once = [] {
        eng::Log::SetEcho(false);
        eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
        return true;
    }();
    (void)once;
}

/// Stops the run with a message the fuzzer reports as a crash: a property the code promises broke.
[[noreturn]] void Broken(const char* what);

}  // namespace fuzz
