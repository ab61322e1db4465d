/*
 * Defines record classes that write a byte, an int, a seven-int array and two objects in that
 * order, and registers factories that read them back. The factories sit in a registry kept apart
 * from the built-in one. TOLMAddTestRecords ties each class name to readInto for the matching
 * type, so a subclass decodes as itself. TOLMTestRecordRegistry builds the combined registry once,
 * TOLMDecodeWithTestRecords decodes through it, and TOLMMakeTestRecord supplies a sample record
 * holding edge values.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMArchiver.h"
#include "archive/TOLMClassRegistry.h"
#include "archive/TOLMCoding.h"
#include "archive/TOLMUnarchiver.h"

// A record using every kind of value a real record writes, in a fixed order.
class TOLMTestRecord : public TOLMCoding {
 public:
  std::int8_t flag = 0;
  std::int32_t number = 0;
  std::array<std::int32_t, 7> week{};
  TOLMArchiveObject name;
  TOLMArchiveObject items;

  std::string className() const override { return "TOLMTestRecord"; }
  void encodeWithCoder(TOLMArchiver& coder) const override {
    coder.encodeValueOfObjCType("c", &flag);
    coder.encodeValueOfObjCType("i", &number);
    coder.encodeValueOfObjCType("[7i]", week.data());
    coder.encodeObject(name);
    coder.encodeObject(items);
  }

  // Reads the fields in the order encodeWithCoder writes them. Any mismatch sets the coder's
  // failure state, and then nullptr is returned instead of a half-filled record.
  template <class T>
  static std::shared_ptr<T> readInto(TOLMUnarchiver& coder) {
    auto record = std::make_shared<T>();
    coder.decodeValueOfObjCType("c", &record->flag);
    coder.decodeValueOfObjCType("i", &record->number);
    coder.decodeValueOfObjCType("[7i]", record->week.data());
    record->name = coder.decodeObject();
    record->items = coder.decodeObject();
    return coder.failed() ? nullptr : record;
  }
};

// A subclass writing the same values, which must come back as itself.
class TOLMTestRecord_Special : public TOLMTestRecord {
 public:
  std::string className() const override { return "TOLMTestRecord_Special"; }
};

inline void TOLMAddTestRecords(TOLMClassRegistry& registry) {
  registry.registerClass("TOLMTestRecord",
                         [](TOLMUnarchiver& c) { return TOLMTestRecord::readInto<TOLMTestRecord>(c); });
  registry.registerClass("TOLMTestRecord_Special", [](TOLMUnarchiver& c) {
    return TOLMTestRecord::readInto<TOLMTestRecord_Special>(c);
  });
}

// The built-in classes and the test records, in a registry of the tests' own.
inline const TOLMClassRegistry& TOLMTestRecordRegistry() {
  // A lambda builds the registry once on first call. Later callers share it, and the built-in
  // registry is left as it was.
  static const TOLMClassRegistry registry = [] {
    TOLMClassRegistry built = TOLMClassRegistry::withBuiltInClasses();
    TOLMAddTestRecords(built);
    return built;
  }();
  return registry;
}

inline TOLMResult<TOLMArchiveObject> TOLMDecodeWithTestRecords(const std::vector<std::uint8_t>& bytes) {
  return TOLMUnarchiver::unarchiveObjectWithData(bytes, TOLMTestRecordRegistry());
}

inline std::shared_ptr<TOLMTestRecord> TOLMMakeTestRecord() {
  auto record = std::make_shared<TOLMTestRecord>();
  record->flag = -3;
  record->number = -123456789;
  // The array covers zero, both signs, both int32 limits and a value above 16 bits.
  record->week = {1, 0, -1, INT32_MAX, INT32_MIN, 7, 65536};
  record->name = TOLMArchiveObject::string("Wake up");
  // The null entry checks that null survives inside a container.
  record->items = TOLMArchiveObject::list({TOLMArchiveObject::string("echo hi"), TOLMArchiveObject::null()});
  return record;
}
