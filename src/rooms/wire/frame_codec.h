#pragma once
// Framing of the room service's TCP stream: each frame is a 4-byte big-endian body length
// followed by the body, one serialised protobuf message.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace google::protobuf {
class MessageLite;
}

namespace rooms {

inline constexpr std::size_t kFrameHeaderBytes = 4;
// Bumped whenever the wire messages change incompatibly; checked in the handshake.
inline constexpr std::uint32_t kProtocolVersion = 1;

// Appends one frame holding `message` to `out`.
void AppendFrame(const google::protobuf::MessageLite& message, std::string& out);
std::string EncodeFrame(const google::protobuf::MessageLite& message);

// Writes the 4-byte big-endian header for a body of `body_size` bytes.
void WriteFrameHeader(std::uint32_t body_size, char* out);
std::uint32_t ReadFrameHeader(const char* in);

// Cuts a byte stream into frame bodies. Bytes go in as they arrive, in any split; frames come
// out whole. A header announcing more than `max_frame_bytes` stops the decoder for good,
// because the rest of the stream can no longer be trusted.
class FrameDecoder {
 public:
  enum class Status { kNeedMore, kFrame, kTooLarge };

  explicit FrameDecoder(std::size_t max_frame_bytes);

  // Room for at least `size` more bytes; write into it, then Commit() what was written.
  char* Prepare(std::size_t size);
  void Commit(std::size_t size);
  void Feed(std::string_view bytes);

  // kFrame: `body` views the next frame's body, valid until the next call on this decoder.
  Status Next(std::string_view& body);

  // The size that the offending header announced, after kTooLarge.
  std::size_t announced_size() const { return announced_size_; }
  // What is wrong, after kTooLarge, in words for the log and the peer.
  std::string TooLargeDetail() const;
  std::size_t buffered() const { return end_ - begin_; }
  std::size_t max_frame_bytes() const { return max_frame_bytes_; }

 private:
  void Compact();

  std::size_t max_frame_bytes_;
  std::string buffer_;
  std::size_t begin_ = 0;  // first unconsumed byte
  std::size_t end_ = 0;    // one past the last committed byte
  std::size_t announced_size_ = 0;
  bool failed_ = false;
};

}  // namespace rooms
