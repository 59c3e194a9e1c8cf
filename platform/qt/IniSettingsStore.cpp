// SPDX-License-Identifier: MIT
#include "IniSettingsStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringDecoder>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vornak {

namespace {

// The file holds one path and whatever else its user keeps there, a few kilobytes. A larger one is
// no settings file of this program, and would slow every start and save, which read all of it.
constexpr qint64 kMaxFileSize = 1024 * 1024;

// How long a save waits for another process that is saving the same file.
constexpr int kLockWaitMilliseconds = 10000;

// A save has QSettings update a copy named after the file with this added, and QSettings adds
// ".lock" and names of its own to that. Whatever else is named so was left by an unfinished save.
const QLatin1String kCopyMark(".unsaved-");

QVariantMap Contents(const QSettings& settings) {
    QVariantMap contents;
    for (const QString& key : settings.allKeys())
        contents.insert(key, settings.value(key));
    return contents;
}

// Opens the file to read without waiting (a FIFO would block a plain open). False when it is
// there but is no regular file within the bound, or cannot be opened; `file` stays closed when
// there is no file.
bool OpenSettingsFile(const QString& path, QFile& file, struct stat& status) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kMaxFileSize &&
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

// The file that a chain of symbolic links ends in: it is replaced, the links stay.
QString FinalTarget(const QString& fileName) {
    QString path = fileName;
    for (int hop = 0; hop < 40 && QFileInfo(path).isSymLink(); ++hop)
        path = QFileInfo(path).symLinkTarget();
    return path;
}

// Makes a rename or a new entry in the folder durable.
bool SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL); // EINVAL: cannot sync
    return (fd < 0 || ::close(fd) == 0) && synced;
}

// The folder and any missing parents, each new one made durable in its parent.
bool MakeFolder(const QString& folder) {
    const QString parent = QFileInfo(folder).path();
    return QFileInfo(folder).isDir() ||
           (parent != folder && MakeFolder(parent) &&
            (QDir().mkdir(folder) || QFileInfo(folder).isDir()) && SyncFolder(parent));
}

// Saves from several processes follow one another under a kernel lock (flock) on the file's
// ".lock", the file that QLockFile makes when QSettings saves. The kernel lets go of it when its
// holder ends, however that comes: a lock file left by a process that was killed, whatever it
// holds, is taken over at once. The holder removes it when done.
class SaveLock {
public:
    explicit SaveLock(const QString& path) : name_(QFile::encodeName(path)) {}
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock() {
        if (fd_ >= 0) {
            ::unlink(name_.constData());
            ::close(fd_);
        }
    }

    bool Take() {
        for (QDeadlineTimer deadline(kLockWaitMilliseconds); !deadline.hasExpired();) {
            const int fd =
                ::open(name_.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd < 0)
                return false;
            // Held once the lock is ours and the name still leads to the file that it is on. On a
            // file system that keeps no such locks, saves are not kept apart; each is still whole.
            const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
            struct stat held {};
            struct stat named {};
            if (locked && ::fstat(fd, &held) == 0 && ::stat(name_.constData(), &named) == 0 &&
                held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
                ::futimens(fd, nullptr); // QLockFile takes one untouched for 30 s for stale
                fd_ = fd;
                return true;
            }
            ::close(fd);
            QThread::msleep(2);
        }
        return false;
    }

private:
    QByteArray name_;
    int fd_ = -1;
};

// Under the lock nobody else is saving: what a save leaves beside the file is from one that was
// ended part-way, and goes, as does a ".rmlock" that QLockFile left and no process holds. Nothing
// else is touched.
void RemoveLeftovers(const QFileInfo& target, const QString& lockFile) {
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        if (name.startsWith(target.fileName() + kCopyMark))
            QFile::remove(folder.filePath(name));
    }
    const QByteArray companion = QFile::encodeName(lockFile + QLatin1String(".rmlock"));
    const int fd = ::open(companion.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(companion.constData());
    if (fd >= 0)
        ::close(fd);
}

// A new file beside the target, under a name of its own, with the target's bytes and permissions.
QString MakeCopy(const QFileInfo& target, const QByteArray& bytes, const struct stat* old) {
    QFile copy;
    do {
        copy.setFileName(target.absoluteFilePath() + kCopyMark +
                         QString::number(QRandomGenerator::global()->generate64(), 36));
    } while (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) && copy.exists());
    const bool made = copy.isOpen() && copy.write(bytes) == bytes.size() && copy.flush() &&
                      (!old || ::fchmod(copy.handle(), old->st_mode & 07777) == 0);
    copy.close();
    if (made && copy.error() == QFileDevice::NoError)
        return copy.fileName();
    copy.remove();
    return {};
}

// QSettings updates the copy, which is then read back under a name that QSettings has not read,
// so that the read comes from the disk and not from what QSettings kept: it must hold exactly what
// QSettings meant to write. A copy cut short by a full disk fails here. `copy` follows the rename.
bool Update(QString& copy, const QString& key, const QVariant& value) {
    QVariantMap written;
    {
        QSettings settings(copy, QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
        written = Contents(settings);
    }
    const QString checked = copy + QLatin1String("-written");
    if (!QFile::rename(copy, checked))
        return false;
    copy = checked;
    const QSettings reread(checked, QSettings::IniFormat);
    return reread.status() == QSettings::NoError && Contents(reread) == written;
}

// Puts the copy in the target's place once it is on disk. QSettings answers a read of a file that
// it has read before from what it kept, unless the file's size or its time to the millisecond
// changed, so the new file's time is made later than the old one's for a later read here.
bool Commit(const QString& copy, const QString& target, const struct stat* old) {
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QDateTime oldTime = old ? QDateTime::fromMSecsSinceEpoch(old->st_mtim.tv_sec * 1000 +
                                                                   old->st_mtim.tv_nsec / 1000000)
                                  : QDateTime();
    if (old && file.fileTime(QFileDevice::FileModificationTime) <= oldTime)
        file.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
    return ::fsync(file.handle()) == 0 && ::rename(QFile::encodeName(copy).constData(),
                                                   QFile::encodeName(target).constData()) == 0;
}

} // namespace

IniSettingsStore::IniSettingsStore(QString fileName) : fileName_(std::move(fileName)) {}

QString IniSettingsStore::UserFileName(const QString& application) {
    // The base-directory rules say a relative $XDG_CONFIG_HOME is to be ignored.
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(folder))
        folder = QDir::homePath() + QLatin1String("/.config");
    return QDir::cleanPath(folder) + QLatin1Char('/') + application + QLatin1String(".ini");
}

std::optional<std::string> IniSettingsStore::Read(const QString& section,
                                                  const QString& key) const {
    QFile file;
    struct stat status {};
    if (!OpenSettingsFile(fileName_, file, status) || !file.isOpen())
        return std::nullopt;
    const QVariant value =
        QSettings(fileName_, QSettings::IniFormat).value(section + QLatin1Char('/') + key);
    if (value.typeId() == QMetaType::QString)
        return value.toString().toStdString();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return std::nullopt; // nothing stored, or a list or some other type
}

bool IniSettingsStore::Write(const QString& section, const QString& key,
                             const std::string& value) const {
    // Nearly every start stores the path that is stored already: then neither a lock nor a flush
    // to disk need delay the menu.
    if (Read(section, key) == value)
        return true;
    const QString lockFile = fileName_ + QLatin1String(".lock");
    SaveLock lock(lockFile);
    if (!MakeFolder(QFileInfo(fileName_).absolutePath()) || !lock.Take())
        return false;

    const QFileInfo target(FinalTarget(fileName_));
    QFile file;
    struct stat status {};
    if (!OpenSettingsFile(target.filePath(), file, status))
        return false; // no settings file, or rewriting it would lose what it holds
    const struct stat* old = file.isOpen() ? &status : nullptr;
    const QByteArray bytes = old ? file.read(kMaxFileSize + 1) : QByteArray();
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileSize)
        return false;
    RemoveLeftovers(target, lockFile);

    // Valid UTF-8 is text; a U+FEFF at its start is a character of the value, not a mark to drop.
    const QByteArrayView view(value.data(), static_cast<qsizetype>(value.size()));
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(view);
    const QVariant stored = utf8.hasError() ? QVariant(view.toByteArray()) : QVariant(text);

    QString copy = MakeCopy(target, bytes, old);
    if (copy.isEmpty())
        return false;
    if (!Update(copy, section + QLatin1Char('/') + key, stored) ||
        !Commit(copy, target.absoluteFilePath(), old)) {
        QFile::remove(copy);
        return false;
    }
    return SyncFolder(target.absolutePath());
}

} // namespace vornak
