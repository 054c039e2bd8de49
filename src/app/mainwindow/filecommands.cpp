// Game files in the window: the Open and Save commands with their file
// dialogs, the HTML diagram, and the games of start-up and program end (the
// random opening, the DoMoves moves, the autosave game).
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>
#include <functional>
#include <utility>

#include "app/dialogs/dlgpdn.h"
#include "app/mainwindow/boardview.h"
#include "app/mainwindow/commands.h"
#include "app/mainwindow/mainwindow.h"
#include "app/objectnames.h"
#include "core/files/diagram.h"
#include "core/files/gamefile.h"
#include "core/files/gamesave.h"
#include "core/game/domoves.h"
#include "core/game/gameloader.h"
#include "core/version.h"

namespace m8 {

namespace {

constexpr const char* kFileFilter = "Morventa File (*.tvn);;Portable Draughts Notation File (*.pdn)";

// The extensions of the two game formats, in any letter case. A name that
// ends in anything else, dots and all ("Smith vs. Jones", "round 2.3",
// "notes.txt"), has none of them.
bool HasGameExtension(const QString& path) {
  return path.endsWith(".pdn", Qt::CaseInsensitive) || path.endsWith(".tvn", Qt::CaseInsensitive);
}

// A name typed in the save dialog without a game extension gets the one of
// the file type chosen there (the first type when none is named), so that the
// file is written in that format and the open dialog lists it under that
// type; a name with a game extension keeps it and its format.
QString WithTypeExtension(const QString& path, QString fileType) {
  if (path.isEmpty() || HasGameExtension(path)) return path;
  if (fileType.isEmpty()) fileType = QString::fromLatin1(kFileFilter).section(";;", 0, 0);
  const qsizetype open = fileType.lastIndexOf("(*.");
  const qsizetype close = fileType.indexOf(')', open);
  if (open < 0 || close < 0) return path;
  const QString extension = fileType.mid(open + 3, close - open - 3);
  return path.endsWith('.') ? path + extension : path + '.' + extension;
}

// The pointer shows the hourglass while a game is replayed.
class WaitPointer {
 public:
  WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

// While a save waits for another program, the window's clicks and keys
// reach only its menu bar and tool bar, where Cancel and Exit are the
// commands left; Escape stops the wait as Cancel does, and closing the
// window goes through. Boxes and menus, windows of their own, take theirs.
class OtherProgramWaitGuard : public QObject {
 public:
  OtherProgramWaitGuard(QWidget* window, std::function<void()> cancel)
      : window_(window), cancel_(std::move(cancel)) {
    qApp->installEventFilter(this);
  }
  ~OtherProgramWaitGuard() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_ || !UserInput(e->type())) return false;
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      cancel_();
      return true;
    }
    for (QWidget* w = widget; w; w = w->parentWidget())
      if (qobject_cast<QMenuBar*>(w) || qobject_cast<QToolBar*>(w)) return false;
    return true;
  }

 private:
  static bool UserInput(QEvent::Type t) {
    switch (t) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return true;
      default:
        return false;
    }
  }

  QWidget* window_;
  std::function<void()> cancel_;
};

}  // namespace

void MainWindow::setOtherProgramWait(bool on) {
  if (on == (waitGuard_ != nullptr)) return;
  commands_->setOnlyStopCommands(on);
  if (on)
    waitGuard_ = std::make_unique<OtherProgramWaitGuard>(this, [this] { cancelClick(); });
  else
    waitGuard_.reset();
}

void MainWindow::connectFileCommands() {
  commands_->setHandler(objectnames::kOpenEntry, "Open", [this] { onOpenRequested(); });
  commands_->setHandler(objectnames::kSaveEntry, "Save", [this] { onSaveRequested(); });
  commands_->setHandler(objectnames::kDiagramEntry, "", [this] { onCreateHtmlRequested(); });
  // A new game starts from a random opening or with the DoMoves moves.
  gameFlowHooks.loadRandomOpening = [this] { LoadGameCommand(kLoadOpening); };
  gameFlowHooks.playDoMoves = [this] { WriteDoMovesFileCommand(); };
}

bool MainWindow::LoadGameCommand(int mode, const std::string& path, const std::string& fileTitle) {
  GameState& g = *state_;
  const PdnChooser choose = MakePdnChooser(this, g);
  DisableMenusWhileThinking();
  bool loaded;
  {
    WaitPointer wait;
    loaded = LoadGame(g, mode, path, fileTitle, choose);
  }
  EnableMenusAfterThinking();
  applyNotationMarks();
  if (!loaded) DrawBoard(0);  // a loaded game has been drawn with its status line
  // The game may bring another notation or variant: the labels printed while
  // it was read give way to the ones of the game as loaded.
  clearDrawing();
  printCoordinates();
  return loaded;
}

void MainWindow::onOpenRequested() {
  GameState& g = *state_;
  if (g.Flow.Busy == 1) return;
  if (g.Flow.GameStarted == 1 && !host_->askYesNo("Confirmation", "Quit current game?")) return;
  const QString title = "Load Game";
  const QString path = options_.fileDialog ? options_.fileDialog(title, kFileFilter, false)
                                           : QFileDialog::getOpenFileName(this, title, fileDialogFolder(),
                                                                          kFileFilter, nullptr,
                                                                          QFileDialog::DontUseNativeDialog);
  if (path.isEmpty()) return;
  lastFileFolder_ = QFileInfo(path).absolutePath();
  if (LoadGameCommand(kLoadOpen, path.toStdString(), QFileInfo(path).fileName().toStdString()))
    gameFilePath_ = QFileInfo(path).absoluteFilePath();
}

QString MainWindow::fileDialogFolder() const {
  // The game in hand is the file last opened or saved while its name is
  // still the game's title (a new game clears it).
  const QFileInfo game(gameFilePath_);
  if (!gameFilePath_.isEmpty() && game.fileName().toStdString() == state_->Flow.GameFileTitle)
    return game.absolutePath();
  return lastFileFolder_.isEmpty() ? QDir::currentPath() : lastFileFolder_;
}

void MainWindow::onSaveRequested() {
  GameState& g = *state_;
  if (g.Flow.Busy == 1) return;
  const QString title = "Save Game";
  QString fileType;
  QString typed;
  if (options_.fileDialog) {
    typed = options_.fileDialog(title, kFileFilter, true);
    if (options_.saveFileType) fileType = options_.saveFileType();
  } else {
    typed = QFileDialog::getSaveFileName(this, title, fileDialogFolder(), kFileFilter, &fileType,
                                         QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
  }
  const QString path = WithTypeExtension(typed, fileType);
  if (path.isEmpty()) return;
  lastFileFolder_ = QFileInfo(path).absolutePath();
  const QString fileTitle = QFileInfo(path).fileName();
  const bool pdn = IsPdnFileName(path.toStdString());
  if (!pdn && QFileInfo::exists(path) &&
      !host_->askYesNo("Confirmation", (fileTitle + " already exists, overwrite?").toStdString()))
    return;
  // The caption names the file the game is in: only a file written becomes
  // that file. The game is busy until the save is over, its boxes included:
  // a close made meanwhile closes the window then.
  const int32_t busyBefore = g.Flow.Busy;
  g.Flow.Busy = 1;
  const bool saved = SaveGame(g, path.toStdString(), fileTitle.toStdString());
  g.Flow.Busy = busyBefore;
  if (!saved) return;
  g.Flow.GameFileTitle = fileTitle.toStdString();
  gameFilePath_ = QFileInfo(path).absoluteFilePath();
  g.Flow.Caption = WindowCaption(g.Flow.GameFileTitle);
  refreshView(View::Caption);
}

void MainWindow::onCreateHtmlRequested() { CreateHtmlDiagram(*state_); }

bool MainWindow::WriteDoMovesFileCommand() {
  DisableMenusWhileThinking();
  bool written;
  {
    WaitPointer wait;
    written = WriteDoMovesFile(*state_);
  }
  EnableMenusAfterThinking();
  applyNotationMarks();
  DrawBoard(0);
  return written;
}

void MainWindow::ResumeAutosave() {
  GameState& g = *state_;
  if (g.Opt.AutoSave != 1 || g.UserFilesNotKept ||
      !QFileInfo::exists(QString::fromStdString(UserFile(g, kAutosaveFileName))))
    return;
  LoadGameCommand(kLoadAutosave);
}

bool MainWindow::SaveAutosaveAtExit() { return SaveAutosave(*state_); }

}  // namespace m8
