/*
 * Tests that the alarm message log keeps a bounded number of lines in the QTextEdit it wraps and
 * selects the newest alarm's message. It also checks that the document's undo history stays off,
 * even after clear, and that applyStyle sets the font and colour of later lines and restyles every
 * line already written.
 */
#include "firing/TOLMAlarmMessageLog.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// A QTextCursor reports the format of the character just before it, so the cursor goes one past
// the position to read the character at that position.
QTextCharFormat formatAt(QTextEdit& view, int position) {
  QTextCursor cursor(view.document());
  cursor.setPosition(position + 1);
  return cursor.charFormat();
}

TEST(AlarmMessageLog, KeepsTheNewestThousandLinesAndSelectsTheNewestMessage) {
  QTextEdit view;
  TOLMAlarmMessageLog log(view);
  for (int i = 1; i <= TOLMAlarmMessageLog::maximumLines + 5; ++i) {
    if (i % 2 == 0) {
      log.appendNotice(QStringLiteral("Notice %1").arg(i));
    } else {
      log.appendAlarmLine(QStringLiteral("Alarm"), QStringLiteral("07/04/2005 7:30:00"), QStringLiteral("Line %1").arg(i));
    }
  }
  EXPECT_EQ(log.lineCount(), TOLMAlarmMessageLog::maximumLines);
  EXPECT_TRUE(log.text().startsWith(QStringLiteral("Notice 6\n")));
  EXPECT_TRUE(log.text().endsWith(QStringLiteral("Alarm (07/04/2005 7:30:00): Line 1005\n")));
  EXPECT_EQ(log.selectedText(), QStringLiteral("Line 1005"));
  // The history a log would otherwise keep for undo does not grow either.
  EXPECT_FALSE(view.document()->isUndoRedoEnabled());
  log.clear();
  EXPECT_EQ(log.lineCount(), 0);
  EXPECT_FALSE(view.document()->isUndoRedoEnabled());
}

TEST(AlarmMessageLog, NewLinesTakeTheStyleInUseAndAChangeRestylesEveryLine) {
  QTextEdit view;
  TOLMAlarmMessageLog log(view);
  QFont big(QStringLiteral("DejaVu Sans"));
  big.setPointSize(20);
  log.applyStyle(big, Qt::red);
  log.appendNotice(QStringLiteral("first"));
  log.appendAlarmLine(QStringLiteral("Alarm"), QStringLiteral("now"), QStringLiteral("second"));
  // The search finds the start of the second line because the first line, "first", holds no
  // "Alarm".
  const int second = static_cast<int>(log.text().indexOf(QStringLiteral("Alarm")));
  for (int position : {0, second}) {
    EXPECT_EQ(formatAt(view, position).font().pointSize(), 20);
    EXPECT_EQ(formatAt(view, position).foreground().color(), QColor(Qt::red));
  }

  QFont small = big;
  small.setPointSize(9);
  log.applyStyle(small, Qt::blue);
  log.appendNotice(QStringLiteral("third"));
  const int third = static_cast<int>(log.text().indexOf(QStringLiteral("third")));
  // Position 0 and position second were written while red size 20 was in use, so these checks show
  // the change also restyles old lines.
  for (int position : {0, second, third}) {
    EXPECT_EQ(formatAt(view, position).font().pointSize(), 9);
    EXPECT_EQ(formatAt(view, position).foreground().color(), QColor(Qt::blue));
  }
}

}  // namespace
