/*
 * Builds a temporary name by appending a dot, the random bytes in hex and the tail to the target.
 */
#include "platform/files/TemporaryNames.h"

std::string TemporaryName(const std::string& target,
                          const unsigned char (&random)[kTemporaryRandomBytes]) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string name = target + ".";
    for (const unsigned char byte : random) {
        // High half first: 0x3a becomes "3a".
        name.push_back(kHex[byte >> 4]);
        name.push_back(kHex[byte & 15]);
    }
    return name.append(kTemporaryTail);
}
