/*
 * Keeps the user defaults in memory as an unordered map plus a vector giving key order, and stores
 * them as an XML property list through file_. That TOLMDataFile encodes with propertyList() and
 * decodes by clearing, parsing with TOLMPropertyListReader and checking the required numeric keys.
 * Setters validate text against what XML can carry, update values_ and order_, call
 * file_.noteChange() for a delayed write, and tell change observers the key; clear() and loads
 * tell them with no key. Typed getters convert between booleans and numbers, and give defaults or
 * empty optionals for missing or mismatched values.
 */
#include "platform/TOLMDefaultsStore.h"

#include <pwd.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <QtDebug>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <type_traits>

#include "platform/TOLMPropertyListReader.h"

// The reader yields exactly this variant, so parsed entries go into values_ without conversion.
static_assert(std::is_same_v<TOLMDefaultsStore::Value, TOLMPropertyListReader::Value>);

namespace {

// XML 1.0 cannot carry most control characters, not even as references.
bool fitsPropertyList(const std::string& text) {
  const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Round-tripping through UTF-16 detects invalid UTF-8: malformed bytes are replaced when
  // decoded, so the re-encoded bytes differ from the input.
  if (decoded.toUtf8() != QByteArray(text.data(), static_cast<qsizetype>(text.size()))) return false;
  for (const QChar c : decoded) {
    const char16_t u = c.unicode();
    // Tab, newline and carriage return are the only C0 controls XML 1.0 allows; U+FFFE and U+FFFF
    // are excluded too.
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') return false;
    if (u == 0xFFFE || u == 0xFFFF) return false;
  }
  return true;
}

QString toQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A carriage return would come back as a newline unless written as a reference.
void writeText(QXmlStreamWriter& writer, const QString& text) {
  // Splits the text at each carriage return, writing the runs as characters and the return as the
  // reference &#13;; "a\rb" becomes "a", &#13;, "b".
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\r')) continue;
    if (i > start) writer.writeCharacters(text.mid(start, i - start));
    writer.writeEntityReference(QStringLiteral("#13"));
    start = i + 1;
  }
  if (start < text.size()) writer.writeCharacters(text.mid(start));
}

void writeTextElement(QXmlStreamWriter& writer, const QString& name, const std::string& text) {
  writer.writeStartElement(name);
  writeText(writer, toQString(text));
  writer.writeEndElement();
}

std::string formatReal(double value) {
  // NaN and the infinities have no decimal form, so fixed words are written instead.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
  // 64 bytes exceeds the longest shortest-form text of any double.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest exact form
  return std::string(buffer, result.ptr);
}

}  // namespace

TOLMDefaultsStore::TOLMDefaultsStore(std::string path, TOLMRunLoop* loop, double writeDelay)
    : file_(std::move(path), loop, [this] { return TOLMResult<TOLMDataFile::Bytes>::success(propertyList()); },
            [this](const TOLMDataFile::Bytes& bytes) {
              // Starts empty so a file's values never mix with earlier ones; any error clears
              // again, since the decoder must change nothing unless it succeeds.
              clear();
              TOLMStatus status = readPropertyList(bytes);
              // A required key holding text fails the whole load, so the file is set aside rather
              // than its value read as 0.
              if (status) status = checkRequiredNumbers();
              if (!status) clear();
              return status;
            },
            TOLMDataFile::Options{.title = "preferences file",
                                  .startsEmpty = "the preferences start from their defaults",
                                  .writeDelay = writeDelay}) {}

std::string TOLMDefaultsStore::standardPath() {
  std::string home;
  // A non-empty HOME wins, then the password entry of the real user id; with neither, the path
  // starts at the root.
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
    home = entry->pw_dir;
  }
  return home + "/Library/Preferences/Vekkaro.plist";
}

void TOLMDefaultsStore::clear() {
  values_.clear();
  order_.clear();
  changed(nullptr);
}

TOLMStatus TOLMDefaultsStore::load() {
  clear();
  const TOLMDataFile::LoadResult loaded = file_.load();
  if (loaded.usable()) return TOLMStatus::success();
  // Cleared again on an unusable file, and the notice the user was shown becomes the returned
  // error.
  clear();
  return TOLMStatus::failure(loaded.notice);
}

TOLMStatus TOLMDefaultsStore::synchronize() { return file_.flush(); }

TOLMStatus TOLMDefaultsStore::checkRequiredNumbers() const {
  for (const std::string& key : requiredNumbers_) {
    const auto it = values_.find(key);
    // An absent required key passes; only one holding text or data fails.
    if (it == values_.end()) continue;
    if (!std::holds_alternative<bool>(it->second) && !std::holds_alternative<double>(it->second)) {
      return TOLMStatus::failure("the value of \"" + key + "\" is not a number");
    }
  }
  return TOLMStatus::success();
}

std::optional<TOLMDefaultsStore::Value> TOLMDefaultsStore::objectForKey(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void TOLMDefaultsStore::setObject(const std::string& key, Value value) {
  const auto* text = std::get_if<std::string>(&value);
  // Both the key and any text must fit; the warning prints the key only when it fits, otherwise
  // "?".
  if (!fitsPropertyList(key) || (text && !fitsPropertyList(*text))) {
    qWarning("refused a preference the preferences file cannot hold (key \"%s\")",
             fitsPropertyList(key) ? key.c_str() : "?");
    return;
  }
  const auto it = values_.find(key);
  if (it == values_.end()) {
    // A new key goes to the end of order_, which fixes its place in the written file.
    order_.push_back(key);
    values_.emplace(key, std::move(value));
  } else if (it->second == value) {
    return;  // nothing to write
  } else {
    it->second = std::move(value);
  }
  file_.noteChange();
  changed(&key);
}

void TOLMDefaultsStore::removeObjectForKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  // values_ and order_ hold the same keys, so once erase found the key, find cannot return end.
  order_.erase(std::find(order_.begin(), order_.end(), key));
  file_.noteChange();
  changed(&key);
}

bool TOLMDefaultsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

std::vector<std::string> TOLMDefaultsStore::allKeys() const { return order_; }

bool TOLMDefaultsStore::boolForKey(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return false;
  if (const auto* flag = std::get_if<bool>(&it->second)) return *flag;
  // Any non-zero number is true, NaN included since NaN != 0.0.
  if (const auto* number = std::get_if<double>(&it->second)) return *number != 0.0;
  return false;
}

double TOLMDefaultsStore::floatForKey(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return 0.0;
  if (const auto* flag = std::get_if<bool>(&it->second)) return *flag ? 1.0 : 0.0;
  if (const auto* number = std::get_if<double>(&it->second)) return *number;
  return 0.0;
}

int TOLMDefaultsStore::integerForKey(const std::string& key) const {
  const double number = floatForKey(key);
  // Out-of-range values saturate instead of overflowing.
  if (std::isnan(number)) return 0;
  // 2147483647.5 saturates to INT_MAX; in range, the cast truncates toward zero, so -2.7 gives -2.
  if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(number);
}

std::optional<std::string> TOLMDefaultsStore::stringForKey(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return std::nullopt;
}

std::optional<TOLMDefaultsStore::Data> TOLMDefaultsStore::dataForKey(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* data = std::get_if<Data>(&it->second)) return *data;
  return std::nullopt;
}

std::uint64_t TOLMDefaultsStore::addChangeObserver(ChangeObserver observer) {
  // Ids start at 1 and only increase, so a removed id is not handed out again.
  const std::uint64_t id = nextObserverId_++;
  changeObservers_.emplace_back(id, std::move(observer));
  return id;
}

void TOLMDefaultsStore::removeChangeObserver(std::uint64_t id) {
  std::erase_if(changeObservers_, [id](const auto& entry) { return entry.first == id; });
}

void TOLMDefaultsStore::changed(const std::string* key) {
  // A copy, so an observer may come or go meanwhile.
  const auto observers = changeObservers_;
  for (const auto& [id, observer] : observers) observer(key);
}

std::vector<std::uint8_t> TOLMDefaultsStore::propertyList() const {
  QByteArray bytes;
  QXmlStreamWriter writer(&bytes);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(-1);  // one tab
  writer.writeStartDocument();
  writer.writeDTD(QStringLiteral(
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
  writer.writeStartElement(QStringLiteral("plist"));
  writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
  writer.writeStartElement(QStringLiteral("dict"));
  // Written in order_, so each key keeps the place it was first set or read in.
  for (const std::string& key : order_) {
    const Value& value = values_.at(key);
    writeTextElement(writer, QStringLiteral("key"), key);
    if (const auto* flag = std::get_if<bool>(&value)) {
      writer.writeEmptyElement(*flag ? QStringLiteral("true") : QStringLiteral("false"));
    } else if (const auto* number = std::get_if<double>(&value)) {
      writer.writeTextElement(QStringLiteral("real"), QString::fromStdString(formatReal(*number)));
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      writeTextElement(writer, QStringLiteral("string"), *text);
    } else {
      // Data is the only alternative left; its bytes are written as Base64 text.
      const Data& data = std::get<Data>(value);
      const QByteArray raw(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
      writer.writeTextElement(QStringLiteral("data"), QString::fromLatin1(raw.toBase64()));
    }
  }
  writer.writeEndElement();
  writer.writeEndElement();
  writer.writeEndDocument();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TOLMStatus TOLMDefaultsStore::readPropertyList(const std::vector<std::uint8_t>& bytes) {
  auto entries = TOLMPropertyListReader::read(bytes);
  if (!entries) return TOLMStatus::failure(entries.error());
  for (auto& [key, value] : entries.value()) {
    // A key written twice keeps its first place and its last value.
    if (values_.emplace(key, value).second) {
      order_.push_back(key);
    } else {
      // For entries a=1, b=2, a=3 the store ends with a=3 and b=2, in the order a, b.
      values_[key] = std::move(value);
    }
  }
  return TOLMStatus::success();
}
