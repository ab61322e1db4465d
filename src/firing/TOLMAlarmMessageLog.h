#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>

class QTextEdit;

// The text of the message log: one line per alarm message, oldest first, and
// plain notices. The user can read and select it but not edit it. New lines
// take the current style; the whole document is restyled only when the style
// changes. Only the newest maximumLines lines are kept, so a program left
// running for months keeps a log that is quick to add to.
class TOLMAlarmMessageLog {
 public:
  static constexpr int maximumLines = 1000;

  explicit TOLMAlarmMessageLog(QTextEdit& view);

  // Appends "name (date): message" and a line break, and selects the message.
  void appendAlarmLine(const QString& name, const QString& date, const QString& message);
  void appendNotice(const QString& line);
  // The whole log takes the font and colour; nothing happens when they are
  // the ones in use.
  void applyStyle(const QFont& font, const QColor& color);
  void clear();

  QString text() const;
  QString selectedText() const;
  int lineCount() const;

 private:
  void dropOldestLines();

  QTextEdit& view_;
  QTextCharFormat format_;
  QFont font_;
  QColor color_;
  bool styled_ = false;
};
