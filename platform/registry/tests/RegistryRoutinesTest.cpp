/*
 * Tests RegistryRoutines against a real store in a temporary folder. SetUp points the store root
 * variable at that folder and creates one key. Each test then writes and reads values through reg,
 * or writes raw value files with writeRaw to check decoding of bytes the encoder did not make. The
 * cases cover each type's round trip, the line between an empty value and no value, missing or
 * rejected keys, values that do not fit their type, odd value names and failed writes.
 */
#include "platform/registry/RegistryRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvex {
namespace {

// A machine store in a temporary folder holding the key SOFTWARE\Maker\App\General.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ::setenv(kRegistryRootVariable, root.path().toLocal8Bit().constData(), 1);
        ASSERT_TRUE(QDir().mkpath(root.path() + "/SOFTWARE/Maker/App/General"));
        reg.KeyRoot = "SOFTWARE\\Maker\\App";
        reg.Subkey = "General";
    }
    // Unset so that later tests do not see a root that QTemporaryDir removes.
    void TearDown() override { ::unsetenv(kRegistryRootVariable); }

    QString valueFile(const QString& name) const { return root.path() + "/SOFTWARE/Maker/App/General/" + name; }
    // Writes bytes without EncodeValueFile, so the decoder can be given shapes the encoder never
    // makes.
    void writeRaw(const QString& name, const QByteArray& bytes) {
        QFile f(valueFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir root;
    RegistryRoutines reg;
};

TEST_F(RegistryTest, EveryTypeRoundTrips) {
    EXPECT_TRUE(reg.SetRegistryValue("text", "hello w\xc3\xb6rld ", kRegString));
    EXPECT_EQ(reg.GetRegistryValue("text").toString(), QString::fromUtf8("hello w\xc3\xb6rld "));

    EXPECT_TRUE(reg.SetRegistryValue("x", "x", kRegString));  // one character stays one
    EXPECT_EQ(reg.GetRegistryValue("x").toString(), "x");

    const QByteArray bytes("\x00\x01\xff\n\x00", 5);
    EXPECT_TRUE(reg.SetRegistryValue("bin", bytes, kRegBinary));
    EXPECT_EQ(reg.GetRegistryValue("bin").toByteArray(), bytes);

    // Covers both ends of qint32; each value must come back as type Int with the same number.
    for (qint64 n : {0LL, 14540253LL, -1LL, 2147483647LL, -2147483648LL}) {
        EXPECT_TRUE(reg.SetRegistryValue("num", n, kRegNumber));
        const QVariant back = reg.GetRegistryValue("num");
        EXPECT_EQ(back.typeId(), QMetaType::Int);
        EXPECT_EQ(back.toLongLong(), n);
    }
    EXPECT_TRUE(reg.SetRegistryValue("num", 4294967295LL, kRegNumber));  // same 32 bits as -1
    EXPECT_EQ(reg.GetRegistryValue("num").toInt(), -1);
    // A numeric string is accepted because NumberBytes parses it with toLongLong.
    EXPECT_TRUE(reg.SetRegistryValue("num", "1234", kRegNumber));
    EXPECT_EQ(reg.GetRegistryValue("num").toInt(), 1234);

    const QStringList strings{"one", "two words", "three"};
    EXPECT_TRUE(reg.SetRegistryValue("multi", strings, kRegMultiString));
    EXPECT_EQ(reg.GetRegistryValue("multi").toStringList(), strings);
    EXPECT_TRUE(reg.SetRegistryValue("single", QStringList{"only"}, kRegMultiString));
    EXPECT_EQ(reg.GetRegistryValue("single").toStringList(), QStringList{"only"});

    ::setenv("QUORVEX_TEST_VAR", "/opt/q", 1);
    // Both forms of the set variable expand, and the unset name stays as written.
    EXPECT_TRUE(reg.SetRegistryValue("exp", "%QUORVEX_TEST_VAR%/a:${QUORVEX_TEST_VAR}:%NOPE_X%", kRegExpandString));
    EXPECT_EQ(reg.GetRegistryValue("exp").toString(), "/opt/q/a:/opt/q:%NOPE_X%");
    // Only the expand type expands; a plain string keeps its text.
    EXPECT_TRUE(reg.SetRegistryValue("plain", "%QUORVEX_TEST_VAR%", kRegString));
    EXPECT_EQ(reg.GetRegistryValue("plain").toString(), "%QUORVEX_TEST_VAR%");

    EXPECT_TRUE(reg.SetRegistryValue("text", "replaced", kRegString));  // overwrite, type kept
    EXPECT_EQ(reg.GetRegistryValue("text").toString(), "replaced");
    EXPECT_TRUE(reg.SetRegistryValue("text", 7, kRegNumber));  // type changes
    EXPECT_EQ(reg.GetRegistryValue("text").toInt(), 7);
}

TEST_F(RegistryTest, EmptyStringIsAValueButAnEmptyFileIsNot) {
    EXPECT_TRUE(reg.SetRegistryValue("empty", "", kRegString));
    EXPECT_EQ(reg.GetRegistryValue("empty", "dflt").toString(), "");
    // The stored "" has one NUL as its payload, while this raw file has no payload at all and so
    // gives the default.
    writeRaw("zero", "string\n");
    EXPECT_EQ(reg.GetRegistryValue("zero", "dflt").toString(), "dflt");
    EXPECT_TRUE(reg.SetRegistryValue("m", QStringList{"", "b"}, kRegMultiString));
    EXPECT_EQ(reg.GetRegistryValue("m", "dflt").toString(), "dflt");  // first string empty
}

TEST_F(RegistryTest, MissingKeysAndValuesGiveTheDefault) {
    EXPECT_TRUE(reg.KeyExists());
    // With no default given, the result is an invalid QVariant, which converts to "" and 0.
    EXPECT_FALSE(reg.GetRegistryValue("absent").isValid());
    EXPECT_EQ(reg.GetRegistryValue("absent").toString(), "");
    EXPECT_EQ(reg.GetRegistryValue("absent").toInt(), 0);
    EXPECT_EQ(reg.GetRegistryValue("absent", 5).toInt(), 5);

    RegistryRoutines events = reg;
    events.Subkey = "Events";
    EXPECT_FALSE(events.KeyExists());
    EXPECT_EQ(events.GetRegistryValue("chkPlaySound", "0").toString(), "0");
    // Encoding succeeds but the key check fails, and no folder is made.
    EXPECT_FALSE(events.SetRegistryValue("chkPlaySound", "1", kRegString));
    EXPECT_FALSE(QDir(root.path() + "/SOFTWARE/Maker/App/Events").exists());  // never created

    RegistryRoutines escaping = reg;
    // This splits into three ".." parts, which keyFolder rejects.
    escaping.Subkey = "..\\..\\..";
    EXPECT_FALSE(escaping.KeyExists());
    RegistryRoutines user = reg;
    user.hkey = kHkeyCurrentUser;
    EXPECT_FALSE(user.KeyExists());

    ::setenv(kRegistryRootVariable, (root.path() + "/nowhere").toLocal8Bit().constData(), 1);
    EXPECT_FALSE(reg.KeyExists());
    EXPECT_EQ(reg.GetRegistryValue("x", "d").toString(), "d");
}

TEST_F(RegistryTest, RejectsValuesThatDoNotFitTheType) {
    EXPECT_FALSE(reg.SetRegistryValue("n", "abc", kRegNumber));
    // 2^32 is one more than the largest accepted number.
    EXPECT_FALSE(reg.SetRegistryValue("n", 4294967296LL, kRegNumber));
    // 5 is not a RegistryType, so TypeName gives nullptr.
    EXPECT_FALSE(reg.SetRegistryValue("n", "x", 5));
    // All three fail inside EncodeValueFile, before any file is made.
    EXPECT_FALSE(QFile::exists(valueFile("n")));

    writeRaw("garbage", "dword\nnot a number");
    EXPECT_EQ(reg.GetRegistryValue("garbage", -7).toInt(), -7);
    writeRaw("notype", "no newline at all");
    EXPECT_EQ(reg.GetRegistryValue("notype", "d").toString(), "d");
    ASSERT_TRUE(QDir().mkdir(valueFile("taken")));  // a folder where the value file would go
    // rename onto a folder fails, and the temporary is unlinked, as the next line checks.
    EXPECT_FALSE(reg.SetRegistryValue("taken", "x", kRegString));
    EXPECT_EQ(QDir(valueFile("")).entryList(QStringList{".tmp*"}, QDir::Hidden | QDir::Files).size(), 0);

    writeRaw("handmade", "string\nno terminating NUL");  // written by hand, still read whole
    EXPECT_EQ(reg.GetRegistryValue("handmade").toString(), "no terminating NUL");
}

TEST_F(RegistryTest, OddValueNamesStayInsideTheKeyAndLeaveNoTemporaryFiles) {
    // Each name maps to its own file: "a/b" to "a%2Fb", ".." to "%2E.", ".hidden" to "%2Ehidden",
    // "" to "@" and "100%" to "100%25".
    for (const QString name : {"a/b", "..", ".hidden", "", "100%", "IDv Tags"}) {
        EXPECT_TRUE(reg.SetRegistryValue(name, name + "!", kRegString)) << name.toStdString();
        EXPECT_EQ(reg.GetRegistryValue(name).toString(), name + "!") << name.toStdString();
    }
    const QStringList files = QDir(valueFile("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Six names give six distinct files, none hidden and no leftover temporaries.
    EXPECT_EQ(files.size(), 6) << files.join(", ").toStdString();
    for (const QString& f : files) EXPECT_FALSE(f.startsWith(".")) << f.toStdString();
}

// Writes that cannot be made say so and leave what was stored: a name as long as a file name
// may be fits as a value file, but the temporary written beside it first does not; a folder in
// the way of the value file takes the temporary but cannot be replaced by it.
TEST_F(RegistryTest, FailedWritesSayNoAndKeepTheOldValue) {
    const QString longName(255, 'v');
    // The explicit size keeps the closing NUL, which would otherwise end the literal early.
    writeRaw(longName, QByteArray("string\nold\0", 11));
    ASSERT_EQ(reg.GetRegistryValue(longName).toString(), "old");
    EXPECT_FALSE(reg.SetRegistryValue(longName, "new", kRegString));
    EXPECT_EQ(reg.GetRegistryValue(longName).toString(), "old");

    // A folder with content sits in the way; rename fails and the folder survives.
    ASSERT_TRUE(QDir().mkpath(valueFile("v") + "/inside"));
    EXPECT_FALSE(reg.SetRegistryValue("v", "new", kRegString));
    EXPECT_TRUE(QFileInfo(valueFile("v") + "/inside").isDir());

    const QStringList files = QDir(valueFile("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // QDir sorts by name by default, so "v" comes before the 255-character name.
    EXPECT_EQ(files, (QStringList{"v", longName}));  // no temporary left behind
}

}  // namespace
}  // namespace quorvex
