/*
 * Turns protobuf messages into length-prefixed frames and cuts a received byte stream back into
 * bodies. A reader adds bytes with Prepare and Commit, or with Feed, and then calls Next until it
 * asks for more. The decoder keeps one buffer in which begin_ and end_ bound the unread bytes;
 * taking a frame only moves begin_, and a later Prepare reclaims the space.
 */
#include "rooms/wire/frame_codec.h"

#include <google/protobuf/message_lite.h>

#include <stdexcept>

namespace rooms {

// A body of 300 bytes (0x12C) gives the header 00 00 01 2C.
void WriteFrameHeader(std::uint32_t body_size, char* out) {
  out[0] = static_cast<char>((body_size >> 24) & 0xff);
  out[1] = static_cast<char>((body_size >> 16) & 0xff);
  out[2] = static_cast<char>((body_size >> 8) & 0xff);
  out[3] = static_cast<char>(body_size & 0xff);
}

std::uint32_t ReadFrameHeader(const char* in) {
  const auto byte = [in](int i) {
    // Without the unsigned step a byte such as 0xFF would sign-extend where char is signed and
    // flood the higher bits.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(in[i]));
  };
  return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

void AppendFrame(const google::protobuf::MessageLite& message, std::string& out) {
  // ByteSizeLong also caches the sizes that the serialising call below relies on, so the message
  // must not change in between.
  const std::size_t body_size = message.ByteSizeLong();
  if (body_size > UINT32_MAX) throw std::length_error("frame body does not fit a 32-bit length");
  const std::size_t start = out.size();
  out.resize(start + kFrameHeaderBytes + body_size);
  WriteFrameHeader(static_cast<std::uint32_t>(body_size), out.data() + start);
  message.SerializeWithCachedSizesToArray(
      reinterpret_cast<std::uint8_t*>(out.data() + start + kFrameHeaderBytes));
}

std::string EncodeFrame(const google::protobuf::MessageLite& message) {
  std::string out;
  AppendFrame(message, out);
  return out;
}

FrameDecoder::FrameDecoder(std::size_t max_frame_bytes) : max_frame_bytes_(max_frame_bytes) {}

void FrameDecoder::Compact() {
  if (begin_ == 0) return;
  if (begin_ == end_) {
    begin_ = end_ = 0;
    return;
  }
  buffer_.erase(0, begin_);
  end_ -= begin_;
  begin_ = 0;
}

char* FrameDecoder::Prepare(std::size_t size) {
  // Move the unread tail to the front only when it is cheap compared with what was consumed.
  if (begin_ > 0 && (begin_ >= buffered() || begin_ == end_)) Compact();
  if (buffer_.size() < end_ + size) buffer_.resize(end_ + size);
  return buffer_.data() + end_;
}

void FrameDecoder::Commit(std::size_t size) {
  if (end_ + size > buffer_.size()) throw std::out_of_range("commit past the prepared space");
  end_ += size;
}

void FrameDecoder::Feed(std::string_view bytes) {
  char* space = Prepare(bytes.size());
  bytes.copy(space, bytes.size());
  Commit(bytes.size());
}

std::string FrameDecoder::TooLargeDetail() const {
  return "frame of " + std::to_string(announced_size_) + " bytes exceeds the limit of " +
         std::to_string(max_frame_bytes_) + " bytes";
}

FrameDecoder::Status FrameDecoder::Next(std::string_view& body) {
  if (failed_) return Status::kTooLarge;
  if (buffered() < kFrameHeaderBytes) return Status::kNeedMore;
  const std::uint32_t size = ReadFrameHeader(buffer_.data() + begin_);
  // Tested before waiting for the body, so an oversized frame is refused on its four header bytes
  // alone.
  if (size > max_frame_bytes_) {
    failed_ = true;
    announced_size_ = size;
    return Status::kTooLarge;
  }
  if (buffered() < kFrameHeaderBytes + size) return Status::kNeedMore;
  body = std::string_view(buffer_.data() + begin_ + kFrameHeaderBytes, size);
  // The bytes stay where they are, which keeps `body` readable after this returns. A length of
  // zero yields an empty body and still counts as a frame.
  begin_ += kFrameHeaderBytes + size;
  return Status::kFrame;
}

}  // namespace rooms
