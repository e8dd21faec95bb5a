#include "app/lists/ListFileLoad.h"

#include "app/common/FileSizeText.h"
#include "platform/system/UsableProcessors.h"

#include <QFileInfo>

#include <algorithm>

namespace quorvex {

namespace {

// Below this a beginning might hold 4 characters or fewer, which only the whole file's parse
// judges rightly.
constexpr qint64 kSmallestBeginning = 64;

}  // namespace

ListFileLoad::ListFileLoad(const QString& path, qint64 maxBytes) : path_(path), maxBytes_(maxBytes), file_(path) {}

bool ListFileLoad::open() {
    if (opened_) return !complete_;
    opened_ = true;
    const QFileInfo info(path_);
    if (!info.exists() && !info.isSymLink()) {
        complete_ = true;  // no file: an empty list
        return false;
    }
    complete_ = true;
    // A FIFO would hold the reader for ever and a device would never end.
    if (!info.isFile()) {
        problem_ = QStringLiteral("it is not a regular file");
        return false;
    }
    if (!file_.open(QIODevice::ReadOnly)) {
        problem_ = file_.errorString();
        return false;
    }
    size_ = info.size();
    complete_ = false;
    return true;
}

void ListFileLoad::readBytes(qint64 bytes) {
    if (complete_ || !open()) return;
    const qint64 wanted = std::min(bytes, maxBytes_ - bytes_.size());
    if (wanted > 0) {
        // Straight into the buffer, sized by the file (one byte more shows that it has grown):
        // a long list is copied and paged in once, not twice.
        const qsizetype had = bytes_.size();
        const qint64 expected = std::min(wanted, std::max<qint64>(size_ - had, 0) + 1);
        bytes_.resize(had + expected);
        const qint64 got = file_.read(bytes_.data() + had, expected);
        bytes_.resize(had + std::max<qint64>(got, 0));
        if (got == expected && expected < wanted) bytes_ += file_.read(wanted - expected);
    }
    if (file_.error() != QFile::NoError) {
        problem_ = file_.errorString();
        complete_ = true;
    } else if (file_.atEnd() || bytes_.size() >= maxBytes_) {
        complete_ = true;
        if (!file_.atEnd() || size_ > maxBytes_) {
            problem_ = QStringLiteral("it is larger than ") + FormatFileSize(static_cast<quint64>(maxBytes_)) +
                       QStringLiteral(" and only its beginning was read");
        }
    }
    if (complete_) file_.close();
}

std::vector<ItemRow> ListFileLoad::readBeginning(qint64 bytes) {
    readBytes(std::max(bytes, kSmallestBeginning));
    if (complete_) {
        piecesRead_ = 0;
        return ParseListFileBytes(bytes_);
    }
    return ParseListFileBeginning(bytes_, piecesRead_);
}

std::vector<ItemRow> ListFileLoad::readRest() {
    if (complete_) return {};
    readBytes(maxBytes_);
    // One processor stays with the window, which draws while the rest is parsed.
    return ParseListFileBytesFrom(bytes_, piecesRead_, std::max(1u, UsableProcessors() - 1));
}

}  // namespace quorvex
