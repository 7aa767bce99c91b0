#pragma once
// Prepared pages kept in a temporary file, so that a long report holds only a few pages in memory.
// A page's items are written once, when the page is finished, and read back when it is painted.
// The styles they share stay in memory (one per design object); a picture is written once and read
// back as one image for all the pages that show it.
#include "report/PreparedPages.h"

#include <QByteArray>
#include <QHash>
#include <QTemporaryFile>
#include <deque>
#include <memory>
#include <vector>

class TfrxPageCache {
public:
    // Opens the file in the temp folder; it goes with the cache.
    TfrxPageCache();
    ~TfrxPageCache();
    TfrxPageCache(const TfrxPageCache&) = delete;
    TfrxPageCache& operator=(const TfrxPageCache&) = delete;

    // Writes the page's items and leaves it stored here, its items freed.
    static void Store(const std::shared_ptr<TfrxPageCache>& cache, TfrxPreparedPage& page);
    // The items written at offset; raises Exception when they cannot be read back.
    TfrxPageItems Read(int64_t offset, int64_t size);

    String FileName() const { return FFile.fileName(); }

private:
    struct TPicture {
        QByteArray Bytes;
        int64_t Offset = 0;
    };
    struct TLoaded {
        int64_t Offset = 0;
        TfrxPageItems Items;
    };

    uint32_t StyleIndex(const std::shared_ptr<const TfrxItemStyle>& style);
    int64_t PictureOffset(const QByteArray& bytes);
    QByteArray PictureAt(int64_t offset, int64_t size);
    int64_t Append(const QByteArray& bytes);
    void ReadAt(int64_t offset, int64_t size, QByteArray& into);
    [[noreturn]] void ReadFailed() const;

    QTemporaryFile FFile;
    int64_t FEnd = 0;
    // The shared styles by index, and the index of each; a picture's own style is kept by its
    // base (the style less the picture and where it goes), found by value.
    std::vector<std::shared_ptr<const TfrxItemStyle>> FStyles;
    QHash<const TfrxItemStyle*, uint32_t> FIndex;
    std::vector<uint32_t> FPictureBases;
    // The pictures last written and last read: the same image on every page is written once.
    std::deque<TPicture> FWritten;
    std::deque<TPicture> FRead;
    // The pages last read, newest first: a repaint, or a search going back, reads none again.
    std::deque<TLoaded> FLoaded;
    QByteArray FBuffer;
};
