// Base64: the RFC 4648 vectors, every byte value, and the malformed texts a strict decoder must refuse.
#include "engine/Base64.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(Base64, StandardVectorsEncodeAndDecode) {
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        // Both alphabet ends and bytes above 0x7F, which a signed char would mangle.
        {"\xfb\xff\xbf"s, "+/+/"},
        {"\0\0\0"s, "AAAA"},
        {"\xff"s, "/w=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eng::Base64Encode(c.bytes), c.text);
        EXPECT_EQ(eng::Base64Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, EveryByteValueAndEveryLengthRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (size_t len = 0; len <= all.size(); ++len) {
        const std::string bytes = all.substr(all.size() - len);
        const std::string text = eng::Base64Encode(bytes);
        ASSERT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(eng::Base64Decode(text), bytes) << "length " << len;
    }
}

TEST(Base64, StrictDecodeRefusesMalformedText) {
    const std::string bad[] = {
        "Zg=", "Zg", "Zm9vY",  // length not a multiple of four
        // The rest have a valid length, so only the character or padding rule can refuse them.
        "Zm9\n", " Zm9", "Zm 9", "Zm9v\r\nYm",  // whitespace anywhere
        "Zm-v", "Zm_v", "Zm9!", "Zm\xc3\xa9",   // outside the standard alphabet
        "Zm\0v"s,                               // NUL byte
        "Zg==Zm9v", "Zm=v", "Z=g=", "=Zm9",     // padding not at the end
        "Z===", "====", "Zm9vZ===",             // more than two '='
        "Zh==", "Zm9=",                         // unused low bits set: not canonical
    };
    for (const std::string& text : bad) EXPECT_EQ(eng::Base64Decode(text), std::nullopt) << text;
}
