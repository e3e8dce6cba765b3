#include "platform/SettingsStore.h"

#include "platform/Codepage.h"
#include "platform/Failure.h"
#include "platform/FileReplace.h"
#include "platform/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace {
constexpr mode_t FolderMode = 0700;
constexpr mode_t FileMode = 0600;
constexpr int LockWaitMs = 30000;
const QString HexForm = QStringLiteral("hex:");

QString fileOf(const QString& application)
{
    return settings::folder() + QLatin1Char('/') + application + QStringLiteral(".ini");
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// The line text that reads back as exactly \a value; nullopt when the code page cannot hold it.
std::optional<QString> lineValue(const QString& value)
{
    bool encodable = true;
    const QByteArray bytes = cp950::encodeBytes(value, &encodable);
    if (!encodable)
        return std::nullopt;
    if (std::any_of(value.cbegin(), value.cend(), isControl))
        return HexForm + QString::fromLatin1(bytes.toHex());
    if (value.isEmpty())
        return value;
    const bool blankAtAnEnd = value.front().isSpace() || value.back().isSpace();
    const bool readAsQuoted = IniDocument::unquoted(value) != value;
    if (blankAtAnEnd || readAsQuoted || value.startsWith(HexForm, Qt::CaseInsensitive))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

QString valueOf(const QString& raw)
{
    if (raw.startsWith(HexForm, Qt::CaseInsensitive)) {
        const QByteArray hex = raw.mid(HexForm.size()).toLatin1();
        const bool wellFormed = hex.size() % 2 == 0 && std::all_of(hex.cbegin(), hex.cend(), [](char c) {
                                    return std::isxdigit(uchar(c));
                                });
        if (wellFormed)
            return cp950::decodeBytes(QByteArray::fromHex(hex));
    }
    return IniDocument::unquoted(raw);
}

IniDocument readDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IniDocument();
    const QByteArray bytes = file.readAll();
    // An administrator's editor may have saved it as UTF-8 with a byte-order mark.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return IniDocument(QString::fromUtf8(bytes.mid(3)));
    return IniDocument(cp950::decodeBytes(bytes));
}

void ensureFolder()
{
    const QString dir = settings::folder();
    if (!QDir().mkpath(dir))
        throw Failure(failure::PathNotFound, QStringLiteral("無法建立設定目錄 ") + dir);
    // It holds the scrambled database password: for its owner only.
    ::chmod(QFile::encodeName(dir).constData(), FolderMode);
}

void writeDocument(const QString& path, const IniDocument& document)
{
    replaceFile(path, cp950::encodeBytes(document.text()), FileMode);
}

struct LockState {
    std::recursive_mutex mutex;
    int depth = 0;
    std::unique_ptr<QLockFile> file;
};

LockState& lockState()
{
    static LockState state;
    return state;
}
} // namespace

QString settings::folder()
{
    const QString overridden = qEnvironmentVariable("DPX_SETTINGS_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/DPXSuite");
}

QString settings::get(const QString& application, const QString& section, const QString& key,
                      const QString& defaultValue)
{
    // A write renames a whole new file into place: a reader never sees half of one.
    const auto raw = readDocument(fileOf(application)).rawValue(section, key);
    return raw ? valueOf(*raw) : defaultValue;
}

void settings::save(const QString& application, const QString& section, const QString& key,
                    const QString& value)
{
    // The value itself is never named: it may be a scrambled password.
    const std::optional<QString> line = lineValue(value);
    if (!line)
        throw Failure(failure::InvalidCall, QStringLiteral("設定值含有 Big5 (CP950) 沒有的字元: [") +
                                                section + QStringLiteral("] ") + key);
    if (key.isEmpty() || key.contains(QLatin1Char('=')) || std::any_of(key.cbegin(), key.cend(), isControl) ||
        section.contains(QLatin1Char(']')) || std::any_of(section.cbegin(), section.cend(), isControl))
        throw Failure(failure::InvalidCall,
                      QStringLiteral("設定名稱不能寫入 INI 檔: [") + section + QStringLiteral("] ") + key);
    Lock lock;
    const QString path = fileOf(application);
    IniDocument document = readDocument(path);
    document.setRawValue(section, key, *line);
    writeDocument(path, document);
}

void settings::remove(const QString& application, const QString& section, const QString& key)
{
    Lock lock;
    const QString path = fileOf(application);
    IniDocument document = readDocument(path);
    if (document.remove(section, key))
        writeDocument(path, document);
}

settings::Lock::Lock()
{
    LockState& state = lockState();
    state.mutex.lock();
    if (state.depth > 0) {
        ++state.depth;
        return;
    }
    try {
        ensureFolder();
        const QString path = folder() + QStringLiteral("/settings.lock");
        auto file = std::make_unique<QLockFile>(path);
        // Only a holder that died leaves a lock behind that may be taken over.
        file->setStaleLockTime(0);
        if (!file->tryLock(LockWaitMs))
            throw Failure(failure::PermissionDenied,
                          QStringLiteral("設定檔被其他程式鎖定或無法鎖定: ") + path);
        state.file = std::move(file);
        state.depth = 1;
    } catch (...) {
        state.mutex.unlock();
        throw;
    }
}

settings::Lock::~Lock()
{
    LockState& state = lockState();
    if (--state.depth == 0)
        state.file.reset();
    state.mutex.unlock();
}
