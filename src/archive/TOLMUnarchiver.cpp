/*
 * Reads the tagged binary archive through a cursor (offset_) over memory the caller owns. The
 * constructor checks the magic bytes and the version. decodeObject switches on a one-byte tag:
 * scalars are read in place, and lists, dictionaries and records go to decodeContainer, which
 * limits nesting. Record factories call back into decodeObject and decodeValueOfObjCType on the
 * same unarchiver. Every read is preceded by need(), and every error goes through fail(), which
 * keeps the first message; once failed, reads return empty objects. unarchiveObjectWithData runs
 * the whole decode, rejects trailing bytes and turns exceptions into failures.
 */
#include "archive/TOLMUnarchiver.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <exception>

#include "archive/TOLMArchiveFormat.h"
#include "archive/TOLMClassRegistry.h"
#include "archive/TOLMCoding.h"

namespace F = TOLMArchiveFormat;

namespace {

// Text taken from the input goes into messages shown to the user: keep it short
// and printable.
std::string quoted(const std::string& raw) {
  // Messages show at most 64 input bytes; anything longer gets "..." appended.
  constexpr std::size_t kLimit = 64;
  std::string out = "\"";
  for (std::size_t i = 0; i < raw.size() && i < kLimit; ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    // The quote and the backslash are escaped along with non-printable bytes, so the quoted text
    // stays unambiguous. A newline, for example, becomes \x0a.
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  if (raw.size() > kLimit) out += "...";
  return out + "\"";
}

}  // namespace

TOLMUnarchiver::TOLMUnarchiver(const std::uint8_t* data, std::size_t size)
    : TOLMUnarchiver(data, size, TOLMClassRegistry::builtIn()) {}

TOLMUnarchiver::TOLMUnarchiver(const std::uint8_t* data, std::size_t size, const TOLMClassRegistry& registry)
    : registry_(registry), data_(data), size_(size) {
  if (size_ == 0) {
    fail("archive is empty");
    return;
  }
  // Input shorter than the magic is compared only over its own length. A short prefix of the magic
  // therefore passes here and is reported as truncated by need() rather than as bad magic.
  const std::size_t magicBytes = size_ < sizeof F::kMagic ? size_ : sizeof F::kMagic;
  if (std::memcmp(data_, F::kMagic, magicBytes) != 0) {
    fail("not a Vekkaro archive (bad magic bytes)");
    return;
  }
  // offset_ is still 0 here, so this checks room for the entire header, magic included.
  if (!need(F::kHeaderSize, "the header")) return;
  offset_ = sizeof F::kMagic;
  const std::uint8_t version = readByte();
  if (version != F::kVersion) fail("unsupported archive format version " + std::to_string(version));
}

void TOLMUnarchiver::fail(const std::string& why) {
  // error_ being non-empty is the failed state, so an empty reason is replaced and the call still
  // fails the unarchiver.
  if (error_.empty()) error_ = why.empty() ? std::string("archive cannot be read") : why;
}

std::string TOLMUnarchiver::at(std::size_t offset) const { return " at byte " + std::to_string(offset); }

bool TOLMUnarchiver::need(std::size_t count, const char* what) {
  if (failed()) return false;
  if (remaining() >= count) return true;
  // The truncation point given is the input's total size; the offset is where the short read
  // began.
  fail("archive truncated at byte " + std::to_string(size_) + " (reading " + what + at(offset_) + ")");
  return false;
}

// Callers check need() first.
std::uint8_t TOLMUnarchiver::readByte() { return data_[offset_++]; }

// Little-endian: byte i is shifted left by 8*i. There is no bounds check, so callers must need(8)
// first.
std::uint64_t TOLMUnarchiver::readUInt64() {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(data_[offset_ + i]) << (8 * i);
  offset_ += 8;
  return value;
}

// The 64 bits are reinterpreted as a double, not converted.
double TOLMUnarchiver::readDouble() { return std::bit_cast<double>(readUInt64()); }

// A count is believed only when the rest of the input could hold that many
// entries of the smallest size, so nothing is allocated on a hostile count.
bool TOLMUnarchiver::readCount(std::size_t minimumEntrySize, const char* what, std::size_t& count) {
  const std::size_t start = offset_;
  if (!need(8, what)) return false;
  const std::uint64_t value = readUInt64();
  // Dividing instead of multiplying avoids overflow. With 20 bytes left and entries of at least 9
  // bytes, up to 2 entries pass and 3 fail. With a minimum of 1, a string length can never exceed
  // the remaining bytes.
  if (value > remaining() / minimumEntrySize) {
    fail("archive truncated at byte " + std::to_string(size_) + " (" + what + at(start) + " claims " +
         std::to_string(value) + " entries, more than the remaining " + std::to_string(remaining()) +
         " bytes can hold)");
    return false;
  }
  count = static_cast<std::size_t>(value);
  return true;
}

bool TOLMUnarchiver::readBytes(const char* what, std::string& out) {
  std::size_t length = 0;
  // That count check is what keeps the assign and the advance within the input.
  if (!readCount(1, what, length)) return false;
  out.assign(reinterpret_cast<const char*>(data_ + offset_), length);
  offset_ += length;
  return true;
}

TOLMArchiveObject TOLMUnarchiver::decodeObject() {
  if (failed()) return {};
  // The tag's own offset is kept for messages about this object.
  const std::size_t tagOffset = offset_;
  if (!need(1, "an object")) return {};
  const std::uint8_t tag = readByte();
  switch (tag) {
    case F::kNone:
      // kNone decodes to the same empty object that failures return; callers tell the two apart
      // with failed().
      return {};
    case F::kNull:
      return TOLMArchiveObject::null();
    case F::kBoolean: {
      if (!need(1, "a boolean")) return {};
      const std::uint8_t value = readByte();
      // Only 0 and 1 are accepted.
      if (value > 1) {
        fail("invalid boolean value " + std::to_string(value) + at(offset_ - 1));
        return {};
      }
      return TOLMArchiveObject::boolean(value == 1);
    }
    case F::kInteger:
      if (!need(8, "an integer")) return {};
      return TOLMArchiveObject::integer(static_cast<std::int64_t>(readUInt64()));
    case F::kFloat:
      if (!need(8, "a float")) return {};
      return TOLMArchiveObject::floating(readDouble());
    case F::kString: {
      std::string text;
      if (!readBytes("a string", text)) return {};
      return TOLMArchiveObject::string(std::move(text));
    }
    case F::kColor: {
      if (!need(32, "a colour")) return {};
      TOLMColor color;
      color.red = readDouble();
      color.green = readDouble();
      color.blue = readDouble();
      color.alpha = readDouble();
      return TOLMArchiveObject::color(color);
    }
    case F::kImage: {
      // The 16 bytes cover width and height; readBytes checks the PNG length on its own.
      if (!need(16, "an image")) return {};
      TOLMImage image;
      image.width = readDouble();
      image.height = readDouble();
      std::string png;
      if (!readBytes("image data", png)) return {};
      image.pngData.assign(png.begin(), png.end());
      return TOLMArchiveObject::image(std::move(image));
    }
    case F::kList:
    case F::kDictionary:
    case F::kRecord:
      return decodeContainer(tag, tagOffset);
    case F::kValue:
      // A plain-value tag is valid only where a record factory calls decodeValueOfObjCType.
      fail("a plain value" + at(tagOffset) + " where an object is read");
      return {};
    case F::kEndRecord:
      fail("a record ends" + at(tagOffset) + " where an object is read");
      return {};
    default: {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x", tag);
      fail(std::string("unknown object tag ") + hex + at(tagOffset));
      return {};
    }
  }
}

TOLMArchiveObject TOLMUnarchiver::decodeContainer(std::uint8_t tag, std::size_t tagOffset) {
  // The check comes before the increment, so kMaxDepth nested containers are read and one more
  // fails. This bounds recursion on hostile input.
  if (depth_ >= F::kMaxDepth) {
    fail("archive nested deeper than " + std::to_string(F::kMaxDepth) + " levels" + at(tagOffset));
    return {};
  }
  ++depth_;
  TOLMArchiveObject result;
  if (tag == F::kList) {
    result = decodeList();
  } else if (tag == F::kDictionary) {
    result = decodeDictionary();
  } else {
    result = decodeRecord(tagOffset);
  }
  // Sub-decoders always return, including on failure, so the depth is restored on every path.
  --depth_;
  // A partially built container is dropped on failure.
  return failed() ? TOLMArchiveObject() : result;
}

TOLMArchiveObject TOLMUnarchiver::decodeList() {
  std::size_t count = 0;
  if (!readCount(1, "a list", count)) return {};
  // Grows with what is actually decoded rather than with the claimed count.
  auto list = std::make_shared<TOLMArchiveList>();
  for (std::size_t i = 0; i < count; ++i) {
    TOLMArchiveObject element = decodeObject();
    // Checked after every element, because an empty object is also a legitimate kNone element.
    if (failed()) return {};
    list->push_back(std::move(element));
  }
  return TOLMArchiveObject::list(std::move(list));
}

TOLMArchiveObject TOLMUnarchiver::decodeDictionary() {
  std::size_t count = 0;
  // Smallest entry: an empty key (its 8-byte length) and a one-byte value.
  if (!readCount(9, "a dictionary", count)) return {};
  auto dictionary = std::make_shared<TOLMArchiveDictionary>();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t keyOffset = offset_;
    std::string key;
    if (!readBytes("a dictionary key", key)) return {};
    TOLMArchiveObject value = decodeObject();
    if (failed()) return {};
    // A duplicate key fails instead of overwriting the earlier value.
    if (!dictionary->emplace(key, std::move(value)).second) {
      fail("duplicate dictionary key " + quoted(key) + at(keyOffset));
      return {};
    }
  }
  return TOLMArchiveObject::dictionary(std::move(dictionary));
}

TOLMArchiveObject TOLMUnarchiver::decodeRecord(std::size_t tagOffset) {
  std::string name;
  if (!readBytes("a class name", name)) return {};
  const TOLMClassRegistry::Factory* factory = registry_.factoryForName(name);
  if (factory == nullptr) {
    fail("unknown class " + quoted(name) + at(tagOffset));
    return {};
  }
  // The factory reads its values from this unarchiver and advances offset_. A failure inside it is
  // checked first, so its reason is the one reported.
  std::shared_ptr<TOLMCoding> record = (*factory)(*this);
  if (failed()) return {};
  if (!record) {
    fail("class " + quoted(name) + at(tagOffset) + " could not be read");
    return {};
  }
  // A factory that returns some other class for this name fails, even if its object was read fine.
  if (record->className() != name) {
    fail("class " + quoted(name) + at(tagOffset) + " reads back as " + quoted(record->className()));
    return {};
  }
  const std::size_t endOffset = offset_;
  if (!need(1, "the end of a record")) return {};
  // Each record must end with kEndRecord right after the values its factory read; values left
  // unread make this byte something else.
  if (readByte() != F::kEndRecord) {
    fail("class " + quoted(name) + at(tagOffset) + " holds more values than it reads (next value" +
         at(endOffset) + ")");
    return {};
  }
  return TOLMArchiveObject::record(std::move(record));
}

bool TOLMUnarchiver::decodeValueOfObjCType(const char* type, void* address) {
  F::ValueType valueType;
  const bool valid = F::parseValueType(type, valueType) && address != nullptr;
  // The destination is zeroed before the failure checks, so callers get zeros even when the
  // unarchiver had already failed. This happens only when the type parsed and the address is
  // non-null, because only then is the size known.
  if (valid) std::memset(address, 0, valueType.byteSize());
  if (failed()) return false;
  if (!valid) {
    fail("unsupported type code " + quoted(type ? type : ""));
    return false;
  }
  const std::string wanted = type;
  const std::size_t start = offset_;
  if (!need(1, "a value")) return false;
  const std::uint8_t tag = readByte();
  // A value is laid out as the kValue tag, a one-byte type length, the type code, then the
  // payload.
  if (tag != F::kValue) {
    fail(std::string(tag == F::kEndRecord ? "a record ends" : "an object") + at(start) +
         " where a value of type " + quoted(wanted) + " is read");
    return false;
  }
  if (!need(1, "a type code")) return false;
  const std::size_t typeLength = readByte();
  if (!need(typeLength, "a type code")) return false;
  const std::string stored(reinterpret_cast<const char*>(data_ + offset_), typeLength);
  offset_ += typeLength;
  // The stored type code must equal the requested one exactly.
  if (stored != wanted) {
    fail("type mismatch" + at(start) + ": the archive holds " + quoted(stored) + " where " +
         quoted(wanted) + " is read");
    return false;
  }
  if (!need(valueType.byteSize(), "a value")) return false;
  auto* out = static_cast<std::uint8_t*>(address);
  // One-byte elements are copied as they are.
  if (valueType.elementSize == 1) {
    std::memcpy(out, data_ + offset_, valueType.count);
    offset_ += valueType.count;
    return true;
  }
  // Every other element is read as four little-endian bytes and stored as an int32 in host order
  // at out + 4*i.
  for (std::size_t i = 0; i < valueType.count; ++i) {
    std::uint32_t u = 0;
    for (int b = 0; b < 4; ++b) u |= static_cast<std::uint32_t>(data_[offset_ + b]) << (8 * b);
    offset_ += 4;
    const auto value = static_cast<std::int32_t>(u);
    std::memcpy(out + i * sizeof value, &value, sizeof value);
  }
  return true;
}

TOLMResult<TOLMArchiveObject> TOLMUnarchiver::unarchiveObjectWithData(const std::vector<std::uint8_t>& data) {
  return unarchiveObjectWithData(data, TOLMClassRegistry::builtIn());
}

TOLMResult<TOLMArchiveObject> TOLMUnarchiver::unarchiveObjectWithData(const std::vector<std::uint8_t>& data,
                                                                      const TOLMClassRegistry& registry) {
  using Result = TOLMResult<TOLMArchiveObject>;
  try {
    TOLMUnarchiver unarchiver(data.data(), data.size(), registry);
    TOLMArchiveObject root = unarchiver.decodeObject();
    // The root object must use up the whole input.
    if (!unarchiver.failed() && unarchiver.offset_ != unarchiver.size_) {
      unarchiver.fail("trailing bytes after the root object" + unarchiver.at(unarchiver.offset_));
    }
    if (unarchiver.failed()) return Result::failure(unarchiver.error());
    return Result::success(std::move(root));
  } catch (const std::exception& e) {
    // A record factory may throw (out of memory, a bug of its own); it must
    // not take the program down with it.
    return Result::failure(std::string("archive cannot be read: ") + e.what());
  } catch (...) {
    // Catches anything that is not a std::exception, so nothing thrown leaves this call.
    return Result::failure("archive cannot be read: a record class failed while reading");
  }
}
