#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

// A fresh directory, by default under the system's temporary directory, removed with all it
// holds.
class TempDir {
public:
    explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_root.empty(); ++attempt) {
            const auto name = base / ("pironea-" + std::to_string(random()));
            if (std::filesystem::create_directory(name))
                m_root = name.string();
        }
        if (m_root.empty())
            throw std::runtime_error("no temporary directory could be made");
    }
    ~TempDir() {
        using std::filesystem::perms;
        std::error_code ignored;
        // A test may have taken write access away; give it back so everything can go.
        std::filesystem::permissions(m_root, perms::owner_all, ignored);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root, ignored))
            std::filesystem::permissions(
                entry.path(),
                entry.is_directory() ? perms::owner_all : perms::owner_read | perms::owner_write,
                ignored);
        std::filesystem::remove_all(m_root, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(std::string_view name) const { return m_root + "/" + std::string(name); }

private:
    std::string m_root;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Number of entries in a directory, to see that no temporary file stayed behind.
inline std::size_t EntryCount(const std::string& directory) {
    auto entries = std::filesystem::directory_iterator(directory);
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}
