#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "preferences/TOLMPreferenceSetUp.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"
#include "platform/TOLMTextAttributes.h"

class QPainter;
class QPushButton;
class TOLMPreferenceController;
class TOLMRunLoop;

// The stopwatch (it counts up, whatever its name): elapsed time to the
// hundredth of a second as hours:minutes:seconds.hundredths, refreshed every
// 0.13 second while running, continuing from where it stopped; Reset while
// stopped. Elapsed time is kept in double precision on the run loop's elapsed
// clock, so neither setting the wall clock nor a long run spoils it.
class TOLMCountdownTimerView : public QWidget, public TOLMPreferenceSetUp {
  Q_OBJECT
 public:
  static constexpr double kTick = 0.13;

  TOLMCountdownTimerView(TOLMPreferenceController& prefs, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                         QWidget* parent = nullptr);
  ~TOLMCountdownTimerView() override;

  // Outlets; each button is connected to its action here.
  void setStartStop(QPushButton* button);
  void setReset(QPushButton* button);

  void setUpStopWatch() override;
  void drawRect(QPainter& painter, const QRectF& rect);
  void runController(QObject* sender = nullptr);
  // Back to zero; only while stopped.
  void reset(QObject* sender = nullptr);
  void updateTimeFromTimer(TOLMTimer& timer);
  void setTime(const QString& time);
  const QString& time() const { return time_; }

  static QString timeForHours_minutes_seconds_milliseconds(int hours, int minutes, int seconds, double fraction);
  static QString appendZerosIfNeccesary(int n);
  // Two-digit hundredths of a fraction of a second (0 <= fraction < 1).
  static QString fixMilliSeconds(double fraction);
  // The display of an elapsed time in seconds.
  static QString timeForElapsedSeconds(double seconds);

  bool isRunning() const { return runTimer_.isPending(); }
  double seconds() const { return seconds_; }
  const TOLMTextAttributes& atr() const { return atr_; }
  const QColor& backgroundColor() const { return background_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitDigits();

  QPushButton* start_stop_ = nullptr;
  QPushButton* reset_ = nullptr;
  TOLMOwnedTimer runTimer_;
  QString time_;
  TOLMTextAttributes atr_;
  double seconds_ = 0.0;
  TOLMPreferenceController& prefs_;
  TOLMRunLoop& loop_;
  bool firstLaunch_ = true;
  bool fitted_ = false;
  QString fontName_;
  QColor background_;
  QColor fontColor_;
  TOLMObserverToken didFinishObserver_;
};
