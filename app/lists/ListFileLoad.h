#pragma once
// A list file read in two steps: its beginning, which holds the first screen of items and is read
// at once, and the rest, read and parsed away from the window. The items of both steps, joined
// in order, are exactly those ParseListFileBytes gives for the whole file.

#include "app/lists/ItemListFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

namespace quorvex {

class ListFileLoad {
public:
    explicit ListFileLoad(const QString& path, qint64 maxBytes = kLargestListFile);

    // Reads at most `bytes` more of the file (never past `maxBytes` in all) without parsing it.
    void readBytes(qint64 bytes);

    // Reads at most `bytes` of the file's beginning and returns the items whose records lie
    // wholly in it. When that was the whole file (or the file cannot be read further), they are
    // the whole list and complete() is true.
    std::vector<ItemRow> readBeginning(qint64 bytes);
    // Reads the rest of the file and returns the items readBeginning did not give. It may run on
    // another thread than readBeginning, never at the same time.
    std::vector<ItemRow> readRest();

    // The whole file (or all of it that can be read) is read.
    bool complete() const { return complete_; }
    // Why the file could not be read whole (larger than `maxBytes`, not a regular file, no
    // access, a read error), or empty text. Such a list must never be saved over.
    const QString& problem() const { return problem_; }
    // What was read so far, as it is on disk.
    const QByteArray& bytes() const { return bytes_; }

private:
    bool open();

    QString path_;
    qint64 maxBytes_;
    QFile file_;
    bool opened_ = false;
    qint64 size_ = 0;
    QByteArray bytes_;
    // How many pieces between "<ITEM>" tags readBeginning made into items.
    size_t piecesRead_ = 0;
    bool complete_ = false;
    QString problem_;
};

}  // namespace quorvex
