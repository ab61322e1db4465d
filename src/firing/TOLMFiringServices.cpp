/*
 * Builds the real services the firing queue uses: a GStreamer player, a serial speaker, a shell
 * command runner, and a system volume that gets a separate runner of its own. The speaker is given
 * openSpeechEngine itself rather than an engine, so it can call it again whenever it has none.
 * That opener tries speech-dispatcher, then Qt's Flite engine, and logs which one opened.
 */
#include "firing/TOLMFiringServices.h"

#include <QString>
#include <string>

#include "firing/TOLMGStreamerMusicPlayer.h"
#include "firing/TOLMLinuxSystemVolume.h"
#include "firing/TOLMQtSpeechEngine.h"
#include "firing/TOLMSerialSpeaker.h"
#include "firing/TOLMShellCommandRunner.h"
#include "firing/TOLMSpeechDispatcherEngine.h"
#include "platform/TOLMTimingLog.h"

namespace {

std::unique_ptr<TOLMSpeechEngine> openSpeechEngine(std::string& whyNot) {
  std::string noService;
  if (auto engine = TOLMSpeechDispatcherEngine::open(noService)) {
    TOLMTimingLog::mark("speech-engine", QStringLiteral("name=speech-dispatcher"));
    return engine;
  }
  std::string noFlite;
  if (auto engine = TOLMQtSpeechEngine::open(QStringLiteral("flite"), noFlite)) {
    TOLMTimingLog::mark("speech-engine", QStringLiteral("name=flite"));
    return engine;
  }
  // Reached only when both fail; both reasons are joined so the speaker's failure message names
  // each engine's problem.
  whyNot = noService + "; " + noFlite;
  return nullptr;
}

}  // namespace

TOLMFiringServices TOLMFiringServices::systemServices(TOLMRunLoop& loop) {
  TOLMFiringServices services;
  services.player = std::make_unique<TOLMGStreamerMusicPlayer>();
  services.speaker = std::make_unique<TOLMSerialSpeaker>(loop, openSpeechEngine);
  services.commandRunner = std::make_unique<TOLMShellCommandRunner>();
  services.systemVolume = std::make_unique<TOLMLinuxSystemVolume>(std::make_unique<TOLMShellCommandRunner>());
  return services;
}
