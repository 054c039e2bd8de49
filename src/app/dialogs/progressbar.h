// The program's progress bars (the main window's and the ply value table's):
// how far a run has come.
#pragma once

class QProgressBar;

namespace m8 {

// `value` of `maximum` steps. A run with no step to make (a maximum of 0:
// no legal move, say) shows an empty bar over a range of one step; Qt would
// draw an empty range as a moving busy bar, redrawn for as long as it shows.
void ShowProgress(QProgressBar& bar, int value, int maximum);

}  // namespace m8
