#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/TOLMResult.h"
#include "platform/TOLMDataFile.h"

class TOLMRunLoop;

// The user defaults: a flat map of typed values kept in memory and persisted as
// an XML property list through a TOLMDataFile. Changes are written durably
// writeDelay seconds after the first of them (coalesced), by synchronize(), and
// when the store goes away.
class TOLMDefaultsStore {
 public:
  using Data = std::vector<std::uint8_t>;
  using Value = std::variant<bool, double, std::string, Data>;

  // loop may be null: then only synchronize() writes.
  TOLMDefaultsStore(std::string path, TOLMRunLoop* loop, double writeDelay = 2.0);

  // The file under $HOME: ~/Library/Preferences/Vekkaro.plist
  static std::string standardPath();

  // Keys the program decides on (such as whether the file was ever written):
  // when present, each must hold a number or a boolean, or the file counts as
  // unreadable. Read as text they would count as 0 and reset what they guard.
  void requireNumbersFor(std::vector<std::string> keys) { requiredNumbers_ = std::move(keys); }
  // Where the user is told about the file (see TOLMDataFile: what is told before
  // a sink is connected is held for it; everything also goes to standard error).
  void setNoticeSink(TOLMDataFile::NoticeSink sink) { file_.setNoticeSink(std::move(sink)); }

  // Reads the file. A missing file gives an empty store. A file that cannot be
  // read or parsed is set aside (never overwritten) and the store starts empty;
  // the error is what the user was told and says where the file went.
  TOLMStatus load();
  // Writes now if anything changed.
  TOLMStatus synchronize();

  std::optional<Value> objectForKey(const std::string& key) const;
  // Refuses (and logs) a key or text that a property list cannot carry:
  // invalid UTF-8, or control characters other than tab, newline and return.
  void setObject(const std::string& key, Value value);
  void removeObjectForKey(const std::string& key);
  bool hasKey(const std::string& key) const;
  // Keys in the order they were first written.
  std::vector<std::string> allKeys() const;

  // Conversions of a number: non-zero is true; a missing key reads as false, 0.0, 0.
  bool boolForKey(const std::string& key) const;
  double floatForKey(const std::string& key) const;
  int integerForKey(const std::string& key) const;  // truncates
  std::optional<std::string> stringForKey(const std::string& key) const;
  std::optional<Data> dataForKey(const std::string& key) const;

  void setBool(const std::string& key, bool value) { setObject(key, Value(value)); }
  void setFloat(const std::string& key, double value) { setObject(key, Value(value)); }
  void setString(const std::string& key, std::string value) { setObject(key, Value(std::move(value))); }
  void setData(const std::string& key, Data value) { setObject(key, Value(std::move(value))); }

  const std::string& path() const { return file_.path(); }
  const TOLMDataFile& file() const { return file_; }

  // Told after a value changed (with its key) or after every value may have
  // changed (no key: a load, a clear). Readers that keep decoded values listen.
  using ChangeObserver = std::function<void(const std::string* key)>;
  std::uint64_t addChangeObserver(ChangeObserver observer);
  void removeChangeObserver(std::uint64_t id);

 private:
  void changed(const std::string* key);
  void clear();
  std::vector<std::uint8_t> propertyList() const;
  TOLMStatus readPropertyList(const std::vector<std::uint8_t>& bytes);
  TOLMStatus checkRequiredNumbers() const;

  std::unordered_map<std::string, Value> values_;
  std::vector<std::string> order_;
  std::vector<std::string> requiredNumbers_;
  std::vector<std::pair<std::uint64_t, ChangeObserver>> changeObservers_;
  std::uint64_t nextObserverId_ = 1;
  // Last: its destructor writes what is pending from the members above.
  TOLMDataFile file_;
};
