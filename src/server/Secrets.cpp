// Random secrets and hashes from OpenSSL's libcrypto (the same library the HTTP library links).
#include "server/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {
namespace {

// Turns bytes into lower-case hex for the two generators here: random secrets and SHA-256 digests.
// Each byte gives two digits, high half first, so 0xa7 becomes "a7" and a result is twice as long
// as its input. A failing OpenSSL call throws, so no caller receives a partly filled value.
std::string Hex(const unsigned char* p, size_t n) {
    static const char* kDigits = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = kDigits[p[i] >> 4];
        out[2 * i + 1] = kDigits[p[i] & 15];
    }
    return out;
}

}  // namespace

std::string RandomHex(int bytes) {
    std::vector<unsigned char> buf(static_cast<size_t>(bytes));
    if (RAND_bytes(buf.data(), bytes) != 1) throw std::runtime_error("no random bytes from the system");
    return Hex(buf.data(), buf.size());
}

std::string Sha256Hex(std::string_view text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(text.data(), text.size(), md, &n, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(md, n);
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must already
    // match.
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
