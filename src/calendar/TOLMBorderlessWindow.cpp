/*
 * Handles the frameless clock and calendar window's press, drag and release, and gives its frame
 * in bottom-left-origin coordinates. Qt mouse events are converted through coordinates_ and passed
 * to mouseDown, mouseDragged and mouseUp, which tests can call directly. mouseDown decides between
 * a move and a resize, mouseDragged applies TOLMBorderlessWindowGeometry's rules for the window
 * kind, and mouseUp stores the frame in the preferences. Under Wayland the press hands the drag to
 * the compositor, and local move events are passed on unused.
 */
#include "calendar/TOLMBorderlessWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "calendar/TOLMBorderlessWindowGeometry.h"
#include "calendar/TOLMContentViewSwap.h"
#include "preferences/TOLMPreferenceController.h"

TOLMBorderlessWindow::TOLMBorderlessWindow(TOLMPreferenceController& prefs, Rules rules, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      prefs_(prefs),
      rules_(rules),
      coordinates_(TOLMScreenCoordinates::forMainScreen()) {
  // With no background fill, only the content view paints.
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  auto* layout = new QVBoxLayout(this);
  // No margins or spacing, so the content view fills the window.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

TOLMBorderlessWindow::~TOLMBorderlessWindow() = default;

void TOLMBorderlessWindow::setContentView(QWidget* view) { TOLMSwapContentView(*this, contentView_, view); }

void TOLMBorderlessWindow::makeKeyAndOrderFront() {
  show();
  raise();
  activateWindow();
}

// geometry() is in Qt's top-left coordinates and is converted to a bottom-left frame.
QRectF TOLMBorderlessWindow::frame() const { return coordinates_.frameFromQt(QRectF(geometry())); }

void TOLMBorderlessWindow::setFrame(const QRectF& frame) {
  // toAlignedRect gives the smallest integer rectangle that contains the frame.
  setGeometry(coordinates_.qtFromFrame(frame).toAlignedRect());
}

bool TOLMBorderlessWindow::isDraggable() const {
  return rules_ == Rules::Clock || prefs_.desktopCalendarIsDraggable();
}

void TOLMBorderlessWindow::mouseDown(QPointF p, QPointF mouseOnScreen) {
  const QRectF f = frame();
  // A press in the corner resizes only when the window is draggable. A corner press on a pinned
  // calendar is treated as a move that mouseDragged then ignores.
  resizing_ = TOLMBorderlessWindowGeometry::isInResizeCorner(f.size(), p) && isDraggable();
  // Keeps the pressed point under the mouse. With the origin at (100,200) and the mouse at
  // (130,210), the offset is (30,10); dragging to (150,250) puts the origin at (120,240).
  initialLocation_ = mouseOnScreen - f.topLeft();  // topLeft() of a y-up frame is its origin
  pressed_ = true;
}

void TOLMBorderlessWindow::mouseDragged(QPointF c) {
  if (!pressed_) return;
  const QRectF f = frame();
  if (!resizing_) {
    // A pinned calendar ignores the move.
    if (!isDraggable()) return;
    setFrame(TOLMBorderlessWindowGeometry::movedFrame(f, c - initialLocation_, coordinates_.mainScreenFrame()));
  } else if (rules_ == Rules::Calendar) {
    setFrame(TOLMBorderlessWindowGeometry::calendarResizedFrame(f, c));
  } else {
    setFrame(TOLMBorderlessWindowGeometry::clockResizedFrame(f, c));
  }
}

void TOLMBorderlessWindow::mouseUp() {
  pressed_ = false;
  // After every press, whether or not the window moved.
  if (rules_ == Rules::Calendar) {
    prefs_.setDesktopCalendarWindowFrame(frame());
  } else {
    prefs_.setClockWindowFrame(frame());
  }
}

bool TOLMBorderlessWindow::compositorPlacesWindows() {
  // Matches every platform name starting with "wayland".
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TOLMBorderlessWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // Flipped so that y counts up from the window's bottom edge, as isInResizeCorner expects.
  const QPointF p = TOLMScreenCoordinates::flippedInHeight(event->position(), height());
  mouseDown(p, coordinates_.pointFromQt(event->globalPosition()));
  event->accept();
  // mouseDown has already run, so resizing_ says which kind of system drag to start.
  if (compositorPlacesWindows() && windowHandle() && isDraggable()) {
    // The compositor takes the drag over; the release may never reach us.
    if (resizing_) {
      windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
    } else {
      windowHandle()->startSystemMove();
    }
  }
}

void TOLMBorderlessWindow::mouseMoveEvent(QMouseEvent* event) {
  // Under Wayland the compositor moves the window, so local moves are passed on.
  if (!(event->buttons() & Qt::LeftButton) || compositorPlacesWindows()) return QWidget::mouseMoveEvent(event);
  mouseDragged(coordinates_.pointFromQt(event->globalPosition()));
  event->accept();
}

void TOLMBorderlessWindow::mouseReleaseEvent(QMouseEvent* event) {
  // A release with no press before it is passed on, so nothing is saved.
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  mouseUp();
  event->accept();
}
