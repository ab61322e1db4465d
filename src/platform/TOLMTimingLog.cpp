/*
 * Writes debug lines to the timing category, each stamped with the clock's current instant;
 * markDue also prints how late that instant is against a due instant.
 */
#include "platform/TOLMTimingLog.h"

#include "dates/TOLMClock.h"

Q_LOGGING_CATEGORY(vekkaroTiming, "vekkaro.timing", QtInfoMsg)

void TOLMTimingLog::mark(const char* event, const QString& detail) {
  if (!vekkaroTiming().isDebugEnabled()) return;
  if (detail.isEmpty()) {
    qCDebug(vekkaroTiming, "%s at=%.6f", event, TOLMClock::now());
  } else {
    qCDebug(vekkaroTiming, "%s at=%.6f %s", event, TOLMClock::now(), qUtf8Printable(detail));
  }
}

void TOLMTimingLog::markDue(const char* event, double dueInstant) {
  if (!vekkaroTiming().isDebugEnabled()) return;
  const double now = TOLMClock::now();
  // With due=100.0 read at 100.25, late_ms prints 250.0; a negative value means the step ran
  // early.
  qCDebug(vekkaroTiming, "%s due=%.6f at=%.6f late_ms=%.1f", event, dueInstant, now, (now - dueInstant) * 1000.0);
}
