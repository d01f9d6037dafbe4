// Test support: SHA-256 (FIPS 180-4) of a text, in base64 as a Content-Security-Policy
// names a hash, so that a test can check what the build embedded.
#pragma once

#include <string>
#include <string_view>

namespace echogrid {

// The 32 bytes of the text's SHA-256.
std::string Sha256(std::string_view text);
// The bytes in base64 (RFC 4648), with its "=" padding.
std::string Base64(std::string_view bytes);

}  // namespace echogrid
