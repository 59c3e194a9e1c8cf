// The user's setting through the real store: what one process writes, the next one reads.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
