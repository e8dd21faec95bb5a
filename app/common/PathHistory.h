#pragma once
// Recently used folders: the text file "PathHistory" in the application folder, one folder per
// line, most recent first, at most 16 lines, no duplicates (exact comparison). It feeds the
// drop-down lists of the folder combo boxes.

#include <QString>
#include <QStringList>

namespace quorvex {

// What the history needs of a folder combo box; windows adapt a QComboBox to it.
class IPathCombo {
public:
    virtual ~IPathCombo() = default;
    virtual QString currentText() const = 0;
    virtual void setCurrentText(const QString& text) = 0;
    virtual void clearEntries() = 0;
    virtual void addEntry(const QString& text) = 0;
    // Select the first entry, which also makes it the current text.
    virtual void selectFirstEntry() = 0;
    virtual int entryCount() const = 0;
};

class PathHistory {
public:
    static constexpr int kMaxEntries = 16;

    // The file "<application folder>/PathHistory".
    PathHistory();
    explicit PathHistory(QString filePath) : filePath_(std::move(filePath)) {}

    const QString& filePath() const { return filePath_; }

    // The file's lines in order; the file is created empty when missing. Empty on any error
    // (logged), and for anything but a regular file (a FIFO or a device is never read).
    QStringList entries() const;
    // Puts the text at the top: an entry equal to it moves there, the oldest beyond 16 go.
    // An empty text is kept like any other. Returns why the history could not be written (also
    // logged), or empty text.
    [[nodiscard]] QString add(const QString& text) const;

private:
    QString filePath_;
};

// Adds the combo's current text to the top of the history; why that failed, or empty text.
[[nodiscard]] QString RangeComboLast(IPathCombo& combo, const PathHistory& history);
// Clears the combo's list, fills it from the history and selects the first entry if any.
void FillCombInLast(IPathCombo& combo, const PathHistory& history);

// A combo box without a window, for logic that works on a destination text and its list.
class PathComboModel : public IPathCombo {
public:
    QString text;
    QStringList list;

    QString currentText() const override { return text; }
    void setCurrentText(const QString& newText) override { text = newText; }
    void clearEntries() override { list.clear(); }
    void addEntry(const QString& entry) override { list << entry; }
    void selectFirstEntry() override {
        if (!list.isEmpty()) text = list.first();
    }
    int entryCount() const override { return int(list.size()); }
};

}  // namespace quorvex
