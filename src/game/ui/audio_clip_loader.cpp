/*
 * Finds a sound file through the game's resources and turns it into a clip description: a name,
 * the path asked for and, for WAV files, a length read from the header. LoadAudioClip asks
 * WavLength to walk the file's chunks, while GameResources supplies the process-wide resource root
 * that callers can pass in.
 */
#include "game/ui/audio_clip_loader.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/services/environment.h"

namespace bluff {
namespace {

uint32_t ReadLE32(const std::byte* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool ChunkIs(const std::byte* p, const char* id) {
  return std::memcmp(p, id, 4) == 0;
}

}  // namespace

float WavLength(const std::byte* data, size_t size) {
  if (size < 12 || !ChunkIs(data, "RIFF") || !ChunkIs(data + 8, "WAVE")) return 0;
  uint32_t byte_rate = 0;
  size_t at = 12;
  while (at + 8 <= size) {
    const uint32_t chunk = ReadLE32(data + at + 4);
    const size_t body = at + 8;
    // The byte rate sits 8 bytes into the format chunk. It must be met before the data chunk, or
    // the length comes out as 0.
    if (ChunkIs(data + at, "fmt ") && chunk >= 16 && body + 16 <= size)
      byte_rate = ReadLE32(data + body + 8);
    // A data chunk of 88200 bytes at 44100 bytes per second gives 2 s.
    if (ChunkIs(data + at, "data"))
      return byte_rate == 0 ? 0.f : static_cast<float>(chunk) / static_cast<float>(byte_rate);
    at = body + chunk + (chunk & 1);  // chunks are padded to even sizes
  }
  return 0;
}

std::optional<engine::AudioClip> LoadAudioClip(const engine::Resources& resources,
                                               std::string_view path) {
  const auto file = resources.Resolve(path);
  if (!file) return std::nullopt;
  engine::AudioClip clip;
  const auto slash = path.rfind('/');
  clip.name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  clip.path = std::string(path);
  // The resolved file is tested, since the path itself may carry no extension.
  if (file->extension() == ".wav") {
    if (const auto bytes = resources.LoadBytes(path))
      clip.length = WavLength(bytes->data(), bytes->size());
  }
  return clip;
}

const engine::Resources* GameResources() {
  static std::once_flag once;
  static std::unique_ptr<engine::Resources> resources;
  // A failed search is not repeated: the result stays null for the process.
  std::call_once(once, [] {
    const auto root = engine::Resources::FindRoot(engine::ProcessEnvironment(),
                                                  engine::Resources::DefaultStartDirs());
    if (root) resources = std::make_unique<engine::Resources>(*root);
  });
  return resources.get();
}

}  // namespace bluff
