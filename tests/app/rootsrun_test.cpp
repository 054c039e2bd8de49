// The real program run by root with a user's home (sudo -E, or a sudo that
// keeps HOME), installed or as the user's portable copy: the run has the
// user's identity from its first step, so whatever the user does to the
// user's own names before or during the run, root's files stay as they
// were, nothing of root's reaches the user's files, and what the run makes
// is the user's. A plain user's run keeps its files wherever the system lets
// it. (The tests run as root; the user is nobody.)
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/window_fixture.h"
#include "core/otheruser_fixture.h"

namespace {

constexpr uid_t kUser = m8::testing::kOtherUser;
const QByteArray kRootsText = "root's own text, not for the user";

QByteArray Name(const QString& path) { return QFile::encodeName(path); }

// A folder of `owner`'s with `mode`, and the missing folders above it, made
// the same.
void FolderOf(const QString& path, uid_t owner, mode_t mode = 0755) {
  QStringList made;
  for (QString p = path; !QFileInfo::exists(p) && !QFileInfo(p).isSymLink(); p = QFileInfo(p).path()) made << p;
  QVERIFY(QDir().mkpath(path));
  for (const QString& p : made) {
    QCOMPARE(::chown(Name(p).constData(), owner, owner), 0);
    QCOMPARE(::chmod(Name(p).constData(), mode), 0);
  }
}

// A file of `owner`'s with `mode`.
void FileOf(const QString& path, const QByteArray& bytes, uid_t owner, mode_t mode) {
  WriteFile(path, bytes);
  QCOMPARE(::chown(Name(path).constData(), owner, owner), 0);
  QCOMPARE(::chmod(Name(path).constData(), mode), 0);
}

// Everything below a folder, by name: owner, mode, time and bytes.
QStringList Snapshot(const QString& top) {
  QStringList all;
  QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    if (::lstat(Name(path).constData(), &st) != 0) continue;
    all << path.mid(top.size()) + QStringLiteral(" %1 %2 %3 %4.%5 ")
                                      .arg(st.st_uid)
                                      .arg(st.st_mode)
                                      .arg(st.st_ino)
                                      .arg(st.st_mtim.tv_sec)
                                      .arg(st.st_mtim.tv_nsec) +
               (S_ISREG(st.st_mode) ? QString::fromUtf8(ReadFile(path)) : QString());
  }
  all.sort();
  return all;
}

// Everything below the user's home is the user's and holds nothing of root's.
void ExpectNothingOfRootsIn(const QString& home) {
  QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    QCOMPARE(::lstat(Name(path).constData(), &st), 0);
    QVERIFY2(st.st_uid == kUser, qPrintable(path));
    if (S_ISREG(st.st_mode)) QVERIFY2(!ReadFile(path).contains(kRootsText), qPrintable(path));
  }
}

// A program folder: the program itself, shared as installed (with the list
// of an install's files) or not, with the shipped variants.
void MakeProgramFolder(const QString& folder, bool installed, uid_t owner) {
  FolderOf(folder, owner);
  const QString program = folder + "/morventa8";
  QVERIFY(QFile::copy(M8_BIN_DIR "/morventa8", program));
  QCOMPARE(::chown(Name(program).constData(), owner, owner), 0);
  QCOMPARE(::chmod(Name(program).constData(), 0755), 0);
  if (installed) FileOf(folder + "/install_manifest.txt", "/usr/local/lib/morventa8/morventa8\n", owner, 0644);
}

// The user's settings in `folder`: no box at the start on the offscreen
// screen, no question at the end.
void UsersSettings(const QString& folder) {
  WriteSettings(folder, [](GameState& g) {
    g.Opt.SkinName = "Classic Small";
    g.Opt.BoardSizeCode = 0;
    g.Opt.ConfirmExit = 0;
    g.Opt.AutoSave = 1;
  });
  QCOMPARE(::chown(Name(folder + "/tavrin.ini").constData(), kUser, kUser), 0);
}

// The program of `folder` with `home` as HOME, offscreen; as the user when
// `asUser`, else as root; with `dataHome` as XDG_DATA_HOME where given, and
// `from` as its working folder where given.
void StartProgram(QProcess& p, const QString& folder, const QString& home, bool asUser = false,
                  const QString& dataHome = {}, const QString& from = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", home);
  for (const char* name :
       {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "DISPLAY", "XAUTHORITY"})
    env.remove(name);
  if (!dataHome.isEmpty()) env.insert("XDG_DATA_HOME", dataHome);
  if (!from.isEmpty()) p.setWorkingDirectory(from);
  p.setProcessEnvironment(env);
  if (asUser)
    p.setChildProcessModifier([] {
      const gid_t group = m8::testing::kOtherGroup;
      if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(kUser) != 0) ::_exit(127);
    });
  p.start(folder + "/morventa8", {});
  QVERIFY(p.waitForStarted(10000));
}

// Waits until the program has started (it waits for events, its window up
// or a box of start-up in front of it).
void WaitUntilStarted(QProcess& p) {
  QElapsedTimer clock;
  clock.start();
  while (!wait_test::WaitsForEvents(p.processId())) {
    QVERIFY2(p.state() == QProcess::Running, p.readAllStandardError().constData());
    QVERIFY2(clock.elapsed() < wait_test::kWaitMs, "the program did not start");
    QTest::qWait(50);
  }
}

// Ends the program as a logout does, and waits for its end (its exit code
// tells whether all was saved: here, where the user's links refuse root's
// run, not always).
void EndProgram(QProcess& p) {
  if (p.state() == QProcess::Running) QCOMPARE(::kill(static_cast<pid_t>(p.processId()), SIGTERM), 0);
  const bool ended = p.waitForFinished(wait_test::kWaitMs);
  if (!ended) p.kill();
  QVERIFY2(ended, "the program did not end");
  QCOMPARE(p.exitStatus(), QProcess::NormalExit);
}

// Runs `body` as the user, in a child process; whether it succeeded.
bool AsUser(const std::function<bool()>& body) {
  return m8::testing::ChildEnd(m8::testing::ForkAsOtherUser([&] { return body() ? 0 : 1; }), 60) == "0";
}

// Root's run of the program of `prog` with `home` as HOME, ended as a logout
// ends it once it has started, with `during` done meanwhile on the user's
// side: then `roots` is as it was and the home holds nothing of root's.
void RootsRunLeaves(const QString& prog, const QString& home, const QString& roots,
                    const std::function<void()>& during = {}) {
  const QStringList before = Snapshot(roots);
  QProcess p;
  StartProgram(p, prog, home);
  WaitUntilStarted(p);
  if (during) during();
  EndProgram(p);
  QCOMPARE(Snapshot(roots), before);
  ExpectNothingOfRootsIn(home);
}

// Files of root's, 0600, with root's text, in the folder `roots`, and links
// of the user's to them named as the user's files in `folder`.
void LinksToRootsFiles(const QString& folder, const QString& roots) {
  FolderOf(roots, 0, 0700);
  for (const QString name : {"tavrin.ini", "tavrin.rtg", "tavrin.sav", "tavrin.log"}) {
    FileOf(roots + "/" + name, kRootsText + " (" + name.toUtf8() + ")\n", 0, 0600);
    QVERIFY(QFile::link(roots + "/" + name, folder + "/" + name));
    QCOMPARE(::lchown(Name(folder + "/" + name).constData(), kUser, kUser), 0);
  }
}

}  // namespace

class RootsRunTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    if (::geteuid() != 0) QSKIP("a run of root's with another user's home takes root");
  }

  // Root runs the program with a user's home before the user has a data
  // folder: the data folder and everything the run leaves in it are the
  // user's, so that the user's own runs use and save them.
  void rootsRunWithAUsersHomeLeavesTheUsersFiles() {
    QTemporaryDir top;
    const QString prog = top.path() + "/program", home = top.path() + "/home";
    QCOMPARE(::chmod(Name(top.path()).constData(), 0755), 0);
    MakeProgramFolder(prog, true, 0);
    FolderOf(home, kUser);
    const QString data = home + "/.local/share/Morventa8";
    QProcess p;
    StartProgram(p, prog, home);
    WaitUntilStarted(p);
    EndProgram(p);
    ExpectNothingOfRootsIn(home);
    for (const char* name : {"tavrin.ini", "tavrin.rtg", "tavrin.sav", "tavrin.log", "variants/uservariants"})
      QVERIFY2(QFileInfo::exists(data + "/" + name), name);
  }

  // The user has placed links to files of root's, which the user can
  // neither read nor write, at the names the run reads, writes and copies
  // to: the user's files in the program folder (taken over at a first
  // start), those of the data folder and the names they are set aside
  // under, and Qt's own settings file. Root's files stay as they were, byte
  // for byte, and nothing in the home is root's or holds root's text.
  void rootsRunWithAUsersHomeFollowsNoLinkOfTheUsers_data() {
    QTest::addColumn<bool>("installed");
    QTest::newRow("program folder of the user's") << false;
    QTest::newRow("installed") << true;
  }

  void rootsRunWithAUsersHomeFollowsNoLinkOfTheUsers() {
    QFETCH(bool, installed);
    QTemporaryDir top;
    QCOMPARE(::chmod(Name(top.path()).constData(), 0755), 0);
    const QString home = top.path() + "/home", secrets = top.path() + "/root only";
    FolderOf(home, kUser);
    FolderOf(secrets, 0, 0700);
    const QString data = home + "/.local/share/Morventa8";
    const QString prog = installed ? top.path() + "/program" : home + "/morventa8";
    MakeProgramFolder(prog, installed, installed ? 0 : kUser);
    FolderOf(data, kUser);
    int planted = 0;
    const auto plant = [&](const QString& where, const QString& name) {
      const QString file = secrets + "/" + QString::number(planted++);
      FileOf(file, kRootsText + " (" + name.toUtf8() + ")\n", 0, 0600);
      FolderOf(where, kUser);
      QVERIFY(QFile::link(file, where + "/" + name));
      QCOMPARE(::lchown(Name(where + "/" + name).constData(), kUser, kUser), 0);
    };
    for (const QString name : {"tavrin.ini", "tavrin.rtg", "tavrin.sav", "tavrin.log"}) {
      if (!installed) plant(prog, name);
      if (installed || name != "tavrin.ini") plant(data, name);
    }
    for (const QString name : {"tavrin.ini.bad", "tavrin.rtg.bad", "diagram.html", "domoves.tvn",
                               "tavrin.ini.000000000000.tmp", "tavrin.sav.000000000000.tmp"})
      plant(data, name);
    plant(home + "/.config", "QtProject.conf");
    RootsRunLeaves(prog, home, secrets);
  }

  // The user's data folder is a link to a folder of root's when root's run
  // starts: the run keeps nothing there, and the folder stays as it was.
  void rootsRunWithAUsersHomeKeepsNothingWhereTheDataFolderLinksToRoots() {
    QTemporaryDir top;
    QCOMPARE(::chmod(Name(top.path()).constData(), 0755), 0);
    const QString prog = top.path() + "/program", home = top.path() + "/home", roots = top.path() + "/root's";
    MakeProgramFolder(prog, true, 0);
    FolderOf(home + "/.local/share", kUser);
    FolderOf(roots, 0);
    FileOf(roots + "/tavrin.ini", "root's own settings\n", 0, 0600);
    FileOf(roots + "/tavrin.log", "root's own log\n", 0, 0644);
    const QString data = home + "/.local/share/Morventa8";
    QVERIFY(QFile::link(roots, data));
    QCOMPARE(::lchown(Name(data).constData(), kUser, kUser), 0);
    RootsRunLeaves(prog, home, roots);
  }

  // While root's run is up (its window, or the box of a first start with a
  // data folder the user has just deleted), the user's helper turns the
  // data folder, or the folder above it, into a link to a folder of root's.
  // At the session end root's files stay as they were, and the user's files
  // get nothing of them.
  void aFolderTurnedIntoALinkDuringRootsRunLeavesRootsFiles_data() {
    QTest::addColumn<QString>("swapped");  // below the home
    QTest::addColumn<QString>("below");    // from the folder swapped to the data folder
    QTest::addColumn<bool>("firstStart");
    QTest::newRow("data folder") << ".local/share/Morventa8" << "" << false;
    QTest::newRow("folder above it") << ".local/share" << "Morventa8" << false;
    QTest::newRow("data folder, at the first-start box") << ".local/share/Morventa8" << "" << true;
  }

  void aFolderTurnedIntoALinkDuringRootsRunLeavesRootsFiles() {
    QFETCH(QString, swapped);
    QFETCH(QString, below);
    QFETCH(bool, firstStart);
    QTemporaryDir top;
    QCOMPARE(::chmod(Name(top.path()).constData(), 0755), 0);
    const QString prog = top.path() + "/program", home = top.path() + "/home", roots = top.path() + "/root's";
    MakeProgramFolder(prog, true, 0);
    const QString data = home + "/.local/share/Morventa8";
    FolderOf(firstStart ? home + "/.local/share" : data, kUser);
    if (!firstStart) UsersSettings(data);
    const QString inside = below.isEmpty() ? roots : roots + "/" + below;
    FolderOf(inside, 0);
    for (const char* name : {"tavrin.ini", "tavrin.rtg", "tavrin.sav", "tavrin.log"})
      FileOf(inside + "/" + name, kRootsText + " (" + name + ")\n", 0, 0600);
    const QString name = home + "/" + swapped;
    RootsRunLeaves(prog, home, roots, [&] {
      QVERIFY(AsUser([&] {
        const QString moved = name + " moved";
        return (!QFileInfo::exists(name) || ::rename(Name(name).constData(), Name(moved).constData()) == 0) &&
               ::symlink(Name(roots).constData(), Name(name).constData()) == 0;
      }));
    });
  }

  // While root's run starts, again and again, the user's helper keeps
  // exchanging the data folder with a link to a second install's program
  // folder of root's (root's files, and the entries an earlier version
  // linked into data folders). Nothing of root's is changed or deleted, and
  // the user's files get nothing of root's.
  void exchangesDuringStartLeaveRootsFiles() {
    QTemporaryDir top;
    QCOMPARE(::chmod(Name(top.path()).constData(), 0755), 0);
    const QString prog = top.path() + "/program", home = top.path() + "/home", roots = top.path() + "/second install";
    MakeProgramFolder(prog, true, 0);
    const QString share = home + "/.local/share", data = share + "/Morventa8";
    FolderOf(data, kUser);
    UsersSettings(data);
    FolderOf(roots, 0);
    for (const char* name : {"tavrin.ini", "tavrin.sav", "tavrin.rtg"})
      FileOf(roots + "/" + name, kRootsText + " (" + name + ")\n", 0, 0600);
    for (const char* name : {"books", "skins", "sounds", "pieces", "opening.pdn"}) {
      QVERIFY(QFile::link(top.path() + "/gone/" + name, roots + "/" + name));
    }
    QVERIFY(QFile::link(roots, share + "/link"));
    QCOMPARE(::lchown(Name(share + "/link").constData(), kUser, kUser), 0);
    const QStringList before = Snapshot(roots);
    const QByteArray one = Name(data), other = Name(share + "/link");
    const pid_t helper = m8::testing::ForkAsOtherUser([&] {
      for (;;) ::renameat2(AT_FDCWD, one.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE);
      return 0;
    });
    QVERIFY(helper > 0);
    for (int run = 0; run < 8; ++run) {
      QProcess p;
      StartProgram(p, prog, home);
      WaitUntilStarted(p);
      EndProgram(p);
    }
    ::kill(helper, SIGKILL);
    QCOMPARE(QString::fromStdString(m8::testing::ChildEnd(helper)), QString("ended by signal 9"));
    QCOMPARE(Snapshot(roots), before);
    ExpectNothingOfRootsIn(home);
  }

  // Root's run whose folders no single user holds: a shared sticky home (a
  // kiosk account), where the user, while the run starts, makes the data
  // folder with links to root's files (held open by a named pipe left as
  // the user's font settings, which the start reads), with the file dialog's
  // settings a link to a file of root's; or a data home of root's that a
  // group of others may write, whose member swaps the data folder for a
  // link to root's files during the run. The run does not start, saying why
  // in one line, and root's files stay as they were, byte for byte.
  void rootsRunDoesNotStartWhereNoSingleUserHoldsItsFolders_data() {
    QTest::addColumn<bool>("kiosk");
    QTest::newRow("a shared sticky home") << true;
    QTest::newRow("a data home a group of others may write") << false;
  }

  void rootsRunDoesNotStartWhereNoSingleUserHoldsItsFolders() {
    QFETCH(bool, kiosk);
    QTemporaryDir top;
    QCOMPARE(::chmod(Name(top.path()).constData(), 0755), 0);
    const QString prog = top.path() + "/program", roots = top.path() + "/root's", shared = top.path() + "/shared";
    MakeProgramFolder(prog, true, 0);
    const QString home = top.path() + (kiosk ? "/kiosk" : "/root's home");
    FolderOf(home, 0, kiosk ? 01777 : 0700);
    QString data = home + "/.local/share/Morventa8";
    FolderOf(roots, 0, 0700);
    for (const char* name : {"tavrin.ini", "tavrin.rtg", "tavrin.sav", "tavrin.log", "QtProject.conf"})
      FileOf(roots + "/" + name, kRootsText + " (" + name + ")\n", 0, 0600);
    const QString fontSettings = home + "/.config/fontconfig/fonts.conf";
    if (kiosk) {
      FolderOf(home + "/.config/fontconfig", kUser);
      QCOMPARE(::mkfifo(Name(fontSettings).constData(), 0644), 0);
      QCOMPARE(::chown(Name(fontSettings).constData(), kUser, kUser), 0);
      QVERIFY(QFile::link(roots + "/QtProject.conf", home + "/.config/QtProject.conf"));
      QCOMPARE(::lchown(Name(home + "/.config/QtProject.conf").constData(), kUser, kUser), 0);
    } else {
      FolderOf(shared, 0, 0775);
      QCOMPARE(::chown(Name(shared).constData(), 0, m8::testing::kOtherGroup), 0);
      QCOMPARE(::chmod(Name(shared).constData(), 02775), 0);
      data = shared + "/Morventa8";
      FolderOf(data, 0);
      UsersSettings(data);
      QCOMPARE(::chown(Name(data + "/tavrin.ini").constData(), 0, 0), 0);
    }
    const QStringList before = Snapshot(roots);
    QProcess p;
    StartProgram(p, prog, home, false, kiosk ? QString() : shared);
    const pid_t run = static_cast<pid_t>(p.processId());
    const QByteArray fifo = Name(fontSettings), dataName = Name(data), rootsName = Name(roots);
    // The user's side: as the run reads the font settings, the data folder
    // appears, with links to root's files; the settings are given as often
    // as the run reads them, until it has ended.
    const pid_t helper = m8::testing::ForkAsOtherUser([&] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      bool planted = false;
      while (kiosk && (::kill(run, 0) == 0 || errno == EPERM) && std::chrono::steady_clock::now() < deadline) {
        const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (writer < 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          continue;
        }
        if (!planted) {
          QDir().mkpath(QFile::decodeName(dataName));
          for (const char* name : {"tavrin.ini", "tavrin.rtg", "tavrin.sav", "tavrin.log"})
            if (::symlink((rootsName + "/" + name).constData(), (dataName + "/" + name).constData()) != 0) return 1;
          planted = true;
        }
        const char settings[] = "<fontconfig></fontconfig>\n";
        const bool written = ::write(writer, settings, sizeof settings - 1) > 0;
        ::close(writer);
        if (!written) return 2;
      }
      return 0;
    });
    QVERIFY(helper > 0);
    QElapsedTimer clock;
    clock.start();
    while (p.state() == QProcess::Running && !wait_test::WaitsForEvents(p.processId()) &&
           clock.elapsed() < wait_test::kWaitMs)
      QTest::qWait(20);
    const bool started = p.state() == QProcess::Running;
    if (started && !kiosk) {
      // The group's member swaps the data folder for a link to root's.
      QVERIFY(AsUser([&] {
        return ::rename(dataName.constData(), (dataName + " moved").constData()) == 0 &&
               ::symlink(rootsName.constData(), dataName.constData()) == 0;
      }));
    }
    if (started) EndProgram(p);
    QCOMPARE(QString::fromStdString(m8::testing::ChildEnd(helper, 60)), QString("0"));
    QCOMPARE(Snapshot(roots), before);
    QVERIFY2(!started, "the program started");
    QCOMPARE(p.exitCode(), 1);
    const QByteArray said = p.readAllStandardError().trimmed();
    QVERIFY2(said.contains("does not start") && !said.contains('\n'), said.constData());
    QVERIFY2(said.contains(kiosk ? "every user" : "group"), said.constData());
  }

  // Root's run with a data home it must follow as the system does: relative,
  // started from a folder of the user's (a relative data home is not one:
  // root's own home keeps the files), or through the user's link in a
  // sticky folder and "..", which leads to a folder of the user's (the run is
  // the user's). Where the user has linked the data folder's files to root's,
  // root's files stay as they were, byte for byte.
  void rootsRunUsesTheFoldersItFollowed_data() {
    QTest::addColumn<bool>("relative");
    QTest::newRow("a relative data home") << true;
    QTest::newRow("a data home through the user's link and ..") << false;
  }

  void rootsRunUsesTheFoldersItFollowed() {
    QFETCH(bool, relative);
    QTemporaryDir top;
    QCOMPARE(::chmod(Name(top.path()).constData(), 0755), 0);
    const QString prog = top.path() + "/program", home = top.path() + "/root's home", roots = top.path() + "/root's";
    const QString users = top.path() + "/user's", sticky = top.path() + "/sticky";
    MakeProgramFolder(prog, true, 0);
    FolderOf(home, 0, 0700);
    FolderOf(users + "/data/Morventa8", kUser);
    LinksToRootsFiles(users + "/data/Morventa8", roots);
    QString dataHome = "data";
    if (!relative) {
      FolderOf(sticky, 0, 01777);
      QVERIFY(QFile::link(users + "/data/inner", sticky + "/link"));
      QCOMPARE(::lchown(Name(sticky + "/link").constData(), kUser, kUser), 0);
      FolderOf(users + "/data/inner", kUser);
      dataHome = sticky + "/link/..";
    }
    const QStringList before = Snapshot(roots);
    QProcess p;
    StartProgram(p, prog, home, false, dataHome, users);
    WaitUntilStarted(p);
    EndProgram(p);
    QCOMPARE(Snapshot(roots), before);
    // A relative data home: root's run kept its files in root's own home.
    if (relative) QVERIFY(QFileInfo::exists(home + "/.local/share/Morventa8/tavrin.ini"));
  }

  // A plain user whose home is a shared folder of root's (a kiosk account,
  // HOME=/tmp) keeps settings, rating and game there, as the system lets the
  // user write there.
  void aPlainUserKeepsFilesInAHomeOfRoots() {
    QTemporaryDir top;
    QCOMPARE(::chmod(Name(top.path()).constData(), 0755), 0);
    const QString prog = top.path() + "/program", home = top.path() + "/kiosk";
    MakeProgramFolder(prog, true, 0);
    FolderOf(home, 0, 01777);
    QProcess p;
    StartProgram(p, prog, home, true);
    WaitUntilStarted(p);
    EndProgram(p);
    const QString data = home + "/.local/share/Morventa8";
    for (const char* name : {"tavrin.ini", "tavrin.rtg", "tavrin.sav"}) {
      const QFileInfo file(data + "/" + name);
      QVERIFY2(file.exists() && file.ownerId() == kUser, name);
    }
  }
};

QTEST_MAIN(RootsRunTest)
#include "rootsrun_test.moc"
