/*
 * Moves the items of finished pages into one temporary file that only grows, and rebuilds them on
 * request. Store packs a page through TWriter, puts style indexes in place of styles and picture
 * offsets in place of images, and leaves the cache, offset and size in the page. Read uses that
 * offset and size, checks the record through TReader and joins items, styles and pictures again.
 * The two must agree on field order and types, and both work in FBuffer and move the same file
 * position, so their calls must not overlap.
 */
#include "report/PageCache.h"

#include <QDir>
#include <cstring>
#include <type_traits>

namespace {

// So many pages and pictures read back are kept: a repaint, or the next page, reads no file.
constexpr size_t KeptPages = 4;
constexpr size_t KeptPictures = 8;
// Stands for a null style in the record; Read tests for it before using the index.
constexpr uint32_t NoStyle = UINT32_MAX;

// Bits of the one flags byte of an item. fOwnPicture also tells the reader that a target, an
// offset and a length follow the style index.
enum : uint8_t { fContinued = 1, fClipped = 2, fOwnPicture = 4 };

class TWriter {
public:
    explicit TWriter(QByteArray& out)
        : FOut(out)
    {
        FOut.clear();
    }
    template <typename T> void Put(const T& value)
    {
        // Values are stored as their raw bytes, so a type that holds pointers, such as String,
        // must be refused.
        static_assert(std::is_trivially_copyable_v<T>);
        FOut.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void PutRect(const TfrxRectMm& r)
    {
        Put(r.Left);
        Put(r.Top);
        Put(r.Width);
        Put(r.Height);
    }
    void PutRaw(const void* data, size_t size) { FOut.append(static_cast<const char*>(data), qsizetype(size)); }

private:
    QByteArray& FOut;
};

// Reads what TWriter wrote; false once anything runs past the end.
class TReader {
public:
    explicit TReader(const QByteArray& in)
        : FAt(in.constData())
        , FEnd(in.constData() + in.size())
    {
    }
    template <typename T> bool Get(T& value) { return GetRaw(&value, sizeof value); }
    bool GetRect(TfrxRectMm& r) { return Get(r.Left) && Get(r.Top) && Get(r.Width) && Get(r.Height); }
    bool GetRaw(void* data, size_t size)
    {
        // Comparing with the bytes left, rather than moving the pointer first, keeps an oversized
        // length from passing the end.
        if (size_t(FEnd - FAt) < size)
            return false;
        // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
        if (size > 0)
            std::memcpy(data, FAt, size);
        FAt += size;
        return true;
    }
    bool AtEnd() const { return FAt == FEnd; }

private:
    const char* FAt;
    const char* FEnd;
};

// Compares what a picture's style shares with others, leaving out Picture and Target. A field
// added to TfrxItemStyle must be compared here too, or items would read back with another style's
// value.
bool SameBase(const TfrxItemStyle& a, const TfrxItemStyle& b)
{
    return a.ObjectName == b.ObjectName && a.Font == b.Font && a.Color == b.Color && a.Frame == b.Frame;
}

}  // namespace

TfrxPageCache::TfrxPageCache()
    : FFile(QDir(QDir::tempPath()).filePath(QStringLiteral("reporte-XXXXXX.paginas")))
{
    // QTemporaryFile replaces the XXXXXX of the name to make it unique, and removes the file when
    // it is destroyed.
    if (!FFile.open())
        throw Exception(
            QStringLiteral("No se puede crear el archivo temporal del reporte en %1").arg(QDir::tempPath()));
}

TfrxPageCache::~TfrxPageCache() = default;

// Takes the shared pointer rather than being a plain method because the page keeps a copy of it:
// the cache and its file live as long as a page stored there.
void TfrxPageCache::Store(const std::shared_ptr<TfrxPageCache>& cache, TfrxPreparedPage& page)
{
    TfrxPageCache& self = *cache;
    QByteArray& out = self.FBuffer;
    TWriter w(out);
    w.Put(uint32_t(page.Items.size()));
    for (const TfrxPageItem& item : page.Items) {
        const bool ownPicture = item.Style && !item.Style->Picture.isEmpty();
        w.Put(uint8_t(item.Kind));
        w.Put(uint8_t(
            (item.Continued ? fContinued : 0) | (item.Clipped ? fClipped : 0) | (ownPicture ? fOwnPicture : 0)));
        w.PutRect(item.Box);
        w.Put(self.StyleIndex(item.Style));
        if (ownPicture) {
            w.PutRect(item.Style->Target);
            // A new picture is appended to the file here, while the page's record is still only in
            // the buffer. The picture therefore lies before the record, which stays in one piece.
            w.Put(self.PictureOffset(item.Style->Picture));
            w.Put(int64_t(item.Style->Picture.size()));
        }
        w.Put(item.FTextLength);
        // All the characters are stored, not just the text up to FTextLength, since lines may
        // index those kept beyond it.
        w.Put(uint32_t(item.FChars.size()));
        w.PutRaw(item.FChars.constData(), size_t(item.FChars.size()) * sizeof(QChar));
        w.Put(uint32_t(item.Lines.size()));
        w.PutRaw(item.Lines.data(), item.Lines.size() * sizeof(TfrxTextLine));
    }
    // The page is changed only after the write succeeded; if Append raises, it still has its items
    // and no cache.
    page.Offset = self.Append(out);
    page.Size = out.size();
    page.Cache = cache;
    // Assigning a new vector releases the memory; clear() would keep its capacity.
    page.Items = std::vector<TfrxPageItem>();
    // A long report's buffer is no bigger than its largest page; past that it goes.
    if (out.capacity() > (1 << 20))
        out = QByteArray();
}

TfrxPageItems TfrxPageCache::Read(int64_t offset, int64_t size)
{
    for (auto it = FLoaded.begin(); it != FLoaded.end(); ++it) {
        // The offset alone identifies a page, because the file only grows and each record holds at
        // least its item count.
        if (it->Offset == offset) {
            // Copied before the erase, which invalidates the iterator. Putting it in front makes
            // the page unused for longest the one to go.
            const TLoaded hit = *it;
            FLoaded.erase(it);
            FLoaded.push_front(hit);
            return hit.Items;
        }
    }
    ReadAt(offset, size, FBuffer);
    TReader r(FBuffer);
    auto items = std::make_shared<std::vector<TfrxPageItem>>();
    uint32_t count = 0;
    // An item takes more than one byte, so a count above the record's size is corrupt; it is
    // refused before memory is reserved for it.
    if (!r.Get(count) || qsizetype(count) > FBuffer.size())
        ReadFailed();
    items->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        uint8_t flags = 0;
        TfrxRectMm box;
        uint32_t style = 0;
        // The kind is checked before its cast to the enum and the style before it indexes FStyles.
        if (!r.Get(kind) || !r.Get(flags) || !r.GetRect(box) || !r.Get(style) || kind > uint8_t(TfrxItemKind::ikPicture)
            || (style != NoStyle && style >= FStyles.size()))
            ReadFailed();
        std::shared_ptr<const TfrxItemStyle> shared = style == NoStyle ? nullptr : FStyles[style];
        if (flags & fOwnPicture) {
            if (!shared)
                ReadFailed();
            // The shared base must stay without a picture, so each picture item gets a copy to
            // hold its own target and image.
            auto own = std::make_shared<TfrxItemStyle>(*shared);
            int64_t at = 0;
            int64_t length = 0;
            if (!r.GetRect(own->Target) || !r.Get(at) || !r.Get(length))
                ReadFailed();
            // PictureAt reads into an array of its own; the reader still points into FBuffer,
            // which must not change until the page is done.
            own->Picture = PictureAt(at, length);
            shared = std::move(own);
        }
        TfrxPageItem& item = items->emplace_back(TfrxItemKind(kind), box, std::move(shared));
        item.Continued = flags & fContinued;
        item.Clipped = flags & fClipped;
        uint32_t chars = 0;
        // The text is the front part of the characters, so it cannot be longer than they are.
        if (!r.Get(item.FTextLength) || !r.Get(chars) || item.FTextLength > chars || qsizetype(chars) > FBuffer.size())
            ReadFailed();
        item.FChars.resize(chars);
        uint32_t lines = 0;
        if (!r.GetRaw(item.FChars.data(), size_t(chars) * sizeof(QChar)) || !r.Get(lines)
            || qsizetype(lines) > FBuffer.size())
            ReadFailed();
        item.Lines.resize(lines);
        if (!r.GetRaw(item.Lines.data(), lines * sizeof(TfrxTextLine)))
            ReadFailed();
    }
    // Bytes left over mean that the record was not laid out as this loop reads it.
    if (!r.AtEnd())
        ReadFailed();
    // Only a fully read page is kept. With four kept, a fifth pushes out the last, which lives on
    // while a caller holds it.
    FLoaded.push_front({offset, items});
    if (FLoaded.size() > KeptPages)
        FLoaded.pop_back();
    return items;
}

uint32_t TfrxPageCache::StyleIndex(const std::shared_ptr<const TfrxItemStyle>& style)
{
    if (!style)
        return NoStyle;
    if (!style->Picture.isEmpty()) {
        // Picture styles belong to single items, so their addresses would not match; they are
        // compared by value.
        for (uint32_t index : FPictureBases)
            if (SameBase(*FStyles[index], *style))
                return index;
        auto base = std::make_shared<TfrxItemStyle>(*style);
        // Dropping the image here is what keeps picture bytes from piling up in FStyles.
        base->Picture = QByteArray();
        base->Target = TfrxRectMm();
        FPictureBases.push_back(uint32_t(FStyles.size()));
        FStyles.push_back(std::move(base));
        return FPictureBases.back();
    }
    const auto found = FIndex.constFind(style.get());
    if (found != FIndex.cend())
        return *found;
    const auto index = uint32_t(FStyles.size());
    // Holding the style keeps its address from being reused by another, which FIndex, keyed by
    // address, would mistake for it.
    FStyles.push_back(style);
    FIndex.insert(style.get(), index);
    return index;
}

// Compares content with the last eight pictures written. One that has dropped out of the list is
// simply written again at a new offset.
int64_t TfrxPageCache::PictureOffset(const QByteArray& bytes)
{
    for (const TPicture& written : FWritten)
        if (written.Bytes == bytes)
            return written.Offset;
    FWritten.push_front({bytes, Append(bytes)});
    if (FWritten.size() > KeptPictures)
        FWritten.pop_back();
    return FWritten.front().Offset;
}

// Hits share one byte array among the items that show the picture. They do not change the order,
// so the picture read earliest goes first.
QByteArray TfrxPageCache::PictureAt(int64_t offset, int64_t size)
{
    for (const TPicture& read : FRead)
        if (read.Offset == offset && read.Bytes.size() == size)
            return read.Bytes;
    QByteArray bytes;
    ReadAt(offset, size, bytes);
    FRead.push_front({bytes, offset});
    if (FRead.size() > KeptPictures)
        FRead.pop_back();
    return bytes;
}

int64_t TfrxPageCache::Append(const QByteArray& bytes)
{
    // Reads move the file position, so each write seeks to the end first. FEnd advances only on
    // success, and the next write covers whatever a failed one left.
    const int64_t at = FEnd;
    // Flushed at once: a full disk shows here, not at some later write.
    if (!FFile.seek(at) || FFile.write(bytes) != bytes.size() || !FFile.flush())
        throw Exception(
            QStringLiteral("No se puede escribir el archivo temporal del reporte %1").arg(FFile.fileName()));
    FEnd += bytes.size();
    return at;
}

void TfrxPageCache::ReadAt(int64_t offset, int64_t size, QByteArray& into)
{
    // The range is checked against what Append has completed, not against the size of the file.
    if (offset < 0 || size < 0 || offset + size > FEnd || !FFile.seek(offset))
        ReadFailed();
    into.resize(qsizetype(size));
    if (FFile.read(into.data(), size) != size)
        ReadFailed();
}

void TfrxPageCache::ReadFailed() const
{
    throw Exception(QStringLiteral("No se puede leer el archivo temporal del reporte %1").arg(FFile.fileName()));
}
