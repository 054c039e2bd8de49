// The searches a window starts, and the window's close: the ply value table
// and the Problems/Combinations search stop when their window closes and give
// the commands back, the table at once however it is stopped; the progress
// bars are empty once nothing runs.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/dialogs/frmproblem.h"
#include "app/board_mouse.h"
#include "app/dialogs/frmpv.h"
#include "core/game/gameloader.h"

namespace {

// Runs `act` once `ready` holds, looked at from the event loop that a running
// search pumps; gives up, running `late` instead, once `limitMs` have passed
// without it. Dies with the test's scope, its timer with it.
class WhenReady {
 public:
  WhenReady(std::function<bool()> ready, std::function<void()> act, int limitMs, std::function<void()> late = {})
      : poll_(
            [ready = std::move(ready), act = std::move(act)] {
              if (!ready()) return false;
              act();
              return true;
            },
            std::move(late), limitMs) {}
  bool acted() const { return poll_.done(); }

 private:
  wait_test::Poll poll_;
};

// How long a stopped search may take to return: far more than it needs, so
// that only a search that was never stopped reaches it.
constexpr int kStopLimitMs = 60000;
// How long a run may take to show what the test waits for.
constexpr int kStartLimitMs = 120000;

FrmPV* PlyValueWindow(MainWindow& w) { return w.findChild<FrmPV*>("frmPV"); }
FrmProblem* ProblemWindow(MainWindow& w) { return w.findChild<FrmProblem*>("frmProblem"); }

bool Enabled(MainWindow& w, const char* entry) { return w.commands()->entry(entry)->isEnabled(); }

// The commands a running search takes away come back once it has ended.
void VerifyCommandsBack(MainWindow& w) {
  for (const char* entry : {"New1", "Open1", "Save", "plyvaluetable", "problems", "Compute", "Analyze"})
    QVERIFY2(Enabled(w, entry), entry);
  QVERIFY(!Enabled(w, "mnu_Play_Cancel"));
  QVERIFY(w.legalMoves()->isEnabled());
  QCOMPARE(w.state().Flow.Busy, 0);
}

// Stops a run that the window's close did not stop, with the main window's
// Cancel, and says so.
std::unique_ptr<WhenReady> CancelIfStillRunning(MainWindow& w, bool& stillRunning) {
  return std::make_unique<WhenReady>([] { return false; }, [] {}, kStopLimitMs, [&w, &stillRunning] {
    if (w.state().Flow.Busy == 0) return;
    stillRunning = true;
    w.commands()->entry("mnu_Play_Cancel")->trigger();
  });
}

// A bar at rest: empty, over a range of at least one step (Qt draws an
// empty range as a moving busy bar, redrawn as long as it shows).
void VerifyIdle(const QProgressBar* bar) {
  QCOMPARE(bar->minimum(), 0);
  QVERIFY2(bar->maximum() > 0, qPrintable(QString::number(bar->maximum())));
  QCOMPARE(bar->value(), 0);
}

// Clears the board but for `pieces` (square number, piece), `side` to move,
// as the position editor leaves it.
void SetUp(MainWindow& w, const std::vector<std::pair<std::string, int>>& pieces, int side) {
  GameState& g = w.state();
  g.Opt.Notation = 1;
  for (int& v : g.board)
    if (v != kOffBoard) v = 0;
  for (const auto& [square, piece] : pieces) g.board[Cell(w, square)] = piece;
  g.P.SideToMove = side;
  g.Flow.PositionPreset = 1;
  SetupPositionState(g);
  g.Flow.PositionPreset = 0;
  w.DrawBoard(0);
}

}  // namespace

class SearchWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  // The table's close (the title bar's X, say) in the middle of a run acts as
  // its Cancel: the run ends, the rows finished before it stay, the commands
  // come back and the next showing runs and shows the table again.
  void closingThePlyValueTableStopsItsRun_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("rowsBefore");  // rows finished when the table is closed
    QTest::newRow("at once") << 14 << 0;
    QTest::newRow("after a row") << 9 << 1;
  }

  void closingThePlyValueTableStopsItsRun() {
    QFETCH(int, depth);
    QFETCH(int, rowsBefore);
    QTemporaryDir dir;
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    GameState& g = w->state();
    g.Opt.PlyValueDepth = depth;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), wait_test::kWaitMs));
    int rowsAtClose = -1;
    bool stillRunning = false;
    std::unique_ptr<WhenReady> guard;
    WhenReady close(
        [&] {
          FrmPV* pv = PlyValueWindow(*w);
          const auto& t = g.PlyValue;
          return pv && pv->isVisible() && t.CancelEnabled && t.ProgressValue >= rowsBefore * t.PlyValuePlies &&
                 pv->outputLabel()->text().startsWith("Score:");
        },
        [&] {
          rowsAtClose = g.PlyValue.ProgressValue / g.PlyValue.PlyValuePlies;
          QVERIFY(PlyValueWindow(*w)->close());
          guard = CancelIfStillRunning(*w, stillRunning);
        },
        kStartLimitMs, [&] { w->commands()->entry("mnu_Play_Cancel")->trigger(); });
    w->commands()->entry("plyvaluetable")->trigger();
    QVERIFY(close.acted());
    QVERIFY(!stillRunning);
    FrmPV* pv = PlyValueWindow(*w);
    QVERIFY(!pv->isVisible());  // closed, and not shown again by the run's end
    VerifyCommandsBack(*w);
    QVERIFY(rowsAtClose >= rowsBefore);
    QCOMPARE(g.PlyValue.PlyValueRows, rowsAtClose);
    QVERIFY(g.PlyValue.PlyValueRows < 7);
    QCOMPARE(g.PlyValue.ReadyMark, std::string("1"));
    QCOMPARE(pv->outputLabel()->text(), QString("Stopped: %1 of 7 moves searched.").arg(rowsAtClose));
    // The rows searched are in the table, one line each.
    QCOMPARE(pv->tableText()->toPlainText().count('\n'), 2 + rowsAtClose);
    QCOMPARE(pv->progress()->value(), 0);
    QCOMPARE(w->progressBar()->value(), 0);

    // The next showing runs the table and shows it.
    g.Opt.PlyValueDepth = 1;
    w->commands()->entry("plyvaluetable")->trigger();
    QVERIFY(pv->isVisible());
    QCOMPARE(pv->outputLabel()->text(), QStringLiteral("Done!"));
    QCOMPARE(g.PlyValue.PlyValueRows, 7);
  }

  // Every way the table is stopped while it searches deep within a row (its
  // Cancel, the main window's Cancel, the table's close, Exit, the main
  // window's close, the session's end or a signal) ends the run within a few
  // hundred nodes: the row's search is not finished first. The rows finished
  // before stay; the last three then end the program, the session's end
  // without a question.
  void everyStopEndsTheTableWithinItsRow_data() {
    QTest::addColumn<QString>("stop");
    for (const char* stop :
         {"table's Cancel", "main window's Cancel", "table's close", "Exit", "main window's close", "session end"})
      QTest::newRow(stop) << QString(stop);
  }

  void everyStopEndsTheTableWithinItsRow() {
    QFETCH(QString, stop);
    QTemporaryDir dir;
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    GameState& g = w->state();
    g.Opt.PlyValueDepth = 16;  // a row of the opening takes millions of nodes
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), wait_test::kWaitMs));
    // Deep within the first row: its searches are long by then.
    constexpr uint64_t kDeep = 300000;
    constexpr uint64_t kNodesAfterStop = 1000;
    uint64_t nodesAtStop = 0;
    bool stillRunning = false;
    std::unique_ptr<WhenReady> guard;
    WhenReady act(
        [&] {
          FrmPV* pv = PlyValueWindow(*w);
          return pv && pv->isVisible() && g.Flow.Busy == 1 && g.Search.Nodes >= kDeep;
        },
        [&] {
          nodesAtStop = g.Search.Nodes;
          FrmPV* pv = PlyValueWindow(*w);
          if (stop == "table's Cancel")
            pv->cancelButton()->click();
          else if (stop == "main window's Cancel")
            w->commands()->entry("mnu_Play_Cancel")->trigger();
          else if (stop == "table's close")
            QVERIFY(pv->close());
          else if (stop == "Exit")
            w->onExitRequested();
          else if (stop == "main window's close")
            w->close();
          else
            w->endSession();
          guard = CancelIfStillRunning(*w, stillRunning);
        },
        kStartLimitMs, [&] { w->commands()->entry("mnu_Play_Cancel")->trigger(); });
    const uint64_t nodesBefore = g.Search.Nodes;
    w->commands()->entry("plyvaluetable")->trigger();
    QVERIFY(act.acted());
    QVERIFY(!stillRunning);
    QVERIFY(nodesAtStop - nodesBefore >= kDeep);
    QVERIFY2(g.Search.Nodes - nodesAtStop <= kNodesAfterStop,
             qPrintable(QString("%1 nodes after the stop").arg(g.Search.Nodes - nodesAtStop)));
    QCOMPARE(g.PlyValue.PlyValueRows, 0);
    QCOMPARE(PlyValueWindow(*w)->outputLabel()->text(), QStringLiteral("Stopped: 0 of 7 moves searched."));
    QCOMPARE(g.Flow.Busy, 0);
    if (stop == "Exit" || stop == "main window's close" || stop == "session end") {
      QCOMPARE(boxes.questions, stop == "session end" ? 0 : 1);
      WAIT_VERIFY(!w->isVisible());
      QVERIFY(QFile::exists(dir.path() + "/tavrin.ini"));
    } else {
      VerifyCommandsBack(*w);
      QVERIFY(w->isVisible());
    }
  }

  // Problems/Combinations searches the position in hand: the window shows at
  // once and says what the search found, the progress bar counts the moves
  // searched, and the commands are off meanwhile and come back after.
  void problemSearchRunsWithProgressAndSaysWhatItFound() {
    QTemporaryDir dir;
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    GameState& g = w->state();
    g.Opt.PlyValueDepth = 6;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), wait_test::kWaitMs));
    bool seenRunning = false;
    WhenReady during(
        [&] { return g.Flow.Busy == 1 && w->progressBar()->value() > 0; },
        [&] {
          seenRunning = true;
          FrmProblem* p = ProblemWindow(*w);
          QVERIFY(p && p->isVisible());
          QVERIFY2(p->summary()->text().contains("searching to depth 6"), qPrintable(p->summary()->text()));
          QVERIFY(Enabled(*w, "mnu_Play_Cancel"));
          for (const char* entry : {"New1", "Open1", "Save", "Compute"}) QVERIFY2(!Enabled(*w, entry), entry);
          QCOMPARE(w->progressBar()->maximum(), 6 * 7);
        },
        kStartLimitMs);
    w->commands()->entry("problems")->trigger();
    QVERIFY(seenRunning);
    FrmProblem* p = ProblemWindow(*w);
    QVERIFY(p->isVisible());
    // The opening position holds no combination.
    QCOMPARE(p->summary()->text(),
             QStringLiteral("Move 1, Black to move: no combination found. Searched to depth 6 (7 moves)."));
    QVERIFY(p->problemText()->toPlainText().isEmpty());
    VerifyCommandsBack(*w);
    QCOMPARE(w->progressBar()->value(), 0);
    // The status bar still says whose move it is.
    QCOMPARE(w->statusPanel(1)->text(), QStringLiteral("Black moves"));
    // Escape closes the window once the search is over.
    QTest::keyClick(p->problemText(), Qt::Key_Escape);
    QVERIFY(!p->isVisible());
  }

  // Closing the problem window while its search runs stops the search, as
  // the main window's Cancel does.
  void closingTheProblemWindowStopsItsSearch() {
    QTemporaryDir dir;
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    GameState& g = w->state();
    g.Opt.PlyValueDepth = 20;  // far longer than the test waits
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), wait_test::kWaitMs));
    bool stillRunning = false;
    std::unique_ptr<WhenReady> guard;
    WhenReady close(
        [&] {
          FrmProblem* p = ProblemWindow(*w);
          return p && p->isVisible() && g.Flow.Busy == 1 && w->progressBar()->value() > 0;
        },
        [&] {
          QTest::keyClick(ProblemWindow(*w)->problemText(), Qt::Key_Escape);
          guard = CancelIfStillRunning(*w, stillRunning);
        },
        kStartLimitMs, [&] { w->commands()->entry("mnu_Play_Cancel")->trigger(); });
    w->commands()->entry("problems")->trigger();
    QVERIFY(close.acted());
    QVERIFY(!stillRunning);
    FrmProblem* p = ProblemWindow(*w);
    QVERIFY(!p->isVisible());
    QVERIFY2(p->summary()->text().contains("Stopped after depth"), qPrintable(p->summary()->text()));
    VerifyCommandsBack(*w);
    QCOMPARE(w->progressBar()->value(), 0);
  }

  // A finished game leaves nothing to search: the window says so, the bars
  // rest empty (no busy bar keeping an idle program drawing) and the status
  // bar keeps the result.
  void aFinishedGameLeavesTheBarsAtRest_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Problems/Combinations") << "problems";
    QTest::newRow("ply value table") << "plyvaluetable";
  }

  void aFinishedGameLeavesTheBarsAtRest() {
    QFETCH(QString, command);
    QTemporaryDir dir;
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    GameState& g = w->state();
    g.Opt.PlyValueDepth = 4;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), wait_test::kWaitMs));
    // Black takes White's last man.
    SetUp(*w, {{"11", -1}, {"15", 1}}, -1);
    w->moveBox()->setText("11x18");
    QTest::keyClick(w->moveBox(), Qt::Key_Return);
    QCOMPARE(g.Flow.GameOver, 1);
    const QString result = w->statusPanel(1)->text();
    QCOMPARE(result, QStringLiteral("Black wins!"));

    w->commands()->entry(command.toLatin1().constData())->trigger();
    QCOMPARE(g.Flow.Busy, 0);
    if (command == "problems") {
      QVERIFY2(ProblemWindow(*w)->summary()->text().contains("no legal move"),
               qPrintable(ProblemWindow(*w)->summary()->text()));
      QCOMPARE(w->statusPanel(1)->text(), result);
    } else {
      FrmPV* pv = PlyValueWindow(*w);
      QVERIFY(pv && pv->isVisible());
      QCOMPARE(pv->outputLabel()->text(), QStringLiteral("Done!"));
      VerifyIdle(pv->progress());
    }
    VerifyIdle(w->progressBar());
  }

  // The box that says the computer has won stands over an empty bar: the
  // search that found the win is over.
  void theBarIsEmptyUnderTheBoxOfAGameTheComputerWon() {
    QTemporaryDir dir;
    Boxes boxes;
    std::unique_ptr<MainWindow> w;
    bool barSeen = false;
    int valueAtBox = -1, maximumAtBox = -1;
    w = Start(dir.path(), boxes, 15, [&](MainWindowOptions& o) {
      o.boxes.message = [&](Icon, const QString& title, const QString& text) {
        boxes.messages << title + "|" + text;
        if (!text.startsWith("Computer wins!")) return;
        barSeen = true;
        valueAtBox = w->progressBar()->value();
        maximumAtBox = w->progressBar()->maximum();
      };
    });
    GameState& g = w->state();
    g.Opt.DepthMode = 1;
    g.Opt.SearchDepth = 3;
    g.Opt.UseBook = 0;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), wait_test::kWaitMs));
    // White, the computer's side, takes Black's last man.
    SetUp(*w, {{"18", 1}, {"14", -1}}, 1);
    w->commands()->entry("Compute")->trigger();
    QCOMPARE(g.Flow.GameOver, 1);
    QVERIFY2(barSeen, qPrintable(boxes.messages.join("\n")));
    QCOMPARE(valueAtBox, 0);
    QVERIFY(maximumAtBox > 0);
    VerifyIdle(w->progressBar());
  }

  // Every end a computer's move brings, in each play mode, is told over an
  // empty bar: the search that chose the move is over. The moves before it
  // are typed in Player-Player mode (no search), so that the game ends with
  // the computer's own move, the only one it has; then it moves after the
  // Compute command (the user against the computer, or two users) or in a
  // computer-against-computer game.
  void theBarIsEmptyUnderTheBoxOfEveryEndTheComputerBrings_data() {
    QTest::addColumn<QString>("settings");  // which rules and draw options
    QTest::addColumn<QString>("pieces");    // square:piece, 1/-1 men, 2/-2 kings
    QTest::addColumn<int>("side");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("mode");      // the play-mode entry
    QTest::addColumn<QString>("told");      // the box's text ("%1": the user's name)
    // The Black king walks round a loop of ten squares far from the White
    // king, which goes between 8 and the corner 4: no position stands three
    // times within the 32 plies of the move limit, the last the computer's
    // from the corner.
    const QStringList loop = {"10-15", "15-19", "19-24", "24-27", "27-31", "31-26", "26-22", "22-17", "17-14", "14-10"};
    QStringList thirtyOne;
    for (int i = 0; i < 16; ++i) thirtyOne << loop[i % loop.size()] << (i % 2 == 0 ? "8-4" : "4-8");
    thirtyOne.removeLast();
    const QStringList eight = {"4-8", "10-15", "8-4", "15-10", "4-8", "10-15", "8-4", "15-10"};
    struct End {
      const char* name;
      const char* settings;
      const char* pieces;
      int side;
      QStringList typed;
      const char* told;
      const char* toldByColour;  // where both sides are the user's or the computer's
    } ends[] = {
        // White takes Black's last man.
        {"a win", "", "18:1 14:-1", 1, {}, "Computer wins!", "White wins!"},
        // The same capture in a giveaway game: Black, left without a move, wins.
        {"a loss", "anti", "18:1 14:-1", 1, {}, "%1 wins!", "Black wins!"},
        {"a repetition", "", "4:2 10:-2", 1, eight, "It's a draw! Triple Repetition",
         "It's a draw! Triple Repetition"},
        {"the move limit", "limit 32", "8:2 10:-2", -1, thirtyOne, "It's a draw! 50 Moves Rule",
         "It's a draw! 50 Moves Rule"},
        {"three kings against one", "three kings", "29:2 30:2 31:2 4:-2", 1, {"29-25"},
         "It's a draw! 3 Kings versus 1 King", "It's a draw! 3 Kings versus 1 King"},
        {"two kings against one", "two kings", "29:2 30:2 4:-2", 1, {"29-25"},
         "It's a draw! 2 Kings versus 1 King", "It's a draw! 2 Kings versus 1 King"},
    };
    const struct {
      const char* name;
      const char* entry;
    } modes[] = {{"user against computer", "Cplayer"},
                 {"two users", "Pplayer"},
                 {"computer against computer", "mnu_Play_Ccomputer"}};
    for (const End& e : ends)
      for (const auto& m : modes) {
        const bool byColour = QString(m.entry) != "Cplayer";
        QTest::addRow("%s, %s", e.name, m.name)
            << e.settings << e.pieces << e.side << e.typed << m.entry << (byColour ? e.toldByColour : e.told);
      }
  }

  void theBarIsEmptyUnderTheBoxOfEveryEndTheComputerBrings() {
    QFETCH(QString, settings);
    QFETCH(QString, pieces);
    QFETCH(int, side);
    QFETCH(QStringList, typed);
    QFETCH(QString, mode);
    QFETCH(QString, told);
    QTemporaryDir dir;
    WriteSettings(dir.path(), [&settings](GameState& s) {
      s.Opt.ChessDrawRules = 1;
      s.Opt.KingVersusKing = 0;  // one king each plays on
      s.Opt.DepthMode = 1;
      s.Opt.SearchDepth = 3;
      s.Opt.UseBook = 0;
      s.Opt.ShowCalculation = 1;
      if (settings == "anti") s.Rules.AntiMode = 1;
      if (settings == "limit 32") s.Opt.FiftyMoveChoice = 2;
      if (settings == "three kings") {
        s.Rules.ThreeKings = 1;
        s.Rules.NumberKings = 1;
      }
      if (settings == "two kings") {
        s.Rules.TwoKings = 1;
        s.Rules.NumberKings2 = 1;
      }
    });
    Boxes boxes;
    std::unique_ptr<MainWindow> w;
    struct Told {
      QString text;
      int value;
      int maximum;
    };
    QList<Told> ends;  // the boxes of the game's end, with the bar under each
    w = Start(dir.path(), boxes, 15, [&](MainWindowOptions& o) {
      o.boxes.message = [&](Icon, const QString& title, const QString& text) {
        boxes.messages << title + "|" + text;
        if (title == "Congratulations" || title == "Morventa8")
          ends << Told{text, w->progressBar()->value(), w->progressBar()->maximum()};
      };
    });
    GameState& g = w->state();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), wait_test::kWaitMs));
    QVERIFY(g.Rules.AntiMode == (settings == "anti" ? 1 : 0));
    std::vector<std::pair<std::string, int>> placed;
    for (const QString& piece : pieces.split(' '))
      placed.emplace_back(piece.section(':', 0, 0).toStdString(), piece.section(':', 1, 1).toInt());
    SetUp(*w, placed, side);

    w->commands()->entry("Pplayer")->trigger();
    for (const QString& move : typed) {
      w->moveBox()->setText(move);
      QTest::keyClick(w->moveBox(), Qt::Key_Return);
      QVERIFY2(g.Flow.GameOver == 0, qPrintable(move + ": " + boxes.messages.join("\n")));
    }
    QCOMPARE(g.P.GamePly, static_cast<int>(typed.size()));
    QVERIFY(ends.isEmpty());

    // A game that does not end stops at the limit, and the test says so.
    bool stopped = false;
    WhenReady guard([] { return false; }, [] {}, kStartLimitMs, [&] {
      stopped = true;
      w->commands()->entry("mnu_Play_Cancel")->trigger();
    });
    w->commands()->entry(mode.toLatin1().constData())->trigger();
    if (mode != "mnu_Play_Ccomputer") w->commands()->entry("Compute")->trigger();
    QVERIFY(!stopped);
    QCOMPARE(g.Flow.GameOver, 1);
    QCOMPARE(g.P.GamePly, static_cast<int>(typed.size()) + 1);
    QCOMPARE(ends.size(), 1);
    QVERIFY2(ends[0].text.startsWith(told.arg(QString::fromStdString(g.Opt.UserName))), qPrintable(ends[0].text));
    QCOMPARE(ends[0].value, 0);
    QVERIFY(ends[0].maximum > 0);
    VerifyIdle(w->progressBar());
  }

  // The ply value table leaves the status panel as it was: whose move it
  // is, the play mode, or how the game ended.
  void thePlyValueTableLeavesTheStatusPanel_data() {
    QTest::addColumn<QString>("move");  // typed first in Player-Player mode ("" none)
    QTest::addColumn<QString>("status");
    QTest::newRow("a new game") << "" << "Black moves";
    QTest::newRow("two players") << "11-15" << "Player-Player mode";
    QTest::newRow("a finished game") << "11x18" << "Black wins!";
  }

  void thePlyValueTableLeavesTheStatusPanel() {
    QFETCH(QString, move);
    QFETCH(QString, status);
    QTemporaryDir dir;
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    GameState& g = w->state();
    g.Opt.PlyValueDepth = 3;
    g.Opt.Notation = 1;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), wait_test::kWaitMs));
    // Black to take White's last man in the finished game.
    if (move == "11x18") SetUp(*w, {{"11", -1}, {"15", 1}}, -1);
    if (!move.isEmpty()) {
      w->commands()->entry("Pplayer")->trigger();
      w->moveBox()->setText(move);
      QTest::keyClick(w->moveBox(), Qt::Key_Return);
    }
    QCOMPARE(w->statusPanel(1)->text(), status);
    w->commands()->entry("plyvaluetable")->trigger();
    QCOMPARE(g.Flow.Busy, 0);
    FrmPV* pv = PlyValueWindow(*w);
    QVERIFY(pv && pv->isVisible());
    QCOMPARE(pv->outputLabel()->text(), QStringLiteral("Done!"));
    QCOMPARE(w->statusPanel(1)->text(), status);
  }

  // Once the computer has moved, nothing runs: the bar is empty, whether
  // the search ran to its end or was stopped.
  void theProgressBarIsEmptyOnceTheComputerHasMoved_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("searched to its depth") << false;
    QTest::newRow("stopped") << true;
  }

  void theProgressBarIsEmptyOnceTheComputerHasMoved() {
    QFETCH(bool, stop);
    QTemporaryDir dir;
    Boxes boxes;
    auto w = Start(dir.path(), boxes);
    GameState& g = w->state();
    g.Opt.DepthMode = 1;
    g.Opt.SearchDepth = stop ? 20 : 3;
    g.Opt.UseBook = 0;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), wait_test::kWaitMs));
    int maximum = 0;
    WhenReady during(
        [&] { return g.Flow.Busy == 1 && w->progressBar()->value() > 0; },
        [&] {
          maximum = w->progressBar()->maximum();
          if (stop) w->commands()->entry("mnu_Play_Cancel")->trigger();
        },
        kStartLimitMs, [&] { w->commands()->entry("mnu_Play_Cancel")->trigger(); });
    w->commands()->entry("Compute")->trigger();
    // A search that ran to its end may have been too quick to be seen.
    QVERIFY(during.acted() || !stop);
    if (!during.acted()) maximum = w->progressBar()->maximum();
    QCOMPARE(g.P.GamePly, 1);  // the computer has moved
    QVERIFY(maximum > 0);
    QCOMPARE(w->progressBar()->value(), 0);
  }
};

QTEST_MAIN(SearchWindowsTest)
#include "searchwindows_test.moc"
