// A link opened by a run that took on a user's identity: the browser is
// started with only the environment set for the programs the run starts,
// /dev/null as its input and outputs, and no other descriptor of the run's.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/openlink.h"
#include "app/wait_fixture.h"

class OpenLinkTest : public QObject {
  Q_OBJECT
 private slots:
  void aBrowserStartedForAnotherUsersRunGetsOnlyWhatWasSetForIt() {
    QTemporaryDir dir;
    const QString bin = dir.path() + "/bin", record = dir.path() + "/record";
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(record));
    // The browser notes what it got: its standard descriptors, every other
    // one it holds (but the script it reads), its environment, its link.
    QFile browser(bin + "/xdg-open");
    QVERIFY(browser.open(QIODevice::WriteOnly));
    browser.write(("#!/bin/sh\n"
                   "list=''\n"
                   "for n in $(ls /proc/$$/fd); do list=\"$list$n $(readlink /proc/$$/fd/$n)\n\"; done\n"
                   "env > \"" + record + "/env\"\n"
                   "echo \"$1\" > \"" + record + "/url\"\n"
                   "printf '%s' \"$list\" > \"" + record + "/fds.tmp\"\n"
                   "mv \"" + record + "/fds.tmp\" \"" + record + "/fds\"\n")
                      .toUtf8());
    browser.close();
    QCOMPARE(::chmod(QFile::encodeName(browser.fileName()).constData(), 0755), 0);
    // A descriptor the run holds open when it opens the link.
    const int held = ::open(QFile::encodeName(dir.path() + "/held").constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(held > 2);
    qputenv("M8_RUNS_OWN", "root's own");
    m8::SetStartedProgramsEnvironment(
        {"PATH=" + bin + ":/usr/bin:/bin", "HOME=" + dir.path(), "LANG=C.UTF-8", "USER=someone"});
    QVERIFY(m8::OpenLink(QUrl("https://example.org/rules?variant=Turkish")));
    QVERIFY(wait_test::WaitFor([&] { return QFile::exists(record + "/fds"); }));
    ::close(held);
    const auto read = [&](const QString& name) {
      QFile f(record + "/" + name);
      return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // Besides 0-2, the shell holds only the script it reads and the pipes of
    // its own command substitutions (gone by the time they are looked at).
    const QStringList fds = read("fds").split('\n', Qt::SkipEmptyParts);
    for (const char* standard : {"0 /dev/null", "1 /dev/null", "2 /dev/null"})
      QVERIFY2(fds.contains(standard), qPrintable(fds.join('|')));
    for (const QString& fd : fds) {
      const QString target = fd.section(' ', 1);
      QVERIFY2(target == "/dev/null" || target.isEmpty() || target.startsWith("pipe:") || target.endsWith("/xdg-open"),
               qPrintable(fd));
    }
    const QString env = "\n" + read("env");
    for (const char* wanted : {"PATH=", "HOME=", "LANG=C.UTF-8\n", "USER=someone\n"})
      QVERIFY2(env.contains(QString("\n") + wanted), wanted);
    QVERIFY2(!env.contains("M8_RUNS_OWN"), qPrintable(env));
    QCOMPARE(read("url"), QString("https://example.org/rules?variant=Turkish\n"));
  }
};

QTEST_MAIN(OpenLinkTest)
#include "openlink_test.moc"
