#include "firing/TOLMAlarmMessageLog.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

TOLMAlarmMessageLog::TOLMAlarmMessageLog(QTextEdit& view) : view_(view) {
  view_.setReadOnly(true);
  // A log is never undone; the undo history would grow with every line.
  view_.document()->setUndoRedoEnabled(false);
}

void TOLMAlarmMessageLog::appendAlarmLine(const QString& name, const QString& date, const QString& message) {
  QTextCursor cursor(view_.document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(name + QStringLiteral(" (") + date + QStringLiteral("): "), format_);
  const int messageStart = cursor.position();
  cursor.insertText(message, format_);
  const int messageEnd = cursor.position();
  cursor.insertText(QStringLiteral("\n"), format_);

  // Positions move when the oldest lines go, so the selection is made after.
  const int fromEnd = cursor.position() - messageStart;
  const int length = messageEnd - messageStart;
  dropOldestLines();
  cursor.movePosition(QTextCursor::End);
  const int start = cursor.position() - fromEnd;
  // The selection is what the speech reads: the message alone.
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  view_.setTextCursor(cursor);
  view_.ensureCursorVisible();
}

void TOLMAlarmMessageLog::appendNotice(const QString& line) {
  QTextCursor cursor(view_.document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(line + QStringLiteral("\n"), format_);
  dropOldestLines();
  view_.ensureCursorVisible();
}

void TOLMAlarmMessageLog::applyStyle(const QFont& font, const QColor& color) {
  if (styled_ && font_ == font && color_ == color) return;
  font_ = font;
  color_ = color;
  styled_ = true;
  QTextCharFormat format;
  format.setFont(font);
  format.setForeground(color);
  format_ = format;
  QTextCursor all(view_.document());
  all.select(QTextCursor::Document);
  all.mergeCharFormat(format_);
  view_.document()->setDefaultFont(font);
}

void TOLMAlarmMessageLog::clear() {
  view_.clear();
  view_.document()->setUndoRedoEnabled(false);
}

QString TOLMAlarmMessageLog::text() const { return view_.toPlainText(); }

QString TOLMAlarmMessageLog::selectedText() const {
  // Block separators come back as U+2029; a log line holds none.
  return view_.textCursor().selectedText();
}

int TOLMAlarmMessageLog::lineCount() const {
  // Every line ends with a break, so the last block is the empty one after it.
  return view_.document()->blockCount() - 1;
}

void TOLMAlarmMessageLog::dropOldestLines() {
  const int excess = lineCount() - maximumLines;
  if (excess <= 0) return;
  QTextCursor cursor(view_.document());
  cursor.movePosition(QTextCursor::Start);
  cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, excess);
  cursor.removeSelectedText();
}
