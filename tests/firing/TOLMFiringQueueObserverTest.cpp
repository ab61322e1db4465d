// What the queue tells its observers (the desktop notifications hang on it):
// an arrival each time, a departure once per alarm however it goes, and the
// snooze's start and end.
#include "firing/TOLMFiringQueueFixture.h"

namespace {

class RecordingObserver : public TOLMFiringQueueObserver {
 public:
  void alarmEnteredQueue(const std::shared_ptr<TOLMAlarm>& alarm) override { events.push_back("in " + alarm->alarmName()); }
  void alarmLeftQueue(const std::shared_ptr<TOLMAlarm>& alarm) override { events.push_back("out " + alarm->alarmName()); }
  void queueSnoozeChanged(bool snoozed) override { events.push_back(snoozed ? "snoozed" : "awake"); }
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class FiringQueueObserver : public TOLMFiringQueueFixture {
 protected:
  FiringQueueObserver() { queue->addQueueObserver(&observer); }
  ~FiringQueueObserver() override { queue->removeQueueObserver(&observer); }
  RecordingObserver observer;
};

TEST_F(FiringQueueObserver, EachAlarmLeavesOnceAtItsExpiryEvenWhenItArrivedTwice) {
  auto first = alarm("First", song("a.wav"), 1);
  auto second = alarm("Second", song("b.wav"), 3);
  queue->addAlarmToQueue(first);
  advanceTo(10);
  queue->addAlarmToQueue(second);
  queue->addAlarmToQueue(first);  // rings again while still ringing
  EXPECT_EQ(observer.events, (Events{"in First", "in Second", "in First"}));

  advanceTo(60);  // the first arrival of First expires and takes both of its places
  EXPECT_EQ(observer.events.back(), "out First");
  advanceTo(70);  // the second arrival's expiry finds it gone: nothing more to tell
  advanceTo(190);  // Second's three minutes
  EXPECT_EQ(observer.events, (Events{"in First", "in Second", "in First", "out First", "out Second"}));
  EXPECT_TRUE(queue->alarmQueue().empty());
}

TEST_F(FiringQueueObserver, StopTellsEveryRingingAlarmOnceAndASnoozeItsStartAndEnd) {
  store->setFloat("snoozeTime", 9);
  auto first = alarm("First", song("a.wav"));
  auto second = alarm("Second", song("b.wav"));
  queue->addAlarmToQueue(first);
  queue->addAlarmToQueue(second);
  queue->addAlarmToQueue(first);

  queue->snooze();
  advanceTo(9 * 60);
  EXPECT_EQ(observer.events, (Events{"in First", "in Second", "in First", "snoozed", "awake"}));

  queue->snooze();
  queue->killAlarms();  // ends the snooze too
  EXPECT_EQ(observer.events, (Events{"in First", "in Second", "in First", "snoozed", "awake", "snoozed", "awake",
                                     "out First", "out Second"}));
  queue->killAlarms();  // nothing rings: nothing to tell
  EXPECT_EQ(observer.events.size(), 9u);
}

TEST_F(FiringQueueObserver, AnObserverRemovedIsToldNothingMore) {
  queue->removeQueueObserver(&observer);
  queue->addAlarmToQueue(alarm("First", song("a.wav")));
  queue->killAlarms();
  EXPECT_TRUE(observer.events.empty());
}

}  // namespace
