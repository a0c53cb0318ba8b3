// Base64 (RFC 4648, standard alphabet, padded) encoding and strict decoding.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

std::string Base64Encode(std::string_view bytes);
/// Decodes padded standard Base64; nullopt for any character outside the alphabet, bad padding or length.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace eng
