#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <optional>

#include "platform/TOLMScreenCoordinates.h"

class TOLMPreferenceController;

// A frameless, translucent window at the normal window level that the user
// moves by dragging anywhere on it and resizes from its bottom-right 15 x 15
// corner; its frame is stored in the preferences at every mouse-up. It holds
// the desktop clock or the desktop calendar, whose rules differ (see
// TOLMBorderlessWindowGeometry). Frames are given with the origin at the
// bottom-left of the main screen. Under Wayland, where a window cannot place
// itself, the compositor moves and resizes it instead.
class TOLMBorderlessWindow : public QWidget {
  Q_OBJECT
 public:
  enum class Rules { Clock, Calendar };

  TOLMBorderlessWindow(TOLMPreferenceController& prefs, Rules rules, QWidget* parent = nullptr);
  ~TOLMBorderlessWindow() override;

  Rules rules() const { return rules_; }
  void setRules(Rules rules) { rules_ = rules; }
  // setContentView: the view fills the window.
  void setContentView(QWidget* view);
  QWidget* contentView() const { return contentView_; }
  bool canBecomeKeyWindow() const { return true; }
  // makeKeyAndOrderFront:
  void makeKeyAndOrderFront();

  QRectF frame() const;
  // setFrame:display:
  void setFrame(const QRectF& frame);
  // The main screen the frames refer to (tests choose their own).
  void setScreenCoordinates(const TOLMScreenCoordinates& coordinates) { coordinates_ = coordinates; }

  // The press, drag and release, with the origin at the bottom-left of the
  // window (the point) and of the main screen (the mouse).
  void mouseDown(QPointF pointInWindow, QPointF mouseOnScreen);
  void mouseDragged(QPointF mouseOnScreen);
  void mouseUp();
  bool isResizing() const { return resizing_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The desktop calendar can be pinned in place; the clock always moves.
  bool isDraggable() const;
  static bool compositorPlacesWindows();

  TOLMPreferenceController& prefs_;
  Rules rules_;
  QWidget* contentView_ = nullptr;
  TOLMScreenCoordinates coordinates_;
  // During a press: the mouse's offset from the window's origin.
  QPointF initialLocation_;
  bool resizing_ = false;
  bool pressed_ = false;
};
