// Start-up in a temporary program folder: the settings written, the window's state, skins, variants and the folders it writes to.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QSettings>

#include "app/window_fixture.h"
#include "core/fileio.h"
#include "core/files/rating.h"
#include "core/game/helpwindows.h"
#include "core/rules/notation.h"

namespace {

// The variant and skin a settings file names.
std::pair<std::string, std::string> ChosenVariantAndSkin(const QString& settingsFile) {
  GameState g;
  SetDefaultSettings(g);
  ParseSettingsText(g, ReadFile(settingsFile).toStdString());
  return {g.Rules.Variant, g.Opt.SkinName};
}

// The run sees `home` as its home, as a new program started with HOME set
// to it would: Qt's settings under it too. All is as it was once it ends.
class RunWithHome {
 public:
  explicit RunWithHome(const QString& home)
      : home_(qgetenv("HOME")), xdg_(qgetenv("XDG_CONFIG_HOME")),
        settings_(QFileInfo(QSettings(QSettings::UserScope, "QtProject").fileName()).absolutePath()) {
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_CONFIG_HOME");
    SetSettingsFolder(home + "/.config");
  }
  ~RunWithHome() {
    qputenv("HOME", home_);
    if (!xdg_.isNull()) qputenv("XDG_CONFIG_HOME", xdg_);
    SetSettingsFolder(settings_);
  }
  RunWithHome(const RunWithHome&) = delete;
  RunWithHome& operator=(const RunWithHome&) = delete;

  // The folder Qt's settings go to now.
  static QString SettingsFolder() {
    return QFileInfo(QSettings(QSettings::UserScope, "QtProject").fileName()).absolutePath();
  }

 private:
  static void SetSettingsFolder(const QString& folder) {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, folder);
  }
  QByteArray home_, xdg_;
  QString settings_;
};

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void coldStartWritesDefaultSettings() {
    QTemporaryDir dir;
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    QVERIFY(!w->startupFailed());
    QCOMPARE(QString::fromLatin1(ReadFile(dir.path() + "/tavrin.ini")), DefaultSettingsText());
    QVERIFY(boxes.messages.isEmpty());
    QCOMPARE(w->state().Rating.UserRating, 1200);
    QVERIFY(ReadFile(dir.path() + "/tavrin.log").startsWith("\r\nMorventa8 1.58   "));
  }

  void logThatCannotBeOpenedIsReportedOnce() {
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.path() + "/tavrin.log"));  // a folder where the log should be
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    QVERIFY(!w->startupFailed());
    QCOMPARE(boxes.messages.size(), 1);
    QVERIFY2(boxes.messages[0].contains("tavrin.log"), qPrintable(boxes.messages[0]));
    QCOMPARE(w->variantNameLabel()->text(), QStringLiteral("American Checkers"));
  }

  void windowAfterStartup() {
    QTemporaryDir dir;
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Morventa8 1.58"));
    QCOMPARE(w->variantNameLabel()->text(), QStringLiteral("American Checkers"));
    QCOMPARE(w->strengthLabel()->text(), QStringLiteral("Strength: 9   Time: 2 sec"));
    QCOMPARE(w->statusPanel(1)->text(), QStringLiteral("Black moves"));
    QCOMPARE(w->topSideLabel()->text(), QStringLiteral("Black"));
    QCOMPARE(w->bottomSideLabel()->text(), QStringLiteral("White"));
    QCOMPARE(w->topCountLabel()->text(), QStringLiteral("12"));
    QCOMPARE(w->bottomCountLabel()->text(), QStringLiteral("12"));
    CommandSurface* c = w->commands();
    QVERIFY(c->entry("Cplayer")->isChecked());
    QVERIFY(!c->entry("Pplayer")->isChecked());
    QVERIFY(!c->entry("mnu_Play_Ccomputer")->isChecked());
    QVERIFY(c->button(19)->isChecked());
    QVERIFY(!c->button(20)->isChecked() && !c->button(21)->isChecked());
    QVERIFY(c->entry("mnu_Board_Notation_Chess")->isChecked());
    QVERIFY(c->entry("calculation")->isChecked());
    // Connected commands are live; the ones whose operations are not there
    // yet stay off.
    QVERIFY(c->entry("Exit")->isEnabled());
    QVERIFY(c->entry("Turn")->isEnabled());
    QVERIFY(c->button(27)->isEnabled());
    QVERIFY(c->entry("New1")->isEnabled());
    QVERIFY(c->button(7)->isEnabled());
    QCOMPARE(c->button(8)->data().toString(), QStringLiteral("Cancel"));
    QCOMPARE(c->button(8)->text(), QStringLiteral("Cancel Computing"));
    QVERIFY(c->button(3) == nullptr);  // a separator
  }

  void startsFromSavedPlayModeAndNotation_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<bool>("drawEnabled");
    QTest::addColumn<bool>("hintEnabled");
    QTest::newRow("player-computer") << 0 << "Cplayer" << 19 << true << true;
    QTest::newRow("player-player") << 1 << "Pplayer" << 20 << false << true;
    QTest::newRow("computer-computer starts as player-computer") << 2 << "Cplayer" << 19 << true << true;
  }

  void startsFromSavedPlayModeAndNotation() {
    QFETCH(int, mode);
    QFETCH(QString, checked);
    QFETCH(int, pressed);
    QFETCH(bool, drawEnabled);
    QFETCH(bool, hintEnabled);
    QTemporaryDir dir;
    WriteSettings(dir.path(), [&](GameState& g) {
      g.Opt.PlayMode = mode;
      g.Opt.Notation = 1;
    });
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    CommandSurface* c = w->commands();
    QVERIFY(c->entry(checked)->isChecked());
    QVERIFY(c->button(pressed)->isChecked());
    QCOMPARE(c->entryWanted("Offerdraw"), drawEnabled);
    QCOMPARE(c->entryWanted("Hint"), hintEnabled);
    QVERIFY(c->entry("mnu_Board_Notation_Checkers")->isChecked());
    QVERIFY(!c->entry("mnu_Board_Notation_Chess")->isChecked());
  }

  void partialSkinShowsTheBuiltinPicturesItDoesNotName() {
    QTemporaryDir dir;
    QImage red(54, 54, QImage::Format_RGB32);
    red.fill(QColor(200, 10, 10));
    QDir().mkpath(dir.path() + "/Skins/Test");
    QVERIFY(red.save(dir.path() + "/Skins/Test/dark.png"));
    WriteFile(dir.path() + "/skins/Test.ini", "BoardCustomSize=0\r\ndark_square=dark.png\r\nEND\r\n");
    WriteSettings(dir.path(), [](GameState& g) { g.Opt.SkinName = "Test"; });
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    QCOMPARE(w->state().Opt.BoardSizeCode, 4);
    QCOMPARE(w->board()->picture(24), 46);  // cell 58, dark and empty
    QCOMPARE(w->pictures().at(46).toImage().pixelColor(5, 5), QColor(200, 10, 10));
    QCOMPARE(w->board()->squareRect(0).size(), QSize(Px(568, 15), Px(568, 15)));  // small layout
    // The skin names one picture: the pieces and the rest come from the
    // built-in small set, and one message names what is missing.
    QCOMPARE(boxes.messages.size(), 1);
    QVERIFY2(boxes.messages[0].contains("light_square, dark_black_king") &&
                 boxes.messages[0].contains("light_white_man") && !boxes.messages[0].contains("dark_square"),
             qPrintable(boxes.messages[0]));
    ReferencePictures builtin;
    for (int k = 0; k < 64; ++k) {
      const int index = w->board()->picture(k);
      QVERIFY(index >= 46 && index <= 60);
      QVERIFY2(!w->pictures().at(index).isNull(), qPrintable(QString::number(k)));
    }
    QCOMPARE(w->board()->picture(7), 51);  // a white man on a dark square
    QCOMPARE(w->pictures().at(51).toImage(),
             builtin.at(PictureIndex(PieceStyle::Small, SquareContent::WhiteMan, true)).toImage());
    QCOMPARE(w->pictures().at(55).toImage(), builtin.at(IconIndex(PieceStyle::Small, SquareContent::BlackKing)).toImage());
  }

  void shippedSkinsLoad() {
    const QStringList skins = QDir(M8_DATA_DIR "/skins").entryList({"*.ini"}, QDir::Files);
    for (const QString& file : skins) {
      QTemporaryDir dir;
      const QString name = QFileInfo(file).completeBaseName();
      QVERIFY(QFile::copy(QStringLiteral(M8_DATA_DIR "/skins/") + file, dir.path() + "/skins/" + file) ||
              (QDir().mkpath(dir.path() + "/skins") &&
               QFile::copy(QStringLiteral(M8_DATA_DIR "/skins/") + file, dir.path() + "/skins/" + file)));
      QDir().mkpath(dir.path() + "/skins/" + name);
      for (const QString& pic : QDir(M8_DATA_DIR "/skins/" + name).entryList(QDir::Files))
        QVERIFY(QFile::copy(M8_DATA_DIR "/skins/" + name + "/" + pic, dir.path() + "/skins/" + name + "/" + pic));
      WriteSettings(dir.path(), [&](GameState& g) { g.Opt.SkinName = name.toStdString(); });
      Boxes boxes;
      auto w = Start(dir.path(), boxes);
      QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.messages.join("\n")));
      QCOMPARE(w->state().Opt.BoardSizeCode, 4);
      for (int k = 0; k < 64; ++k) QVERIFY(!w->pictures().at(w->board()->picture(k)).isNull());
      if (qEnvironmentVariableIsSet("M8_SHOT")) w->grab().save(qEnvironmentVariable("M8_SHOT") + "/" + name + ".png");
    }
  }

  void badSkinFallsBackToClassicMedium_data() {
    QTest::addColumn<QByteArray>("skinFile");
    QTest::addColumn<QByteArray>("picture");
    QTest::newRow("no skin file") << QByteArray() << QByteArray();
    QTest::newRow("no END line") << QByteArray("BoardCustomSize=1\r\n END\r\n") << QByteArray();
    QTest::newRow("missing picture") << QByteArray("dark_square=none.png\r\nEND\r\n") << QByteArray();
    QTest::newRow("unreadable picture") << QByteArray("dark_square=bad.png\r\nEND\r\n") << QByteArray("not a picture");
  }

  void badSkinFallsBackToClassicMedium() {
    QFETCH(QByteArray, skinFile);
    QFETCH(QByteArray, picture);
    QTemporaryDir dir;
    if (!skinFile.isEmpty()) WriteFile(dir.path() + "/skins/Broken.ini", skinFile);
    if (!picture.isEmpty()) WriteFile(dir.path() + "/Skins/Broken/bad.png", picture);
    WriteSettings(dir.path(), [](GameState& g) { g.Opt.SkinName = "Broken"; });
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    QVERIFY(!w->startupFailed());
    QCOMPARE(boxes.messages.size(), 1);
    QVERIFY(boxes.messages[0].startsWith("Error|"));
    QCOMPARE(w->state().Opt.SkinName, std::string("Classic Medium"));
    QCOMPARE(w->state().Opt.BoardSizeCode, 2);
    QCOMPARE(w->board()->picture(24), 31);
  }

  // The settings name a variant whose file cannot be read: a broken file,
  // or a name no file can have, with the rules of Turkish Checkers. The
  // window shows the built-in game whole: its name, the twelve men a side on
  // the dark squares and Black's seven opening moves.
  void unreadableVariantStartsTheBuiltInGame_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("says");
    QTest::newRow("broken file") << "Turkish Checkers" << "Turkish Checkers.ini', line 2";
    QTest::newRow("no file name") << "../x" << "\"../x\" is not a variant name";
  }
  void unreadableVariantStartsTheBuiltInGame() {
    QFETCH(QString, name);
    QFETCH(QString, says);
    QTemporaryDir dir;
    CopyShipped("variants", dir.path());
    const QString turkish = dir.path() + "/variants/Turkish Checkers.ini";
    WriteFile(turkish, "; broken\r\nMaxCapMove=7\r\n" + ReadFile(turkish));
    WriteSettings(dir.path(), [&name](GameState& g) {
      // The rules of Turkish Checkers, as the settings keep them.
      g.Rules.PiecesOnBlack = 2;
      g.Rules.BlackStarts = 0;
      g.Rules.MovementStrings = {"W;N;E W;N;E", "W;N;E W;N;E", "N;E;S;W N;E;S;W", "N;E;S;W N;E;S;W"};
      g.Rules.Variant = name.toStdString();
    });
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    QVERIFY(!w->startupFailed());
    QCOMPARE(boxes.messages.size(), 1);
    QVERIFY2(boxes.messages[0].contains(says), qPrintable(boxes.messages[0]));
    QVERIFY2(boxes.messages[0].contains("American Checkers"), qPrintable(boxes.messages[0]));
    QCOMPARE(w->variantNameLabel()->text(), QStringLiteral("American Checkers"));
    const GameState& g = w->state();
    QVERIFY(g.Rules == RuleSet{});
    QCOMPARE(QString::fromStdString(BoardToSetupString(g.board)),
             QStringLiteral("1010101001010101101010100000000000000000020202022020202002020202"));
    QCOMPARE(g.P.SideToMove, -1);
    QCOMPARE(w->legalMoves()->count(), 7);
  }

  void readOnlyProgramFolderWritesToUserData() {
    QStandardPaths::setTestModeEnabled(true);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir(data).removeRecursively();
    Boxes boxes;
    {
      auto w = Start("/proc", boxes);  // not writable, not even for root
      QCOMPARE(w->redirectedFolder(), data);
      QCOMPARE(QString::fromStdString(w->state().ProgramFolder), QStringLiteral("/proc"));
      QCOMPARE(QString::fromStdString(w->state().UserFolder), data);
      QCOMPARE(boxes.messages.size(), 1);
      QVERIFY(boxes.messages[0].contains(data));
      QVERIFY(QFile::exists(data + "/tavrin.ini"));
    }
    QDir(data).removeRecursively();
    QStandardPaths::setTestModeEnabled(false);
  }

  void readOnlyInstallKeepsTheUsersFiles() {
    // A program folder the program may not write, holding the user's files
    // from before: the first start takes them over and says so once.
    QTemporaryDir prog, user;
    const QString data = user.path() + "/Morventa8";
    WriteSettings(prog.path(), [](GameState& g) {
      g.Opt.Weakness = 6;
      g.Opt.ConfirmExit = 0;
    });
    WriteFile(prog.path() + "/tavrin.rtg", QByteArray::fromStdString(RatingFileText(1433)));
    WriteFile(prog.path() + "/tavrin.log", "\r\nMorventa8 1.58   an earlier run\r\n");
    QFile::setPermissions(prog.path() + "/tavrin.rtg", QFile::ReadOwner);
    const QByteArray settingsBefore = ReadFile(prog.path() + "/tavrin.ini");
    auto readOnly = [&](MainWindowOptions& o) {
      o.folderWritable = [&](const QString& f) { return f != prog.path(); };
      o.userDataFolder = data;
    };
    Boxes boxes;
    {
      auto w = Start(prog.path(), boxes, 15, readOnly);
      QVERIFY(!w->startupFailed());
      QCOMPARE(w->redirectedFolder(), data);
      QCOMPARE(w->state().Opt.Weakness, 6);
      QCOMPARE(w->state().Rating.UserRating, 1433);
      QCOMPARE(w->strengthLabel()->text(), QStringLiteral("Strength: 4   Time: 2 sec"));
      QCOMPARE(boxes.messages.size(), 1);
      QVERIFY2(boxes.messages[0].contains(data) && boxes.messages[0].contains(prog.path()), qPrintable(boxes.messages[0]));
      QVERIFY(ReadFile(data + "/tavrin.log").startsWith("\r\nMorventa8 1.58   an earlier run\r\n"));
      w->state().Opt.Weakness = 3;
      w->state().Rating.UserRating = 1450;
      w->onExitRequested();
    }
    // Nothing was written into the program folder.
    QCOMPARE(ReadFile(prog.path() + "/tavrin.ini"), settingsBefore);
    QVERIFY(!QFile::exists(prog.path() + "/tavrin.sav"));
    QCOMPARE(QFile::permissions(data + "/tavrin.rtg") & QFile::WriteOwner, QFile::WriteOwner);
    // The next start reads the data folder and asks nothing.
    boxes.messages.clear();
    {
      auto w = Start(prog.path(), boxes, 15, readOnly);
      QCOMPARE(w->state().Opt.Weakness, 3);
      QCOMPARE(w->state().Rating.UserRating, 1450);
      QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.messages.join("\n")));
    }
  }

  void movedReadOnlyInstallKeepsWorking() {
    // A read-only install used once, then moved (an upgrade, a new place):
    // the shipped data is read where the program stands now, the user's own
    // files and variants stay in the data folder.
    QTemporaryDir root, user;
    const QString first = root.path() + "/morventa8", moved = root.path() + "/morventa8-new";
    const QString data = user.path() + "/Morventa8";
    CopyShipped("variants", first);
    CopyShipped("skins", first);
    CopyShipped("skins/Walnut", first);
    WriteSettings(first, [](GameState& g) {
      g.Rules.Variant = "Pool Checkers";
      g.Opt.SkinName = "Walnut";
      g.Opt.ConfirmExit = 0;
    });
    auto readOnly = [&](MainWindowOptions& o) {
      o.folderWritable = [&](const QString& f) { return f != first && f != moved; };
      o.userDataFolder = data;
    };
    Boxes boxes;
    {
      auto w = Start(first, boxes, 15, readOnly);
      QCOMPARE(w->state().Rules.Variant, std::string("Pool Checkers"));
      w->onExitRequested();
    }
    QVERIFY(QDir().rename(first, moved));
    boxes.messages.clear();
    {
      auto w = Start(moved, boxes, 15, readOnly);
      GameState& g = w->state();
      QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.messages.join("\n")));
      QCOMPARE(g.Rules.Variant, std::string("Pool Checkers"));
      QCOMPARE(g.Opt.SkinName, std::string("Walnut"));
      QCOMPARE(g.Opt.BoardSizeCode, 4);
      const auto classic = PdnVariantNames(g);
      QVERIFY(std::find(classic.begin(), classic.end(), "Pool Checkers") != classic.end());
      // A variant of the user's own goes where the User list reads.
      QVERIFY(QFile::copy(moved + "/variants/Pool Checkers.ini", data + "/variants/uservariants/My Pool.ini"));
      g.Opt.UseClassic = 0;
      QCOMPARE(PdnVariantNames(g), std::vector<std::string>{"My Pool"});
      g.Opt.UseClassic = 1;
      w->onExitRequested();
    }
    QCOMPARE(ChosenVariantAndSkin(data + "/tavrin.ini"), std::make_pair(std::string("Pool Checkers"), std::string("Walnut")));
  }

  // Which program folders keep the user's files, judged without a stand-in
  // for the write test: an installed one (its install left the list of its
  // files there), one its owner marked read-only and another user's never
  // do, even when the program could create a file there, as root always
  // can. A portable folder of the user's own that the user can write does.
  void sharedProgramFoldersKeepNoUsersFiles_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("othersOpenToAll");
    QTest::addColumn<bool>("keepsUsersFiles");
    QTest::newRow("installed") << true << false << false << false;
    QTest::newRow("marked read-only") << false << true << false << false;
    QTest::newRow("another user's, open to all") << false << false << true << false;
    QTest::newRow("portable") << false << false << false << true;
  }

  void sharedProgramFoldersKeepNoUsersFiles() {
    QFETCH(bool, installed);
    QFETCH(bool, readOnly);
    QFETCH(bool, othersOpenToAll);
    QFETCH(bool, keepsUsersFiles);
    if (othersOpenToAll && ::geteuid() != 0) QSKIP("giving a folder to another user takes root");
    QTemporaryDir prog, user;
    const QString data = user.path() + "/Morventa8";
    if (installed) WriteFile(prog.path() + "/install_manifest.txt", "/usr/local/lib/morventa8/morventa8\n");
    const QFile::Permissions open = QFile::permissions(prog.path());
    const QFile::Permissions writes = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    if (readOnly) QVERIFY(QFile::setPermissions(prog.path(), open & ~writes));
    if (othersOpenToAll) {
      QVERIFY(QFile::setPermissions(prog.path(), open | writes | QFile::ExeGroup | QFile::ExeOther));
      QCOMPARE(::chown(QFile::encodeName(prog.path()).constData(), 65534, 65534), 0);  // nobody's
    }
    const QStringList before = QDir(prog.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    Boxes boxes;
    {
      auto w = Start(prog.path(), boxes, 15, [&](MainWindowOptions& o) { o.userDataFolder = data; });
      QVERIFY(!w->startupFailed());
      QCOMPARE(w->redirectedFolder(), keepsUsersFiles ? QString() : data);
      w->onExitRequested();
    }
    const QStringList after = QDir(prog.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QFile::setPermissions(prog.path(), open);
    const QString home = keepsUsersFiles ? prog.path() : data;
    for (const char* name : {"tavrin.ini", "tavrin.rtg", "tavrin.sav", "tavrin.log"})
      QVERIFY2(QFile::exists(home + "/" + name), name);
    if (keepsUsersFiles) {
      QVERIFY(!QFile::exists(data));
    } else {
      QCOMPARE(after, before);
      QCOMPARE(boxes.messages.size(), 1);
      QVERIFY2(boxes.messages[0].contains(data), qPrintable(boxes.messages[0]));
    }
  }

  // A program folder that keeps no user's files, and a data folder that
  // cannot be made (its place is under a plain file, as a home folder that
  // is none leaves it): nothing is written into the program folder, not even
  // by root, who could write there. One message at the start names the data
  // folder and says that nothing is kept; the end adds none.
  void noDataFolderKeepsNothingInTheProgramFolder_data() {
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed") << true;
    QTest::newRow("read-only") << false;
  }

  void noDataFolderKeepsNothingInTheProgramFolder() {
    QFETCH(bool, installed);
    QTemporaryDir prog, user;
    if (installed) WriteFile(prog.path() + "/install_manifest.txt", "/usr/local/lib/morventa8/morventa8\n");
    WriteFile(user.path() + "/home", "a plain file");
    const QString data = user.path() + "/home/Morventa8";
    const auto entries = [&] {
      return QDir(prog.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries();
    Boxes boxes;
    {
      auto w = Start(prog.path(), boxes, 15, [&](MainWindowOptions& o) {
        if (!installed) o.folderWritable = [&](const QString& f) { return f != prog.path(); };
        o.userDataFolder = data;
      });
      QVERIFY(!w->startupFailed());
      QCOMPARE(boxes.messages.size(), 1);
      QVERIFY2(boxes.messages[0].contains("\"" + data + "\" cannot be made") &&
                   boxes.messages[0].contains("not kept this time"),
               qPrintable(boxes.messages[0]));
      w->state().Opt.Weakness = 3;
      w->onExitRequested();
    }
    QCOMPARE(entries(), before);
    QVERIFY(!QFileInfo::exists(data));
    QVERIFY2(boxes.messages.size() == 1, qPrintable(boxes.messages.join("\n")));
  }

  // Root runs the program with a user's home before the user has a data
  // folder (sudo that keeps HOME): the data folder and everything the run
  // leaves in it are the user's, the owner of the home, so that the user's
  // own runs use and save them.
  void rootsRunWithAUsersHomeLeavesTheUsersFiles() {
    if (::geteuid() != 0) QSKIP("giving a folder to another user takes root");
    QTemporaryDir prog, user;
    const QString home = user.path() + "/home";
    QVERIFY(QDir().mkpath(home));
    const uid_t other = 65534;  // nobody
    QCOMPARE(::chown(QFile::encodeName(home).constData(), other, other), 0);
    const QString data = home + "/.local/share/Morventa8";
    Boxes boxes;
    {
      auto w = Start(prog.path(), boxes, 15, [&](MainWindowOptions& o) {
        o.folderWritable = [&](const QString& f) { return f != prog.path(); };
        o.userDataFolder = data;
      });
      QVERIFY(!w->startupFailed());
      QCOMPARE(w->redirectedFolder(), data);
      w->onExitRequested();
    }
    QStringList made;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo entry(it.next());
      made << entry.filePath().mid(home.size() + 1);
      QVERIFY2(entry.ownerId() == other && entry.groupId() == other, qPrintable(entry.filePath()));
    }
    for (const char* name : {"tavrin.ini", "tavrin.rtg", "tavrin.sav", "tavrin.log", "variants/uservariants"})
      QVERIFY2(made.contains(".local/share/Morventa8/" + QString::fromLatin1(name)), qPrintable(made.join(" ")));
  }

  // Root runs the program with a user's home (sudo -E, or a sudo that keeps
  // HOME), in the program folder of the user's own and as installed. The
  // user has placed links to files of root's, which the user can neither
  // read nor write, at the names the run reads, writes and copies to: the
  // user's files in the program folder (taken over at a first start), those
  // of the data folder and the names they are set aside under, and Qt's own
  // settings file. Root's files stay as they were, byte for byte, nothing in
  // the home is root's or holds root's text, no message shows it, and a
  // file dialog makes nothing of Qt's in the user's home.
  void rootsRunWithAUsersHomeFollowsNoLinkOfTheUsers_data() {
    QTest::addColumn<bool>("installed");
    QTest::newRow("program folder of the user's") << false;
    QTest::newRow("installed") << true;
  }

  void rootsRunWithAUsersHomeFollowsNoLinkOfTheUsers() {
    QFETCH(bool, installed);
    if (::geteuid() != 0) QSKIP("a run of root's with another user's home takes root");
    const uid_t other = 65534;  // nobody
    const QByteArray rootsText = "root's own text, not for the user";
    QTemporaryDir top, installedProg;
    const QString home = top.path() + "/home", secrets = top.path() + "/root only";
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(secrets));
    QCOMPARE(::chown(QFile::encodeName(home).constData(), other, other), 0);
    QCOMPARE(::chmod(QFile::encodeName(secrets).constData(), 0700), 0);
    const QString data = home + "/.local/share/Morventa8";
    const QString prog = installed ? installedProg.path() : home + "/morventa8";
    QVERIFY(MakeFolders(QFile::encodeName(data).toStdString()));  // the user's, as root makes them
    QVERIFY(MakeFolders(QFile::encodeName(prog).toStdString()));
    if (installed) WriteFile(prog + "/install_manifest.txt", "/usr/local/lib/morventa8/morventa8\n");
    struct RootFile {
      QString path;
      QByteArray bytes;
      struct stat before {};
    };
    QList<RootFile> roots;
    const auto plant = [&](const QString& where, const QString& name) {
      RootFile f;
      f.path = secrets + "/" + QString::number(roots.size());
      f.bytes = rootsText + " (" + name.toUtf8() + ")\n";
      WriteFile(f.path, f.bytes);
      QCOMPARE(::chmod(QFile::encodeName(f.path).constData(), 0600), 0);
      QCOMPARE(::stat(QFile::encodeName(f.path).constData(), &f.before), 0);
      QVERIFY(QDir().mkpath(where));
      QVERIFY(QFile::link(f.path, where + "/" + name));
      QCOMPARE(::lchown(QFile::encodeName(where + "/" + name).constData(), other, other), 0);
      roots << f;
    };
    // The program folder's files are taken over where the data folder holds
    // no settings: there the links stand in the program folder.
    for (const QString name : {"tavrin.ini", "tavrin.rtg", "tavrin.sav", "tavrin.log"}) {
      if (!installed) plant(prog, name);
      if (installed || name != "tavrin.ini") plant(data, name);
    }
    for (const QString name : {"tavrin.ini.bad", "tavrin.rtg.bad", "diagram.html", "domoves.tvn",
                               "tavrin.ini.000000000000.tmp", "tavrin.sav.000000000000.tmp"})
      plant(data, name);
    if (!installed) {
      plant(home + "/.config", "QtProject.conf");
      QCOMPARE(::chown(QFile::encodeName(home + "/.config").constData(), other, other), 0);
    }
    const QStringList configBefore = QDir(home + "/.config").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // Root's own configuration folder is left as it was found.
    const passwd* me = ::getpwuid(::geteuid());
    QVERIFY(me && me->pw_dir);
    const QString ownConfig = QFile::decodeName(me->pw_dir) + "/.config";
    const bool ownConfigThere = QFileInfo::exists(ownConfig);
    const bool ownSettingsThere = QFileInfo::exists(ownConfig + "/QtProject.conf");
    Boxes boxes;
    QString config;
    {
      RunWithHome run(home);
      auto w = Start(prog, boxes, 15, [&](MainWindowOptions& o) { o.userDataFolder = data; });
      QVERIFY(!w->startupFailed());
      QCOMPARE(w->redirectedFolder(), data);
      wait_test::Poll closeDialog([] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog) dialog->reject();
        return dialog != nullptr;
      });
      w->onOpenRequested();
      QVERIFY(closeDialog.done());
      w->state().Rating.UserRating = 1444;
      w->onExitRequested();
      config = RunWithHome::SettingsFolder();
    }
    if (!ownSettingsThere) QFile::remove(ownConfig + "/QtProject.conf");
    if (!ownConfigThere) QDir().rmdir(ownConfig);
    QCOMPARE(config, ownConfig);

    for (const RootFile& f : roots) {
      struct stat now {};
      QCOMPARE(::stat(QFile::encodeName(f.path).constData(), &now), 0);
      QVERIFY2(now.st_ino == f.before.st_ino && now.st_uid == 0 && now.st_mode == f.before.st_mode &&
                   now.st_mtim.tv_sec == f.before.st_mtim.tv_sec && now.st_mtim.tv_nsec == f.before.st_mtim.tv_nsec,
               qPrintable(f.bytes));
      QCOMPARE(ReadFile(f.path), f.bytes);
    }
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      struct stat st {};
      QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
      QVERIFY2(st.st_uid == other, qPrintable(path));
      if (S_ISREG(st.st_mode)) QVERIFY2(!ReadFile(path).contains(rootsText), qPrintable(path));
    }
    for (const QString& m : boxes.messages) QVERIFY2(!m.contains(QString::fromUtf8(rootsText)), qPrintable(m));
    QCOMPARE(QDir(home + "/.config").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), configBefore);
    QCOMPARE(QFileInfo::exists(home + "/.config"), !installed);
  }

  // The user's data folder is a link to a folder of root's: root's run with
  // the user's home keeps nothing there (the files would be root's, in a
  // folder of root's) and says so once; the folder stays as it was.
  void rootsRunWithAUsersHomeKeepsNothingWhereTheDataFolderLinksToRoots() {
    if (::geteuid() != 0) QSKIP("a run of root's with another user's home takes root");
    const uid_t other = 65534;  // nobody
    QTemporaryDir top, prog;
    WriteFile(prog.path() + "/install_manifest.txt", "/usr/local/lib/morventa8/morventa8\n");
    const QString home = top.path() + "/home", roots = top.path() + "/root's";
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(roots));
    QCOMPARE(::chown(QFile::encodeName(home).constData(), other, other), 0);
    WriteFile(roots + "/tavrin.ini", "root's own settings\n");
    WriteFile(roots + "/tavrin.log", "root's own log\n");
    QVERIFY(MakeFolders(QFile::encodeName(home + "/.local/share").toStdString()));
    const QString data = home + "/.local/share/Morventa8";
    QVERIFY(QFile::link(roots, data));
    QCOMPARE(::lchown(QFile::encodeName(data).constData(), other, other), 0);
    const auto contents = [&] {
      QStringList all;
      for (const QString& name : QDir(roots).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        all << name + ": " + QString::fromUtf8(ReadFile(roots + "/" + name));
      return all;
    };
    const QStringList before = contents();
    Boxes boxes;
    {
      RunWithHome run(home);
      auto w = Start(prog.path(), boxes, 15, [&](MainWindowOptions& o) { o.userDataFolder = data; });
      QVERIFY(!w->startupFailed());
      w->state().Opt.Weakness = 3;
      w->onExitRequested();
    }
    QCOMPARE(contents(), before);
    QVERIFY2(boxes.messages.size() == 1 && boxes.messages[0].contains("\"" + data + "\" cannot be used") &&
                 boxes.messages[0].contains("not kept this time"),
             qPrintable(boxes.messages.join("\n")));
  }

  // Links of the user's own in the data folder named like the shipped
  // folders and file stay, and the user's variants in a linked folder stay in
  // the User list. A link an earlier version placed there goes: one to the
  // program folder's own entry, and one to where the program folder was.
  void theUsersOwnLinksInTheDataFolderStay() {
    QTemporaryDir prog, user, elsewhere;
    const QString data = user.path() + "/Morventa8", mine = elsewhere.path();
    CopyShipped("variants", prog.path());
    CopyShipped("skins", prog.path());
    QVERIFY(QDir().mkpath(data));
    QVERIFY(QDir().mkpath(mine + "/variants/uservariants"));
    QVERIFY(QDir().mkpath(mine + "/my books"));
    QVERIFY(QFile::copy(prog.path() + "/variants/Pool Checkers.ini", mine + "/variants/uservariants/My Pool.ini"));
    WriteFile(mine + "/opening.pdn", "[Event \"mine\"]\r\n\r\n1. 11-15 *\r\n");
    const struct {
      const char* name;
      QString target;
      bool stays;
    } links[] = {
        {"variants", mine + "/variants", true},
        {"books", mine + "/my books", true},
        {"opening.pdn", mine + "/opening.pdn", true},
        {"pieces", mine + "/opening.pdn", true},  // not a folder, but not one of the program's links
        {"skins", prog.path() + "/skins", false},
        {"sounds", user.path() + "/old install/sounds", false},
    };
    for (const auto& l : links) QVERIFY(QFile::link(l.target, data + "/" + l.name));
    Boxes boxes;
    {
      auto w = Start(prog.path(), boxes, 15, [&](MainWindowOptions& o) {
        o.folderWritable = [&](const QString& f) { return f != prog.path(); };
        o.userDataFolder = data;
      });
      QVERIFY(!w->startupFailed());
      for (const auto& l : links) {
        const QFileInfo entry(data + "/" + l.name);
        QVERIFY2(entry.isSymLink() == l.stays, l.name);
        QVERIFY2(l.stays || !entry.exists(), l.name);
      }
      GameState& g = w->state();
      g.Opt.UseClassic = 0;
      QCOMPARE(PdnVariantNames(g), std::vector<std::string>{"My Pool"});
      g.Opt.UseClassic = 1;
      w->onExitRequested();
    }
    QVERIFY(QFileInfo::exists(prog.path() + "/skins"));
    QVERIFY(QFileInfo::exists(mine + "/variants/uservariants/My Pool.ini"));
  }

  // Files in the program folder that belong to another user (root's run of
  // an earlier version left them there) are never taken over: that user's
  // settings and log stay that user's, while the user's own rating comes.
  void theFirstStartTakesOverOnlyTheUsersOwnFiles() {
    if (::geteuid() != 0) QSKIP("giving a file to another user takes root");
    QTemporaryDir prog, user;
    const QString data = user.path() + "/Morventa8";
    WriteSettings(prog.path(), [](GameState& g) {
      g.Opt.Weakness = 6;
      g.Opt.ConfirmExit = 0;
    });
    WriteFile(prog.path() + "/tavrin.log", "\r\nMorventa8 1.58   another user's run\r\n");
    WriteFile(prog.path() + "/tavrin.rtg", QByteArray::fromStdString(RatingFileText(1433)));
    const uid_t other = 65534;  // nobody
    for (const char* name : {"tavrin.ini", "tavrin.log"})
      QCOMPARE(::chown(QFile::encodeName(prog.path() + "/" + name).constData(), other, other), 0);
    const QByteArray othersSettings = ReadFile(prog.path() + "/tavrin.ini");
    Boxes boxes;
    {
      auto w = Start(prog.path(), boxes, 15, [&](MainWindowOptions& o) {
        o.folderWritable = [&](const QString& f) { return f != prog.path(); };
        o.userDataFolder = data;
      });
      QVERIFY(!w->startupFailed());
      QCOMPARE(w->redirectedFolder(), data);
      QCOMPARE(w->state().Opt.Weakness, 1);
      QCOMPARE(w->state().Rating.UserRating, 1433);
      QCOMPARE(boxes.messages.size(), 1);
      QVERIFY2(boxes.messages[0].contains("Taken over from the program folder: tavrin.rtg.") &&
                   boxes.messages[0].contains("another user's: tavrin.ini, tavrin.log."),
               qPrintable(boxes.messages[0]));
      w->onExitRequested();
    }
    QVERIFY(ReadFile(data + "/tavrin.ini") != othersSettings);
    QVERIFY(!ReadFile(data + "/tavrin.log").contains("another user's run"));
    QVERIFY(ReadFile(data + "/tavrin.log").contains("Morventa8 1.58"));
  }

  void choicesWhoseFilesAreMissingAreKept() {
    // The variant and the skin named by the settings are gone this time:
    // the program says so and runs the built-in game (without the file the
    // variant's start position is unknown) and Classic Medium, and the
    // settings keep naming them, with the variant's rules, for when they are
    // back.
    QTemporaryDir dir;
    WriteSettings(dir.path(), [](GameState& g) {
      g.Rules.Variant = "Pool Checkers";
      g.Rules.LongKings = 1;
      g.Rules.ManCapKing = 1;
      g.Opt.SkinName = "Walnut";
      g.Opt.ConfirmExit = 0;
    });
    Boxes boxes;
    {
      auto w = Start(dir.path(), boxes);
      QCOMPARE(boxes.messages.size(), 2);
      QCOMPARE(w->variantNameLabel()->text(), QStringLiteral("American Checkers"));
      QVERIFY(w->state().Rules == RuleSet{});
      QCOMPARE(w->state().Opt.SkinName, std::string("Classic Medium"));
      w->onExitRequested();
    }
    QCOMPARE(ChosenVariantAndSkin(dir.path() + "/tavrin.ini"),
             std::make_pair(std::string("Pool Checkers"), std::string("Walnut")));
    CopyShipped("variants", dir.path());
    CopyShipped("skins", dir.path());
    CopyShipped("skins/Walnut", dir.path());
    boxes.messages.clear();
    {
      auto w = Start(dir.path(), boxes);
      QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.messages.join("\n")));
      QCOMPARE(w->state().Rules.Variant, std::string("Pool Checkers"));
      QCOMPARE(w->state().Rules.LongKings, 1);
      QCOMPARE(w->state().Rules.ManCapKing, 1);
      QCOMPARE(w->state().Opt.BoardSizeCode, 4);
    }
  }

  void skinChangeRelaysTheWindow() {
    QTemporaryDir dir;
    Boxes boxes;
    auto w = Start(dir.path(), boxes, 12);
    w->state().Opt.SkinName = "Classic Big";
    w->ReloadSkin();
    QCOMPARE(w->state().Opt.BoardSizeCode, 3);
    QCOMPARE(w->board()->squareRect(0).size(), QSize(70, 70));
    QCOMPARE(w->board()->picture(7), 21);  // the big white man
    QCOMPARE(w->statusPanel(1)->text(), QStringLiteral("Black moves"));
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
