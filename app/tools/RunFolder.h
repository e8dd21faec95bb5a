#pragma once
// A working folder of one run's own: a fresh, uniquely named folder under a parent folder
// ("quorvex-<process>-XXXXXX"), removed with everything the run put in it when the run is over.
// Nothing else under the parent is touched, except the folders of this kind that a process
// which no longer exists left behind (killed, or the machine went down mid-run); those are
// removed when the next one is made. The parent itself goes too when the run made it and it is
// empty again.

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quorvex {

class RunFolder {
public:
    // Null when the folder cannot be made (the parent is not writable).
    static std::unique_ptr<RunFolder> Create(const QString& parent);
    ~RunFolder();

    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Ends in "/".
    QString path() const;

    // Removes the run folders under `parent` whose process is gone; returns how many.
    static int RemoveLeftovers(const QString& parent);

private:
    RunFolder(const QString& parent, bool parentMade);

    QString parent_;
    bool parentMade_;
    QTemporaryDir dir_;
};

}  // namespace quorvex
