#include "platform/SettingsStore.h"

#include "platform/Codepage.h"
#include "platform/Failure.h"
#include "platform/FileReplace.h"
#include "platform/IniDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr mode_t FolderMode = 0700;
constexpr mode_t FileMode = 0600;
constexpr std::chrono::milliseconds LockPoll{25};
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

// Taken before main: the program goes to its own folder at start-up, and a relative
// DPX_SETTINGS_DIR must name the folder the user meant when starting it.
const std::string StartFolder = [] {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}();

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What the holder of a lock file wrote in it: its process id, or whatever a dead one left.
QByteArray lockContent(int fd)
{
    char buffer[64];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
}

bool isTheFileAt(int fd, const QByteArray& path)
{
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

void writeDocument(const QString& path, const IniDocument& document)
{
    replaceFile(path, cp950::encodeBytes(document.text()), FileMode);
}

struct LockState {
    std::recursive_mutex mutex;
    int depth = 0;
    std::unique_ptr<settings::LockFile> file;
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
    if (!overridden.isEmpty()) {
        if (QDir::isRelativePath(overridden) && !StartFolder.empty())
            return QDir::cleanPath(QFile::decodeName(StartFolder.c_str()) + QLatin1Char('/') + overridden);
        return overridden;
    }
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

settings::LockFile::LockFile(const QString& name)
{
    ensureFolder();
    m_path = folder() + QLatin1Char('/') + name;
    const QByteArray path = QFile::encodeName(m_path);
    QByteArray holder;
    QElapsedTimer sameHolder;
    for (;;) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            if (error == EISDIR)
                throw Failure(failure::PathFileAccess,
                              QStringLiteral("鎖定檔是一個資料夾, 無法鎖定 (請移除它): ") + m_path);
            throw Failure(failure::PathFileAccess, QStringLiteral("無法開啟鎖定檔 ") + m_path +
                                                       QStringLiteral(": ") + systemError(error));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // A holder removes its file before letting it go: the lock held on a file no longer
            // at the path locks nothing, and the file there now is the one to take.
            if (isTheFileAt(fd, path)) {
                // The process id only tells a waiter who holds the file; the lock stands without it.
                const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
                if (::ftruncate(fd, 0) == 0)
                    (void)!::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
                m_fd = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        const QByteArray seen = lockContent(fd);
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR)
            throw Failure(failure::PathFileAccess,
                          QStringLiteral("無法鎖定 ") + m_path + QStringLiteral(": ") + systemError(error));
        // The wait runs out only while one holder keeps the file; sign-ins queued behind
        // one another each wait their turn.
        if (!sameHolder.isValid() || seen != holder) {
            holder = seen;
            sameHolder.start();
        } else if (sameHolder.elapsed() >= LockWaitMs) {
            bool isPid = false;
            const qint64 pid = holder.trimmed().toLongLong(&isPid);
            throw Failure(failure::PermissionDenied,
                          QStringLiteral("鎖定檔被其他程式") +
                              (isPid ? QStringLiteral(" (行程 %1) ").arg(pid) : QString()) +
                              QStringLiteral("佔用, 等候 %1 秒仍未釋放: ").arg(LockWaitMs / 1000) + m_path);
        }
        std::this_thread::sleep_for(LockPoll);
    }
}

settings::LockFile::~LockFile()
{
    // Removed while still held, so that no one takes a file that is about to vanish.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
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
        state.file = std::make_unique<LockFile>(QStringLiteral("settings.lock"));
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
