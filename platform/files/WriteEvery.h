#pragma once

#include <cerrno>
#include <string_view>

// Hands what is left of `bytes` to `writeSome`, which writes a part of it and returns how much,
// or -1 with errno set, until all is written. A call cut short by a signal is made again; one
// that writes nothing fails as EIO, for it would write nothing the next time either.
template <typename WriteSome> bool WriteEvery(std::string_view bytes, WriteSome writeSome) {
    while (!bytes.empty()) {
        const auto written = writeSome(bytes);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
