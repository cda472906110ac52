#include "platform/files/OverwriteJournal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace {

using Size = std::uint64_t;

// No save of the program comes near this; a footer or a scan that would reach further is
// none of ours, however large the file.
constexpr Size kLargestJournaled = Size{64} << 20;

// Numbers are little-endian. Each record ends in its magic, so that a record cut short by a
// power cut never ends in a line end, as every saved log does.
constexpr std::size_t kMarkSize = 24; // old length, check, magic
constexpr std::size_t kFooterSize =
    40; // old length, new length, hash of the kept bytes, check, magic
constexpr std::array<char, 8> kMarkMagic = {'\x89', 'p', 'i', 'r', 'o', 'm', 'r', 'k'};
constexpr std::array<char, 8> kFooterMagic = {'\x89', 'p', 'i', 'r', 'o', 'j', 'n', 'l'};
// The footer as the program wrote it before the mark: magic first, kept bytes at the larger
// length. An overwrite that such a program left unfinished is still put back.
constexpr std::array<char, 8> kEarlierFooterMagic = {'\x89', 'p', 'i', 'r', 'o', 'n', 'e', 'a'};

// The size of the blocks that a power cut keeps or loses whole.
constexpr Size kBlock = 4096;

constexpr Size kHashStart = 0xcbf29ce484222325ull;

// FNV-1a: enough to tell bytes that reached the disk whole from a write cut short.
Size Hash(std::string_view bytes, Size hash = kHashStart) {
    for (char byte : bytes)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3ull;
    return hash;
}

void PutNumber(char* at, Size value) {
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<char>(value >> (8 * i));
}

Size GetNumber(const char* at) {
    Size value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(at[i]);
    return value;
}

template <std::size_t N>
bool EndsWith(const std::array<char, N>& record, const std::array<char, 8>& magic) {
    return std::memcmp(record.data() + N - magic.size(), magic.data(), magic.size()) == 0;
}

// Where the journal lies: the mark right past the old content, then the kept bytes past the
// mark and the new content, so that no write of the new content reaches them.
struct Layout {
    Size oldSize = 0;
    Size newSize = 0;
    bool earlier = false;
    Size MarkAt() const { return oldSize; }
    Size KeptAt() const { return std::max(earlier ? oldSize : oldSize + kMarkSize, newSize); }
    Size KeptSize() const { return std::min(oldSize, newSize); }
    Size FooterAt() const { return KeptAt() + KeptSize(); }
    Size End() const { return FooterAt() + kFooterSize; }
};

using Mark = std::array<char, kMarkSize>;
using Footer = std::array<char, kFooterSize>;

Mark MakeMark(Size oldSize) {
    Mark mark{};
    PutNumber(&mark[0], oldSize);
    PutNumber(&mark[8], Hash(std::string_view(mark.data(), 8)));
    std::memcpy(&mark[16], kMarkMagic.data(), kMarkMagic.size());
    return mark;
}

Footer MakeFooter(const Layout& layout, Size keptHash) {
    Footer footer{};
    PutNumber(&footer[0], layout.oldSize);
    PutNumber(&footer[8], layout.newSize);
    PutNumber(&footer[16], keptHash);
    PutNumber(&footer[24], Hash(std::string_view(footer.data(), 24)));
    std::memcpy(&footer[32], kFooterMagic.data(), kFooterMagic.size());
    return footer;
}

// The layout and kept bytes' hash that the footer ending a file of `size` bytes names, when it
// is whole and fits the file.
std::optional<Layout> ReadFooter(const Footer& footer, Size size, Size& keptHash) {
    Layout layout;
    if (EndsWith(footer, kFooterMagic) &&
        GetNumber(&footer[24]) == Hash(std::string_view(footer.data(), 24))) {
        layout = {GetNumber(&footer[0]), GetNumber(&footer[8]), false};
        keptHash = GetNumber(&footer[16]);
    } else if (std::memcmp(footer.data(), kEarlierFooterMagic.data(), 8) == 0 &&
               GetNumber(&footer[32]) == Hash(std::string_view(footer.data(), 32))) {
        layout = {GetNumber(&footer[8]), GetNumber(&footer[16]), true};
        keptHash = GetNumber(&footer[24]);
    } else {
        return std::nullopt;
    }
    // Bounded first, so that the sums below stay far from overflowing.
    if (layout.oldSize > size || layout.newSize > kLargestJournaled || layout.End() != size)
        return std::nullopt;
    return layout;
}

// Reads [from, from + size) in pieces, handing each to `use` with its offset from `from`.
template <typename Use> bool ForEachPiece(JournalFile& file, Size from, Size size, Use use) {
    std::array<char, 64 * 1024> piece;
    for (Size done = 0; done < size;) {
        const auto count = static_cast<std::size_t>(std::min<Size>(size - done, piece.size()));
        if (!file.ReadAt(piece.data(), count, from + done) ||
            !use(std::string_view(piece.data(), count), done))
            return false;
        done += count;
    }
    return true;
}

bool HashOf(JournalFile& file, Size from, Size size, Size& hash) {
    hash = kHashStart;
    return ForEachPiece(file, from, size, [&hash](std::string_view piece, Size) {
        hash = Hash(piece, hash);
        return true;
    });
}

bool Copy(JournalFile& file, Size from, Size size, Size to) {
    return ForEachPiece(file, from, size, [&file, to](std::string_view piece, Size done) {
        return file.WriteAt(piece, to + done);
    });
}

bool CutTo(JournalFile& file, Size size) {
    return file.Truncate(size) && file.Sync();
}

// Writes the kept bytes back over the start and cuts the file to its old length. A failure
// leaves the journal for the next start.
bool RollBack(JournalFile& file, const Layout& layout) {
    return Copy(file, layout.KeptAt(), layout.KeptSize(), 0) && file.Sync() &&
           CutTo(file, layout.oldSize);
}

// A mark that a power cut kept only in part: each of its pieces in a block of its own is
// either as written or zeros, as a block that never reached the disk reads. A mark of zeros
// alone is taken for one only right after a line end, where every file the program saves
// ends: zeros anywhere else are the file's own.
bool IsMarkOrTornMark(const Mark& found, Size at, bool afterLineEnd) {
    const Mark mark = MakeMark(at);
    if (!afterLineEnd && std::all_of(found.begin(), found.end(), [](char c) { return c == 0; }))
        return false;
    for (std::size_t begin = 0; begin < kMarkSize;) {
        const std::size_t end =
            std::min<Size>(kMarkSize, (at + begin) / kBlock * kBlock + kBlock - at);
        const char* piece = found.data() + begin;
        const bool written = std::equal(piece, found.data() + end, mark.data() + begin);
        const bool zeros = std::all_of(piece, found.data() + end, [](char c) { return c == 0; });
        if (!written && !zeros)
            return false;
        begin = end;
    }
    return true;
}

// The last whole mark in the file's last bytes, as far back as a journal reaches: what a power
// cut left of a journal whose mark had reached the disk. False when they could not be read.
bool FindMark(JournalFile& file, Size size, std::optional<Size>& found) {
    const Size reach = std::min(size, kLargestJournaled + kMarkSize + kFooterSize);
    std::string_view magic(kMarkMagic.data(), kMarkMagic.size());
    std::string carried; // the end of the previous piece, for a mark across two pieces
    const Size from = size - reach;
    return ForEachPiece(file, from, reach, [&](std::string_view piece, Size done) {
        std::string joined = carried + std::string(piece);
        const Size joinedAt = from + done - carried.size();
        for (auto at = joined.find(magic); at != std::string::npos;
             at = joined.find(magic, at + 1)) {
            if (at < 16)
                continue;
            const Size markAt = joinedAt + at - 16;
            if (std::memcmp(&joined[at - 16], MakeMark(markAt).data(), kMarkSize) == 0)
                found = markAt;
        }
        carried =
            joined.substr(joined.size() - std::min<std::size_t>(joined.size(), kMarkSize - 1));
        return true;
    });
}

// With the file's journal held: whatever an unfinished overwrite left is undone.
bool Settle(JournalFile& file) {
    Size size = 0;
    if (!file.Size(size))
        return false;
    Footer footer;
    Size keptHash = 0;
    if (size >= kFooterSize && file.ReadAt(footer.data(), footer.size(), size - kFooterSize)) {
        if (auto layout = ReadFooter(footer, size, keptHash)) {
            Size found = 0;
            if (!HashOf(file, layout->KeptAt(), layout->KeptSize(), found))
                return false;
            // Kept bytes that did not reach the disk whole were kept before the start was
            // touched.
            return found == keptHash ? RollBack(file, *layout) : CutTo(file, layout->oldSize);
        }
    }
    // Every file the program saves ends in a line end, or is empty.
    char last = '\n';
    if (size == 0 || !file.ReadAt(&last, 1, size - 1) || last == '\n')
        return size == 0 || last == '\n';
    std::optional<Size> markAt;
    if (!FindMark(file, size, markAt))
        return false;
    if (markAt)
        return CutTo(file, *markAt);
    Mark mark;
    char before = '\n';
    if (size < kMarkSize || !file.ReadAt(mark.data(), mark.size(), size - kMarkSize) ||
        (size > kMarkSize && !file.ReadAt(&before, 1, size - kMarkSize - 1)))
        return size < kMarkSize;
    return !IsMarkOrTornMark(mark, size - kMarkSize, before == '\n') ||
           CutTo(file, size - kMarkSize);
}

// Another save of the file ends within moments; a lock that is held longer is someone else's.
bool LockForSave(JournalFile& file) {
    using namespace std::chrono_literals;
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (file.TryLock())
            return true;
        if (errno != EAGAIN && errno != EACCES)
            return true; // no locks on this file system: nothing to wait for
        std::this_thread::sleep_for(10ms);
    }
    errno = EAGAIN;
    return false;
}

// The mark, then the kept bytes and the footer, each on the disk before the next step.
bool WriteJournal(JournalFile& file, const Layout& layout) {
    Size keptHash = 0;
    const Mark mark = MakeMark(layout.oldSize);
    if (!HashOf(file, 0, layout.KeptSize(), keptHash) || !file.Reserve(0, layout.newSize) ||
        !file.Reserve(layout.oldSize, layout.End() - layout.oldSize) ||
        !file.WriteAt(std::string_view(mark.data(), mark.size()), layout.MarkAt()) || !file.Sync())
        return false;
    const Footer footer = MakeFooter(layout, keptHash);
    return file.WriteAt(std::string_view(footer.data(), footer.size()), layout.FooterAt()) &&
           Copy(file, 0, layout.KeptSize(), layout.KeptAt()) && file.Sync();
}

} // namespace

bool OverwriteWithJournal(JournalFile& file, std::string_view bytes) {
    Layout layout{0, bytes.size(), false};
    if (layout.newSize > kLargestJournaled) {
        errno = EFBIG;
        return false;
    }
    // An earlier journal first, so that its bytes are never taken for content; the size only
    // once no one else may change it.
    if (!LockForSave(file) || !Settle(file) || !file.Size(layout.oldSize))
        return false;
    if (!WriteJournal(file, layout)) {
        // Nothing of the old content was touched: only what lies past it goes.
        const int error = errno;
        file.Truncate(layout.oldSize);
        errno = error;
        return false;
    }
    if (!file.WriteAt(bytes, 0) || !file.Sync() || !file.Truncate(layout.newSize)) {
        const int error = errno;
        RollBack(file, layout);
        errno = error;
        return false;
    }
    // Until the cut reaches the disk, a power cut may still bring back the old content.
    return file.Sync();
}

bool RollBackInterruptedOverwrite(JournalFile& file) {
    if (!file.TryLock() && (errno == EAGAIN || errno == EACCES))
        return false;
    return Settle(file);
}
