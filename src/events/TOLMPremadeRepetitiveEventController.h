#pragma once

#include <QPointer>

#include "events/TOLMPremadeEventSheet.h"
#include "events/TOLMPremadeRepetitiveEventControllerDataSource.h"
#include "platform/TOLMNotificationCenter.h"

class QObject;
class TOLMRepetitiveEventCreator;

// The premade events: ready-made events no rule list can describe (Easter),
// offered in a sheet on the event manager window. Adding one puts a copy of it
// into the user's list.
class TOLMPremadeRepetitiveEventController {
 public:
  using Events = TOLMPremadeRepetitiveEventControllerDataSource::Events;

  // Registers the set-up for the did-finish-launching notification; the sheet
  // is made on the creator's window, whose premade button opens it.
  TOLMPremadeRepetitiveEventController(TOLMNotificationCenter& center, TOLMRepetitiveEventCreator& creator);
  ~TOLMPremadeRepetitiveEventController();
  TOLMPremadeRepetitiveEventController(const TOLMPremadeRepetitiveEventController&) = delete;
  TOLMPremadeRepetitiveEventController& operator=(const TOLMPremadeRepetitiveEventController&) = delete;

  void setUpEventController();

  // Actions; the sender is not used.
  void bringForthEventAdditionSheet(QObject* sender = nullptr);
  // A copy of the selected premade event joins the list; nothing without a selection.
  void addSelectedEvent(QObject* sender = nullptr);
  void cancelEventAddition(QObject* sender = nullptr);

  TOLMPremadeEventSheet& sheet() const { return *sheet_; }
  const TOLMPremadeRepetitiveEventControllerDataSource& dataSource() const { return dataSource_; }

  // The premade list: "Easter", counted from 10 April 1583.
  static Events premadeEvents();

 private:
  TOLMRepetitiveEventCreator& creator_;
  TOLMPremadeRepetitiveEventControllerDataSource dataSource_;
  // A child of the event manager window, which deletes it if it goes first.
  QPointer<TOLMPremadeEventSheet> sheet_;
  bool setUp_ = false;
  TOLMObserverToken setUpObserver_;
};
