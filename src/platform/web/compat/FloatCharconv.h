// Floating-point std::from_chars for the browser build: the libc++ that Debian's emscripten ships has only
// the integer overloads. Included ahead of every source file of the web build (cmake/Web.cmake); the desktop
// toolchains have the real ones and never see this file.
#pragma once
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace bw_web_compat {

template <class T>
std::from_chars_result FromCharsFloat(const char* first, const char* last, T& value) {
    // As from_chars: no leading blanks, no '+', no hexadecimal prefix in the general format.
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+' ||
        (last - first > 1 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) ||
        (last - first > 2 && first[0] == '-' && first[1] == '0' && (first[2] == 'x' || first[2] == 'X')) ||
        (last - first > 1 && first[0] == '-' && (first[1] == ' ' || first[1] == '+')))
        return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const long double v = std::strtold(text.c_str(), &end);
    const auto used = end - text.c_str();
    if (used == 0) return {first, std::errc::invalid_argument};
    if (errno == ERANGE || (std::isfinite(v) && std::isinf(static_cast<T>(v))))
        return {first + used, std::errc::result_out_of_range};
    value = static_cast<T>(v);
    return {first + used, std::errc()};
}

}  // namespace bw_web_compat

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return bw_web_compat::FromCharsFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return bw_web_compat::FromCharsFloat(first, last, value);
}
}  // namespace std
