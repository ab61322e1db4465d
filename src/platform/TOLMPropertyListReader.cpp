/*
 * Parses bytes with QXmlStreamReader and expects a plist element holding one dict of alternating
 * key and value elements. Each value becomes a bool, double, string or byte vector. Any other
 * element, a missing value, extra top-level content or an XML error returns a failure that names
 * the reader's current line.
 */
#include "platform/TOLMPropertyListReader.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Accepts "nan" and the spellings of infinity in any case. One leading '+' is stripped because
// from_chars rejects it, so "+5" parses while "++5" and "+ 5" do not.
std::optional<double> parseNumber(const QString& element, QString text) {
  text = text.trimmed();
  const QString lower = text.toLower();
  if (lower == QLatin1String("nan")) return std::nan("");
  if (lower == QLatin1String("+infinity") || lower == QLatin1String("infinity") || lower == QLatin1String("inf") ||
      lower == QLatin1String("+inf"))
    return HUGE_VAL;
  if (lower == QLatin1String("-infinity") || lower == QLatin1String("-inf")) return -HUGE_VAL;
  QByteArray bytes = text.toLatin1();
  if (bytes.startsWith('+')) bytes.remove(0, 1);
  if (bytes.isEmpty() || bytes.startsWith('+') || bytes.startsWith(' ')) return std::nullopt;
  const char* first = bytes.constData();
  const char* last = first + bytes.size();
  if (element == QLatin1String("integer")) {
    long long whole = 0;
    const auto result = std::from_chars(first, last, whole);
    if (result.ec == std::errc() && result.ptr == last) return static_cast<double>(whole);
    // An integer too large for long long falls through to the double parse, so
    // "99999999999999999999" becomes 1e20. Trailing junk such as "12abc" is rejected outright.
    if (result.ec != std::errc::result_out_of_range) return std::nullopt;
  }
  double value = 0;
  const auto result = std::from_chars(first, last, value);
  if (result.ec != std::errc() || result.ptr != last) return std::nullopt;
  return value;
}

}  // namespace

TOLMResult<TOLMPropertyListReader::Entries> TOLMPropertyListReader::read(const std::vector<std::uint8_t>& bytes) {
  using Result = TOLMResult<Entries>;
  Entries entries;
  QXmlStreamReader reader(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  const auto failure = [&reader](const std::string& what) {
    return Result::failure(what + " at line " + std::to_string(reader.lineNumber()));
  };
  if (!reader.readNextStartElement()) {
    return failure(reader.hasError() ? reader.errorString().toStdString() : "no property list");
  }
  if (reader.name() != QLatin1String("plist")) return failure("the top element is not a property list");
  if (!reader.readNextStartElement() || reader.name() != QLatin1String("dict")) {
    return failure(reader.hasError() ? reader.errorString().toStdString() : "the top level is not a dictionary");
  }
  while (reader.readNextStartElement()) {
    if (reader.name() != QLatin1String("key")) {
      return failure("expected a key, found <" + reader.name().toString().toStdString() + ">");
    }
    const std::string key = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).toStdString();
    // A break leaves the loop with the reader's error still set, which is reported below together
    // with its message.
    if (reader.hasError()) break;
    if (!reader.readNextStartElement()) return failure("the key \"" + key + "\" has no value");
    const QString type = reader.name().toString();
    Value value;
    if (type == QLatin1String("true") || type == QLatin1String("false")) {
      value = type == QLatin1String("true");
      reader.skipCurrentElement();
    } else if (type == QLatin1String("real") || type == QLatin1String("integer")) {
      const auto number = parseNumber(type, reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
      if (reader.hasError()) break;
      if (!number) return failure("the value of \"" + key + "\" is not a number");
      value = *number;
    } else if (type == QLatin1String("string")) {
      value = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).toStdString();
    } else if (type == QLatin1String("data")) {
      QByteArray text = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).toLatin1();
      // Whitespace is removed first, because the aborting base64 mode would otherwise reject the
      // line breaks that plist data usually contains.
      text.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
      const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
      if (!decoded) return failure("the data of \"" + key + "\" is not base64");
      value = Data(decoded.decoded.begin(), decoded.decoded.end());
    } else {
      // The store cannot hold it, and dropping it would lose it at the next write.
      return failure("the value of \"" + key + "\" is of a kind not kept here (<" + type.toStdString() + ">)");
    }
    if (reader.hasError()) break;
    entries.emplace_back(key, std::move(value));
  }
  // Once the dict closes, the only thing allowed is the end of plist. Draining the rest of the
  // input lets the reader flag malformed trailing content.
  if (!reader.hasError()) {
    // Nothing may follow the dictionary but the end of the property list.
    if (reader.readNextStartElement()) return failure("more than one value at the top level");
    while (!reader.atEnd()) reader.readNext();
  }
  if (reader.hasError()) return failure(reader.errorString().toStdString());
  return Result::success(std::move(entries));
}
