#include "app/dialogs/progressbar.h"

#include <QProgressBar>
#include <algorithm>

namespace m8 {

void ShowProgress(QProgressBar& bar, int value, int maximum) {
  const int steps = std::max(0, maximum);
  bar.setRange(0, std::max(1, steps));
  bar.setValue(std::clamp(value, 0, steps));
}

}  // namespace m8
