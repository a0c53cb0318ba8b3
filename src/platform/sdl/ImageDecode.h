// Whole decoding of image bytes with the platform's codecs, for data that came from outside.
#pragma once
#include <string>
#include <string_view>

namespace plat {

/// True when the bytes decode as a picture from header to last pixel; otherwise false with the codec's
/// reason in `error`. A header check passes a file whose body is broken; this does not.
bool DecodesAsImage(std::string_view bytes, std::string& error);

}  // namespace plat
