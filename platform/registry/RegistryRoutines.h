#pragma once
// The machine-wide settings store: keys, subkeys and typed values kept as files below one root
// folder (see MachineStoreRoot). A key is a folder, a value is a file in it. The program only
// reads and writes values of keys that exist: it never creates, deletes or lists keys; the
// installer lays them out.
//
// Value file layout: a first line naming the type ("string", "expand", "binary", "dword",
// "multi"), then the value's bytes: text in UTF-8 ending in a NUL, a multi-string as NUL-ended
// strings followed by one more NUL, a 32-bit number as its decimal text, binary data as is.
// A value file is replaced in one rename, so a crash leaves either the old or the new value.

#include <QString>
#include <QVariant>

namespace quorvex {

// Root hive handles, as the settings code names them.
inline constexpr qint32 kHkeyCurrentUser = qint32(0x80000001u);
inline constexpr qint32 kHkeyLocalMachine = qint32(0x80000002u);

// Value types of SetRegistryValue.
enum RegistryType : int {
    kRegString = 1,
    kRegExpandString = 2,  // read back with environment variables (%NAME% or ${NAME}) expanded
    kRegBinary = 3,        // QByteArray
    kRegNumber = 4,        // 32-bit number, read back as qint32
    kRegMultiString = 7,   // QStringList
};

// The environment variable naming the folder that holds the machine-wide store.
inline constexpr const char* kRegistryRootVariable = "QUORVEX_REGISTRY_ROOT";
inline constexpr const char* kDefaultRegistryRoot = "/etc/quorvex/registry";

class RegistryRoutines {
public:
    qint32 hkey = kHkeyLocalMachine;
    QString KeyRoot;  // e.g. "SOFTWARE\Quorlabs\Quorvex"
    QString Subkey;   // e.g. "General"; values live in KeyRoot\Subkey

    // True when KeyRoot\Subkey exists and can be read.
    bool KeyExists() const;

    // The stored value (QString, QByteArray, qint32 or QStringList by its type), or
    // defaultValue when the key or value is missing, empty or unreadable. A multi-string whose
    // first string is empty also gives the default.
    QVariant GetRegistryValue(const QString& name, const QVariant& defaultValue = QVariant()) const;

    // Writes one value of the given type (RegistryType); false when the key does not exist, is
    // not writable, the type is unknown or the value does not convert to it.
    bool SetRegistryValue(const QString& name, const QVariant& value, int type) const;

    // The folder holding the machine-wide store: $QUORVEX_REGISTRY_ROOT, or /etc/quorvex/registry.
    static QString MachineStoreRoot();
    // The folder of KeyRoot\Subkey; empty when the hive is not the machine's or the path is
    // not a plain key path.
    QString keyFolder() const;
};

// A value file's bytes: decoded (defaultValue when they hold no value), and made from a value of
// a type (false when the value does not convert to the type).
QVariant DecodeValueFile(const QByteArray& content, const QVariant& defaultValue = QVariant());
bool EncodeValueFile(const QVariant& value, int type, QByteArray& content);

// %NAME% and ${NAME} replaced by the environment's values; unknown names stay as written.
QString ExpandEnvironmentText(const QString& text);

}  // namespace quorvex
