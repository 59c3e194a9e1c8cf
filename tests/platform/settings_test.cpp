// The user's setting through the real store: what one process writes, the next one reads.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct Outcome {
    int exitCode;
    QString output;
};

Outcome Probe(const QString& configHome, const QStringList& arguments) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(VORNAK_SETTINGS_PROBE), arguments);
    if (!probe.waitForFinished(10000))
        return {-1, {}};
    return {probe.exitCode(), QString::fromUtf8(probe.readAllStandardOutput())};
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

// The file's identity: QSettings writes through a new file renamed over the old one, so a write
// gives the file a new inode, and a skipped one leaves it.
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
