#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "preferences/TOLMPreferenceSetUp.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"
#include "platform/TOLMTextAttributes.h"

class QPainter;
class QPushButton;
class QSpinBox;
class TOLMPreferenceController;
class TOLMRunLoop;
class TOLMSound;

// The kitchen timer: a countdown of hours, minutes and seconds in large
// digits that rings at zero, again each time the sound has ended, until it is
// stopped. It draws the digits and drives the three steppers and the
// Start/Stop and Reset buttons beside it. The time left is measured on the
// run loop's elapsed clock, so setting the wall clock does not move it.
class TOLMKitchenTimerView : public QWidget, public TOLMPreferenceSetUp {
  Q_OBJECT
 public:
  // Makes the sound for a file path; none when it cannot be played.
  using SoundLoader = std::function<std::unique_ptr<TOLMSound>(const QString& path)>;

  TOLMKitchenTimerView(TOLMPreferenceController& prefs, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                       QWidget* parent = nullptr);
  ~TOLMKitchenTimerView() override;

  // Outlets; each control is connected to its action here.
  void setHourInc(QSpinBox* stepper);
  void setMinInc(QSpinBox* stepper);
  void setSecInc(QSpinBox* stepper);
  void setStartStop(QPushButton* button);
  void setReset(QPushButton* button);
  void setSoundLoader(SoundLoader loader) { soundLoader_ = std::move(loader); }

  // (Re)reads the font, the colours and the sound; at launch and after a
  // preference change.
  void setUpKitchen() override;
  void drawRect(QPainter& painter, const QRectF& rect);

  void changeHous(QObject* sender = nullptr);
  void changeMins(QObject* sender = nullptr);
  void changeSecs(QObject* sender = nullptr);
  // Starts the countdown, or stops it keeping the time left.
  void runController(QObject* sender = nullptr);
  // Back to 00:00:00; only while stopped.
  void reset(QObject* sender = nullptr);
  void updateTimeFromTimer(TOLMTimer& timer);
  void setTime(const QString& time);
  const QString& time() const { return time_; }

  static QString timeForHours_minutes_seconds(int hours, int minutes, int seconds);
  static QString appendZerosIfNeccesary(int n);
  // soundNamed: a sound of the application's sounds folder by name ("Temple"
  // is Temple.aiff there), or a full path; empty when there is no such file.
  static QString soundPathForName(const QString& name, const QString& soundsDirectory);
  // The file of kitchenSound: soundPathForName in the application's sounds
  // folder, else a sound of the desktop's theme of that name; empty if none.
  static QString soundPath(const QString& name);

  bool isRunning() const { return runTimer_.isPending(); }
  int hous() const { return hous_; }
  int mins() const { return mins_; }
  int secs() const { return secs_; }
  const TOLMTextAttributes& atr() const { return atr_; }
  const QColor& backgroundColor() const { return background_; }
  TOLMSound* snd() const { return snd_.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitDigits();
  void setSteppers(int hours, int minutes, int seconds);
  void setControlsEnabled(bool enabled);

  QSpinBox* hourInc_ = nullptr;
  QSpinBox* minInc_ = nullptr;
  QSpinBox* secInc_ = nullptr;
  QPushButton* start_stop_ = nullptr;
  QPushButton* reset_ = nullptr;
  TOLMOwnedTimer runTimer_;
  int secs_ = 0;
  int mins_ = 0;
  int hous_ = 0;
  QString time_;
  TOLMTextAttributes atr_;
  TOLMPreferenceController& prefs_;
  TOLMRunLoop& loop_;
  bool firstLaunch_ = true;
  bool fitted_ = false;
  std::unique_ptr<TOLMSound> snd_;
  QString fontName_;
  QColor background_;
  QColor fontColor_;
  SoundLoader soundLoader_;
  TOLMObserverToken didFinishObserver_;
};
