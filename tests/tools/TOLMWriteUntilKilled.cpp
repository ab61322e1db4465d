// Writes a settings file and an alarms file again and again, through the
// program's own data-file classes, until it is killed. The end-to-end test
// kills it at random moments; every start first checks that what the last one
// left reads back whole and consistent.
//
// usage: vekkaro_write_until_killed FOLDER
// exit 3: a file read back torn or mixed; 2: usage.
#include <cstdio>
#include <string>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMUnarchiver.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMDataFile.h"
#include "platform/TOLMDefaultsStore.h"

namespace {

constexpr std::size_t blobSize = 200000;
constexpr int alarmCount = 300;

// Every alarm of one round carries that round's name.
std::vector<std::shared_ptr<TOLMAlarm>> alarms;

int torn(const std::string& what) {
  std::fprintf(stderr, "torn: %s\n", what.c_str());
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];

  TOLMDefaultsStore settings(folder + "/Vekkaro.plist", nullptr);
  settings.requireNumbersFor({"written_to", "preference_version"});
  if (!settings.load()) return torn("the settings could not be read");
  int round = settings.integerForKey("round");
  if (settings.hasKey("round")) {
    const auto blob = settings.dataForKey("blob");
    if (!blob || blob->size() != blobSize) return torn("the settings' blob has the wrong size");
    for (std::uint8_t byte : *blob) {
      if (byte != static_cast<std::uint8_t>(round)) return torn("the settings' blob is from two rounds");
    }
  }

  TOLMDataFile::Options options;
  options.title = "alarms file";
  options.writeDelay = -1;
  TOLMDataFile alarmsFile(
      folder + "/alarms", nullptr,
      [] {
        TOLMArchiveList list;
        for (const auto& alarm : alarms) list.push_back(TOLMArchiveObject::record(alarm));
        return TOLMArchiveFile::archivedData(TOLMArchiveObject::list(std::move(list)), "alarms");
      },
      [](const TOLMDataFile::Bytes& bytes) {
        const auto root = TOLMUnarchiver::unarchiveObjectWithData(bytes);
        if (!root || !root.value().listValue()) return TOLMStatus::failure("not a list");
        std::string first;
        for (const TOLMArchiveObject& element : *root.value().listValue()) {
          auto alarm = element.recordAs<TOLMAlarm>();
          if (!alarm) return TOLMStatus::failure("not an alarm");
          if (first.empty()) first = alarm->alarmName();
          if (alarm->alarmName() != first) return TOLMStatus::failure("alarms from two rounds");
        }
        return TOLMStatus::success();
      },
      options);
  if (!alarmsFile.load().usable()) return torn("the alarms could not be read");

  std::printf("checked\n");
  std::fflush(stdout);
  for (;;) {
    ++round;
    settings.setBool("written_to", true);
    settings.setFloat("round", round);
    settings.setData("blob", TOLMDefaultsStore::Data(blobSize, static_cast<std::uint8_t>(round)));
    settings.synchronize();

    alarms.clear();
    for (int i = 0; i < alarmCount; ++i) {
      auto alarm = std::make_shared<TOLMAlarm>();
      alarm->setAlarmName("round " + std::to_string(round));
      alarms.push_back(std::move(alarm));
    }
    alarmsFile.save();
  }
}
