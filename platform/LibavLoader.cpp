/*
 * Binds libavformat, libavcodec and libavutil at run time into one table of function pointers, and
 * opens media files through it. The first call of functions() fills the table, and later calls get
 * the same one. The table counts as usable only when every lookup succeeded, so callers test
 * `loaded` before they call through a pointer, as openInput does.
 */
#include "platform/LibavLoader.h"

#include <dlfcn.h>

namespace velmora::libav {
namespace {

// The major comes from the headers compiled against, so the library's struct layouts match them: a
// major of 60 gives "libavformat.so.60".
#define VELMORA_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  // A null handle must not reach dlsym, where glibc takes it as RTLD_DEFAULT and searches the
  // libraries already loaded.
  function = library ? reinterpret_cast<Function>(::dlsym(library, name)) : nullptr;
  return function != nullptr;
}

Functions load() {
  Functions av;
  // The handles stay open, since dlclose could leave the table's pointers dangling.
  void* format = ::dlopen(VELMORA_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW);
  void* codec = ::dlopen(VELMORA_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), RTLD_NOW);
  void* util = ::dlopen(VELMORA_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), RTLD_NOW);
  // The chain stops at the first failed lookup, leaving the later pointers null.
  av.loaded = resolve(format, "avformat_open_input", av.openInput) &&
              resolve(format, "avformat_find_stream_info", av.findStreamInfo) &&
              resolve(format, "avformat_close_input", av.closeInput) &&
              resolve(format, "av_find_best_stream", av.findBestStream) &&
              resolve(format, "av_read_frame", av.readFrame) &&
              resolve(format, "av_seek_frame", av.seekFrame) &&
              resolve(format, "av_guess_frame_rate", av.guessFrameRate) &&
              resolve(format, "avformat_index_get_entries_count", av.indexEntries) &&
              resolve(format, "avformat_index_get_entry", av.indexEntry) &&
              resolve(format, "av_stream_get_side_data", av.sideData) &&
              resolve(codec, "av_packet_alloc", av.packetAlloc) &&
              resolve(codec, "av_packet_unref", av.packetUnref) &&
              resolve(codec, "av_packet_free", av.packetFree) &&
              resolve(util, "av_log_set_level", av.setLogLevel) &&
              resolve(util, "av_display_rotation_get", av.rotationGet) &&
              resolve(format, "avformat_alloc_output_context2", av.allocOutput) &&
              resolve(format, "avformat_new_stream", av.newStream) &&
              resolve(format, "avformat_write_header", av.writeHeader) &&
              resolve(format, "av_interleaved_write_frame", av.writeFrame) &&
              resolve(format, "av_write_trailer", av.writeTrailer) &&
              resolve(format, "avformat_free_context", av.freeContext) &&
              resolve(format, "avio_open", av.openOutput) &&
              resolve(format, "avio_closep", av.closeOutput) &&
              resolve(codec, "avcodec_parameters_copy", av.copyParameters) &&
              resolve(codec, "av_packet_rescale_ts", av.rescalePacket);
  if (av.loaded) av.setLogLevel(AV_LOG_QUIET);
  return av;
}

}  // namespace

const Functions& functions() {
  // A failed load is kept too: it is not tried again in this process.
  static const Functions loaded = load();
  return loaded;
}

Input openInput(const std::string& path) {
  const Functions& av = functions();
  AVFormatContext* context = nullptr;
  // On failure avformat_open_input frees the context itself, so nothing is left to close.
  if (!av.loaded || av.openInput(&context, path.c_str(), nullptr, nullptr) < 0) return nullptr;
  // Owned before the streams are read, so that the failure return below closes the file.
  Input input(context);
  if (av.findStreamInfo(context, nullptr) < 0) return nullptr;
  return input;
}

}  // namespace velmora::libav
