// A drop-down list of names (variants, skins) that keeps its size whatever
// the names: a name longer than the box is shown cut at its end with "…",
// whole in the tool tip of the box and of its line in the list. The names
// themselves stay whole (itemText, currentText).
#pragma once

#include <QComboBox>

namespace m8 {

class NameBox : public QComboBox {
  Q_OBJECT
 public:
  // The characters of a name the box is made wide enough for; a layout may
  // give it more room.
  static constexpr int kShownChars = 24;

  explicit NameBox(QWidget* parent = nullptr);

  // The current name as the closed box shows it.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  int textRoom() const;
  void updateTip();
};

}  // namespace m8
