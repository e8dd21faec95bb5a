// The shipped help pages: the index lists a page for every window and one contents entry a
// line, and every link between the pages leads to a page that is shipped.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace quorvex {
namespace {

const QString kHelp = QStringLiteral(QUORVEX_SOURCE_DIR "/app/shell/help/");

QString Read(const QString& name) {
    QFile file(kHelp + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST(HelpPages, TheIndexNamesAPageForEveryWindowAndEachContentsEntryHasALine) {
    const QString index = Read("index.html");
    for (const char* page : {"Video Converter.html", "Video Joiner.html", "Video Splitter.html", "Scenario Editor.html",
                             "Audio CD Burner.html", "Options.html", "About Video Effects.html", "Camera Capture.html",
                             "Audio Recorder.html"})
        EXPECT_TRUE(index.contains(QStringLiteral("href=\"%1\"").arg(page))) << page;
    // A help viewer without style sheets runs links in one line together: a list keeps them apart.
    const QString contents = index.section("<nav>", 1).section("</nav>", 0, 0);
    EXPECT_EQ(contents.count("<a "), contents.count("<li>"));
    EXPECT_GE(contents.count("<li>"), 8);
}

TEST(HelpPages, EveryLinkBetweenThePagesLeadsToAShippedPage) {
    const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+\\.html)(#[^\"]*)?\""));
    const QStringList pages = QDir(kHelp).entryList({"*.html"}, QDir::Files);
    ASSERT_GE(pages.size(), 10);
    for (const QString& page : pages) {
        const QString text = Read(page);
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFile::exists(kHelp + target)) << page.toStdString() << " -> " << target.toStdString();
        }
        for (auto it = QRegularExpression("href=\"#([^\"]+)\"").globalMatch(text); it.hasNext();) {
            const QString anchor = it.next().captured(1);
            EXPECT_TRUE(text.contains(QStringLiteral("id=\"%1\"").arg(anchor)))
                << page.toStdString() << " #" << anchor.toStdString();
        }
    }
}

}  // namespace
}  // namespace quorvex
