#pragma once

#include <QString>

// Puts text into a shell command line so that /bin/sh reads it back as exactly
// one word, whatever characters it holds.
class TOLMShellQuoting {
 public:
  // The text in single quotes; each quote inside becomes '\''. Nothing in it
  // is expanded: no $(...), backquotes, globbing, separators or newlines.
  static QString quotedWord(const QString& text);
  // A path as one word that no command takes for an option: a relative path
  // starting with "-" gets "./" in front (the same file).
  static QString quotedPath(const QString& path);
};
