#pragma once

class QWidget;

// Puts view in window's layout in place of current, which may have moved
// into another window already (the calendar's content moves between the
// ordinary and the desktop window); a taken view is shown, having possibly
// come from a hidden window.
void TOLMSwapContentView(QWidget& window, QWidget*& current, QWidget* view);
