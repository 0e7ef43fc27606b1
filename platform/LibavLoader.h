#pragma once

// libavformat, loaded when a file is first read with it, not when a program
// starts: it brings 134 libraries with it, which would cost every start of
// the step runner and the encoder wrapper 20 ms, and most starts never read
// a file with it (the stream probe's answer is cached with the file; only a
// cut needs the keyframes). The functions the platform layer uses, and an
// opened input that closes itself.

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <memory>
#include <string>

namespace velmora::libav {

struct Functions {
  decltype(&avformat_open_input) openInput = nullptr;
  decltype(&avformat_find_stream_info) findStreamInfo = nullptr;
  decltype(&avformat_close_input) closeInput = nullptr;
  decltype(&av_find_best_stream) findBestStream = nullptr;
  decltype(&av_read_frame) readFrame = nullptr;
  decltype(&av_seek_frame) seekFrame = nullptr;
  decltype(&av_guess_frame_rate) guessFrameRate = nullptr;
  decltype(&avformat_index_get_entries_count) indexEntries = nullptr;
  decltype(&avformat_index_get_entry) indexEntry = nullptr;
  decltype(&av_stream_get_side_data) sideData = nullptr;
  decltype(&av_packet_alloc) packetAlloc = nullptr;
  decltype(&av_packet_unref) packetUnref = nullptr;
  decltype(&av_packet_free) packetFree = nullptr;
  decltype(&av_log_set_level) setLogLevel = nullptr;
  decltype(&av_display_rotation_get) rotationGet = nullptr;
  // Writing a copy of some packets (a split encode's source pieces).
  decltype(&avformat_alloc_output_context2) allocOutput = nullptr;
  decltype(&avformat_new_stream) newStream = nullptr;
  decltype(&avformat_write_header) writeHeader = nullptr;
  decltype(&av_interleaved_write_frame) writeFrame = nullptr;
  decltype(&av_write_trailer) writeTrailer = nullptr;
  decltype(&avformat_free_context) freeContext = nullptr;
  decltype(&avio_open) openOutput = nullptr;
  decltype(&avio_closep) closeOutput = nullptr;
  decltype(&avcodec_parameters_copy) copyParameters = nullptr;
  decltype(&av_packet_rescale_ts) rescalePacket = nullptr;
  bool loaded = false;  // false: the libraries or one of the functions are missing
};

// Loaded on the first call, quiet (a damaged file is the player's to report).
const Functions& functions();

struct InputCloser {
  void operator()(AVFormatContext* context) const { functions().closeInput(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

// The file opened and its streams found; nullptr when libavformat cannot
// read it or is missing.
Input openInput(const std::string& path);

struct PacketFree {
  void operator()(AVPacket* packet) const { functions().packetFree(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;

}  // namespace velmora::libav
