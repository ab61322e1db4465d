/*
 * Collects every firing alarm in one queue, where it is logged and spoken, its commands are
 * launched, and the songs of the queued alarms play one at a time in rotation with a pause between
 * them. A repeating one-second checker notices when a song has stopped, arms a one-shot starter
 * for the pause and moves the current alarm on; an expiry timer per arrival carries its alarm and
 * removes it from the queue when due. Snoozing stops the player, cancels every expiry and arms an
 * un-snooze timer; un-snoozing restarts the player and arms fresh expiries. Volume and speed ramps
 * run only while a song plays, and observers hear of arrivals, departures and snooze changes.
 */
#include "firing/TOLMAlarmFiringQueue.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "alarms/TOLMAlarm.h"
#include "dates/TOLMDate.h"
#include "firing/TOLMAlarmMessageLog.h"
#include "platform/TOLMTimingLog.h"
#include "firing/TOLMCommandLauncher.h"
#include "firing/TOLMMessageWindow.h"
#include "firing/TOLMRamp.h"
#include "firing/TOLMSongChooser.h"
#include "platform/TOLMRunLoop.h"
#include "preferences/TOLMPreferenceController.h"

namespace {

// An empty name leaves out the quoted-name part, so the message reads "The song cannot be played:
// ..." with no empty quotes.
std::string songProblem(const std::string& alarmName, const std::string& reason) {
  const std::string whose = alarmName.empty() ? std::string() : " of \"" + alarmName + "\"";
  return "The song" + whose + " cannot be played: " + reason;
}

// The music's share of its volume while a message is spoken over it.
constexpr float musicUnderSpeech = 0.2f;

}  // namespace

TOLMAlarmFiringQueue::TOLMAlarmFiringQueue(TOLMPreferenceController& prefs, TOLMRunLoop& loop,
                                           TOLMNotificationCenter& center, TOLMFiringServices services)
    : prefs_(prefs), loop_(loop), services_(std::move(services)) {
  // Command failures go to reportProblem, so unlike song and speech failures they are logged each
  // time and not only once per spell of firing.
  launcher_ = std::make_unique<TOLMCommandLauncher>(*services_.commandRunner,
                                                    [this](const std::string& line) { reportProblem(line); });
  TOLMMusicPlayer& player = *services_.player;
  // Each ramp reads its switches, rate and target from the preferences at every use, so a
  // preference change takes effect without the ramp being rebuilt.
  volumeRamp_ = std::make_unique<TOLMRamp>(
      loop_, TOLMRamp::Quantity{[this] { return prefs_.sinusoidalVolumeEnabled(); },
                                [this] { return prefs_.linearVolumeEnabled(); },
                                [this] { return prefs_.customVolumeRate(); }, [this] { return prefs_.musicVolume(); },
                                [&player] { return player.volume(); }, [&player](float v) { player.setVolume(v); },
                                0.0f});
  // Same shape as the volume ramp, driving the player's rate instead of its volume.
  speedRamp_ = std::make_unique<TOLMRamp>(
      loop_, TOLMRamp::Quantity{[this] { return prefs_.sinusoidalSpeedEnabled(); },
                                [this] { return prefs_.linearSpeedEnabled(); },
                                [this] { return prefs_.customSpeedRate(); }, [this] { return prefs_.musicSpeed(); },
                                [&player] { return player.rate(); }, [&player](float r) { player.setRate(r); },
                                TOLMRamp::lowPoint});
  // playingAlarmName_ is set before each play, so a failure names the alarm whose song was started
  // last.
  player.setFailureHandler([this](const QUrl& song, const std::string& reason) {
    std::string problem(1, '"');  // appended piece by piece: GCC 12 warns falsely on "literal" + std::string
    problem += song.toDisplayString().toStdString();
    problem += "\": ";
    problem += reason;
    reportProblemOnce(songProblem(playingAlarmName_, problem));
  });
  services_.speaker->setFailureHandler(
      [this](const std::string& reason) { reportProblemOnce("The message cannot be spoken: " + reason); });
  // While a message is spoken the music is scaled to musicUnderSpeech and goes back to full (1.0)
  // when speaking ends.
  services_.speaker->setSpeakingHandler(
      [&player](bool speaking) { player.setDuckFactor(speaking ? musicUnderSpeech : 1.0f); });
  // setUpQueue runs only when the launch notification arrives; until then the window, the random
  // seed and the preference values are not applied.
  setUpObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                      [this](const TOLMNotification&) { setUpQueue(); });
  // Loading the engines takes a good part of a second. Armed now, it runs in
  // the first pass of the loop, which is the start-up status window's wait,
  // before any alarm is armed, so it never holds up a ring.
  enginePreparer_ = loop_.scheduledTimerWithTimeInterval(
      0.0,
      [this](TOLMTimer&) {
        services_.player->prepare();
        services_.speaker->prepare();
      },
      {}, false);
}

// The handlers capture this, so they are cleared here so that the player and speaker cannot call
// back into a destroyed queue.
TOLMAlarmFiringQueue::~TOLMAlarmFiringQueue() {
  if (services_.player) services_.player->setFailureHandler({});
  if (services_.speaker) {
    services_.speaker->setFailureHandler({});
    services_.speaker->setSpeakingHandler({});
  }
}

// The window and its log are made on first need and then kept; every path that touches window_ or
// log_ goes through here first.
void TOLMAlarmFiringQueue::ensureWindow() {
  if (window_) return;
  window_ = std::make_unique<TOLMMessageWindow>();
  log_ = std::make_unique<TOLMAlarmMessageLog>(*window_->alarmMessages());
  // Using the window as the connection's context ties each button's connection to the window's
  // lifetime.
  QObject::connect(window_->snoozeButton(), &QPushButton::clicked, window_.get(), [this] { snooze(); });
  QObject::connect(window_->stopButton(), &QPushButton::clicked, window_.get(), [this] { killAlarms(); });
  QObject::connect(window_->clearButton(), &QPushButton::clicked, window_.get(), [this] { clearLog(); });
}

TOLMMessageWindow& TOLMAlarmFiringQueue::messageWindow() {
  ensureWindow();
  return *window_;
}

TOLMAlarmMessageLog& TOLMAlarmFiringQueue::messageLog() {
  ensureWindow();
  return *log_;
}

bool TOLMAlarmFiringQueue::isSnoozed() const { return unSnoozeTimer_.isPending(); }

std::optional<double> TOLMAlarmFiringQueue::snoozeEnds() const {
  if (!unSnoozeTimer_.isPending()) return std::nullopt;
  return unSnoozeTimer_->fireDate();
}

// Order matters: the window must exist before the message style and preference values are written
// into it.
void TOLMAlarmFiringQueue::setUpQueue() {
  ensureWindow();
  // Random song choices differ from one run to the next.
  srandom(static_cast<std::uint32_t>(static_cast<std::int64_t>(loop_.now())));
  setUpMessages();
  applyPrefChanges();
}

// A null alarm is ignored. The same alarm may be added again and then stands in the queue once
// more, with its own arrival and expiry.
void TOLMAlarmFiringQueue::addAlarmToQueue(std::shared_ptr<TOLMAlarm> alarm) {
  if (!alarm) return;
  alarmQueue_.push_back(alarm);
  // An arrival during a snooze waits with the snoozed ones; its expiry starts
  // when the snooze ends.
  alarmKillingTimers_.push_back({alarm, isSnoozed() ? TOLMOwnedTimer() : expiryTimerFor(alarm)});
  // Refreshes the snooze line so that the new alarm's name joins the list of those waiting.
  if (isSnoozed()) showSnoozeState();

  displayAlarmMessage(*alarm);

  if (prefs_.volumeOverridesSysVol()) {
    services_.systemVolume->unmuteAndRaiseToFull([this](const TOLMStatus& outcome) {
      if (!outcome) reportProblemOnce("The system volume cannot be raised: " + outcome.error());
    });
  }

  // Only an idle queue starts a song here; otherwise the new alarm waits for its turn in the
  // rotation that the checker drives.
  if (!currentAlarm_) {
    currentAlarm_ = alarm;
    startPlayingSongForAlarm(alarm);
  }

  // The switch the editor shows decides whether the commands run.
  if (alarm->launchingScriptsIsEnabled()) launcher_->launchTasksForCommandArray(alarm->scriptsArray());
  // Observers are called on a copy of the list, so one may add or remove observers from inside its
  // callback.
  for (TOLMFiringQueueObserver* observer : std::vector(queueObservers_)) observer->alarmEnteredQueue(alarm);
}

// An alarm with an empty message is neither logged nor spoken and leaves the window where it is.
void TOLMAlarmFiringQueue::displayAlarmMessage(const TOLMAlarm& alarm) {
  if (alarm.alarmMessage().empty()) return;
  // Any message still being spoken is cut off so the newest one is heard.
  services_.speaker->stopSpeaking();
  ensureWindow();
  window_->makeKeyAndOrderFront();
  log_->appendAlarmLine(QString::fromStdString(alarm.alarmName()),
                        QString::fromStdString(TOLMDate::init().convertToString()),
                        QString::fromStdString(alarm.alarmMessage()));
  TOLMTimingLog::mark("message-logged");
  if (prefs_.speaksAlarmMessages()) {
    if (TOLMStatus spoken = services_.speaker->say(alarm.alarmMessage()); !spoken) {
      reportProblemOnce("The message cannot be spoken: " + spoken.error());
    }
  }
}

// A null alarm does nothing, not even arming the checker.
void TOLMAlarmFiringQueue::startPlayingSongForAlarm(const std::shared_ptr<TOLMAlarm>& alarm) {
  if (!alarm) return;
  // No song at all passes silently; only a song that was chosen but is not usable is reported,
  // once.
  if (auto song = TOLMSongChooser::songForAlarm(*alarm)) {
    if (song->ok()) {
      playingAlarmName_ = alarm->alarmName();
      toggleSpecialMovieControls(true);
      services_.player->play(song->value());
      TOLMTimingLog::mark("player-started", QStringLiteral("song=") + song->value().fileName());
    } else {
      reportProblemOnce(songProblem(alarm->alarmName(), song->error()));
    }
  }
  // Runs even when nothing could be played, so a silent alarm hands its turn
  // on instead of holding back every alarm behind it.
  if (!songChecker_.isPending()) {
    songChecker_ = loop_.scheduledTimerWithTimeInterval(
        1.0, [this](TOLMTimer&) { checkIfCurrentSongHasExpired(); }, {}, true);
  }
}

// Called every second. When the current alarm's song has stopped, no pause is running and no
// snooze is in effect, the pause is armed and the turn moves on. Example: queue [A, B, C] with C
// current (index 2): 3 < 3 fails, so the turn wraps to A.
void TOLMAlarmFiringQueue::checkIfCurrentSongHasExpired() {
  if (currentAlarm_ && services_.player->isPlaying()) services_.player->checkProgress();
  if (currentAlarm_ && !services_.player->isPlaying() && !songStarterTimer_.isPending() &&
      !unSnoozeTimer_.isPending()) {
    // std::find gives the first copy, so for an alarm queued twice the rotation moves on from its
    // first place.
    const auto found = std::find(alarmQueue_.begin(), alarmQueue_.end(), currentAlarm_);
    const std::size_t i = static_cast<std::size_t>(found - alarmQueue_.begin());
    toggleSpecialMovieControls(false);
    pausingAlarm_ = currentAlarm_;
    songStarterTimer_ = loop_.scheduledTimerWithTimeInterval(
        currentAlarm_->secondsBetweenSongs(), [this](TOLMTimer&) { startSongAfterDelay(); }, {}, false);
    currentAlarm_ = i + 1 < alarmQueue_.size() ? alarmQueue_[i + 1] : alarmQueue_.front();
  }
  // With the queue empty the checker stops itself; the next song that starts arms it again.
  if (alarmQueue_.empty()) {
    toggleSpecialMovieControls(false);
    songChecker_.cancel();
  }
}

// The starter is one-shot; cancelling clears the handle so isPending reports false and the checker
// may arm a new pause.
void TOLMAlarmFiringQueue::startSongAfterDelay() {
  songStarterTimer_.cancel();
  pausingAlarm_.reset();
  startPlayingSongForAlarm(currentAlarm_);
}

void TOLMAlarmFiringQueue::snooze(QObject*) { snoozeSongsForXMinutes(static_cast<float>(prefs_.snoozeTime())); }

// A snooze is refused while nothing is playing, for instance during the pause between songs.
void TOLMAlarmFiringQueue::snoozeSongsForXMinutes(float minutes) {
  if (!services_.player->isPlaying()) return;
  toggleSpecialMovieControls(false);
  services_.player->stop();
  armUnSnooze(minutes * 60.0, minutes * 60.0);
  suspendExpiries();
  showSnoozeState();
}

// seconds is the time left until the end, snoozeLength the full length in effect; they differ only
// when the snooze preference changes during a snooze.
void TOLMAlarmFiringQueue::armUnSnooze(double seconds, double snoozeLength) {
  unSnoozeTimer_ = loop_.scheduledTimerWithTimeInterval(
      seconds, [this](TOLMTimer&) { unSnoozeAlarm(); }, {}, false);
  runningSnoozeSeconds_ = snoozeLength;
}

// Restarts the player, gives every arrival a new full expiry and updates the window and observers.
void TOLMAlarmFiringQueue::unSnoozeAlarm() {
  toggleSpecialMovieControls(true);
  services_.player->start();
  unSnoozeTimer_.cancel();
  resumeExpiries();
  showSnoozeState();
}

// The timer carries the alarm as its user info, which killAlarmAfterDelay reads back to learn
// which alarm expired.
TOLMOwnedTimer TOLMAlarmFiringQueue::expiryTimerFor(const std::shared_ptr<TOLMAlarm>& alarm) {
  return loop_.scheduledTimerWithTimeInterval(
      alarm->minutesTillMusicExpires() * 60.0, [this](TOLMTimer& timer) { killAlarmAfterDelay(timer); }, alarm,
      false);
}

void TOLMAlarmFiringQueue::suspendExpiries() {
  // A snooze longer than what is left of an expiry would otherwise end in
  // silence: the alarm would be gone before it could ring again.
  for (Arrival& arrival : alarmKillingTimers_) arrival.expiry.cancel();
}

// Only arrivals without a pending expiry get one, so an expiry that still runs keeps its time.
void TOLMAlarmFiringQueue::resumeExpiries() {
  for (Arrival& arrival : alarmKillingTimers_) {
    if (!arrival.expiry.isPending()) arrival.expiry = expiryTimerFor(arrival.alarm);
  }
}

// Observers hear only real changes, tracked by toldSnoozed_; the window text is rewritten on every
// call.
void TOLMAlarmFiringQueue::showSnoozeState() {
  // Every change of the snooze passes here.
  if (isSnoozed() != toldSnoozed_) {
    toldSnoozed_ = isSnoozed();
    for (TOLMFiringQueueObserver* observer : std::vector(queueObservers_)) observer->queueSnoozeChanged(toldSnoozed_);
  }
  ensureWindow();
  if (!isSnoozed()) {
    window_->setSnoozeStatus(QString());
    return;
  }
  // Each distinct non-empty name appears once, in queue order, however often its alarm arrived.
  QStringList names;
  for (const auto& alarm : alarmQueue_) {
    const QString name = QString::fromStdString(alarm->alarmName());
    if (!name.isEmpty() && !names.contains(name)) names.append(name);
  }
  const QString until = QString::fromStdString(TOLMDate::initWithCalendarDate(*snoozeEnds()).timeString());
  window_->setSnoozeStatus(names.isEmpty() ? QStringLiteral("Snoozed until %1").arg(until)
                                           : QStringLiteral("Snoozed until %1: %2").arg(until, names.join(", ")));
}

// Example: queue [A, B, C], current B and B leaving: the scan starts at index 2 and returns C. All
// copies of the leaving alarm are skipped, and null comes back when it is the only alarm queued.
std::shared_ptr<TOLMAlarm> TOLMAlarmFiringQueue::nextAlarmAfter(const std::shared_ptr<TOLMAlarm>& leaving) const {
  const auto found = std::find(alarmQueue_.begin(), alarmQueue_.end(), currentAlarm_);
  const std::size_t start = found == alarmQueue_.end() ? 0 : static_cast<std::size_t>(found - alarmQueue_.begin()) + 1;
  for (std::size_t step = 0; step < alarmQueue_.size(); ++step) {
    const auto& candidate = alarmQueue_[(start + step) % alarmQueue_.size()];
    if (candidate != leaving) return candidate;
  }
  return nullptr;
}

// Removes only the arrival whose timer fired, but std::erase below takes every copy of the alarm
// out of the queue; later expiries of its other arrivals then find it gone, so left stays false
// and observers are not told twice.
void TOLMAlarmFiringQueue::killAlarmAfterDelay(TOLMTimer& timer) {
  const auto* held = std::any_cast<std::shared_ptr<TOLMAlarm>>(&timer.userInfo());
  const std::shared_ptr<TOLMAlarm> alarm = held ? *held : nullptr;
  std::erase_if(alarmKillingTimers_, [&timer](const Arrival& arrival) { return arrival.expiry.holds(timer); });
  if (!alarm) return;

  std::shared_ptr<TOLMAlarm> next;
  // Case one: the expiring alarm's pause is running and the turn has already moved on. Case two:
  // it is the current alarm. In any other case it is just removed and nothing new starts.
  if (alarm == pausingAlarm_ && songStarterTimer_.isPending() && currentAlarm_ != alarm) {
    // The pause after its song is its own: the alarm whose turn follows need not wait it out.
    next = currentAlarm_;
  } else if (alarm == currentAlarm_) {
    // The alarms waiting behind it take their turn at once rather than stay
    // silent until some new arrival.
    next = nextAlarmAfter(alarm);
    currentAlarm_.reset();
    if (services_.player->isPlaying()) {
      toggleSpecialMovieControls(false);
      services_.player->stop();
    }
    // Ends the snooze without restarting the player, since the current alarm is gone.
    if (unSnoozeTimer_.isPending()) {
      unSnoozeTimer_.cancel();
      toggleSpecialMovieControls(false);
      showSnoozeState();
    }
  }
  const bool left = std::erase(alarmQueue_, alarm) > 0;
  // Starting the next alarm cancels any pending pause so two songs are not started.
  if (next) {
    currentAlarm_ = next;
    songStarterTimer_.cancel();
    pausingAlarm_.reset();
    startPlayingSongForAlarm(next);
  }
  forgetProblemsIfIdle();
  // Observers are told after the queue is updated, so they see the state without the alarm.
  if (left) tellAlarmsLeft({alarm});
}

void TOLMAlarmFiringQueue::killAlarms(QObject*) { killAllSongs(); }

// Clears every timer and the queue before observers are told, so none of them sees a half-stopped
// state.
void TOLMAlarmFiringQueue::killAllSongs() {
  unSnoozeTimer_.cancel();
  songStarterTimer_.cancel();
  pausingAlarm_.reset();
  alarmKillingTimers_.clear();
  toggleSpecialMovieControls(false);
  services_.player->stop();
  std::vector<std::shared_ptr<TOLMAlarm>> leaving;
  // Each alarm is told once, however many times it stood in the queue.
  for (const auto& alarm : alarmQueue_) {
    if (std::find(leaving.begin(), leaving.end(), alarm) == leaving.end()) leaving.push_back(alarm);
  }
  alarmQueue_.clear();
  currentAlarm_.reset();
  services_.speaker->stopSpeaking();
  songChecker_.cancel();
  showSnoozeState();
  forgetProblemsIfIdle();
  tellAlarmsLeft(leaving);
}

void TOLMAlarmFiringQueue::tellAlarmsLeft(const std::vector<std::shared_ptr<TOLMAlarm>>& alarms) {
  for (const auto& alarm : alarms) {
    for (TOLMFiringQueueObserver* observer : std::vector(queueObservers_)) observer->alarmLeftQueue(alarm);
  }
}

// Null and already added observers are ignored.
void TOLMAlarmFiringQueue::addQueueObserver(TOLMFiringQueueObserver* observer) {
  if (observer && std::find(queueObservers_.begin(), queueObservers_.end(), observer) == queueObservers_.end()) {
    queueObservers_.push_back(observer);
  }
}

void TOLMAlarmFiringQueue::removeQueueObserver(TOLMFiringQueueObserver* observer) {
  std::erase(queueObservers_, observer);
}

void TOLMAlarmFiringQueue::applyPrefChanges() {
  ensureWindow();
  // A small allowance, so 0.29 shows as 29 and not 28.
  window_->volPercent()->setText(
      QString::number(static_cast<int>(std::floor(static_cast<double>(prefs_.musicVolume()) * 100.0 + 1e-4))));
  window_->speedPercent()->setText(QString::number(static_cast<double>(prefs_.musicSpeed())));

  // Example: a 10-minute snooze (600 s) with 360 s left, changed to 15 minutes (900 s): 360 + 900
  // - 600 = 660 s to go. Changed to 3 minutes (180 s), the result is -60, so the snooze ends at
  // once.
  if (unSnoozeTimer_.isPending()) {
    // The time still to go changes by as much as the snooze length did.
    const double left = unSnoozeTimer_->fireDate() - loop_.now();
    const double length = prefs_.snoozeTime() * 60.0;
    const double extra = left + length - runningSnoozeSeconds_;
    if (extra > 0) {
      armUnSnooze(extra, length);
      showSnoozeState();
    } else {
      unSnoozeAlarm();
    }
  }

  TOLMMusicPlayer& player = *services_.player;
  const bool volumeRamp = prefs_.sinusoidalVolumeEnabled() || prefs_.linearVolumeEnabled();
  const bool speedRamp = prefs_.sinusoidalSpeedEnabled() || prefs_.linearSpeedEnabled();
  // With a ramp enabled the ramp sets the value itself, so only an unramped quantity is set
  // straight from the preferences.
  if (!volumeRamp) player.setVolume(prefs_.musicVolume());
  if (!speedRamp) player.setRate(prefs_.musicSpeed());
  toggleSpecialMovieControls((volumeRamp || speedRamp) && player.isPlaying());
}

// Both ramps always start and stop together.
void TOLMAlarmFiringQueue::toggleSpecialMovieControls(bool on) {
  if (!on) {
    volumeRamp_->stop();
    speedRamp_->stop();
    return;
  }
  volumeRamp_->start();
  speedRamp_->start();
}

void TOLMAlarmFiringQueue::setUpMessages() {
  ensureWindow();
  // Cheap when nothing changed: the font is resolved once per change and the
  // log restyles only for a new style.
  log_->applyStyle(prefs_.messageTextFont(), prefs_.messageColor());
}

void TOLMAlarmFiringQueue::clearLog(QObject*) {
  ensureWindow();
  log_->clear();
}

// Unlike reportProblem, a notice also brings the window to the front.
void TOLMAlarmFiringQueue::showNotice(const std::string& line) {
  ensureWindow();
  log_->appendNotice(QString::fromStdString(line));
  window_->makeKeyAndOrderFront();
}

void TOLMAlarmFiringQueue::reportProblem(const std::string& line) {
  ensureWindow();
  log_->appendNotice(QString::fromStdString(line));
}

// Repeats are recognised by their exact text; the set is cleared only once the queue is empty.
void TOLMAlarmFiringQueue::reportProblemOnce(const std::string& line) {
  if (!reportedProblems_.insert(line).second) return;
  reportProblem(line);
}

void TOLMAlarmFiringQueue::forgetProblemsIfIdle() {
  if (alarmQueue_.empty()) reportedProblems_.clear();
}
