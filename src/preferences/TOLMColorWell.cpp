#include "preferences/TOLMColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

TOLMColorWell::TOLMColorWell(QWidget* parent) : QPushButton(parent), color_(Qt::black) {
  setAutoDefault(false);
  chooser_ = [](const QColor& current, QWidget* dialogParent, const QString& title) {
    return QColorDialog::getColor(current, dialogParent, title);
  };
  connect(this, &QPushButton::clicked, this, [this] { chooseColor(); });
  setColor(color_);
}

void TOLMColorWell::setColor(const QColor& color) {
  color_ = color;
  // Read out by screen readers and shown on hover, since the swatch has no text.
  setToolTip(color.name(color.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb));
  setAccessibleDescription(toolTip());
  update();
}

void TOLMColorWell::chooseColor() {
  const QString title = accessibleName().isEmpty() ? QStringLiteral("Choose a Colour") : accessibleName();
  const QColor chosen = chooser_ ? chooser_(color_, window(), title) : QColor();
  if (!chosen.isValid()) return;
  setColor(chosen);
  emit colorChosen(chosen);
}

QSize TOLMColorWell::sizeHint() const {
  const QSize base = QPushButton::sizeHint();
  return {std::max(base.width(), 56), base.height()};
}

void TOLMColorWell::paintEvent(QPaintEvent* event) {
  // The button as the style draws it, then the colour inside it; no colour of
  // the widget itself is set, so it follows the desktop's palette.
  QPushButton::paintEvent(event);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(3, 3, -3, -3);
  QPainter painter(this);
  if (color_.alpha() < 255) {
    // Shows through what is not opaque.
    painter.fillRect(contents, QBrush(palette().color(QPalette::Text), Qt::Dense4Pattern));
  }
  painter.fillRect(contents, color_);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawRect(contents.adjusted(0, 0, -1, -1));
}
