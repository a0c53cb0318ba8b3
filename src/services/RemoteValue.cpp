// Conversions of a remote setting between text, numbers and flags.
#include "services/RemoteValue.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace game {

std::string RemoteValue::StringValue() const {
    if (value_.is_string()) return value_.get<std::string>();
    if (value_.is_null()) return "";
    return value_.dump();
}

double RemoteValue::DoubleValue() const {
    if (value_.is_number()) return value_.get<double>();
    if (value_.is_boolean()) return value_.get<bool>() ? 1.0 : 0.0;
    if (value_.is_string()) {
        const std::string s = value_.get<std::string>();
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        if (end != s.c_str() && std::isfinite(d)) return d;
    }
    return 0.0;
}

int64_t RemoteValue::LongValue() const {
    if (value_.is_number_unsigned()) {
        // Unsigned values past the signed range saturate rather than wrap to a negative number.
        const uint64_t u = value_.get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                   ? std::numeric_limits<int64_t>::max()
                   : static_cast<int64_t>(u);
    }
    if (value_.is_number_integer()) return value_.get<int64_t>();
    const double d = DoubleValue();
    // Out-of-range numbers saturate instead of overflowing.
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

bool RemoteValue::BooleanValue() const {
    if (value_.is_boolean()) return value_.get<bool>();
    if (value_.is_string()) {
        const std::string s = value_.get<std::string>();
        return s == "true" || s == "1";
    }
    return DoubleValue() != 0.0;
}

}  // namespace game
