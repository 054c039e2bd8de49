// Texts that come from files or from the user (player and user names, file,
// variant and skin names, comments) are shown as written: never read as
// markup. Labels (PlainLabel) and message boxes show plain text; a tool tip, which Qt reads as markup whenever it looks like markup, goes through
// PlainToolTip.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace m8 {

// A label that shows its text as written (Qt::PlainText). Every label of the
// program is made here.
QLabel* PlainLabel(const QString& text = QString(), QWidget* parent = nullptr);

// The tool tip that shows `text` as written: the text itself, or, where Qt
// would take it for markup, markup that shows its characters.
QString PlainToolTip(const QString& text);

}  // namespace m8
