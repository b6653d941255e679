/*
 * Turns a clip's float samples into the bytes of a 16-bit WAV file in memory, a 44-byte header and
 * then the samples, and can write those bytes to disk in one go.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Appends the low bytes of the value, least significant first, whatever the host's byte order:
// 0x1234 in 2 bytes gives 34 12.
void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string WavFile::Encode(const AudioClip& clip) {
  const uint32_t channels = static_cast<uint32_t>(clip.channels);
  const uint32_t rate = static_cast<uint32_t>(clip.frequency);
  const uint32_t dataBytes = static_cast<uint32_t>(clip.data.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The size leaves out the 8 bytes of the tag and of itself: 200 data bytes give 236.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);        // format chunk size
  Put(out, 1, 2);         // PCM
  Put(out, channels, 2);
  Put(out, rate, 4);
  Put(out, rate * channels * 2, 4);  // bytes per second
  Put(out, channels * 2, 2);         // bytes per frame
  Put(out, 16, 2);                   // bits per sample
  out += "data";
  Put(out, dataBytes, 4);
  for (float x : clip.data) {
    // NaN would pass through clamp and has no integer value, so anything not finite becomes
    // silence.
    const float clamped = std::isfinite(x) ? std::clamp(x, -1.f, 1.f) : 0.f;
    const auto value = static_cast<int16_t>(std::lround(clamped * 32767.f));
    Put(out, static_cast<uint16_t>(value), 2);
  }
  return out;
}

bool WavFile::Write(const std::string& path, const AudioClip& clip) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = Encode(clip);
  if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    Log::Error("Could not write the sound \"{}\" to {}", clip.name, path);
    return false;
  }
  return true;
}

}  // namespace engine
