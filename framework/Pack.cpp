/*
 * Reads assets out of a zip archive and decodes them on demand. Open and FromBytes wrap the
 * archive in a Source, and FromSource places its members from the directory alone; archives that
 * step refuses go to FromZip, which reads the indexed members up front. Both routes pass the index
 * through TakeIndex, which ties each asset to a present member before a pack is handed out. Load
 * then gets its bytes from Bytes, which fetches a placed member on first use and keeps the
 * outcome, and caches what it decodes. The manifest code at the end stands apart from this.
 */
#include "framework/Pack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "engine/assets/AudioClip.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

namespace tessaly {

// Random access to the archive's bytes. Read is const and takes its own offset, so there is no
// shared position for threads to disturb.
class Pack::Source {
public:
    virtual ~Source() = default;
    uint64_t Size() const { return m_Size; }
    // Exactly n bytes from offset; false and why when they cannot be had.
    virtual bool Read(uint64_t offset, void* out, size_t n, std::string& why) const = 0;

protected:
    explicit Source(uint64_t size) : m_Size(size) {}
    uint64_t m_Size;
};

// The numbers are what the directory claims; ReadPlaced tests them against the data before bytes
// is filled for good.
struct Pack::Member {
    uint64_t local = 0;   // where its local header starts
    uint64_t packed = 0;  // its bytes in the archive
    uint64_t size = 0;    // its bytes once inflated
    uint32_t crc = 0;
    uint16_t method = 0;  // 0 stored, 8 deflated
    bool read = false;    // bytes or error hold the outcome already (libzip read the archive)
    // Lets one thread fill bytes and error while others wait. A once_flag can be neither copied
    // nor moved, which is why members are held through unique_ptr.
    std::once_flag once;
    std::vector<uint8_t> bytes;
    std::string error;  // why it cannot be read; "" when bytes hold it
};

namespace {

using Members = std::map<std::string, std::unique_ptr<Pack::Member>, std::less<>>;

// The open file, read with pread so any thread may read any member; a file cut short under
// the running game is a failed read, never a fault.
class FileSource final : public Pack::Source {
public:
    // Takes ownership of the descriptor and closes it on destruction, so the caller must not close
    // it as well.
    FileSource(int fd, uint64_t size) : Source(size), m_Fd(fd) {}
    ~FileSource() override { ::close(m_Fd); }

    bool Read(uint64_t offset, void* out, size_t n, std::string& why) const override {
        auto* at = static_cast<uint8_t*>(out);
        while (n > 0) {
            // pread may return fewer bytes than asked for, so the loop moves on by what it got
            // until n reaches zero. An interrupted call is simply repeated.
            const ssize_t got = ::pread(m_Fd, at, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                why = std::string("the file cannot be read (") + std::strerror(errno) + ")";
                return false;
            }
            // Zero means end of file while bytes are still owed, as when the file shrank after its
            // size was taken.
            if (got == 0) {
                why = "the file ends inside it";
                return false;
            }
            at += got;
            offset += static_cast<uint64_t>(got);
            n -= static_cast<size_t>(got);
        }
        return true;
    }

private:
    int m_Fd;
};

class BytesSource final : public Pack::Source {
public:
    // The base class is initialised first, so the size is read before the vector is moved from.
    explicit BytesSource(std::vector<uint8_t> bytes)
        : Source(bytes.size()), m_Bytes(std::move(bytes)) {}

    bool Read(uint64_t offset, void* out, size_t n, std::string& why) const override {
        // Written as a subtraction so a huge offset plus n cannot wrap around. With 12 bytes held,
        // offset 10 and n 5, only 2 remain and the read is refused.
        if (offset > m_Bytes.size() || m_Bytes.size() - offset < n) {
            why = "the archive ends inside it";
            return false;
        }
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (n > 0) std::memcpy(out, m_Bytes.data() + offset, n);
        return true;
    }

private:
    std::vector<uint8_t> m_Bytes;
};

// Zip numbers are little-endian and may start at odd addresses; building them byte by byte works
// on any machine.
uint32_t Le16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8);
}
// The top byte is widened to unsigned before its shift, because 0x80 or more shifted by 24 does
// not fit a signed int.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint32_t kEndSignature = 0x06054b50, kCentralSignature = 0x02014b50,
                   kLocalSignature = 0x04034b50, kZip64LocatorSignature = 0x07064b50;
constexpr uint64_t kEndBytes = 22, kCentralBytes = 46, kLocalBytes = 30, kNoValue = 0xFFFFFFFF;
// Deflate never makes one byte of more than 1032 (its longest match for its shortest code).
constexpr uint64_t kMostInflated = 1032;

// Places every member from the end record and the central directory, reading nothing else.
// False when the archive is one this reader leaves to libzip: no end record it can trust, ZIP64,
// several disks, an encrypted member, a method other than stored or deflated, a stored member
// whose sizes disagree, a name given twice or a name of unknown encoding.
bool PlaceMembers(const Pack::Source& source, Members& out) {
    const uint64_t size = source.Size();
    if (size < kEndBytes) return false;
    // The end record sits in the last 22 bytes plus a comment of at most 65535.
    const uint64_t tailAt = size > kEndBytes + 0xFFFF ? size - kEndBytes - 0xFFFF : 0;
    std::vector<uint8_t> tail(static_cast<size_t>(size - tailAt));
    std::string why;
    if (!source.Read(tailAt, tail.data(), tail.size(), why)) return false;
    // The search runs backwards from the last place the record fits. A signature counts only if
    // its comment length ends exactly at the end of the file, which weeds out look-alike bytes. In
    // a 1000-byte archive with a 10-byte comment it starts at 978 and stops at 968, since 968 + 22
    // + 10 = 1000.
    uint64_t end = tail.size() - kEndBytes;
    while (Le32(&tail[end]) != kEndSignature ||
           end + kEndBytes + Le16(&tail[end + 20]) != tail.size()) {
        if (end == 0) return false;
        --end;
    }
    const uint8_t* e = &tail[end];
    // Both disk numbers must be zero, and the entry count for this disk must equal the total.
    if (Le16(e + 4) != 0 || Le16(e + 6) != 0 || Le16(e + 8) != Le16(e + 10)) return false;
    const uint64_t count = Le16(e + 10), dirSize = Le32(e + 12), dirAt = Le32(e + 16);
    const uint64_t endAt = tailAt + end;
    // Fields filled with ones mean that the real value is in a ZIP64 record.
    if (count == 0xFFFF || dirSize == kNoValue || dirAt == kNoValue) return false;
    if (end >= 20 && Le32(e - 20) == kZip64LocatorSignature) return false;
    // The directory must end no later than the end record starts. This also keeps every pointer
    // into the tail used below within bounds.
    if (dirAt > endAt || endAt - dirAt < dirSize) return false;

    std::vector<uint8_t> read;
    const uint8_t* dir = nullptr;
    // A directory that starts inside the tail already in memory needs no second read. For a
    // 1000000-byte archive the tail starts at 934443, so a directory at 990000 is found at tail
    // index 55557.
    if (dirAt >= tailAt) {
        dir = tail.data() + (dirAt - tailAt);
    } else {
        read.resize(static_cast<size_t>(dirSize));
        if (!source.Read(dirAt, read.data(), read.size(), why)) return false;
        dir = read.data();
    }
    uint64_t p = 0;
    for (uint64_t i = 0; i < count; ++i) {
        // p does not pass dirSize, because each record is checked to fit before p moves over it;
        // the subtraction therefore cannot wrap.
        if (dirSize - p < kCentralBytes || Le32(dir + p) != kCentralSignature) return false;
        const uint8_t* c = dir + p;
        const uint32_t flags = Le16(c + 8), method = Le16(c + 10);
        const uint64_t packed = Le32(c + 20), unpacked = Le32(c + 24), nameLength = Le16(c + 28);
        // A record is its 46 fixed bytes plus name, extra field and comment: a 10-letter name with
        // neither of the others takes 56.
        const uint64_t record = kCentralBytes + nameLength + Le16(c + 30) + Le16(c + 32);
        const uint64_t local = Le32(c + 42);
        if (dirSize - p < record) return false;
        const std::string name(reinterpret_cast<const char*>(c + kCentralBytes), nameLength);
        constexpr uint32_t kEncrypted = 0x41, kUtf8Name = 0x800;
        if ((flags & kEncrypted) || (method != 0 && method != 8) || Le16(c + 34) != 0) return false;
        if (packed == kNoValue || unpacked == kNoValue || local == kNoValue) return false;
        if (method == 0 && packed != unpacked) return false;
        // The member's header and bytes lie before the directory.
        if (local > dirAt || dirAt - local < kLocalBytes + nameLength + packed) return false;
        // Without the UTF-8 flag, bytes from 0x80 up depend on a code page. Plain ASCII names read
        // the same either way, so they are still accepted.
        if (!(flags & kUtf8Name))
            for (char ch : name)
                if (static_cast<unsigned char>(ch) >= 0x80) return false;
        auto m = std::make_unique<Pack::Member>();
        m->local = local;
        m->packed = packed;
        m->size = unpacked;
        m->crc = Le32(c + 16);
        m->method = static_cast<uint16_t>(method);
        // emplace refuses a name that is already there, so a duplicate sends the whole archive to
        // libzip.
        if (!out.emplace(name, std::move(m)).second) return false;
        p += record;
    }
    return true;
}

// A placed member's bytes: its local header checked against the directory, a deflated one
// inflated to exactly its size, and either kind checked against its checksum.
bool ReadPlaced(const Pack::Source& source, std::string_view file, const Pack::Member& m,
                std::vector<uint8_t>& out, std::string& why) {
    // Comes before any allocation. The caller must pass an empty why, since the header check below
    // fills in its own reason only when Read left none.
    if (m.size > Pack::kMaxMemberBytes) {
        why = "it is larger than " + std::to_string(Pack::kMaxMemberBytes >> 20) + " MB";
        return false;
    }
    uint8_t h[kLocalBytes];
    if (!source.Read(m.local, h, sizeof h, why)) return false;
    const uint64_t nameLength = Le16(h + 26), extraLength = Le16(h + 28);
    std::string name(nameLength, '\0');
    if (Le32(h) != kLocalSignature || Le16(h + 8) != m.method || nameLength != file.size() ||
        !source.Read(m.local + kLocalBytes, name.data(), name.size(), why) || name != file) {
        if (why.empty()) why = "its local header does not match the directory";
        return false;
    }
    // Sizes given after the bytes (flag 8) or in a ZIP64 field are the directory's alone.
    constexpr uint32_t kSizesAfter = 8;
    if (!(Le16(h + 6) & kSizesAfter) && Le32(h + 18) != kNoValue &&
        (Le32(h + 14) != m.crc || Le32(h + 18) != m.packed || Le32(h + 22) != m.size)) {
        why = "its local header does not match the directory";
        return false;
    }
    // The local extra field may differ in length from the directory's copy, so the start of the
    // data comes from the local header. A header at 100 with an 8-letter name and no extra field
    // puts the data at 138.
    const uint64_t at = m.local + kLocalBytes + nameLength + extraLength;
    // Checked before taking the memory: a few bytes of archive may claim a huge member.
    if (at > source.Size() || source.Size() - at < m.packed) {
        why = "the file ends inside it";
        return false;
    }
    // Refuses an impossible claim before the output buffer is taken. Ten packed bytes pass with a
    // claimed size of 11351, where the division gives 10, but not with 11352, where it gives 11.
    if (m.method == 8 && m.size / kMostInflated > m.packed) {
        why = "it does not inflate to the size the directory gives";
        return false;
    }
    if (m.method == 0) {
        out.resize(static_cast<size_t>(m.size));
        if (!source.Read(at, out.data(), out.size(), why)) return false;
    } else {
        std::vector<uint8_t> packed(static_cast<size_t>(m.packed));
        if (!source.Read(at, packed.data(), packed.size(), why)) return false;
        // One byte of room past the size, so a member that inflates to more shows it.
        out.resize(static_cast<size_t>(m.size) + 1);
        z_stream z{};
        // The negative window size selects raw deflate data, which is how zip stores it: without a
        // zlib header or trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
            why = "it cannot be inflated";
            return false;
        }
        z.next_in = packed.data();
        z.avail_in = static_cast<uInt>(packed.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        // All input and output room is supplied, so one call must reach the end of the stream. For
        // a member of 5 bytes the buffer holds 6: one that yields 6 fails on the count, and a
        // longer one does not reach the end.
        const int rc = inflate(&z, Z_FINISH);
        const uint64_t got = z.total_out;
        inflateEnd(&z);
        if (rc != Z_STREAM_END || got != m.size) {
            why = "it does not inflate to the size the directory gives";
            return false;
        }
        out.resize(static_cast<size_t>(m.size));
    }
    if (crc32_z(0, out.data(), out.size()) != m.crc) {
        why = "it is damaged (its checksum does not match)";
        return false;
    }
    return true;
}

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }  // also frees the source
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;

// A member read through libzip, checked against its checksum (libzip's own reads of stored
// members do not check it).
bool ReadZipMember(zip_t* archive, const std::string& member, std::vector<uint8_t>& out,
                   std::string& why) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, member.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > Pack::kMaxMemberBytes) {
        why = "it has no readable size";
        return false;
    }
    zip_file_t* f = zip_fopen(archive, member.c_str(), 0);
    if (!f) {
        why = std::string("it cannot be opened: ") + zip_strerror(archive);
        return false;
    }
    out.resize(static_cast<size_t>(st.size));
    // An empty member has nothing to read, and its buffer pointer may be null.
    const zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), st.size);
    // The message belongs to the open member, so it is copied before zip_fclose frees it.
    const std::string readError = got < 0 ? zip_file_strerror(f) : "";
    zip_fclose(f);
    if (got < 0 || static_cast<uint64_t>(got) != st.size) {
        why = "it cannot be read" + (readError.empty() ? "" : ": " + readError);
        return false;
    }
    if ((st.valid & ZIP_STAT_CRC) && crc32_z(0, out.data(), out.size()) != st.crc) {
        why = "it is damaged (its checksum does not match)";
        return false;
    }
    return true;
}

// n finite numbers that fit a float, or false.
bool ReadFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        double v = j[i].get<double>();
        // The bound lies well below the largest float, about 3.4e38, so the narrowing cast below
        // cannot overflow.
        if (!std::isfinite(v) || std::fabs(v) > 1e30) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

// The text member key of doc (fallback when absent); false when it is there but not a text.
bool TextMember(const Json& doc, const char* key, std::string& out, const std::string& fallback) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        out = fallback;
        return true;
    }
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// The whole number member key of doc within [0, max] (0 when absent); false otherwise.
bool CountMember(const Json& doc, const char* key, uint64_t max, uint64_t& out) {
    auto it = doc.find(key);
    out = 0;
    if (it == doc.end()) return true;
    if (it->is_number_unsigned()) {
        out = it->get<uint64_t>();
    } else if (it->is_number_integer()) {
        // The sign is tested before the cast, which would turn -1 into the largest unsigned value.
        if (it->get<int64_t>() < 0) return false;
        out = static_cast<uint64_t>(it->get<int64_t>());
    } else {
        return false;
    }
    return out <= max;
}

}  // namespace

// A false return may leave out holding the entries read so far, so callers must discard it.
bool Pack::ParseIndex(std::string_view bytes, PackIndex& out, std::string& error) {
    out = {};
    Json index = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    // Text that does not parse becomes a discarded value, which is not an object and so fails here
    // too.
    if (!index.is_object() || !index.contains("assets") || !index["assets"].is_object()) {
        error = "index.json is not a pack index";
        return false;
    }
    if (!TextMember(index, "pack", out.pack, "") || !TextMember(index, "main", out.main, "")) {
        error = "index.json: \"pack\" and \"main\" must be texts";
        return false;
    }
    for (const auto& [name, item] : index["assets"].items()) {
        PackEntry e;
        if (!item.is_object() || !item.contains("kind") || !item["kind"].is_string() ||
            !item.contains("file") || !item["file"].is_string()) {
            error = "index entry \"" + name + "\" lacks its kind or file";
            return false;
        }
        e.kind = item["kind"].get<std::string>();
        e.file = item["file"].get<std::string>();
        float b[4];
        // Border and pivot are optional hints: a malformed one is ignored and the default stays,
        // while a missing kind or file rejects the whole index.
        if (item.contains("border") && ReadFloats(item["border"], b, 4))
            e.border = {b[0], b[1], b[2], b[3]};
        float p[2];
        if (item.contains("pivot") && ReadFloats(item["pivot"], p, 2)) e.pivot = {p[0], p[1]};
        out.entries.emplace_back(name, std::move(e));
    }
    return true;
}

Pack::Pack() = default;
Pack::~Pack() = default;

std::shared_ptr<Pack> Pack::Open(const std::string& path, std::string& error) {
    // Non-blocking, so a named pipe in the file's place cannot stall the open; the type is
    // checked on the opened descriptor.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = path + ": cannot open the file" +
                (errno == ENOENT ? std::string() : std::string(": ") + std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    std::string why;
    // The descriptor is still owned here, so the failure path closes it; on success FileSource
    // takes it over.
    if (::fstat(fd, &st) != 0)
        why = std::string("cannot examine the file: ") + std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    else if (static_cast<uint64_t>(st.st_size) > kMaxPackBytes)
        why = "the file is larger than " + std::to_string(kMaxPackBytes) + " bytes";
    if (!why.empty()) {
        ::close(fd);
        error = path + ": " + why;
        return nullptr;
    }
    return FromSource(std::make_unique<FileSource>(fd, static_cast<uint64_t>(st.st_size)), path,
                      error);
}

std::shared_ptr<Pack> Pack::FromBytes(std::vector<uint8_t> archive, const std::string& label,
                                      std::string& error) {
    return FromSource(std::make_unique<BytesSource>(std::move(archive)), label, error);
}

// Only the directory and the index are read here. The source then moves into the pack, because
// Bytes reads the other members from it later.
std::shared_ptr<Pack> Pack::FromSource(std::unique_ptr<Source> source, const std::string& label,
                                       std::string& error) {
    auto pack = std::make_shared<Pack>();
    pack->m_Label = label;
    // A refusal can leave some members already placed. FromZip builds a new pack, so this
    // half-filled one is dropped with them.
    if (!PlaceMembers(*source, pack->m_Members)) return FromZip(std::move(source), label, error);
    pack->m_Source = std::move(source);
    auto index = pack->m_Members.find(kPackIndexMember);
    if (index == pack->m_Members.end()) {
        error = label + ": missing member \"" + std::string(kPackIndexMember) + "\"";
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadPlaced(*pack->m_Source, kPackIndexMember, *index->second, bytes, why)) {
        error = label + ": member \"" + std::string(kPackIndexMember) + "\": " + why;
        return nullptr;
    }
    if (!pack->TakeIndex(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error))
        return nullptr;
    return pack;
}

// The archives PlaceMembers leaves alone: libzip opens the whole file and every member the
// index names is read at once.
std::shared_ptr<Pack> Pack::FromZip(std::unique_ptr<Source> source, const std::string& label,
                                    std::string& error) {
    std::string why;
    std::vector<uint8_t> bytes(static_cast<size_t>(source->Size()));
    if (!source->Read(0, bytes.data(), bytes.size(), why)) {
        error = label + ": " + why;
        return nullptr;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The zero tells libzip not to free the buffer, which it goes on reading from. bytes is
    // declared before archive, so it is destroyed after it.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (!src) {
        error = label + ": " + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return nullptr;
    }
    ZipArchive archive;
    {
        // Opening converts member times through the C library's time zone state, which is
        // not safe to race on from several workers; reading members afterwards is.
        static std::mutex openMutex;
        std::lock_guard lock(openMutex);
        archive.reset(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    }
    if (!archive) {
        error = label + ": not a pack archive (" + zip_error_strerror(&zerr) + ")";
        zip_error_fini(&zerr);
        // A successful open hands the source to the archive; after a failed one it still belongs
        // to this function.
        zip_source_free(src);
        return nullptr;
    }
    zip_error_fini(&zerr);

    auto pack = std::make_shared<Pack>();
    pack->m_Label = label;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME))
            continue;
        auto m = std::make_unique<Member>();
        // A member of unknown size gets the largest value, so TakeIndex refuses an index that
        // names it, while an unindexed one does no harm.
        m->size = (st.valid & ZIP_STAT_SIZE) ? st.size : UINT64_MAX;
        // Tells Bytes not to fetch this member: a pack built here has no m_Source to read from.
        m->read = true;
        pack->m_Members.emplace(st.name, std::move(m));
    }
    std::vector<uint8_t> index;
    if (!ReadZipMember(archive.get(), std::string(kPackIndexMember), index, why)) {
        error = label + ": member \"" + std::string(kPackIndexMember) + "\": " + why;
        return nullptr;
    }
    if (!pack->TakeIndex(
            std::string_view(reinterpret_cast<const char*>(index.data()), index.size()), error))
        return nullptr;
    for (const auto& [name, e] : pack->m_Entries) {
        // at finds the member, because TakeIndex has just checked every entry's file.
        Member& m = *pack->m_Members.at(e.file);
        // Several assets may share one file, and a filled bytes or error shows that it was
        // handled. A failed read does not reject the pack; the stored error comes out when Bytes
        // is asked for the asset.
        if (m.bytes.empty() && m.error.empty() &&
            !ReadZipMember(archive.get(), e.file, m.bytes, m.error))
            m.bytes = {};
    }
    return pack;
}

bool Pack::TakeIndex(std::string_view bytes, std::string& error) {
    PackIndex index;
    std::string why;
    if (!ParseIndex(bytes, index, why)) {
        error = m_Label + ": " + why;
        return false;
    }
    // The declared sizes are summed before anything is inflated, so an index that names one
    // big member many times is refused without taking the memory.
    uint64_t total = 0;
    for (const auto& [name, e] : index.entries) {
        auto it = m_Members.find(e.file);
        if (it == m_Members.end()) {
            error = m_Label + ": asset \"" + name + "\": missing member \"" + e.file + "\"";
            return false;
        }
        if (it->second->size > kMaxMemberBytes) {
            error = m_Label + ": asset \"" + name + "\": member \"" + e.file +
                    "\" has no readable size";
            return false;
        }
        // A shared member counts once per asset: 10 MB named by three assets adds 30 MB. Both
        // limits are tested at each step, so the sum cannot wrap.
        total += it->second->size;
        if (total > kMaxPackBytes) {
            error = m_Label + ": the assets take more than " + std::to_string(kMaxPackBytes >> 20) +
                    " MB once inflated";
            return false;
        }
    }
    // The pack takes over the index only after every entry has passed.
    m_Name = std::move(index.pack);
    m_Main = std::move(index.main);
    for (auto& [name, e] : index.entries) m_Entries.emplace(name, std::move(e));
    return true;
}

const PackEntry* Pack::Find(std::string_view name) const {
    auto it = m_Entries.find(name);
    return it == m_Entries.end() ? nullptr : &it->second;
}

const std::vector<uint8_t>* Pack::Bytes(std::string_view name) const {
    const PackEntry* e = Find(name);
    if (!e) return nullptr;
    Member& m = *m_Members.find(e->file)->second;  // every entry's member is there (TakeIndex)
    // The first caller reads the member and logs a failure; later ones reuse the outcome, so an
    // error shared by several assets is reported once, under the first name asked for.
    std::call_once(m.once, [&] {
        if (!m.read) {
            // An exception that left the lambda would keep the flag unset, and the next call would
            // try again. Catching it here makes the failure final.
            try {
                if (!ReadPlaced(*m_Source, e->file, m, m.bytes, m.error)) m.bytes = {};
            } catch (const std::exception& x) {  // no memory for the member
                m.bytes = {};
                m.error = x.what();
            }
        }
        if (!m.error.empty())
            Log::Error("Cannot read a pack member: " + m_Label + ": asset \"" + std::string(name) +
                       "\": member \"" + e->file + "\": " + m.error);
    });
    return m.error.empty() ? &m.bytes : nullptr;
}

std::shared_ptr<Asset> Pack::Load(std::string_view kind, std::string_view name) {
    const PackEntry* e = Find(name);
    if (!e || e->kind != kind) return nullptr;
    {
        // The lock is held only for the lookup, so decoding one large asset does not hold up
        // threads that want another.
        std::lock_guard lock(m_DecodedMutex);
        if (auto it = m_Decoded.find(name); it != m_Decoded.end()) return it->second;
    }

    std::shared_ptr<Asset> asset;
    std::string assetName(name);
    const std::vector<uint8_t>* bytes = Bytes(name);
    if (!bytes) {
        // Logged when the member was read.
    } else if (kind == TextAsset::kKind) {
        auto t = std::make_shared<TextAsset>();
        t->text.assign(bytes->begin(), bytes->end());
        asset = t;
    } else if (kind == TemplateAsset::kKind) {
        Json doc = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (doc.is_discarded()) {
            Log::Error("The template \"" + assetName + "\" of pack " + m_Name + " is not JSON");
        } else {
            auto t = std::make_shared<TemplateAsset>();
            t->document = std::move(doc);
            asset = t;
        }
    } else if (kind == Sprite::kKind) {
        // Border and pivot come from the index, not from the image bytes, so they are applied
        // after decoding.
        if (auto s = Sprite::FromImageBytes(assetName, bytes->data(), bytes->size())) {
            s->SetBorder(e->border);
            s->SetPivot(e->pivot);
            asset = s;
        }
    } else if (kind == AudioClip::kKind) {
        asset = AudioClip::FromBytes(assetName, *bytes);
    }
    if (asset) asset->SetName(assetName);
    std::lock_guard lock(m_DecodedMutex);
    // Two threads decoding one asset at once keep the first.
    return m_Decoded.emplace(assetName, asset).first->second;
}

// Writes the member names that FromJson reads, so the two must change together.
Json PackManifest::ToJson() const {
    Json list = Json::array();
    for (const auto& p : packs)
        list.push_back({{"name", p.name}, {"file", p.file}, {"crc", p.crc}, {"assets", p.assets}});
    return {{"platform", platform}, {"packs", list}};
}

// After any failure out is an empty manifest, not a partial list.
bool PackManifest::FromJson(const Json& doc, PackManifest& out, std::string& error) {
    out = {};
    if (!doc.is_object() || !doc.contains("packs") || !doc["packs"].is_array()) {
        error = "the manifest has no list of packs";
        return false;
    }
    if (!TextMember(doc, "platform", out.platform, "")) {
        error = "the manifest's \"platform\" is not a text";
        return false;
    }
    for (const auto& p : doc["packs"]) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            error = "a manifest entry has no name";
            out = {};
            return false;
        }
        Item item;
        item.name = p["name"].get<std::string>();
        uint64_t crc = 0, assets = 0;
        // A missing file name is derived from the pack's name: "ui" gives "ui.vorpak". Missing
        // numbers count as zero.
        if (!TextMember(p, "file", item.file, item.name + ".vorpak") ||
            !CountMember(p, "crc", UINT32_MAX, crc) ||
            !CountMember(p, "assets", INT32_MAX, assets)) {
            error = "the manifest entry \"" + item.name +
                    "\" has a file that is not a text, or a crc or asset count that is not a "
                    "whole number in range";
            out = {};
            return false;
        }
        item.crc = static_cast<uint32_t>(crc);
        // The INT32_MAX limit above makes this narrowing lossless.
        item.assets = static_cast<int>(assets);
        out.packs.push_back(std::move(item));
    }
    return true;
}

bool PackManifest::FromBytes(std::string_view bytes, PackManifest& out, std::string& error) {
    // Malformed text arrives as a discarded value, which FromJson rejects as having no list of
    // packs.
    return FromJson(Json::parse(bytes.begin(), bytes.end(), nullptr, false), out, error);
}

// Computes the standard CRC-32, the same checksum zlib gives, one bit at a time. Empty input
// returns 0.
uint32_t PackManifest::Crc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        // The subtraction turns the low bit into a mask: 1 gives all ones and applies the
        // polynomial, 0 gives zero and leaves a plain shift. A crc of 1 therefore becomes
        // 0xEDB88320, and a crc of 2 becomes 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace tessaly
