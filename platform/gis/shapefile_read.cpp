/*
 * Reads a polygon shapefile in three stages. First the .shp, .shx and .dbf are each loaded whole
 * into memory. Then every header and index entry is checked by hand against those bytes. Only then
 * is shapelib pointed at the same buffers through custom I/O hooks. The RecordPlan built for each
 * record during checking is the yardstick DecodeGeometry holds shapelib's answers against, so any
 * disagreement aborts the read. ID_LO texts from the .dbf are joined to the shapes by record
 * index, and every failure throws LayerFileError naming the file at fault.
 */
#include "platform/gis/shapefile_read.h"

#include <fcntl.h>
#include <shapefil.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

namespace gis {

namespace {

using Bytes = std::vector<unsigned char>;

// Record offsets and lengths in the .shx, and the file length in either header, count 16-bit
// words, which is why they are doubled wherever they are read.
constexpr std::uint64_t kHeaderSize = 100;  // of the .shp and the .shx
constexpr int kNullShape = 0;
constexpr int kPolygon = 5;

// The path is kept only so error messages can name the file; bytes holds its full contents.
struct File {
  std::string path;
  Bytes bytes;
};

// Every check below ends here, so ReadPolygonShapefile either returns a complete result or throws.
[[noreturn]] void Fault(const std::string& path, const std::string& what) { throw LayerFileError(path, what); }

std::string Num(std::uint64_t n) { return std::to_string(n); }

// These readers do no bounds checks of their own: callers must already have proven that at+3 (at+7
// for doubles) lies inside the buffer. The format mixes byte orders: big-endian for the file code,
// lengths and .shx entries, little-endian for version, types, counts and coordinates.
std::uint32_t Be32(const Bytes& b, std::uint64_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
         std::uint32_t(b[at + 3]);
}
std::uint32_t Le32(const Bytes& b, std::uint64_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
std::int32_t Le32s(const Bytes& b, std::uint64_t at) { return static_cast<std::int32_t>(Le32(b, at)); }
std::uint32_t Le16(const Bytes& b, std::uint64_t at) { return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8; }
// Assembles the bytes from the most significant (at+7) down to at, then reinterprets the bits, so
// the result does not depend on the host's byte order.
double LeDouble(const Bytes& b, std::uint64_t at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | b[at + static_cast<std::uint64_t>(i)];
  return std::bit_cast<double>(v);
}

// The whole file, read into a buffer of exactly its size.
File ReadWhole(const std::string& path) {
  // ENOENT gets its own wording, since a missing companion file is the plainest failure to report.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    Fault(path, e == ENOENT ? "the file does not exist"
                            : "the file cannot be opened: " + std::generic_category().message(e));
  }
  // Closes the descriptor on every exit, including the throws from Fault below.
  std::unique_ptr<int, void (*)(int*)> closer(&fd, [](int* f) { ::close(*f); });
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fault(path, "the file cannot be read: " + std::generic_category().message(errno));
  // Directories, devices and pipes are refused before their size is trusted for the allocation.
  if (!S_ISREG(st.st_mode)) Fault(path, "not a regular file");
  if (st.st_size == 0) Fault(path, "the file is empty");
  File f{path, {}};
  try {
    // The buffer is sized from fstat, so the allocation never exceeds what the file claims to
    // hold; a size that cannot be allocated surfaces as bad_alloc and is reported as a file error.
    f.bytes.resize(static_cast<size_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    Fault(path, "the file is too large to read (" + Num(static_cast<std::uint64_t>(st.st_size)) + " bytes)");
  }
  size_t done = 0;
  // read may return fewer bytes than asked, so it loops. EINTR retries, and end of file before the
  // buffer is full means the file shrank after fstat; bytes added after fstat are not read.
  while (done < f.bytes.size()) {
    ssize_t n = ::read(fd, f.bytes.data() + done, f.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fault(path, "the file cannot be read: " + std::generic_category().message(errno));
    if (n == 0) Fault(path, "the file became shorter while it was read");
    done += static_cast<size_t>(n);
  }
  return f;
}

// Only names the type for the error message; CheckMainHeader accepts kPolygon alone.
std::string ShapeKind(std::uint32_t type) {
  switch (type) {
    case 0: return "only null shapes";
    case 1: case 11: case 21: return "points";
    case 3: case 13: case 23: return "lines";
    case 8: case 18: case 28: return "multipoints";
    case 15: return "polygons with heights";
    case 25: return "polygons with measures";
    case 31: return "multipatches";
    default: return "shapes of an unknown type";
  }
}

// The 100-byte header shared by the .shp and the .shx: the file code, a length that is the
// file's own, version 1000 and a polygon file.
void CheckMainHeader(const File& f) {
  std::uint64_t size = f.bytes.size();
  if (size < kHeaderSize)
    Fault(f.path, "the file is truncated: " + Num(size) + " bytes, the header alone needs 100");
  if (Be32(f.bytes, 0) != 9994) Fault(f.path, "not a shapefile (file code " + Num(Be32(f.bytes, 0)) + ")");
  // Example: a length field of 50 words declares 100 bytes, which only a file holding the header
  // and no records satisfies.
  std::uint64_t declared = std::uint64_t(Be32(f.bytes, 24)) * 2;
  if (declared > size)
    Fault(f.path, "the file is truncated: the header gives " + Num(declared) + " bytes, the file holds " + Num(size));
  // Together with the check above, this means trailing bytes beyond the declared length are
  // refused as well as missing ones.
  if (declared != size)
    Fault(f.path, "the header gives a length of " + Num(declared) + " bytes, the file holds " + Num(size));
  if (Le32(f.bytes, 28) != 1000) Fault(f.path, "unknown shapefile version " + Num(Le32(f.bytes, 28)));
  std::uint32_t type = Le32(f.bytes, 32);
  if (type != kPolygon) Fault(f.path, "holds " + ShapeKind(type) + ", not polygons (shape type " + Num(type) + ")");
}

// What CheckRecord proved about one record, later compared with shapelib's decode. A null record
// keeps kNullShape and zero counts; content is the offset just past the 8-byte record header.
struct RecordPlan {
  int type = kNullShape;
  std::uint64_t content = 0;  // offset of the record's content in the .shp
  int parts = 0;
  int points = 0;
};

// One record of the .shp as the .shx places it: inside the file, its own header agreeing,
// its counts held by its length, its part starts usable and every coordinate finite.
RecordPlan CheckRecord(const File& shp, const File& shx, std::uint64_t index) {
  std::string name = "record " + Num(index + 1);
  // Entries are 8 bytes each after the header; the caller derives the count from the .shx size, so
  // every entry read here lies inside the .shx.
  std::uint64_t entry = kHeaderSize + 8 * index;
  std::uint64_t offset = std::uint64_t(Be32(shx.bytes, entry)) * 2;
  std::uint64_t length = std::uint64_t(Be32(shx.bytes, entry + 4)) * 2;
  std::uint64_t size = shp.bytes.size();
  // Written as subtractions so no sum can overflow: the 8-byte record header and then the content
  // length must both fit between offset and the end of the file. Example: offset 100 and length 48
  // in a 156-byte .shp gives 156-100-8 = 48, which just fits.
  if (offset < kHeaderSize || offset > size || size - offset < 8 || size - offset - 8 < length)
    Fault(shx.path, name + " lies outside the .shp (offset " + Num(offset) + ", length " + Num(length) + ")");
  // The record header repeats the content length at offset+4; the record number at offset is not
  // checked.
  if (std::uint64_t(Be32(shp.bytes, offset + 4)) * 2 != length)
    Fault(shp.path, name + ": its length differs from the one in the .shx");
  RecordPlan plan;
  plan.content = offset + 8;
  const Bytes& b = shp.bytes;
  std::uint64_t c = plan.content;
  if (length < 4) Fault(shp.path, name + " is too short to hold a shape type");
  std::uint32_t type = Le32(b, c);
  if (type == kNullShape) return plan;
  if (type != kPolygon)
    Fault(shp.path, name + " is neither a polygon nor null (shape type " + Num(type) + ")");
  plan.type = kPolygon;
  // 44 bytes hold the type, a bounding box of four doubles and the two counts.
  if (length < 44) Fault(shp.path, name + " is too short for a polygon");
  std::int32_t parts = Le32s(b, c + 36);
  std::int32_t points = Le32s(b, c + 40);
  // The counts are read signed so negative values are caught; widened to 64 bits, the total cannot
  // overflow. Example: 1 part and 4 points need 44+4+64 = 112 bytes.
  if (parts < 0 || points < 0 || 44 + 4 * std::uint64_t(parts) + 16 * std::uint64_t(points) > length)
    Fault(shp.path, name + ": part count " + std::to_string(parts) + " and point count " + std::to_string(points) +
                        " do not fit in its " + Num(length) + " bytes");
  if ((parts == 0) != (points == 0)) Fault(shp.path, name + ": bad part starts");
  std::uint64_t at = c + 44;
  std::int32_t previous = -1;
  // Part starts must begin at 0, rise strictly and stay below the point count, so every part holds
  // at least one point.
  for (std::int32_t i = 0; i < parts; ++i, at += 4) {
    std::int32_t start = Le32s(b, at);
    if ((i == 0 && start != 0) || start <= previous || start >= points)
      Fault(shp.path, name + ": bad part starts");
    previous = start;
  }
  // The points follow the part starts as X,Y pairs of doubles, hence 2*points values; any NaN or
  // infinity is refused.
  for (std::int32_t i = 0; i < 2 * points; ++i, at += 8)
    if (!std::isfinite(LeDouble(b, at))) Fault(shp.path, name + ": a coordinate is not a finite number");
  plan.parts = parts;
  plan.points = points;
  return plan;
}

// --- shapelib, reading from our checked buffers ---------------------------------------

struct MemorySource {
  // The buffers shapelib may open during DecodeGeometry, borrowed from File objects that outlive
  // the decode.
  const Bytes* shp = nullptr;
  const Bytes* shx = nullptr;
  std::string complaint;  // shapelib's last message, kept rather than printed
};
// The hooks are plain function pointers with no context argument, so they reach the current source
// through this per-thread pointer. It is set only while DecodeGeometry runs, and MemOpen refuses
// every open while it is null.
thread_local MemorySource* t_source = nullptr;

// One open handle: which buffer it reads and the read position, which may lie past the end after a
// seek.
struct MemoryFile {
  const Bytes* data;
  std::uint64_t pos;
};

MemoryFile* AsFile(SAFile f) { return reinterpret_cast<MemoryFile*>(f); }

// Chooses a buffer by the name's last four characters, compared case-insensitively, and ignores
// the rest of the path. Write, append and update modes fail, as does any other extension, so no
// real file is opened. A failed allocation returns null, which shapelib receives as a failed open.
SAFile MemOpen(const char* name, const char* access) {
  if (!t_source || std::strpbrk(access, "wa+")) return nullptr;
  size_t n = std::strlen(name);
  if (n < 4) return nullptr;
  std::string ext(name + n - 4);
  for (char& ch : ext) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  const Bytes* data = ext == ".shp" ? t_source->shp : ext == ".shx" ? t_source->shx : nullptr;
  if (!data) return nullptr;
  return reinterpret_cast<SAFile>(new (std::nothrow) MemoryFile{data, 0});
}

SAOffset MemRead(void* p, SAOffset size, SAOffset count, SAFile f) {
  MemoryFile* m = AsFile(f);
  if (size == 0 || count == 0) return 0;
  // A position past the end, which MemSeek allows, reads as no bytes left.
  std::uint64_t available = m->pos < m->data->size() ? m->data->size() - m->pos : 0;
  // Only whole items are copied, as fread does. Example: with 10 bytes left, size 4 and count 3,
  // two items are copied and 2 is returned.
  SAOffset whole = std::min<SAOffset>(count, available / size);
  if (whole > 0) std::memcpy(p, m->data->data() + m->pos, whole * size);
  m->pos += whole * size;
  return whole;
}

// Writes never succeed; the buffers are const.
SAOffset MemWrite(void*, SAOffset, SAOffset, SAFile) { return 0; }

SAOffset MemSeek(SAFile f, SAOffset offset, int whence) {
  MemoryFile* m = AsFile(f);
  long long base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<long long>(m->pos); break;
    case SEEK_END: base = static_cast<long long>(m->data->size()); break;
    default: return SAOffset(-1);
  }
  // The unsigned offset carries a negative step for SEEK_CUR and SEEK_END.
  long long target = 0;
  // A negative target or an overflow fails with -1; positions past the end succeed and then read
  // as empty.
  if (__builtin_add_overflow(base, static_cast<long long>(offset), &target) || target < 0) return SAOffset(-1);
  m->pos = static_cast<std::uint64_t>(target);
  return 0;
}

SAOffset MemTell(SAFile f) { return AsFile(f)->pos; }
int MemFlush(SAFile) { return 0; }
int MemClose(SAFile f) {
  delete AsFile(f);
  return 0;
}
int MemRemove(const char*) { return -1; }
// Keeps the last message so that unreadable() can append it to the error.
void MemComplain(const char* message) {
  if (t_source) t_source->complaint = message ? message : "";
}
double MemAtof(const char* text) { return std::strtod(text, nullptr); }

// Starts from shapelib's defaults, so any hook not replaced here keeps its default, then routes
// all file access to the memory hooks.
SAHooks MemoryHooks() {
  SAHooks h;
  SASetupDefaultHooks(&h);
  h.FOpen = MemOpen;
  h.FRead = MemRead;
  h.FWrite = MemWrite;
  h.FSeek = MemSeek;
  h.FTell = MemTell;
  h.FFlush = MemFlush;
  h.FClose = MemClose;
  h.Remove = MemRemove;
  h.Error = MemComplain;
  h.Atof = MemAtof;
  return h;
}

// Decodes the checked records with shapelib and holds its answers to what we found.
std::vector<ShapeRecord> DecodeGeometry(const File& shp, const File& shx, const std::vector<RecordPlan>& plans) {
  // The Reset guard clears t_source on every exit, throws included, so no later call on this
  // thread finds a pointer to this stack frame.
  MemorySource source{&shp.bytes, &shx.bytes, {}};
  t_source = &source;
  struct Reset {
    ~Reset() { t_source = nullptr; }
  } reset;
  // Every decoding failure names the .shp and appends shapelib's last complaint when there is one.
  auto unreadable = [&](const std::string& what) {
    Fault(shp.path, what + (source.complaint.empty() ? "" : " (" + source.complaint + ")"));
  };

  SAHooks hooks = MemoryHooks();
  // The path only selects buffers by extension inside MemOpen; the .shx is opened the same way
  // under shapelib's derived name.
  std::unique_ptr<SHPInfo, void (*)(SHPHandle)> handle(SHPOpenLL(shp.path.c_str(), "rb", &hooks), SHPClose);
  if (!handle) unreadable("the shapefile cannot be read");
  int count = 0, type = 0;
  SHPGetInfo(handle.get(), &count, &type, nullptr, nullptr);
  // The count and type shapelib derived must equal the checked ones; otherwise record i below
  // might not be the record planned as i.
  if (count < 0 || static_cast<size_t>(count) != plans.size() || type != kPolygon)
    unreadable("the shapefile reads differently from its header");

  std::vector<ShapeRecord> records(plans.size());
  for (size_t i = 0; i < plans.size(); ++i) {
    const RecordPlan& plan = plans[i];
    std::unique_ptr<SHPObject, void (*)(SHPObject*)> shape(SHPReadObject(handle.get(), static_cast<int>(i)),
                                                          SHPDestroyObject);
    std::string name = "record " + Num(i + 1);
    if (!shape) unreadable(name + " cannot be read");
    // Each decoded record is held against its plan: type and counts first, then every part start
    // against the raw bytes, then every coordinate for finiteness. Any disagreement between
    // shapelib and the bytes aborts the whole read.
    if (shape->nSHPType != plan.type || shape->nParts != plan.parts || shape->nVertices != plan.points)
      unreadable(name + " reads differently from its bytes");
    ShapeRecord& r = records[i];
    r.partStarts.assign(shape->panPartStart, shape->panPartStart + plan.parts);
    for (int p = 0; p < plan.parts; ++p)
      if (r.partStarts[static_cast<size_t>(p)] != Le32s(shp.bytes, plan.content + 44 + 4 * std::uint64_t(p)))
        unreadable(name + " reads differently from its bytes");
    r.points.resize(static_cast<size_t>(plan.points));
    for (int p = 0; p < plan.points; ++p) {
      // Points are stored before their check; a throw discards the whole vector anyway.
      r.points[static_cast<size_t>(p)] = TGIS_Point{shape->padfX[p], shape->padfY[p]};
      if (!std::isfinite(shape->padfX[p]) || !std::isfinite(shape->padfY[p]))
        unreadable(name + " reads differently from its bytes");
    }
  }
  return records;
}

// --- the .dbf ---------------------------------------------------------------------------

// The ID_LO text of every record, read from the field's bytes: the text ends at the first
// NUL, trailing blanks are dropped and leading ones kept; a blank field is the empty text.
std::vector<std::string> ReadIdLo(const File& dbf, std::uint64_t expectedRecords, const std::string& shpPath) {
  const Bytes& b = dbf.bytes;
  std::uint64_t size = b.size();
  if (size < 32) Fault(dbf.path, "the file is truncated: " + Num(size) + " bytes, the header alone needs 32");
  std::uint64_t records = Le32(b, 4);
  std::uint64_t headerLength = Le16(b, 8);
  std::uint64_t recordLength = Le16(b, 10);
  // 64 is the 32-byte file header plus room for at least one 32-byte field descriptor.
  if (headerLength < 64) Fault(dbf.path, "the header length " + Num(headerLength) + " leaves no room for a field");
  if (headerLength > size)
    Fault(dbf.path, "the file is truncated: the header needs " + Num(headerLength) + " bytes, the file holds " + Num(size));
  if (recordLength < 1) Fault(dbf.path, "the record length is 0");

  // Field descriptors of 32 bytes each, up to the end of the header or its terminator; each
  // field must lie inside the record, after the deletion mark.
  std::uint64_t fields = (headerLength - 32) / 32;
  // Each record starts with a one-byte deletion mark, so fields are laid out from offset 1; the
  // mark itself is never consulted.
  std::uint64_t offset = 1;
  std::uint64_t idOffset = 0, idWidth = 0;
  bool found = false;
  char idType = 0;
  for (std::uint64_t i = 0; i < fields; ++i) {
    std::uint64_t d = 32 + 32 * i;
    // The 0x0D byte can end the descriptor list before the header does.
    if (b[d] == 0x0D) break;
    // Names take 11 bytes that need not end in NUL; the zeroed twelfth byte ends the string.
    char nameBytes[12] = {};
    std::memcpy(nameBytes, &b[d], 11);
    std::string name(nameBytes);
    char type = static_cast<char>(b[d + 11]);
    // N and F fields keep their width in the single byte 16. Every other type reads bytes 16 and
    // 17 as a 16-bit width.
    std::uint64_t width = (type == 'N' || type == 'F') ? b[d + 16] : Le16(b, d + 16);
    // Every field must fit, not only ID_LO, because each later field's offset depends on all
    // earlier widths. Example: record length 21 and widths 10 and 10 end at offset 21 and fit.
    if (offset + width > recordLength)
      Fault(dbf.path, "field " + name + " does not fit in the record length " + Num(recordLength));
    std::string upper = name;
    for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    // Matched case-insensitively; when several match, the first is taken and the rest are skipped.
    if (!found && upper == "ID_LO") {
      found = true;
      idOffset = offset;
      idWidth = width;
      idType = type;
    }
    offset += width;
  }
  if (!found) Fault(dbf.path, "no text field ID_LO");
  // The type is shown as a character when printable, else as its number.
  if (idType != 'C')
    Fault(dbf.path, std::string("field ID_LO is not a text field (type ") +
                        (idType >= 32 && idType < 127 ? std::string(1, idType) : Num(static_cast<unsigned char>(idType))) + ")");
  // The record count is below 2^32 and the length below 2^16, so the product stays within 64 bits.
  // Bytes after the last record are allowed.
  if (records * recordLength > size - headerLength)
    Fault(dbf.path, "the file is truncated: " + Num(records) + " records of " + Num(recordLength) + " bytes need " +
                        Num(headerLength + records * recordLength) + " bytes, the file holds " + Num(size));
  if (records != expectedRecords)
    Fault(dbf.path, "holds " + Num(records) + " records, " + shpPath + " holds " + Num(expectedRecords));

  std::vector<std::string> texts(records);
  for (std::uint64_t r = 0; r < records; ++r) {
    const char* field = reinterpret_cast<const char*>(&b[headerLength + r * recordLength + idOffset]);
    // Example: a width-8 field holding "  AB    " yields "  AB"; a field starting with NUL yields
    // the empty text.
    size_t n = std::find(field, field + idWidth, '\0') - field;
    while (n > 0 && field[n - 1] == ' ') --n;
    texts[r].assign(field, n);
  }
  return texts;
}

// Lower-cases ASCII letters only, independent of locale.
std::string AsciiLower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  return s;
}

// The file a map file is read from. Files copied from another system often come with their
// extensions in upper case (NAME.SHX beside NAME.shp), so when the name asked for is not
// there, the file of that folder whose name differs only in the case of the extension is
// taken; of several such, the first in byte order. With none, the name asked for, so that
// the failure names the file that was looked for. `wanted` ends in a four-character
// extension.
std::string FindMapFile(const std::string& wanted) {
  struct stat st {};
  // A name that exists, even as a dangling symlink, and any lookup error other than ENOENT are
  // returned unchanged, so ReadWhole reports the real problem.
  if (::lstat(wanted.c_str(), &st) == 0 || errno != ENOENT) return wanted;
  const size_t slash = wanted.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : wanted.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? wanted : wanted.substr(slash + 1);
  const std::string stem = name.substr(0, name.size() - 4);
  const std::string extension = AsciiLower(name.substr(name.size() - 4));
  std::string found;
  std::error_code ec;
  // An error listing the folder ends the scan, and the wanted name is then returned. A candidate
  // must match the stem byte for byte and the extension in any case; keeping the smallest makes
  // the choice independent of listing order.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (candidate.size() == name.size() && candidate.compare(0, stem.size(), stem) == 0 &&
        AsciiLower(candidate.substr(stem.size())) == extension && (found.empty() || candidate < found))
      found = candidate;
  }
  // "." was only for listing, so a bare name comes back bare.
  return found.empty() ? wanted : (slash == std::string::npos ? found : folder + found);
}

// A companion of the .shp: the same name with the extension `lowerExt`, first in the case of
// the .shp's own extension.
std::string Companion(const std::string& shpPath, const char* lowerExt) {
  std::string ext = lowerExt;
  // Only an all-upper "SHP" switches the case. Example: "data/ROADS.SHP" tries "data/ROADS.SHX"
  // first, while ".Shp" starts from lower case, leaving the other spellings to FindMapFile.
  if (shpPath.compare(shpPath.size() - 3, 3, "SHP") == 0)
    for (char& ch : ext) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
  return FindMapFile(shpPath.substr(0, shpPath.size() - 4) + ext);
}

}  // namespace

std::vector<ShapeRecord> ReadPolygonShapefile(const std::string& path) {
  std::string shpPath = path;
  // Example: "roads" becomes "roads.shp", while "roads.SHP" is kept as given.
  if (shpPath.size() < 4 || AsciiLower(shpPath.substr(shpPath.size() - 4)) != ".shp") shpPath += ".shp";
  shpPath = FindMapFile(shpPath);

  // Every byte shapelib decodes comes from these buffers, through the hooks above: it opens
  // no file of its own, so what it reads is exactly what was found and checked here.
  File shp = ReadWhole(shpPath);
  // All three files are read before any content is checked, so a missing companion is reported
  // ahead of any content fault.
  File shx = ReadWhole(Companion(shpPath, ".shx"));
  File dbf = ReadWhole(Companion(shpPath, ".dbf"));

  CheckMainHeader(shp);
  CheckMainHeader(shx);
  // CheckMainHeader has proven the .shx holds at least 100 bytes, so the subtraction cannot wrap.
  if ((shx.bytes.size() - kHeaderSize) % 8 != 0)
    Fault(shx.path, "the file is truncated: its last index entry is incomplete");
  std::uint64_t count = (shx.bytes.size() - kHeaderSize) / 8;
  std::vector<RecordPlan> plans;
  plans.reserve(count);
  // Records are checked in index order, and the first fault stops the read.
  for (std::uint64_t i = 0; i < count; ++i) plans.push_back(CheckRecord(shp, shx, i));

  // Exactly one .dbf record per .shx entry is required, so ids[i] pairs with records[i] below.
  std::vector<std::string> ids = ReadIdLo(dbf, count, shp.path);
  // Decoding runs last, once every file has passed its checks.
  std::vector<ShapeRecord> records = DecodeGeometry(shp, shx, plans);
  for (size_t i = 0; i < records.size(); ++i) records[i].idLo = std::move(ids[i]);
  return records;
}

}  // namespace gis
