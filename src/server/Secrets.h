// Tokens and hashes for the online boards: random secrets, SHA-256 in hex, comparisons in constant time.
#pragma once
#include <string>
#include <string_view>

namespace server {

/// `bytes` bytes from the operating system's generator, as lower-case hex. Throws when it fails.
std::string RandomHex(int bytes);
/// SHA-256 of `text` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view text);
/// Compares two strings without an early exit, so the time taken says nothing of where they differ.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace server
