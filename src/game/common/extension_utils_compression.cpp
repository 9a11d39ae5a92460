// Compact text encoding of ExtensionUtils: raw DEFLATE (RFC 1951, no zlib or gzip wrapper), then
// Base64. The raw stream matches what other platforms' plain deflate streams read and write.
#include <zlib.h>

#include <array>
#include <memory>

#include "game/common/base64.h"
#include "game/common/extension_utils.h"

namespace bluff {
namespace {

// Compress and Decompress must share this value: a reader set up for a zlib or gzip header would
// reject the raw stream. The magnitude 15 selects a 32 KB window, the largest, so Decompress can
// read streams made with any smaller one.
constexpr int kRawDeflateWindowBits = -15;  // negative: no header, no checksum
constexpr int kMemoryLevel = 8;

// Ends only zlib's internal state. The z_stream itself is a local variable in the caller, so the
// deleter must not free it.
struct DeflateEnd {
  void operator()(z_stream* s) const { deflateEnd(s); }
};
struct InflateEnd {
  void operator()(z_stream* s) const { inflateEnd(s); }
};

// zlib leaves msg null for some failures, and a string cannot be built from null, so the code
// stands in: -2 without a message gives "error -2".
std::string ZlibMessage(const z_stream& stream, int code) {
  if (stream.msg) return stream.msg;
  return code == Z_BUF_ERROR ? "unexpected end of data" : "error " + std::to_string(code);
}

// The stream keeps only a pointer, so the bytes must outlive the whole deflate or inflate loop.
void SetInput(z_stream& stream, std::string_view bytes) {
  // zlib does not write through next_in; its API is merely older than const.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
}

}  // namespace

std::string ExtensionUtils::Compress(std::string_view text) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("Compress: cannot start the deflate stream");
  // Created only after a successful start, so that the state is released on return and on each
  // later throw.
  std::unique_ptr<z_stream, DeflateEnd> guard(&stream);
  SetInput(stream, text);
  std::string compressed;
  std::array<char, 16384> chunk{};
  int code = Z_OK;
  // All input is supplied up front, so Z_FINISH is right from the first call. Z_OK then means that
  // the chunk filled up and more output waits: 40000 compressed bytes take passes of 16384, 16384
  // and 7232. Empty text also ends normally, with a short final block.
  do {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    code = deflate(&stream, Z_FINISH);
    if (code == Z_STREAM_ERROR)
      throw std::runtime_error("Compress: deflate failed: " + ZlibMessage(stream, code));
    // avail_out counts the unused tail of the chunk, so the difference is what this pass wrote.
    compressed.append(chunk.data(), chunk.size() - stream.avail_out);
  } while (code != Z_STREAM_END);
  return base64::Encode(compressed);
}

std::string ExtensionUtils::Decompress(std::string_view base64_text) {
  const auto compressed = base64::Decode(base64_text);
  if (!compressed) throw DecodeError("Decompress: the text is not valid Base64");
  z_stream stream{};
  if (inflateInit2(&stream, kRawDeflateWindowBits) != Z_OK)
    throw std::runtime_error("Decompress: cannot start the inflate stream");
  std::unique_ptr<z_stream, InflateEnd> guard(&stream);
  SetInput(stream, *compressed);
  std::string text;
  std::array<char, 16384> chunk{};
  int code = Z_OK;
  while (code != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    code = inflate(&stream, Z_NO_FLUSH);
    // Each pass offers an empty chunk, so lack of output space cannot be the cause here: with no
    // input left, the stream stopped before its final block. Empty input ends up here too.
    if (code == Z_BUF_ERROR && stream.avail_in == 0)
      throw DecodeError("Decompress: the DEFLATE data ends too early");
    if (code != Z_OK && code != Z_STREAM_END)
      throw DecodeError("Decompress: invalid DEFLATE data: " + ZlibMessage(stream, code));
    text.append(chunk.data(), chunk.size() - stream.avail_out);
  }
  // DEFLATE marks its own end, so inflate stops there and leaves anything appended to the stream
  // uncounted in avail_in.
  if (stream.avail_in != 0) throw DecodeError("Decompress: extra bytes after the DEFLATE data");
  return text;
}

}  // namespace bluff
