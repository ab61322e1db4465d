#include "editors/TOLMShellQuoting.h"

QString TOLMShellQuoting::quotedWord(const QString& text) {
  QString quoted = text;
  // A single-quoted word cannot hold a quote: close it, add an escaped one, reopen.
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString TOLMShellQuoting::quotedPath(const QString& path) {
  if (path.startsWith(QLatin1Char('-'))) return quotedWord(QStringLiteral("./") + path);
  return quotedWord(path);
}
