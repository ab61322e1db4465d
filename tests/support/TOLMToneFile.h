/*
 * Builds the whole file in memory before writing it. The samples are computed first, then a
 * 44-byte header is written field by field, least significant byte first, followed by the raw
 * samples. The result is true only when the file opened and every byte went out.
 */
#pragma once

#include <QFile>
#include <QString>
#include <cmath>
#include <cstdint>
#include <vector>

// Writes a 16-bit mono WAV file holding a sine tone, for songs in tests.
inline bool writeToneFile(const QString& path, double seconds, double frequency = 440.0, int sampleRate = 22050,
                          double amplitude = 0.6) {
  const auto count = static_cast<std::uint32_t>(seconds * sampleRate);
  std::vector<std::int16_t> samples(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    samples[i] = static_cast<std::int16_t>(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / sampleRate));
  }
  const std::uint32_t dataBytes = count * 2;
  QByteArray bytes;
  const auto u32 = [&bytes](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const auto u16 = [&bytes](std::uint16_t v) {
    bytes.append(static_cast<char>(v & 0xff));
    bytes.append(static_cast<char>(v >> 8));
  };
  bytes.append("RIFF");
  // Counts everything after this field, 36 header bytes plus the samples; for example, 1 s at
  // 22050 Hz gives 36 + 44100.
  u32(36 + dataBytes);
  bytes.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(sampleRate));
  // The byte rate is the sample rate times 2 bytes per mono 16-bit sample; the next field is that
  // 2-byte block.
  u32(static_cast<std::uint32_t>(sampleRate) * 2);
  u16(2);
  u16(16);
  bytes.append("data");
  u32(dataBytes);
  bytes.append(reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(dataBytes));
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
