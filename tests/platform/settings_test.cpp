// SPDX-License-Identifier: MIT
// The user's setting through the real store: what one process writes, the next one reads, and a
// save that fails leaves the file as it was.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Names in a failure message as text, not as the code units of each character.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString kFile = QStringLiteral("Vornak Menu.ini");

struct Outcome {
    int exitCode;
    QString output;
    double milliseconds; // that the store's call took, as the probe measured it; -1 when untold
};

// Runs in the child between fork and exec.
using ChildSetUp = std::function<void()>;

Outcome ProbeWith(const QProcessEnvironment& environment, const QStringList& arguments,
                  const ChildSetUp& setUp = {}, const QString& program = VORNAK_SETTINGS_PROBE,
                  const QString& workingFolder = {}, int timeoutMs = 30000) {
    QProcess probe;
    probe.setProcessEnvironment(environment);
    if (setUp)
        probe.setChildProcessModifier(setUp);
    if (!workingFolder.isEmpty())
        probe.setWorkingDirectory(workingFolder);
    probe.start(program, arguments);
    if (!probe.waitForFinished(timeoutMs) || probe.exitStatus() != QProcess::NormalExit) {
        // Some cases wait for a probe that never ends; for any other, a failure says what became
        // of it.
        std::fprintf(stderr, "settings_probe %s: %s; its standard error: %s\n",
                     qPrintable(arguments.join(QLatin1Char(' '))), qPrintable(probe.errorString()),
                     probe.readAllStandardError().constData());
        probe.kill();
        probe.waitForFinished();
        return {-1, {}, -1};
    }
    bool told = false;
    const double milliseconds =
        probe.readAllStandardError().trimmed().split('\n').last().toDouble(&told);
    return {probe.exitCode(), QString::fromUtf8(probe.readAllStandardOutput()),
            told ? milliseconds : -1};
}

Outcome Probe(const QString& configHome, const QStringList& arguments, const ChildSetUp& setUp = {},
              const QString& program = VORNAK_SETTINGS_PROBE) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    return ProbeWith(environment, arguments, setUp, program);
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Put(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(contents), contents.size());
}

// Everything in the folder, hidden files and links included, so that a stray file shows.
QStringList Listing(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The same bytes every run, any byte value among them, line breaks included.
QByteArray RandomBytes(int count, unsigned seed) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>((seed >> 16) & 0xFF);
    }
    return bytes;
}

// A file of exactly 9,628 bytes: a long group of the user's own and the game's path.
QByteArray LargeFile() {
    QByteArray notes = "[Notes]\n";
    for (int i = 0; notes.size() < 9500; ++i)
        notes += "line" + QByteArray::number(i).rightJustified(3, '0') + "=" +
                 QByteArray(60, 'a' + i % 26) + "\n";
    QByteArray contents = notes + "\n[Settings]\nGame%20Path=/old/quake2\n";
    const qsizetype missing = 9628 - contents.size();
    contents.insert(notes.size() - 1, QByteArray(missing, 'z'));
    return contents;
}

TEST(UserSetting, WrittenByOneProcessIsReadByTheNext) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    EXPECT_EQ(Probe(config.path(), {"read"}).output, "<default>");

    const QString paths[] = {
        QStringLiteral("/usr/local/games/quake2/quake2"),
        QStringLiteral("c:\\program files\\quake2\\quake2.exe"),
        QStringLiteral("/home/spieler/Spiele/Käse & Brot/quake2"),
        QStringLiteral("/odd;=[Settings]#/quake2"),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(Probe(config.path(), {"write", path}).exitCode, 0);
        EXPECT_EQ(Probe(config.path(), {"read"}).output, path);
    }
}

TEST(UserSetting, UnwritableStoreIsReportedAndReadsStillWork) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A file where the configuration folder should be: no folder can be made there, not even by
    // root.
    const QString blocked = temp.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_EQ(Probe(blocked, {"write", "/games/quake2/quake2"}).exitCode, 1);
    EXPECT_EQ(Probe(blocked, {"read"}).output, "<default>");
}

// Earlier releases saved through QSettings; a file saved now is byte for byte the one they wrote,
// and each reads what the other wrote.
TEST(UserSetting, FileIsTheOneQSettingsWritesAndReads) {
    const QString values[] = {
        QStringLiteral("/usr/local/games/quake2/quake2"),
        QStringLiteral("/odd;=[Settings]#/quake2"),
        QStringLiteral(" blanks at both ends "),
        QStringLiteral("@/starts/with/an/at"),
        QStringLiteral("@ByteArray(only looks like bytes)"),
        QStringLiteral("quote\" and back\\slash"),
        QStringLiteral("tab\there, line\nbreak"),
        QStringLiteral("a,b"),
        QString::fromUtf8("/home/spieler/Käse/日本/\xF0\x9F\x98\x80/quake2"),
        QString::fromUtf8("\x01"
                          "abc\x7F"
                          "def"),
        QString(),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        QTemporaryDir ours;
        QTemporaryDir qts;
        ASSERT_EQ(Probe(ours.path(), {"write", value}).exitCode, 0);
        ASSERT_EQ(Probe(qts.path(), {"qt-write", value}).exitCode, 0);
        EXPECT_EQ(Contents(ours.filePath(kFile)), Contents(qts.filePath(kFile)));
        EXPECT_EQ(Probe(qts.path(), {"read"}).output, value);
        EXPECT_EQ(Probe(ours.path(), {"qt-read", "Settings/Game Path"}).output, "0|" + value);
    }
    QTemporaryDir config;
    ASSERT_EQ(Probe(config.path(), {"write", "/usr/local/games/quake2/quake2"}).exitCode, 0);
    EXPECT_EQ(Contents(config.filePath(kFile)),
              "[Settings]\nGame%20Path=/usr/local/games/quake2/quake2\n");
}

// Whatever the file held, the save succeeds; it keeps what QSettings could read and leaves a file
// that QSettings reads without a format error.
TEST(UserSetting, SaveOverEveryKindOfStartingFile) {
    const QByteArray wellFormed = "[Settings]\nGame%20Path=/new/quake2\n";
    const struct {
        const char* name;
        QByteArray before;
        QString readBefore;
        QByteArray after; // empty: only its being well-formed is checked
    } cases[] = {
        {"no file yet", {}, "<default>", wellFormed},
        {"empty", "", "<default>", wellFormed},
        {"well-formed", "[Settings]\nGame%20Path=/old/quake2\n", "/old/quake2", wellFormed},
        {"byte-order mark", "\xEF\xBB\xBF[Settings]\nGame%20Path=/old/quake2\n", "/old/quake2",
         wellFormed},
        {"line without =", "[Settings]\nthis line says nothing\nGame%20Path=/old/quake2\n",
         "/old/quake2", wellFormed},
        {"random bytes", RandomBytes(700, 7), {}, {}},
        {"random bytes after the setting",
         "[Settings]\nGame%20Path=/old/quake2\n" + RandomBytes(300, 11),
         {},
         {}},
        // Other groups are kept as QSettings keeps them: groups and keys in its own order, and a
        // type that Qt Core does not know (a QFont, here) as an invalid value.
        {"another group",
         "[Display]\nwidth=640\nname=\"a, b\"\nsizes=1, 2, 3\n"
         "font=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QFont)\n\n"
         "[Settings]\nGame%20Path=/old/quake2\n",
         "/old/quake2",
         "[Display]\nfont=@Invalid()\nname=\"a, b\"\nsizes=1, 2, 3\nwidth=640\n\n"
         "[Settings]\nGame%20Path=/new/quake2\n"},
        {"keys outside any group",
         "top=1\n[Settings]\nGame%20Path=/old/quake2\n; a comment\n[Later]\nx=2\n", "/old/quake2",
         "[General]\ntop=1\n\n[Later]\nx=2\n\n[Settings]\nGame%20Path=/new/quake2\n"},
        // What is not UTF-8 in other groups is read as QSettings reads it.
        {"entries that are not UTF-8",
         "[Display]\nname=caf\xE9\nwidth=640\n[Caf\xE9]\nkey=1\n[Settings]\nGame%20Path=/old\n",
         "/old",
         "[Caf%UFFFD]\nkey=1\n\n[Display]\nname=caf\nwidth=640\n\n"
         "[Settings]\nGame%20Path=/new/quake2\n"},
        // QSettings takes the rest of the line for the group's name.
        {"group header without its bracket", "[Settings\nGame%20Path=/old/quake2\n[Other]\nx=1\n",
         "/old/quake2", "[Other]\nx=1\n\n[Settings]\nGame%20Path=/new/quake2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir config;
        const QString file = config.filePath(kFile);
        if (!c.before.isNull())
            Put(file, c.before);
        if (!c.readBefore.isNull()) {
            EXPECT_EQ(Probe(config.path(), {"read"}).output, c.readBefore);
        }
        ASSERT_EQ(Probe(config.path(), {"write", "/new/quake2"}).exitCode, 0);
        EXPECT_EQ(Probe(config.path(), {"read"}).output, "/new/quake2");
        EXPECT_EQ(Probe(config.path(), {"qt-read", "Settings/Game Path"}).output, "0|/new/quake2");
        if (!c.after.isEmpty()) {
            EXPECT_EQ(Contents(file), c.after);
        }
        EXPECT_EQ(Listing(config.path()), QStringList{kFile});
    }
}

TEST(UserSetting, LinkedFileIsUpdatedWhereItPointsAndTheLinkStays) {
    QTemporaryDir temp;
    ASSERT_TRUE(QDir(temp.path()).mkpath("config") && QDir(temp.path()).mkpath("dotfiles"));
    const QString target = temp.filePath("dotfiles/menu.ini");
    const QString link = temp.filePath("config/" + kFile);
    Put(target, "[Other]\nx=1\n\n[Settings]\nGame%20Path=/old/quake2\n");
    ASSERT_TRUE(QFile::link("../dotfiles/menu.ini", link));

    const QString config = temp.filePath("config");
    EXPECT_EQ(Probe(config, {"read"}).output, "/old/quake2");
    ASSERT_EQ(Probe(config, {"write", "/new/quake2"}).exitCode, 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(Contents(target), "[Other]\nx=1\n\n[Settings]\nGame%20Path=/new/quake2\n");
    EXPECT_EQ(Listing(config), QStringList{kFile});
    EXPECT_EQ(Listing(temp.filePath("dotfiles")), QStringList{"menu.ini"});
}

// The child may not write more than 100 bytes to any file, and is not killed for trying.
void LimitFileSize() {
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
}

TEST(UserSetting, FileSizeLimitLeavesTheOldFileWholeAndIsReported) {
    QTemporaryDir config;
    const QString file = config.filePath(kFile);
    const QByteArray old = LargeFile();
    ASSERT_EQ(old.size(), 9628);
    Put(file, old);

    EXPECT_EQ(Probe(config.path(), {"write", "/new/quake2"}, LimitFileSize).exitCode, 1);
    EXPECT_EQ(Contents(file), old);
    EXPECT_EQ(Listing(config.path()), QStringList{kFile});
    EXPECT_EQ(Probe(config.path(), {"read"}).output, "/old/quake2");

    ASSERT_EQ(Probe(config.path(), {"write", "/new/quake2"}).exitCode, 0);
    EXPECT_EQ(Probe(config.path(), {"read"}).output, "/new/quake2");
    QByteArray expected = old;
    expected.replace("/old/quake2", "/new/quake2");
    EXPECT_EQ(Contents(file), expected);
}

// A small file system of its own, filled up but for `free` bytes.
class SmallDisk {
public:
    explicit SmallDisk(const QString& mountPoint) : mountPoint_(mountPoint) {
        QDir().mkpath(mountPoint);
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0,
                    "size=64k,mode=0755") != 0)
            error_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (error_.empty())
            ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    }
    const std::string& Error() const { return error_; }

    // Fills the disk to the last byte, then gives `free` bytes back.
    bool Fill(qint64 free) const {
        const QByteArray path = QFile::encodeName(mountPoint_ + "/filler");
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const std::vector<char> block(4096, 0);
        off_t size = 0;
        ssize_t n;
        while ((n = ::write(fd, block.data(), block.size())) > 0)
            size += n;
        const bool full = n < 0 && errno == ENOSPC;
        const bool shrunk = ::ftruncate(fd, size > free ? size - free : 0) == 0;
        ::close(fd);
        return full && shrunk;
    }
    void Empty() const { QFile::remove(mountPoint_ + "/filler"); }

private:
    QString mountPoint_;
    std::string error_;
};

TEST(UserSetting, FullDiskLeavesTheOldFileWholeAndIsReported) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    for (const qint64 free : {0, 4096, 8192, 16384, 20480, 24576}) {
        SCOPED_TRACE(free);
        QTemporaryDir temp;
        const QString config = temp.filePath("disk");
        const SmallDisk disk(config);
        if (!disk.Error().empty())
            GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Error();
        const QString file = config + "/" + kFile;
        const QByteArray old = LargeFile();
        Put(file, old);
        ASSERT_TRUE(disk.Fill(free));

        // Up to 8 KiB there is no room for a new file of 9,628 bytes. Above, a save may fit or
        // not, depending on how many files it writes; whole it is either way.
        const int status = Probe(config, {"write", "/new/quake2"}).exitCode;
        if (free <= 8192) {
            EXPECT_EQ(status, 1);
        }
        if (status == 0) {
            EXPECT_EQ(Contents(file), QByteArray(old).replace("/old/quake2", "/new/quake2"));
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(Contents(file), old);
        }
        EXPECT_EQ(Listing(config), (QStringList{kFile, "filler"}));

        disk.Empty();
        ASSERT_EQ(Probe(config, {"write", "/new/quake2"}).exitCode, 0);
        const Outcome read = Probe(config, {"read"});
        EXPECT_EQ(read.output, "/new/quake2") << "the probe's exit status: " << read.exitCode
                                              << "; the file: " << Contents(file).constData();
        EXPECT_EQ(Listing(config), QStringList{kFile});
    }
}

// A path is bytes: what is not UTF-8 is kept as a byte array, which QSettings reads as the same
// bytes.
TEST(UserSetting, PathsThatAreNotUtf8ReadBackByteForByte) {
    const QByteArray values[] = {
        "/games/caf\xE9/quake2",        // Latin-1
        "/mnt/win/\xC9T\xC9 2/quake2",  // upper case, a blank
        "/trunc/\xC3",                  // a sequence cut short
        "/surrogate/\xED\xA0\x80/q",    // an encoded surrogate
        "/overlong/\xC0\xAF/q",         // an overlong "/"
        "\xFF\xFE",                     // nothing but bad bytes
        "/m\xC3\xA4rz/\xE9;=,\"\\ x/q", // valid UTF-8, bad bytes and the INI's own signs
        "@ByteArray(\xE9)",             // looks like the store's own marking
    };
    for (const QByteArray& value : values) {
        SCOPED_TRACE(value.toHex().toStdString());
        QTemporaryDir config;
        ASSERT_EQ(Probe(config.path(), {"write-hex", value.toHex()}).exitCode, 0);
        EXPECT_EQ(Probe(config.path(), {"read-hex"}).output, value.toHex());
        EXPECT_EQ(Probe(config.path(), {"qt-read", "Settings/Game Path"}).output,
                  "0|bytes:" + value.toHex());
        EXPECT_TRUE(Contents(config.filePath(kFile)).contains("@ByteArray("));
    }
}

TEST(UserSetting, TwentyWritersAtOnceLeaveOneWholeValue) {
    QTemporaryDir config;
    QStringList written;
    for (int i = 0; i < 20; ++i)
        written.append(QStringLiteral("/games/writer %1/quake2").arg(i));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<QProcess>> writers;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        for (const QString& value : written) {
            writers.push_back(std::make_unique<QProcess>());
            writers.back()->setProcessEnvironment(environment);
            writers.back()->start(QStringLiteral(VORNAK_SETTINGS_PROBE), {"write", value});
        }
        for (const auto& writer : writers) {
            ASSERT_TRUE(writer->waitForFinished(60000));
            EXPECT_EQ(writer->exitCode(), 0);
        }
        EXPECT_TRUE(written.contains(Probe(config.path(), {"read"}).output));
        const QString qt = Probe(config.path(), {"qt-read", "Settings/Game Path"}).output;
        EXPECT_TRUE(qt.startsWith("0|") && written.contains(qt.mid(2))) << qt.toStdString();
        EXPECT_EQ(Listing(config.path()), QStringList{kFile});
    }
}

// Root reads and writes whatever the permissions say, so these run as the user "nobody" when the
// tests run as root.
constexpr uid_t kNobody = 65534;
constexpr int kCannotDropRoot = 77;

void BecomeNobody() {
    if (geteuid() != 0)
        return;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
        _exit(kCannotDropRoot);
}

// Hands the folder and everything in it to "nobody" (as root), and gives "nobody" a copy of the
// probe that it may run wherever the build lies.
QString ProbeForNobody(const QString& folder) {
    const QString copy = folder + "/bin/settings_probe";
    QDir().mkpath(folder + "/bin");
    QFile::copy(QStringLiteral(VORNAK_SETTINGS_PROBE), copy);
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOther | QFile::ReadOther);
    if (geteuid() == 0) {
        QStringList all{folder};
        for (int i = 0; i < all.size(); ++i) {
            if (chown(QFile::encodeName(all[i]).constData(), kNobody, kNobody) != 0)
                return {};
            for (const QString& name : Listing(all[i]))
                all.append(all[i] + "/" + name);
        }
    }
    return copy;
}

TEST(UserSetting, WhatTheUserMayNotWriteIsReportedAndLeftAlone) {
    const QByteArray old = "[Other]\nx=1\n\n[Settings]\nGame%20Path=/old/quake2\n";
    const struct {
        const char* name;
        QFile::Permissions file;
        QFile::Permissions folder;
        const char* readBefore;
    } cases[] = {
        {"file unreadable",
         {},
         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner,
         "<default>"},
        {"folder read-only", QFile::ReadOwner | QFile::WriteOwner,
         QFile::ReadOwner | QFile::ExeOwner, "/old/quake2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        const QString config = temp.filePath("config");
        QDir().mkpath(config);
        Put(config + "/" + kFile, old);
        const QString probe = ProbeForNobody(temp.path());
        ASSERT_FALSE(probe.isEmpty());
        QFile::setPermissions(config + "/" + kFile, c.file);
        QFile::setPermissions(config, c.folder);

        const Outcome read = Probe(config, {"read"}, BecomeNobody, probe);
        if (read.exitCode == kCannotDropRoot)
            GTEST_SKIP() << "cannot become the user nobody here (no CAP_SETUID?)";
        EXPECT_EQ(read.output, c.readBefore);
        EXPECT_EQ(Probe(config, {"write", "/new/quake2"}, BecomeNobody, probe).exitCode, 1);

        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(config + "/" + kFile, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(Listing(config), QStringList{kFile});
        EXPECT_EQ(Contents(config + "/" + kFile), old);
    }
}

// The file's identity: a save writes a new file renamed over the old one, so a save gives the file
// a new inode, and a skipped one leaves it.
ino_t Inode(const QString& path) {
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

TEST(UserSetting, TheStoredValueIsNotWrittenAgain) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString file = config.filePath(QStringLiteral("Vornak Menu.ini"));
    ASSERT_EQ(Probe(config.path(), {"write", "/games/quake2/quake2"}).exitCode, 0);
    const ino_t written = Inode(file);
    ASSERT_NE(written, 0u);

    struct Row {
        const char* value;
        bool rewritten;
    };
    const Row rows[] = {
        {"/games/quake2/quake2", false},
        {"/games/Quake2/quake2", true}, // a file name differing in case only is another file
        {"/games/Quake2/quake2", false},
        {"/games/Quake2/quake2 ", true}, // so is one with a blank at its end
        {"/games/quake2/quake2", true},
    };
    ino_t before = written;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        ASSERT_EQ(Probe(config.path(), {"write", row.value}).exitCode, 0);
        EXPECT_EQ(Probe(config.path(), {"read"}).output, row.value);
        const ino_t after = Inode(file);
        EXPECT_EQ(after != before, row.rewritten);
        before = after;
    }
}

// ---- What a killed save leaves behind, and files that are no settings file. ----

const QByteArray kOld = "[Other]\nx=1\n\n[Settings]\nGame%20Path=/old/quake2\n";
const QByteArray kNew = "[Other]\nx=1\n\n[Settings]\nGame%20Path=/new/quake2\n";

// A folder in memory where there is one, so that what is timed is the store and not the disk.
std::unique_ptr<QTemporaryDir> MemoryFolder() {
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vornak-settings-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

// The process id of a process that has ended.
QByteArray EndedProcessId() {
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), {});
    ended.waitForStarted();
    const qint64 id = ended.processId();
    ended.waitForFinished();
    return QByteArray::number(id);
}

TEST(UserSetting, LockFilesThatNoProcessHoldsNeitherDelayNorFailASave) {
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* name;
        QByteArray lock;      // null: no lock file
        QByteArray companion; // the ".rmlock" that QLockFile makes beside it; null: none
    } cases[] = {
        // What a kill leaves between QLockFile's making the file and writing its process id.
        {"empty lock", "", {}},
        {"empty lock and empty companion", "", ""},
        {"companion alone", {}, ""},
        {"lock of a process that has ended",
         EndedProcessId() + "\nsettings_probe\n" + host + "\n",
         {}},
        // QLockFile takes these for live until they are 30 s old.
        {"lock naming a live process",
         QByteArray::number(getpid()) + "\nsettings_test\n" + host + "\n",
         {}},
        {"lock of another machine", "1\nsettings_probe\nelsewhere\n", {}},
        {"not a lock at all", QByteArray("\0\xFF\n\n\nnot a lock", 15), QByteArray("\0", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto config = MemoryFolder();
        Put(config->filePath(kFile), kOld);
        if (!c.lock.isNull())
            Put(config->filePath(kFile + ".lock"), c.lock);
        if (!c.companion.isNull())
            Put(config->filePath(kFile + ".lock.rmlock"), c.companion);

        const Outcome write = Probe(config->path(), {"write", "/new/quake2"});
        EXPECT_EQ(write.exitCode, 0);
        EXPECT_GE(write.milliseconds, 0);
        EXPECT_LT(write.milliseconds, 100);
        EXPECT_EQ(Contents(config->filePath(kFile)), kNew);
        EXPECT_EQ(Listing(config->path()), QStringList{kFile});
    }
}

// Holds the save lock the way the store does, with a kernel lock on the lock file.
class KernelLock {
public:
    explicit KernelLock(const QString& path) : path_(QFile::encodeName(path)) {
        fd_ = ::open(path_.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~KernelLock() { Release(); }
    bool Held() const { return held_; }
    void Release() {
        if (fd_ >= 0) {
            ::unlink(path_.constData());
            ::close(fd_);
        }
        fd_ = -1;
    }

private:
    QByteArray path_;
    int fd_ = -1;
    bool held_ = false;
};

// A save waits for a live holder of the lock, however it took it: the store's way, or QLockFile's,
// which QSettings takes.
TEST(UserSetting, ASaveWaitsForTheLiveHolderOfTheLock) {
    for (const bool byQLockFile : {false, true}) {
        SCOPED_TRACE(byQLockFile ? "QLockFile" : "kernel lock");
        // The store's wait is 10 s; the writer below is let go after 0.4 s.
        QTemporaryDir config;
        Put(config.filePath(kFile), kOld);
        const QString lockFile = config.filePath(kFile + ".lock");
        QLockFile qtLock(lockFile);
        std::optional<KernelLock> kernelLock;
        if (byQLockFile)
            ASSERT_TRUE(qtLock.tryLock(0));
        else
            ASSERT_TRUE(kernelLock.emplace(lockFile).Held());

        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        writer.setProcessEnvironment(environment);
        writer.start(QStringLiteral(VORNAK_SETTINGS_PROBE), {"write", "/new/quake2"});
        ASSERT_TRUE(writer.waitForStarted());
        // What does not happen cannot be waited for: a writer that ignored the lock would have
        // replaced the file by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_EQ(writer.state(), QProcess::Running);
        EXPECT_EQ(Contents(config.filePath(kFile)), kOld);
        if (byQLockFile)
            qtLock.unlock();
        else
            kernelLock->Release();

        ASSERT_TRUE(writer.waitForFinished(30000));
        EXPECT_EQ(writer.exitCode(), 0);
        EXPECT_EQ(Contents(config.filePath(kFile)), kNew);
        EXPECT_EQ(Listing(config.path()), QStringList{kFile});
    }
}

// What an unfinished save left beside the file goes with the next save, and nothing else does:
// not the user's own files, nor what an earlier release may have left under a name that a user
// could give a file too.
TEST(UserSetting, WhatAnUnfinishedSaveLeftGoesWithTheNextSaveAndNothingElse) {
    const QStringList leftovers = {
        kFile + ".unsaved-1x2y3z",         // the copy, before QSettings updated it
        kFile + ".unsaved-1x2y3z.lock",    // QSettings' lock on it
        kFile + ".unsaved-1x2y3z.Ab12Cd",  // QSettings' own new file for it
        kFile + ".unsaved-1x2y3z-written", // the copy, updated
    };
    const QStringList others = {
        kFile + ".backup",          kFile + ".Ab12Cd", kFile + "~",
        "Other.ini.unsaved-1x2y3z", "unsaved-1x2y3z",  ".unsaved-1x2y3z",
    };
    QTemporaryDir config;
    Put(config.filePath(kFile), kOld);
    for (const QString& name : leftovers + others)
        Put(config.filePath(name), name.toUtf8());
    ASSERT_TRUE(QDir(config.path()).mkdir(kFile + ".unsaved-folder"));

    ASSERT_EQ(Probe(config.path(), {"write", "/new/quake2"}).exitCode, 0);
    EXPECT_EQ(Contents(config.filePath(kFile)), kNew);
    QStringList expected = others + QStringList{kFile, kFile + ".unsaved-folder"};
    expected.sort();
    EXPECT_EQ(Listing(config.path()), expected);
    for (const QString& name : others)
        EXPECT_EQ(Contents(config.filePath(name)), name.toUtf8()) << name.toStdString();
}

// What the file is: its type, where a link points, a regular file's size and digest.
QString Describe(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return "link to " + info.symLinkTarget();
    if (info.isDir())
        return "folder";
    if (!info.isFile())
        return info.exists() ? "special" : "absent";
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::number(info.size()) + " bytes, " +
           QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
}

// A valid settings file of exactly `size` bytes: the setting, then a group of the user's own.
QByteArray SettingsFileOfSize(qsizetype size) {
    QByteArray contents = "[Settings]\nGame%20Path=/old/quake2\n\n[Notes]\n";
    for (int i = 0; contents.size() < size - 80; ++i)
        contents += "note" + QByteArray::number(i) + "=" + QByteArray(60, 'n') + "\n";
    const QByteArray last = "last=";
    contents += last + QByteArray(size - contents.size() - last.size() - 1, 'z') + "\n";
    return contents;
}

// Only a regular file of at most 1 MiB is read as the settings file. Anything else reads as if no
// value were stored, at once; a save fails (the user is told) and leaves it as it was.
TEST(UserSetting, OnlyARegularFileOfAtMostOneMebibyteIsTheSettingsFile) {
    const auto fifo = [](const QString& path) {
        return ::mkfifo(QFile::encodeName(path), 0644) == 0;
    };
    // Root may replace a device of the system's own, and a store that took one for a file would:
    // root links to a node of its own, anyone else to the system's (/dev/zero, /dev/null).
    const auto device = [](const char* name, unsigned major, unsigned minor) {
        return [=](const QString& path) {
            QString node = QStringLiteral("/dev/") + name;
            if (geteuid() == 0) {
                node = path + ".device";
                if (::mknod(QFile::encodeName(node), S_IFCHR | 0666, makedev(major, minor)) != 0)
                    return false;
            }
            return QFile::link(node, path);
        };
    };
    const auto file = [](qsizetype size) {
        return [size](const QString& path) {
            Put(path, SettingsFileOfSize(size));
            return QFileInfo(path).size() == size;
        };
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        bool isSettingsFile;
    } cases[] = {
        {"FIFO", fifo, false},
        {"link to a FIFO",
         [&](const QString& path) {
             return fifo(path + ".fifo") && QFile::link(path + ".fifo", path);
         },
         false},
        {"link to a device that never ends", device("zero", 1, 5), false},
        {"link to a device that is always empty", device("null", 1, 3), false},
        {"folder", [](const QString& path) { return QDir().mkdir(path); }, false},
        {"link to itself", [](const QString& path) { return QFile::link(path, path); }, false},
        {"1 MiB", file(1024 * 1024), true},
        {"1 MiB and a byte", file(1024 * 1024 + 1), false},
        {"50 MB", file(50 * 1000 * 1000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir config;
        const QString path = config.filePath(kFile);
        ASSERT_TRUE(c.make(path));
        const QString before = Describe(path);
        const QStringList listing = Listing(config.path());

        // A program that read without end, or waited for a writer, is stopped after 5 s.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        const Outcome read = ProbeWith(environment, {"read"}, {}, VORNAK_SETTINGS_PROBE, {}, 5000);
        EXPECT_EQ(read.output, c.isSettingsFile ? "/old/quake2" : "<default>");
        EXPECT_GE(read.milliseconds, 0);
        EXPECT_LT(read.milliseconds, 500);
        const Outcome write =
            ProbeWith(environment, {"write", "/new/quake2"}, {}, VORNAK_SETTINGS_PROBE, {}, 5000);
        EXPECT_EQ(write.exitCode, c.isSettingsFile ? 0 : 1);
        EXPECT_GE(write.milliseconds, 0);
        // A save of a whole mebibyte writes and reads back all of it; a refusal takes no time.
        EXPECT_LT(write.milliseconds, c.isSettingsFile ? 5000 : 500);
        if (c.isSettingsFile) {
            EXPECT_EQ(Probe(config.path(), {"read"}).output, "/new/quake2");
        } else {
            EXPECT_EQ(Describe(path), before);
        }
        EXPECT_EQ(Listing(config.path()), listing);
    }
}

// A relative XDG_CONFIG_HOME is ignored, as the XDG base-directory rules say: the file is kept in
// ~/.config, and nothing is made below the current folder.
TEST(UserSetting, ConfigurationHomeIsTakenOnlyWhenItIsAnAbsolutePath) {
    const struct {
        const char* name;
        QString value;  // null: unset
        QString folder; // where the file goes, below the scratch folder
    } cases[] = {
        {"relative", "config", "home/.config"},
        {"relative with a dot", "./config", "home/.config"},
        {"relative upwards", "../config", "home/.config"},
        {"empty", "", "home/.config"},
        {"unset", {}, "home/.config"},
        {"absolute", "<scratch>/elsewhere", "elsewhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        ASSERT_TRUE(QDir(scratch.path()).mkpath("home") && QDir(scratch.path()).mkpath("here"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), scratch.filePath("home"));
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        if (!c.value.isNull())
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                               QString(c.value).replace("<scratch>", scratch.path()));

        const QString here = scratch.filePath("here");
        EXPECT_EQ(ProbeWith(environment, {"write", "/new/quake2"}, {}, VORNAK_SETTINGS_PROBE, here)
                      .exitCode,
                  0);
        EXPECT_EQ(Contents(scratch.filePath(c.folder + "/" + kFile)),
                  "[Settings]\nGame%20Path=/new/quake2\n");
        EXPECT_EQ(Listing(here), QStringList{});
        // Read from another folder, the same file.
        EXPECT_EQ(
            ProbeWith(environment, {"read"}, {}, VORNAK_SETTINGS_PROBE, scratch.path()).output,
            "/new/quake2");
        QStringList expected{"here", "home", QString(c.folder).section('/', 0, 0)};
        expected.removeDuplicates();
        expected.sort();
        EXPECT_EQ(Listing(scratch.path()), expected);
    }
}

// QSettings trusts what it read of a file before while the file's size and time, to the
// millisecond, stay the same: saves of values of one length, many in a millisecond, are each read
// back all the same.
TEST(UserSetting, EachOfManySavesInOneProcessIsReadBack) {
    const auto config = MemoryFolder();
    QStringList values;
    for (int i = 0; i < 100; ++i)
        values.append(i % 2 ? "/games/even/quake2" : "/games/odd_/quake2");
    EXPECT_EQ(Probe(config->path(), QStringList{"write-each"} + values).exitCode, 0);
    EXPECT_EQ(Probe(config->path(), {"read"}).output, values.back());
}

} // namespace
