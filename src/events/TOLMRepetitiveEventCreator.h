#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "alarms/TOLMAlarmFireTimeWrapper.h"
#include "alarms/TOLMMissedAlarmSource.h"
#include "base/TOLMResult.h"
#include "dates/TOLMDate.h"
#include "dates/TOLMTimeFormatter.h"
#include "events/TOLMEventLookup.h"
#include "events/TOLMNearestEventSearch.h"
#include "events/TOLMRepetitiveEventDataSource.h"
#include "platform/TOLMDataFile.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"

class QObject;
class QTableView;
class QWidget;
class TOLMAlarmSink;
class TOLMBeep;
class TOLMCellDisplay;
class TOLMNoticeSink;
class TOLMPreferenceController;
class TOLMRepetitiveEventWindow;
class TOLMRunLoop;
class TOLMTimer;
struct TOLMClockChange;

// The event manager: owns the user's repeating events (through the event
// table's data source) and their file, tells the month grid which events fall
// on a day, keeps one timer for the next notification and hands each
// notification to the firing queue as an alarm. It also runs the event
// manager window: the table, the rule editor and their actions.
//
// The rule editor is bound to the event it was loaded from, not to a row: a
// re-sort under the selection (a rename, a premade addition) never writes the
// rule into another event.
class TOLMRepetitiveEventCreator : public TOLMEventLookup, public TOLMMissedAlarmSource {
 public:
  using Events = TOLMRepetitiveEventDataSource::Events;
  using Wrappers = std::vector<std::shared_ptr<TOLMAlarmFireTimeWrapper>>;

  // dataDirectory holds the file "event". Registers the set-up for the
  // did-finish-launching notification and creates the window. Notifications go
  // to queue, problems with the file to noticeSink (either may be null).
  TOLMRepetitiveEventCreator(TOLMPreferenceController& prefs, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                             std::string dataDirectory, TOLMAlarmSink* queue = nullptr,
                             TOLMNoticeSink* noticeSink = nullptr);
  ~TOLMRepetitiveEventCreator() override;
  TOLMRepetitiveEventCreator(const TOLMRepetitiveEventCreator&) = delete;
  TOLMRepetitiveEventCreator& operator=(const TOLMRepetitiveEventCreator&) = delete;

  // Outlets.
  void setQueue(TOLMAlarmSink* queue) { queue_ = queue; }
  void setNoticeSink(TOLMNoticeSink* sink) { noticeSink_ = sink; }
  // The month grid; none until there is one.
  void setMatrix(TOLMCellDisplay* matrix) { matrix_ = matrix; }
  // Replaces the application's beep (tests); not owned.
  void setBeep(TOLMBeep* beep);

  TOLMRepetitiveEventWindow& window() const { return *window_; }
  QWidget* eventManagerWindow() const;
  QTableView* allEventsTable() const;
  TOLMRepetitiveEventDataSource& dataSource() { return dataSource_; }
  // The notifications the events would have given in (from, to], each with
  // its event's name and its message of that day.
  std::vector<TOLMMissedFire> firesBetween(double from, double to, std::size_t limit) const override;
  const std::string& eventsFilePath() const { return eventsFile_.path(); }
  // Where a beeping notification's sound is: Temple.aiff of the sounds folder.
  const std::string& beepSoundLocation() const { return beepSoundLocation_; }

  void setUpEventCreator();

  // The events, in list order, that occur on date (its time of day takes part
  // in the active-window test).
  Events eventsMatchingDate(const TOLMDate& date) const override;

  // Actions of the window; the sender is not used.
  void addEvent(QObject* sender = nullptr);
  void removeEvent(QObject* sender = nullptr);
  void clearEvents(QObject* sender = nullptr);
  void applyChanges(QObject* sender = nullptr);
  void firstButtonAction(QObject* sender = nullptr);
  void secondButtonAction(QObject* sender = nullptr);
  void thirdButtonAction(QObject* sender = nullptr);
  // Events were added to the list from outside (the premade events): a change
  // like addEvent, and the selection stays on the event being edited.
  void eventsWereAdded();

  // Table delegate: the rule goes into the event being left, then the editor
  // shows the newly selected one.
  bool selectionShouldChangeInTableView();
  void tableViewSelectionDidChange();
  bool tableView_shouldEditTableColumn_row(const QString& identifier, int row) const;

  // Arms the one notification timer for the next group of events from now.
  void findNearestEvent();
  void postEventNotification(TOLMTimer& timer);
  // Writes the list if it changed since the last write.
  TOLMStatus saveEventsToFile();
  TOLMStatus readEventsFromFile();
  // The list differs from the events file.
  bool changesWereMade() const { return eventsFile_.hasChanges(); }

  // The notification armed: one wrapper per event of the group, in order.
  const Wrappers& nearestEvents() const { return armedWrappers_; }
  // The event the rule editor was loaded from; none while it is disabled and empty.
  const std::shared_ptr<TOLMRepetitiveEvent>& eventInEditor() const { return editedEvent_; }

 private:
  struct Armed {
    std::shared_ptr<TOLMRepetitiveEvent> event;
    std::shared_ptr<TOLMAlarmFireTimeWrapper> wrapper;
  };
  struct Delivery {
    std::weak_ptr<TOLMRepetitiveEvent> event;
    double through = 0.0;  // instant of the latest fire delivered
  };

  void findNearestEventFrom(const TOLMDate& start);
  std::vector<Armed> notificationsFor(const TOLMNearestEventSearch::Group& group) const;
  void arm(std::vector<Armed> notifications);
  bool wasDelivered(const TOLMRepetitiveEvent& event, const TOLMDate& fireDate) const;
  void noteDelivered(const std::shared_ptr<TOLMRepetitiveEvent>& event, double through);
  void clockDidChange(const TOLMClockChange& change);

  // The list changed: saved soon, the grid refilled, the timer re-armed.
  void listChanged();
  void setCellDisplay();
  // An edit in the table changed an event (and may have re-sorted the list).
  void eventEditedInTable();
  // Selects the row of the event being edited after the list moved under it.
  void followEventInEditor();
  bool isInList(const TOLMRepetitiveEvent* event) const;
  void emptyEditor();
  void bringWindowToFront();

  TOLMPreferenceController& prefs_;
  TOLMRunLoop& loop_;
  TOLMAlarmSink* queue_;
  TOLMNoticeSink* noticeSink_;
  TOLMCellDisplay* matrix_ = nullptr;
  std::unique_ptr<TOLMBeep> systemBeep_;
  std::string beepSoundLocation_;
  std::unique_ptr<TOLMRepetitiveEventWindow> window_;
  TOLMTimeFormatter formatter_;
  TOLMRepetitiveEventDataSource dataSource_;
  std::shared_ptr<TOLMRepetitiveEvent> editedEvent_;

  TOLMOwnedTimer nearestEventTimer_;
  std::vector<Armed> armed_;
  Wrappers armedWrappers_;
  // The search one second after a notification.
  TOLMOwnedTimer researchTimer_;
  TOLMOwnedTimer dailySearch_;
  // The start of the last search, as an instant: a clock set forward searches
  // again from there, so what it jumped over notifies once, late.
  std::optional<double> lastSearchStart_;
  // Per event, what was already notified: a search in the same second or after
  // the clock was set back does not notify it again.
  std::unordered_map<const TOLMRepetitiveEvent*, Delivery> delivered_;
  bool setUp_ = false;
  bool firstLaunch_ = true;
  // After the data source: a save at destruction reads the list.
  TOLMDataFile eventsFile_;

  TOLMObserverToken setUpObserver_;
  TOLMObserverToken clockObserver_;
};
