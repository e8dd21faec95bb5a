// The settings store's files byte for byte. The installer and hand-edited stores write these
// files without this code, so a renamed type line or a lost NUL has to fail here even though
// the store would still read back its own writes.

#include "platform/registry/RegistryRoutines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvex {
namespace {

class ValueFileFormat : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ::setenv(kRegistryRootVariable, root.path().toLocal8Bit().constData(), 1);
        ASSERT_TRUE(QDir().mkpath(keyFolder()));
        reg.KeyRoot = "SOFTWARE\\Maker\\Quorvex";
        reg.Subkey = "IDv Tags";
    }
    void TearDown() override { ::unsetenv(kRegistryRootVariable); }

    // A subkey is a folder under its key's folders, named as the subkey is, blanks included.
    QString keyFolder() const { return root.path() + "/SOFTWARE/Maker/Quorvex/IDv Tags"; }
    QByteArray readValueFile(const QString& fileName) const {
        QFile file(keyFolder() + "/" + fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }
    void writeValueFile(const QString& fileName, const QByteArray& bytes) const {
        QFile file(keyFolder() + "/" + fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir root;
    RegistryRoutines reg;
};

// The literal's bytes, NULs included, without the terminating one.
template <std::size_t N>
QByteArray Bytes(const char (&literal)[N]) {
    return QByteArray(literal, qsizetype(N - 1));
}

struct FormatCase {
    const char* what;
    QVariant value;
    int type;
    QByteArray bytes;
    QVariant readBack;  // what a read of the file gives
};

std::vector<FormatCase> Cases() {
    return {
        {"string",
         QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                           "e "),
         kRegString,
         Bytes("string\nGr\xc3\xbc\xc3\x9f"
               "e \0"),
         QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                           "e ")},
        {"one character", QString("1"), kRegString, Bytes("string\n1\0"), QString("1")},
        {"expandable", QString("%QVX_FORMAT_HOME%/x"), kRegExpandString, Bytes("expand\n%QVX_FORMAT_HOME%/x\0"),
         QString("/home/q/x")},
        {"binary", Bytes("\x00\n\xff"), kRegBinary, Bytes("binary\n\x00\n\xff"), Bytes("\x00\n\xff")},
        {"number", 14540253, kRegNumber, QByteArray("dword\n14540253"), QVariant::fromValue(qint32(14540253))},
        {"negative number", -2, kRegNumber, QByteArray("dword\n-2"), QVariant::fromValue(qint32(-2))},
        {"number above 31 bits", 4294967294LL, kRegNumber, QByteArray("dword\n-2"), QVariant::fromValue(qint32(-2))},
        {"multi-string", QStringList{"one", "two"}, kRegMultiString, Bytes("multi\none\0two\0\0"),
         QStringList{"one", "two"}},
    };
}

TEST_F(ValueFileFormat, EveryTypeIsWrittenAsItsTypeLineThenItsBytes) {
    ::setenv("QVX_FORMAT_HOME", "/home/q", 1);
    for (const FormatCase& c : Cases()) {
        ASSERT_TRUE(reg.SetRegistryValue("txtIDvTitle", c.value, c.type)) << c.what;
        EXPECT_EQ(readValueFile("txtIDvTitle"), c.bytes) << c.what;
    }
    ::unsetenv("QVX_FORMAT_HOME");
}

TEST_F(ValueFileFormat, HandWrittenFilesOfEveryTypeAreRead) {
    ::setenv("QVX_FORMAT_HOME", "/home/q", 1);
    for (const FormatCase& c : Cases()) {
        writeValueFile("txtIDvTitle", c.bytes);
        const QVariant read = reg.GetRegistryValue("txtIDvTitle", "default");
        EXPECT_EQ(read.typeId(), c.readBack.typeId()) << c.what;
        EXPECT_EQ(read, c.readBack) << c.what;
    }
    ::unsetenv("QVX_FORMAT_HOME");
    // The shapes an installer may write too: a CR LF after the type, a number with a line end.
    writeValueFile("a", Bytes("string\r\nx\0"));
    EXPECT_EQ(reg.GetRegistryValue("a", "default"), QVariant(QString("x")));
    writeValueFile("a", QByteArray("dword\n7\n"));
    EXPECT_EQ(reg.GetRegistryValue("a", "default"), QVariant::fromValue(qint32(7)));
}

TEST_F(ValueFileFormat, ValueFilesAreNamedAsTheirValues) {
    const struct {
        const char* valueName;
        const char* fileName;
    } names[] = {
        {"txtIDvComment", "txtIDvComment"},
        {"l_Width", "l_Width"},
        {"two words", "two words"},
        {"", "@"},  // the unnamed default value
        {"a/b", "a%2Fb"},
        {".x", "%2Ex"},
    };
    for (const auto& n : names) {
        ASSERT_TRUE(reg.SetRegistryValue(n.valueName, "v", kRegString)) << n.valueName;
        EXPECT_EQ(readValueFile(n.fileName), Bytes("string\nv\0")) << n.valueName;
    }
}

}  // namespace
}  // namespace quorvex
