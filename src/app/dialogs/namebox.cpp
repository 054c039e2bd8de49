#include "app/dialogs/namebox.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "app/plaintext.h"

namespace m8 {

NameBox::NameBox(QWidget* parent) : QComboBox(parent) {
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(kShownChars);
  // A line longer than the open list ends in "…" there too.
  view()->setTextElideMode(Qt::ElideRight);
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    for (int i = first; i <= last; ++i) setItemData(i, PlainToolTip(itemText(i)), Qt::ToolTipRole);
    updateTip();
  });
  connect(this, &QComboBox::currentIndexChanged, this, [this] { updateTip(); });
}

int NameBox::textRoom() const {
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).width() - 2;
}

QString NameBox::shownText() const {
  return fontMetrics().elidedText(currentText(), Qt::ElideRight, textRoom());
}

void NameBox::updateTip() {
  const QString name = currentText();
  setToolTip(shownText() == name ? QString() : PlainToolTip(name));
}

void NameBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  painter.drawComplexControl(QStyle::CC_ComboBox, opt);
  opt.currentText = shownText();
  painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void NameBox::resizeEvent(QResizeEvent* e) {
  QComboBox::resizeEvent(e);
  updateTip();
}

}  // namespace m8
