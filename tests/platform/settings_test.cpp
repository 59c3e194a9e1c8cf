// The user's setting through the real store: what one process writes, the next one reads, and a
// save that fails leaves the file as it was.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kFile = QStringLiteral("Vornak Menu.ini");

struct Outcome {
    int exitCode;
    QString output;
};

// Runs in the child between fork and exec.
using ChildSetUp = std::function<void()>;

Outcome Probe(const QString& configHome, const QStringList& arguments, const ChildSetUp& setUp = {},
              const QString& program = VORNAK_SETTINGS_PROBE) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    probe.setProcessEnvironment(environment);
    if (setUp)
        probe.setChildProcessModifier(setUp);
    probe.start(program, arguments);
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit)
        return {-1, {}};
    return {probe.exitCode(), QString::fromUtf8(probe.readAllStandardOutput())};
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

        EXPECT_EQ(Probe(config, {"write", "/new/quake2"}).exitCode, 1);
        EXPECT_EQ(Contents(file), old);
        EXPECT_EQ(Listing(config), (QStringList{kFile, "filler"}));

        disk.Empty();
        ASSERT_EQ(Probe(config, {"write", "/new/quake2"}).exitCode, 0);
        EXPECT_EQ(Probe(config, {"read"}).output, "/new/quake2");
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

} // namespace
