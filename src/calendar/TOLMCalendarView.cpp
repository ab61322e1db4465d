/*
 * Builds the calendar's content: a header row of step buttons around the caption, the seven
 * weekday labels, and the month grid below them, all stacked vertically. The constructor adopts
 * the grid, hands it the caption and the labels it colours and fills, and wires each button to a
 * grid method. The view paints its own background colour only when its top-level window is the
 * desktop window.
 */
#include "calendar/TOLMCalendarView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "calendar/TOLMBorderlessWindow.h"
#include "calendar/TOLMCalendarMatrix.h"
#include "preferences/TOLMPreferenceController.h"

namespace {

// Auto-raise shows the button flat until the mouse hovers over it; tab focus keeps clicks from
// taking keyboard focus.
QToolButton* stepButton(QWidget* parent, const QString& text, const QString& tip, const QString& name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(tip);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace

TOLMCalendarView::TOLMCalendarView(TOLMPreferenceController& prefs, TOLMCalendarMatrix* matrix, QWidget* parent)
    : QWidget(parent), prefs_(prefs), matrix_(matrix) {
  setObjectName(QStringLiteral("calendarView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->setSpacing(2);

  auto* top = new QHBoxLayout();
  top->setSpacing(0);
  decrementYear_ = stepButton(this, QStringLiteral("\u00AB"), tr("Previous year"), QStringLiteral("decrementYear"));
  decrementMonth_ = stepButton(this, QStringLiteral("\u2039"), tr("Previous month"), QStringLiteral("decrementMonth"));
  incrementMonth_ = stepButton(this, QStringLiteral("\u203A"), tr("Next month"), QStringLiteral("incrementMonth"));
  incrementYear_ = stepButton(this, QStringLiteral("\u00BB"), tr("Next year"), QStringLiteral("incrementYear"));
  jump_ = stepButton(this, QStringLiteral("\u2026"), tr("Jump to a month"), QStringLiteral("jumpToMonthYear"));
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("displayDate"));
  caption_->setAlignment(Qt::AlignCenter);
  // Shrinks with the desktop calendar rather than holding its window wide.
  caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QFont captionFont = caption_->font();
  captionFont.setBold(true);
  caption_->setFont(captionFont);
  top->addWidget(decrementYear_);
  top->addWidget(decrementMonth_);
  top->addWidget(caption_, 1);
  top->addWidget(jump_);
  top->addWidget(incrementMonth_);
  top->addWidget(incrementYear_);
  layout->addLayout(top);

  auto* days = new QHBoxLayout();
  // The labels use the same spacing as the grid's gaps and the same stretch each, so their columns
  // roughly line up with the cells.
  days->setSpacing(static_cast<int>(TOLMCalendarMatrix::kIntercellSpacing));
  const QStringList names = {tr("Sun"), tr("Mon"), tr("Tue"), tr("Wed"), tr("Thu"), tr("Fri"), tr("Sat")};
  QFont labelFont = font();
  labelFont.setPointSizeF(labelFont.pointSizeF() * 0.85);
  for (const QString& name : names) {
    auto* label = new QLabel(name, this);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(labelFont);
    // An ignored horizontal policy lets the labels shrink with the window, like the caption.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    days->addWidget(label, 1);
    weekdayLabels_.append(label);
  }
  layout->addLayout(days);

  if (matrix_) {
    // Reparenting gives the view ownership of the grid and places it in this layout.
    matrix_->setParent(this);
    layout->addWidget(matrix_, 1);
    matrix_->setDisplayDate(caption_);
    matrix_->setWeekdayLabels(weekdayLabels_);
    // With the grid as context object, these connections end when the grid is destroyed.
    connect(decrementYear_, &QToolButton::clicked, matrix_, [this] { matrix_->decrementYear(); });
    connect(decrementMonth_, &QToolButton::clicked, matrix_, [this] { matrix_->decrementMonth(); });
    connect(incrementMonth_, &QToolButton::clicked, matrix_, [this] { matrix_->incrementMonth(); });
    connect(incrementYear_, &QToolButton::clicked, matrix_, [this] { matrix_->incrementYear(); });
    connect(jump_, &QToolButton::clicked, matrix_, [this] { matrix_->jumpToMonthYear(); });
  }
}

TOLMCalendarView::~TOLMCalendarView() = default;

void TOLMCalendarView::setBackgroundColor(const QColor& color) {
  color_ = color;
  update();
}

bool TOLMCalendarView::isDraggable() const { return prefs_.desktopCalendarIsDraggable(); }

void TOLMCalendarView::paintEvent(QPaintEvent*) {
  // Only the desktop window shows the calendar's own background; the
  // ordinary window paints its background itself.
  const QWidget* holder = window();
  // The comparison requires the exact class, so a subclass of the desktop window does not match
  // either.
  if (holder == this || !holder || holder->metaObject() != &TOLMBorderlessWindow::staticMetaObject) return;
  QPainter painter(this);
  // Source mode writes the colour with its alpha in place of the pixels below, instead of blending
  // with them. Without a set colour, the area is cleared to transparent.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect(), color_.value_or(QColor(Qt::transparent)));
}
