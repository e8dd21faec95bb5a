/*
 * Maps registry-style keys and typed values onto a folder tree. keyFolder turns the hive and
 * KeyRoot\Subkey into a folder under MachineStoreRoot, and ValueFileName turns a value name into a
 * file name inside it. GetRegistryValue reads that file whole and passes its bytes to
 * DecodeValueFile, which picks the type from the first line. SetRegistryValue builds the bytes
 * with EncodeValueFile first, checks the key only after that, and writes through
 * ReplaceFileAtomically. The store root is read from the environment on every call, so nothing is
 * kept between calls.
 */
#include "platform/registry/RegistryRoutines.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex {

namespace {

// Gives the type tag written as a value file's first line. Any other number gives nullptr, which
// is how EncodeValueFile rejects an unknown type such as 5.
const char* TypeName(int type) {
    switch (type) {
        case kRegString:
            return "string";
        case kRegExpandString:
            return "expand";
        case kRegBinary:
            return "binary";
        case kRegNumber:
            return "dword";
        case kRegMultiString:
            return "multi";
        default:
            return nullptr;
    }
}

// Reverses TypeName. The 0 it returns on no match fits no case in DecodeValueFile's switch, so an
// unknown type line yields the default.
int TypeOfName(const QByteArray& name) {
    for (int type : {kRegString, kRegExpandString, kRegBinary, kRegNumber, kRegMultiString})
        if (name == TypeName(type)) return type;
    return 0;
}

// Value names become file names: everything but plain characters is %-escaped, a leading "."
// too (our temporary files start with one), and the unnamed default value is "@".
QString ValueFileName(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("@");
    // Letters, digits and the listed marks stay as they are and everything else becomes %XX, so
    // "a/b" becomes "a%2Fb" and "100%" becomes "100%25". A value actually named "@" is escaped to
    // "%40", so it cannot share the default value's file.
    QByteArray encoded = name.toUtf8().toPercentEncoding(" !#$&'()+,;=[]^`{}~-_.");
    // Only the first dot is escaped: ".." becomes "%2E.", which is neither a dot entry nor a
    // hidden file.
    if (encoded.startsWith('.')) encoded.replace(0, 1, "%2E");
    return QString::fromLatin1(encoded);
}

bool ReadWholeFile(const QString& path, QByteArray& content) {
    QFile file(path);
    // A folder standing where the value file would be reads as a missing value instead of reaching
    // QFile.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    content = file.readAll();
    return file.error() == QFile::NoError;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // write may store fewer bytes than asked, so the loop runs until all are out. An interrupted
    // call retries, and any other error gives false.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Write to a fresh file beside the target, flush it to disk, then rename it over the target.
bool ReplaceFileAtomically(const QString& folder, const QString& fileName, const QByteArray& bytes) {
    // mkstemp replaces the trailing XXXXXX in place, so temp afterwards holds the real name that
    // rename and unlink use.
    QByteArray temp = QFile::encodeName(folder + QStringLiteral("/.tmp-") + fileName) + "-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp creates the file readable only by its owner, and 0644 gives the value file the usual
    // permissions. The chain stops at the first failure.
    bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close runs even after a failure, and its own error also fails the write.
    ok = ::close(fd) == 0 && ok;
    const QByteArray target = QFile::encodeName(folder + QLatin1Char('/') + fileName);
    if (ok) ok = ::rename(temp.constData(), target.constData()) == 0;
    // On any failure the temporary is removed and the target stays as it was; a folder in the way,
    // for example, makes rename fail.
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    // Failing to open or sync the folder is ignored, because the new value is already in place.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);  // makes the rename itself survive a power cut
        ::close(dirFd);
    }
    return true;
}

// Text is stored with one closing NUL, so "" becomes a single NUL byte: a non-empty payload that
// reads back as an empty string.
QByteArray TextBytes(const QString& text) { return text.toUtf8() + '\0'; }

QString TextOf(QByteArray payload) {
    // Only one trailing NUL is dropped, so hand-written text without one is read whole.
    if (payload.endsWith('\0')) payload.chop(1);
    return QString::fromUtf8(payload);
}

bool NumberBytes(const QVariant& value, QByteArray& bytes) {
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // Accepts -2^31 through 2^32-1 and keeps the low 32 bits as a signed number, so 4294967294 is
    // written as "-2".
    if (!ok || number < std::numeric_limits<qint32>::min() || number > qint64(std::numeric_limits<quint32>::max()))
        return false;
    bytes = QByteArray::number(qint32(quint32(number)));
    return true;
}

QByteArray MultiStringBytes(const QVariant& value) {
    const QStringList strings = value.typeId() == QMetaType::QStringList
                                    ? value.toStringList()
                                    : value.toString().split(QChar(0), Qt::SkipEmptyParts);
    QByteArray bytes;
    for (const QString& s : strings) bytes += TextBytes(s);
    // Each string carries its own NUL and one more NUL closes the list, so {"one","two"} gives
    // "one\0two\0\0".
    return bytes + '\0';
}

}  // namespace

QString RegistryRoutines::MachineStoreRoot() {
    // Read on every call, so a change to the variable takes effect at the next access.
    const QString root = qEnvironmentVariable(kRegistryRootVariable);
    return root.isEmpty() ? QString::fromLatin1(kDefaultRegistryRoot) : root;
}

QString RegistryRoutines::keyFolder() const {
    // Only the machine hive has a store; any other handle gives no folder and therefore no key.
    if (hkey != kHkeyLocalMachine) return {};
    QStringList parts;
    const QString path = KeyRoot + QLatin1Char('\\') + Subkey;
    // Empty parts are skipped, so doubled or trailing backslashes collapse. KeyRoot "A\B" with
    // Subkey "C" gives <root>/A/B/C.
    for (const QString& part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        // A key path never leaves the store.
        if (part == QLatin1String(".") || part == QLatin1String("..") || part.contains('/')) return {};
        parts << part;
    }
    if (parts.isEmpty()) return {};
    return MachineStoreRoot() + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

bool RegistryRoutines::KeyExists() const {
    const QString folder = keyFolder();
    if (folder.isEmpty()) return false;
    const QFileInfo info(folder);
    // The folder must be executable so it can be searched, which opening the files inside it
    // needs.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QVariant RegistryRoutines::GetRegistryValue(const QString& name, const QVariant& defaultValue) const {
    if (!KeyExists()) return defaultValue;
    QByteArray content;
    if (!ReadWholeFile(keyFolder() + QLatin1Char('/') + ValueFileName(name), content)) return defaultValue;
    return DecodeValueFile(content, defaultValue);
}

QVariant DecodeValueFile(const QByteArray& content, const QVariant& defaultValue) {
    const qsizetype newline = content.indexOf('\n');
    if (newline < 0) return defaultValue;
    // Trimming lets an installer end the type line with CR LF.
    const int type = TypeOfName(content.left(newline).trimmed());
    const QByteArray payload = content.mid(newline + 1);
    // A file holding only its type line is no value, unlike a stored empty string, whose payload
    // is one NUL.
    if (payload.isEmpty()) return defaultValue;

    switch (type) {
        case kRegString:
            return TextOf(payload);
        case kRegExpandString:
            return ExpandEnvironmentText(TextOf(payload));
        case kRegBinary:
            return payload;
        case kRegNumber: {
            bool ok = false;
            // Trimming accepts a trailing line end. The range matches NumberBytes, and the result
            // is a qint32 so readers see type Int.
            const qint64 number = payload.trimmed().toLongLong(&ok);
            if (!ok || number < std::numeric_limits<qint32>::min() ||
                number > qint64(std::numeric_limits<quint32>::max()))
                return defaultValue;
            return QVariant::fromValue(qint32(quint32(number)));
        }
        case kRegMultiString: {
            QByteArray body = payload;
            if (body.endsWith('\0')) body.chop(1);  // the list's closing NUL
            if (body.endsWith('\0')) body.chop(1);  // the last string's own NUL
            QStringList strings;
            // split always gives at least one part. "one\0two\0\0" gives ["one","two"], while an
            // empty body gives [""] and therefore the default.
            for (const QByteArray& s : body.split('\0')) strings << QString::fromUtf8(s);
            if (strings.first().isEmpty()) return defaultValue;
            return strings;
        }
        default:
            return defaultValue;
    }
}

bool RegistryRoutines::SetRegistryValue(const QString& name, const QVariant& value, int type) const {
    QByteArray content;
    // Encoding comes first, so a value that does not fit the type fails even when the key is
    // missing, and no file is touched.
    if (!EncodeValueFile(value, type, content) || !KeyExists()) return false;
    return ReplaceFileAtomically(keyFolder(), ValueFileName(name), content);
}

bool EncodeValueFile(const QVariant& value, int type, QByteArray& content) {
    const char* typeName = TypeName(type);
    if (typeName == nullptr) return false;
    QByteArray payload;
    switch (type) {
        case kRegString:
        case kRegExpandString:
            payload = TextBytes(value.toString());
            break;
        case kRegBinary:
            // A QString is stored as its UTF-8 bytes; other variants go through toByteArray.
            payload = value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
            break;
        case kRegNumber:
            if (!NumberBytes(value, payload)) return false;
            break;
        case kRegMultiString:
            payload = MultiStringBytes(value);
            break;
    }
    content = QByteArray(typeName) + '\n' + payload;
    return true;
}

QString ExpandEnvironmentText(const QString& text) {
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        qsizetype end = -1;
        QString name;
        if (c == QLatin1Char('%')) {
            end = text.indexOf(QLatin1Char('%'), i + 1);
            // A "%%" pair or a '%' with no closing one leaves name empty, so the '%' is copied as
            // text.
            if (end > i + 1) name = text.mid(i + 1, end - i - 1);
        } else if (c == QLatin1Char('$') && i + 1 < text.size() && text[i + 1] == QLatin1Char('{')) {
            end = text.indexOf(QLatin1Char('}'), i + 2);
            if (end > i + 2) name = text.mid(i + 2, end - i - 2);
        }
        // For an unset or empty name, only the current character is copied and scanning resumes at
        // the next one, so "%NOPE_X%" stays as written.
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            result += qEnvironmentVariable(name.toLocal8Bit().constData());
            i = end + 1;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

}  // namespace quorvex
