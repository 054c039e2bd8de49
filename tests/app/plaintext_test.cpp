// Texts that come from a file or from the user are shown as written: a
// player's name of a game file, the user's name, in the labels beside the
// board, the status line, the message boxes and the tool tips, never read as
// markup (a name in 200-pixel letters, a picture of the disk, bold type).
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>

#include "app/dialogs/dlgpdn.h"
#include "app/mainwindow/labelfit.h"
#include "app/objectnames.h"
#include "app/plaintext.h"
#include "app/window_fixture.h"

namespace {

// Names written as markup: shown as markup they are 200 pixels high, a
// picture 300 pixels high, or bold without their tags.
const QString kHuge = QStringLiteral("<span style='font-size:200px'>HUGE</span>");
const QString kBold = QStringLiteral("<b>x</b>&amp;");
QString Picture(const QString& path) { return "<img src='" + path + "'>"; }

// What a tool tip shows: Qt reads one that looks like markup as markup.
QString ToolTipShows(const QString& tip) {
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument document;
  document.setHtml(tip);
  return document.toPlainText();
}

// A label that shows one of `names`: as written, in plain text and one row
// high; its tool tip, when it has one, tells its whole text as written. How
// many labels showed one is counted in `seen`.
void VerifyShownAsWritten(const QLabel* label, const QString& whole, const QStringList& names, int& seen) {
  const QString where = label->objectName() + ": \"" + whole + "\"";
  bool named = false;
  for (const QString& name : names) named = named || whole.contains(name);
  if (!named) return;
  ++seen;
  QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(where));
  // One row, or a few of a wrapped text: a markup of 200 pixels or a
  // picture of 300 takes more.
  QVERIFY2(label->sizeHint().height() < 100, qPrintable(where + QString(" is %1 pixels high").arg(label->sizeHint().height())));
  QVERIFY2(whole.startsWith(QString(label->text()).remove(QChar(0x2026)).trimmed()), qPrintable(where));
  if (!label->toolTip().isEmpty()) QCOMPARE(ToolTipShows(label->toolTip()), whole);
}

// Every label of the window showing one of `names`; how many did.
int VerifyWindowShowsAsWritten(MainWindow& w, const QStringList& names) {
  int seen = 0;
  for (const QLabel* label : w.findChildren<QLabel*>()) {
    VerifyShownAsWritten(label, FullText(label), names, seen);
    if (QTest::currentTestFailed()) return seen;
  }
  return seen;
}

// The message boxes the program shows while it lives: each one's text label
// is checked as above and the box closed with its OK.
class BoxWatch {
 public:
  explicit BoxWatch(const QStringList& names)
      : names_(names), poll_([this] {
          // The file's one game is chosen as it is.
          if (auto* chooser = qobject_cast<DlgPdn*>(QApplication::activeModalWidget())) {
            if (chooser->isVisible()) chooser->findChild<QPushButton*>(objectnames::kPdnOk)->click();
            return false;
          }
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          if (!box || !box->isVisible()) return false;
          const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
          texts << box->text();
          if (label) VerifyShownAsWritten(label, box->text(), names_, seen);
          box->done(QMessageBox::Ok);
          return false;
        }) {}
  QStringList texts;
  int seen = 0;

 private:
  QStringList names_;
  wait_test::Poll poll_;
};

}  // namespace

class PlainTextTest : public QObject {
  Q_OBJECT
 private slots:
  // A game file whose players are named in markup: the names beside the
  // board, the status line of the game's end and the box that Analyze shows
  // at the end give the names as the file writes them.
  void aGameFilesNamesAreShownAsWritten() {
    QTemporaryDir dir;
    QImage tall(300, 300, QImage::Format_RGB32);
    tall.fill(Qt::red);
    const QString png = dir.path() + "/tall.png";
    QVERIFY(tall.save(png));
    const QStringList names = {kHuge, Picture(png)};
    // White, to move, has no move: its only man is blocked.
    const QString pdn = dir.path() + "/names.pdn";
    WriteFile(pdn, ("[Event \"Names\"]\n[Black \"" + kHuge + "\"]\n[White \"" + Picture(png) +
                    "\"]\n[SetUp \"1\"]\n[FEN \"W:W29:B25,22\"]\n[Result \"*\"]\n\n*\n")
                       .toUtf8());
    Boxes boxes;
    auto w = Start(dir.path(), boxes, 15, [&](MainWindowOptions& o) {
      o.fileDialog = [pdn](const QString&, const QString&, bool) { return pdn; };
    });
    w->host().setBoxHooks({});
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), wait_test::kWaitMs));
    GameState& g = w->state();
    BoxWatch watch(names);
    w->commands()->entry("Open1")->trigger();
    QStringList players = {QString::fromStdString(g.Flow.PlayerName1), QString::fromStdString(g.Flow.PlayerName2)};
    players.sort();
    QStringList written = names;
    written.sort();
    QCOMPARE(players, written);
    QCoreApplication::processEvents();
    QVERIFY2(VerifyWindowShowsAsWritten(*w, names) >= 2, "the names beside the board are not shown");
    if (QTest::currentTestFailed()) return;
    // Analyze finds that Black has won and names its player.
    w->commands()->entry("Analyze")->trigger();
    WAIT_VERIFY(g.Flow.Busy == 0 && !watch.texts.isEmpty());
    QCoreApplication::processEvents();
    QVERIFY2(watch.seen >= 1, qPrintable("no box named the winner: " + watch.texts.join(" | ")));
    QVERIFY2(VerifyWindowShowsAsWritten(*w, names) >= 3, "the status line does not name the winner");
  }

  // The user's name, written in markup, beside the board and in the status
  // line; a status text too long for its room ends at a word, its tool tip
  // telling it whole as written.
  void theUsersNameIsShownAsWritten() {
    QTemporaryDir dir;
    WriteSettings(dir.path(), [](GameState& g) {
      g.Opt.UserName = kBold.toStdString();
      g.Opt.ConfirmExit = 0;
    });
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), wait_test::kWaitMs));
    QVERIFY2(VerifyWindowShowsAsWritten(*w, {kBold}) >= 1, "the user's name is not shown beside the board");
    QString longText = kBold;
    for (int i = 0; i < 40; ++i) longText += " wins " + kBold;
    w->host().status(1, longText.toStdString());
    QCoreApplication::processEvents();
    QVERIFY(!w->statusPanel(1)->toolTip().isEmpty());
    QVERIFY(VerifyWindowShowsAsWritten(*w, {kBold}) >= 2);
  }

  // A tool tip shows any text as written, markup or not.
  void toolTipsShowTextAsWritten() {
    for (const QString& text : {kHuge, kBold, QStringLiteral("a < b & c > d"), QStringLiteral("Old Fourteenth"),
                                QStringLiteral("<p>two  blanks</p>\nand a line")}) {
      QCOMPARE(ToolTipShows(PlainToolTip(text)), text);
    }
  }
};

QTEST_MAIN(PlainTextTest)
#include "plaintext_test.moc"
