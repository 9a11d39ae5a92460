#pragma once
// Sound clips by resource path ("FX/ButtonTap" finds FX/ButtonTap.wav). A clip's length is read
// from a WAV file's header; other formats report length 0 (unknown), which only matters for
// telling whether a one-off clip is still playing.
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/audio.h"
#include "engine/services/resources.h"

namespace bluff {

// Nothing when the path names no file.
std::optional<engine::AudioClip> LoadAudioClip(const engine::Resources& resources,
                                               std::string_view path);

// Seconds of sound in a RIFF/WAVE file's bytes; 0 when they are not a readable WAV.
float WavLength(const std::byte* data, size_t size);

// The game's assets folder as resources, found once per process (the same rules as the
// configuration's); null when there is none.
const engine::Resources* GameResources();

}  // namespace bluff
