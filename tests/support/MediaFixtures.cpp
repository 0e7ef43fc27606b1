/*
 * Makes small media clips and DVD folders by running ffmpeg, dvdauthor and spumux, and returns
 * their paths in a shared cache folder. Most public functions only hold a recipe: they pass ffmpeg
 * arguments to clip(), which goes through cached() to run(). cached() calls the maker only when
 * the file is missing, under one process-wide lock that is not recursive. A fixture built from
 * another must therefore obtain that one before it enters cached(), not inside its maker. Title
 * sets are cached folders whose VOB is cut up after authoring, and the copy functions give a test
 * its own folder to work on.
 */
#include "tests/support/MediaFixtures.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "tests/support/TestEnvironment.h"

namespace velmora::test::media {
namespace {

namespace fs = std::filesystem;

// Bump when a recipe changes, so old caches are not reused.
constexpr const char* kRecipe = "v1-";
// In a VOB one pack of the program stream fills one sector, so pieces cut at multiples of this
// size begin with a whole pack.
constexpr std::size_t kDvdSector = 2048;

std::mutex& generationLock() {
  // Built on first use, which C++ makes safe between threads. It orders threads of this process
  // only; between processes the private names and the rename in cached() do that work.
  static std::mutex lock;
  return lock;
}

// A name no other process or call uses, beside `final`.
std::string privateName(const std::string& final) {
  // The process id separates processes and the counter separates calls, e.g.
  // "v1-black.avi.tmp-4711-2". Because the name lies beside `final`, the later rename stays within
  // one folder and never has to copy between file systems.
  static std::atomic<int> counter{0};
  return final + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Runs `argv` (no shell: nothing in a path is interpreted) with standard
// output and error in `logPath`; throws when it does not exit with 0.
void run(const std::vector<std::string>& argv, const std::string& logPath,
         const std::vector<std::pair<std::string, std::string>>& env = {}) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int none = ::open("/dev/null", O_RDONLY);
    if (log >= 0) ::dup2(log, 1), ::dup2(log, 2);
    // Standard input is empty, so a tool that asks a question meets end of file instead of waiting
    // on the terminal of the test run.
    if (none >= 0) ::dup2(none, 0);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    // execvp wants a null-terminated array of mutable pointers. They point into the strings of
    // `argv`, which live until the new program replaces this process.
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait while the tool is still running; waiting again keeps the
  // status from being read too early.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Besides a tool's own error code this catches death by a signal and the 127 with which the
  // child leaves when execvp cannot start the program, so a tool that is not installed ends here
  // too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // The message carries the last 2000 bytes of the log, where tools tend to put the final
    // complaint: a log of 5000 bytes is quoted from byte 3000 on.
    const std::string log = readFile(logPath);
    throw std::runtime_error(argv[0] + " failed while making a test clip:\n" +
                             log.substr(log.size() > 2000 ? log.size() - 2000 : 0));
  }
}

// The cached file `name`, made by `make(temporaryPath)` when missing.
std::string cached(const std::string& name, const std::function<void(const std::string&)>& make) {
  const std::string final = cacheDir() + "/" + kRecipe + name;
  // Held until the maker has finished, so two threads asking for the same clip make it once. A
  // maker that called cached() again would wait for itself for ever.
  std::lock_guard<std::mutex> guard(generationLock());
  if (fileExists(final)) return final;
  const std::string temporary = privateName(final);
  try {
    make(temporary);
  } catch (...) {
    std::error_code ignored;
    // remove_all, because a maker may have left a half-filled folder and not just a file. The
    // error code overload keeps a failed clean-up from replacing the exception that is rethrown
    // below.
    fs::remove_all(temporary, ignored);
    throw;
  }
  std::error_code error;
  // For a file, the rename replaces an existing one in a single step. For a title set, whose
  // folder is not empty, it fails when another process was first, and the copy made here is
  // dropped.
  fs::rename(temporary, final, error);
  // Another process may have renamed its own copy first (a folder cannot be
  // replaced then); theirs is as good as ours.
  if (error) fs::remove_all(temporary, error);
  // Decides by what is there, not by the rename's result: a lost race still ends with a usable
  // file, while a real failure leaves nothing and throws.
  if (!fileExists(final)) throw std::runtime_error("could not store test clip " + final);
  return final;
}

std::vector<std::string> ffmpeg(std::vector<std::string> args) {
  // "-loglevel error" leaves only complaints in the log that run() quotes. The caller's arguments
  // follow these global options in their own order, since ffmpeg applies an option to the next
  // file named after it.
  std::vector<std::string> argv{"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// The duration is what ends the generated input, which would otherwise go on without end. At 25
// frames per second, 2 seconds give 50 frames.
std::vector<std::string> testPicture(const std::string& size, int seconds) {
  return {"-f", "lavfi", "-i",
          "testsrc=size=" + size + ":rate=25:duration=" + std::to_string(seconds)};
}

// `hertz` is the sample rate and `frequency` the pitch, both plain ints, so swapped arguments
// would still compile: tone(48000, 440, 2) is a 440 Hz note sampled 48000 times a second. The
// source has one channel; recipes that need stereo add "-ac 2".
std::vector<std::string> tone(int hertz, int frequency, int seconds) {
  return {"-f", "lavfi", "-i",
          "sine=frequency=" + std::to_string(frequency) + ":sample_rate=" + std::to_string(hertz) +
              ":duration=" + std::to_string(seconds)};
}

// Keeps the order of the parts, which matters: inputs come first and get the numbers 0, 1, 2 that
// "-map" refers to, and output options follow them.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A clip made by one ffmpeg call; `format` names the container because the
// temporary name has no telling extension.
std::string clip(const std::string& name, const std::vector<std::string>& args,
                 const std::string& format) {
  // Only `name` decides whether the clip is made. A changed `args` has no effect on a cache that
  // already holds the name until kRecipe changes as well.
  return cached(name, [&](const std::string& out) {
    run(ffmpeg(join({args, {"-f", format, out}})), out + ".log");
    fs::remove(out + ".log");
  });
}

std::string firstBytes(const std::string& name, const std::string& source, double share) {
  return cached(name, [&](const std::string& out) {
    const std::string bytes = readFile(source);
    writeFile(out, bytes.substr(0, static_cast<std::size_t>(bytes.size() * share)));
  });
}

// Turns an aspect such as "16:9" into "16x9" for use in a file name.
std::string replaceColon(std::string text) {
  for (char& c : text)
    if (c == ':') c = 'x';
  return text;
}

// yuv420p is asked for because the test picture is generated as RGB, from which x264 would
// otherwise choose a 4:4:4 format that many players cannot decode. "ultrafast" trades size for
// speed. The vector is filled during static initialisation, so recipes using it must not run from
// another file's static initialiser.
const std::vector<std::string> kH264 = {"-c:v",      "libx264",  "-preset",
                                        "ultrafast", "-pix_fmt", "yuv420p"};

// dvdauthor writes its VIDEO_TS folder below `out`. The languages are matched to the subpicture
// streams by position: with {"de", "fr"}, stream 0 is "de" and stream 1 is "fr".
void writeDvdauthorXml(const std::string& path, const std::string& out, const std::string& mpg,
                       const std::vector<std::string>& subtitleLanguages = {"de"}) {
  std::string subpictures;
  for (const std::string& language : subtitleLanguages)
    subpictures += "      <subpicture lang=\"" + language + "\" />\n";
  writeFile(path, "<dvdauthor dest=\"" + out +
                      "\">\n"
                      "  <vmgm />\n"
                      "  <titleset>\n"
                      "    <titles>\n"
                      "      <audio lang=\"en\" />\n" +
                      subpictures + "      <pgc><vob file=\"" + mpg +
                      "\" /></pgc>\n"
                      "    </titles>\n"
                      "  </titleset>\n"
                      "</dvdauthor>\n");
}

// Cuts the title's single VOB into `parts` pieces at sector boundaries, as a
// disc stores a long title.
void splitVob(const std::string& videoTs, int parts) {
  const std::string whole = videoTs + "/VTS_01_1.VOB";
  const std::string bytes = readFile(whole);
  const std::size_t sectors = bytes.size() / kDvdSector;
  // Rounded up, so the pieces together cover every whole sector: 7 sectors in 3 parts give 3, 3
  // and 1. `parts` must be at least 1.
  const std::size_t perPart = (sectors + parts - 1) / parts;
  for (int part = 0; part < parts; ++part) {
    // Clamped to the end of the data, since rounding up can use up the sectors early: with 4
    // sectors in 3 parts the pieces hold 2, 2 and 0, and the last file is empty.
    const std::size_t begin = std::min(bytes.size(), part * perPart * kDvdSector);
    const std::size_t length = std::min(bytes.size() - begin, perPart * kDvdSector);
    writeFile(videoTs + "/VTS_01_" + std::to_string(part + 1) + ".VOB.part",
              bytes.substr(begin, length));
  }
  for (int part = 1; part <= parts; ++part) {
    const std::string name = videoTs + "/VTS_01_" + std::to_string(part) + ".VOB";
    // The first rename puts piece 1 in the place of the whole VOB, which bore the same name.
    fs::rename(name + ".part", name);
  }
}

DvdTitleSet describe(const std::string& videoTs, const std::vector<int>& parts);

std::string makeDvd() {
  // "-target pal-dvd" sets codecs, rates and packet sizes for a disc; the options after it
  // override single values, here the picture size. The clip is complete before authoredTitleSet()
  // takes the lock.
  const std::string mpg = clip(
      "dvd-title.mpg",
      join({testPicture("352x288", 3),
            tone(48000, 440, 3),
            {"-target", "pal-dvd", "-s", "352x288", "-b:v", "1500k", "-ac", "2", "-b:a", "192k"}}),
      "dvd");
  return authoredTitleSet("dvd", mpg, 3).dir;
}

// Adds subpicture stream `stream` to the program stream `in`, writing `out`:
// a white box at `boxLeft` on a picture that is otherwise transparent.
void addSubpictureStream(const std::string& in, const std::string& out, int stream, int boxLeft) {
  // The helper files are named after `out`, which lies in the private temporary folder, so other
  // processes do not touch them.
  const std::string png = out + ".png";
  run(ffmpeg({"-f", "lavfi", "-i",
              "color=c=black:s=352x288,drawbox=x=" + std::to_string(boxLeft) +
                  ":y=200:w=120:h=40:color=white:t=fill",
              "-frames:v", "1", "-pix_fmt", "rgb24", "-f", "image2", png}),
      out + ".log");
  const std::string xml = out + ".xml";
  // The colour 000000 is declared transparent, so of the black picture with its white box only the
  // box remains visible. It is shown from 0 to 3 seconds, the whole length of the title.
  writeFile(xml, "<subpictures><stream><spu start=\"00:00:00.00\" end=\"00:00:03.00\" image=\"" +
                     png + "\" transparent=\"000000\" /></stream></subpictures>\n");
  // spumux reads the stream from standard input and writes to standard output, so this one tool
  // needs a shell for the redirections. The quoting relies on paths that hold no single quote.
  const auto quote = [](const std::string& text) { return "'" + text + "'"; };
  run({"/bin/sh", "-c",
       "spumux -s " + std::to_string(stream) + " " + quote(xml) + " < " + quote(in) + " > " +
           quote(out)},
      out + ".log");
  for (const std::string& scrap : {png, xml, out + ".log"}) fs::remove(scrap);
}

std::string makeDvdWithSubtitles() {
  const std::string mpg =
      clip("dvd-black-title.mpg",
           {"-f", "lavfi", "-i", "color=c=black:size=352x288:rate=25:duration=3", "-f", "lavfi",
            "-i", "sine=frequency=440:sample_rate=48000:duration=3", "-target", "pal-dvd", "-s",
            "352x288", "-b:v", "1500k", "-ac", "2", "-b:a", "192k"},
           "dvd");
  return cached("dvd-subtitles", [&](const std::string& out) {
    fs::create_directories(out);
    // The second call reads the output of the first, so two.mpg holds both streams. The boxes are
    // 120 wide in a picture of 352: the first covers x 40 to 160, left of the middle at 176, the
    // second 200 to 320, right of it.
    addSubpictureStream(mpg, out + "/one.mpg", 0, 40);
    addSubpictureStream(out + "/one.mpg", out + "/two.mpg", 1, 200);
    const std::string xml = out + "/dvdauthor.xml";
    writeDvdauthorXml(xml, out, out + "/two.mpg", {"de", "fr"});
    // The XML names no video format, so dvdauthor takes it from this variable, which is set in the
    // child process only.
    run({"dvdauthor", "-x", xml}, out + "/dvdauthor.log", {{"VIDEO_FORMAT", "PAL"}});
    for (const char* scrap : {"/dvdauthor.xml", "/dvdauthor.log", "/one.mpg", "/two.mpg"})
      fs::remove(out + scrap);
    splitVob(out + "/VIDEO_TS", 2);  // a single part would not be taken for a title set
  });
}

// Only builds the paths and does not look at the disk; the numbers must match the files that
// splitVob() or a copy has put there.
DvdTitleSet describe(const std::string& videoTs, const std::vector<int>& parts) {
  DvdTitleSet set{videoTs, videoTs + "/VTS_01_0.IFO", {}};
  for (int part : parts) set.vobs.push_back(videoTs + "/VTS_01_" + std::to_string(part) + ".VOB");
  return set;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace level would be private to this file.
const char* const kHostileStem = "clip 'single' \"double\" $HOME `echo x` \\ ;&|*?\nsecond line";

std::string cacheDir() {
  const std::string dir = VELMORA_TEST_MEDIA_DIR;
  fs::create_directories(dir);
  return dir;
}

// `make` runs with the cache lock held, so it must not ask for another fixture, and it must write
// to the path it is given, not to the final name.
std::string cachedFixture(const std::string& name,
                          const std::function<void(const std::string&)>& make) {
  return cached(name, make);
}

// The log stays behind after a success too; the caller removes it.
void runFixtureTool(const std::vector<std::string>& argv, const std::string& logPath) {
  run(argv, logPath);
}

// ffmpeg's "vob" format writes an MPEG-2 program stream, whereas "mpeg", used by
// ac3Mpeg1SystemStream(), writes an MPEG-1 system stream.
std::string mpeg2ProgramStream() {
  return clip("mpeg2-ps.mpg",
              join({testPicture("160x120", 2),
                    tone(48000, 440, 2),
                    {"-c:v", "mpeg2video", "-c:a", "mp2", "-ac", "2", "-b:a", "128k"}}),
              "vob");
}

// Long enough for the ten-second preview sample taken after its first tenth.
std::string mpeg2TwelveSeconds() {
  // A tenth of 12 s is 1.2 s, and ten seconds from there end at 11.2 s, still inside the clip.
  return clip("mpeg2-ps-12s.mpg",
              join({testPicture("160x120", 12),
                    tone(48000, 440, 12),
                    {"-c:v", "mpeg2video", "-c:a", "mp2", "-ac", "2", "-b:a", "64k"}}),
              "vob");
}

std::string mpeg2PlainColour() {
  char colour[16];
  // Six digits with leading zeros, as ffmpeg expects for RRGGBB: kPlainClipColour becomes
  // "0x30c050", 8 characters and the terminator, which fit the 16 bytes.
  std::snprintf(colour, sizeof colour, "0x%06x", kPlainClipColour);
  return clip("mpeg2-ps-plain-6s.mpg",
              join({{"-f", "lavfi", "-i",
                     std::string("color=c=") + colour + ":size=160x120:rate=25:duration=6"},
                    tone(48000, 440, 6),
                    {"-c:v", "mpeg2video", "-q:v", "2", "-c:a", "mp2", "-ac", "2", "-b:a", "64k"}}),
              "vob");
}

// The offset is added to the time stamps when the file is written. The clip still lasts 3 s, but
// its times run from about 12 to 15 s.
std::string mpeg2StartingAtTwelveSeconds() {
  return clip("mpeg2-ps-from-12s.mpg",
              join({testPicture("160x120", 3),
                    tone(48000, 440, 3),
                    {"-c:v", "mpeg2video", "-c:a", "mp2", "-ac", "2", "-b:a", "64k",
                     "-output_ts_offset", "12"}}),
              "vob");
}

std::string h264AacMp4() {
  return clip("h264-aac.mp4",
              join({testPicture("160x120", 2),
                    tone(48000, 440, 2),
                    kH264,
                    {"-c:a", "aac", "-ac", "2", "-b:a", "64k"}}),
              "mp4");
}

std::string mono44100() {
  return clip("mono-44100.mp4",
              join({testPicture("160x120", 2),
                    tone(44100, 440, 2),
                    kH264,
                    {"-c:a", "aac", "-ac", "1", "-b:a", "48k"}}),
              "mp4");
}

std::string audio22050() {
  return clip(
      "audio-22050.avi",
      join({testPicture("160x120", 2),
            tone(22050, 440, 2),
            {"-c:v", "mpeg4", "-vtag", "DX50", "-c:a", "libmp3lame", "-ac", "2", "-b:a", "32k"}}),
      "avi");
}

std::string audio11025() {
  return clip("audio-11025.avi",
              join({testPicture("160x120", 2),
                    tone(11025, 440, 2),
                    {"-c:v", "mpeg4", "-vtag", "XVID", "-c:a", "pcm_s16le", "-ac", "1"}}),
              "avi");
}

std::string mkvTwoAudioOneSubtitle() {
  // Uses cached() directly because the subtitle file must be written before ffmpeg runs, and only
  // when the clip is missing.
  return cached("two-audio-one-subtitle.mkv", [](const std::string& out) {
    const std::string srt = out + ".srt";
    writeFile(srt, "1\n00:00:00,000 --> 00:00:01,500\nHello\n\n");
    // Inputs are 0 picture, 1 the 440 Hz tone, 2 the 880 Hz tone and 3 the subtitles. Without the
    // explicit maps ffmpeg would keep a single audio stream. The languages follow the map order,
    // so "eng" is the 440 Hz stream.
    run(ffmpeg(join({testPicture("160x120", 2),
                     tone(48000, 440, 2),
                     tone(48000, 880, 2),
                     {"-i", srt, "-map", "0", "-map", "1", "-map", "2", "-map", "3"},
                     kH264,
                     {"-c:a", "aac", "-b:a", "64k", "-c:s", "srt", "-metadata:s:a:0",
                      "language=eng", "-metadata:s:a:1", "language=fre", "-metadata:s:s:0",
                      "language=ger", "-f", "matroska", out}})),
        out + ".log");
    fs::remove(srt);
    fs::remove(out + ".log");
  });
}

std::string aviWith(const std::string& fourCC, const std::string& audioCodec,
                    const std::string& size, const std::string& aspect) {
  std::vector<std::string> args =
      join({testPicture(size, 1),
            tone(44100, 440, 1),
            {"-c:v", "mpeg4", "-vtag", fourCC, "-c:a", audioCodec, "-ac", "2"}});
  // Appended last, yet still an output option, because clip() adds the output path after it.
  if (!aspect.empty()) args.insert(args.end(), {"-aspect", aspect});
  // Each parameter goes into the name, so different requests do not share a file: DX50, ac3,
  // 160x120 and 16:9 give "avi-DX50-ac3-160x120-16x9.avi".
  const std::string name = "avi-" + fourCC + "-" + audioCodec + "-" + size + "-" +
                           (aspect.empty() ? "square" : replaceColon(aspect)) + ".avi";
  return clip(name, args, "avi");
}

std::vector<std::string> blackPicture(int seconds) {
  return {"-f", "lavfi", "-i",
          "color=c=black:size=320x240:rate=25:duration=" + std::to_string(seconds)};
}

std::string mkvTwoAudioTwoSubtitles() {
  return cached("two-audio-two-subtitles.mkv", [](const std::string& out) {
    const std::string first = out + ".1.srt";
    const std::string second = out + ".2.srt";
    writeFile(first, "1\n00:00:00,000 --> 00:00:02,000\nONE\n\n");
    writeFile(second, "1\n00:00:00,000 --> 00:00:02,000\nSECOND SUBTITLE TRACK\n\n");
    // Input 3 is "ONE" and input 4 the longer text. Setting both subtitle dispositions to 0 clears
    // the default flag, so the file itself prefers neither track.
    run(ffmpeg(join({blackPicture(2),
                     tone(48000, 440, 2),
                     tone(48000, 880, 2),
                     {"-i",
                      first,
                      "-i",
                      second,
                      "-map",
                      "0",
                      "-map",
                      "1",
                      "-map",
                      "2",
                      "-map",
                      "3",
                      "-map",
                      "4",
                      "-c:v",
                      "mpeg4",
                      "-c:a",
                      "aac",
                      "-b:a",
                      "64k",
                      "-c:s",
                      "srt",
                      "-disposition:s:0",
                      "0",
                      "-disposition:s:1",
                      "0",
                      "-metadata:s:a:0",
                      "language=eng",
                      "-metadata:s:a:1",
                      "language=fre",
                      "-metadata:s:s:0",
                      "language=eng",
                      "-metadata:s:s:1",
                      "language=fre",
                      "-f",
                      "matroska",
                      out}})),
        out + ".log");
    for (const std::string& scrap : {first, second, out + ".log"}) fs::remove(scrap);
  });
}

std::string blackAvi() {
  return clip("black.avi",
              join({blackPicture(2),
                    tone(44100, 440, 2),
                    {"-c:v", "mpeg4", "-vtag", "XVID", "-c:a", "libmp3lame", "-ac", "2"}}),
              "avi");
}

std::string mpeg4AspAvi() {
  return clip(
      "mpeg4-asp.avi",
      join({testPicture("160x120", 2),
            tone(44100, 440, 2),
            {"-c:v", "mpeg4", "-vtag", "XVID", "-c:a", "libmp3lame", "-ac", "2", "-b:a", "128k"}}),
      "avi");
}

std::string wmv2WmaAsf() {
  return clip("wmv2-wma.asf",
              join({testPicture("160x120", 2),
                    tone(44100, 440, 2),
                    {"-c:v", "wmv2", "-c:a", "wmav2", "-b:a", "64k"}}),
              "asf");
}

std::string h264AacMkv() {
  return clip("h264-aac.mkv",
              join({testPicture("160x120", 2), tone(48000, 440, 2), kH264, {"-c:a", "aac"}}),
              "matroska");
}

std::string h264AacMov() {
  return clip("h264-aac.mov",
              join({testPicture("160x120", 2), tone(48000, 440, 2), kH264, {"-c:a", "aac"}}),
              "mov");
}

std::string h263Aac3gp() {
  // Baseline H.263 allows only a few fixed picture sizes; 128x96 is one of them and 160x120 is
  // not.
  return clip("h263-aac.3gp",
              join({testPicture("128x96", 2),
                    tone(8000, 440, 2),
                    {"-c:v", "h263", "-c:a", "aac", "-ac", "1", "-b:a", "12k"}}),
              "3gp");
}

std::string flvMp3() {
  return clip(
      "flv1-mp3.flv",
      join(
          {testPicture("160x120", 2), tone(44100, 440, 2), {"-c:v", "flv1", "-c:a", "libmp3lame"}}),
      "flv");
}

std::string theoraVorbisOgg() {
  return clip("theora-vorbis.ogg",
              join({testPicture("160x120", 2),
                    tone(44100, 440, 2),
                    {"-c:v", "libtheora", "-c:a", "libvorbis"}}),
              "ogg");
}

std::string h264AacTransport() {
  return clip("h264-aac.ts",
              join({testPicture("160x120", 2), tone(48000, 440, 2), kH264, {"-c:a", "aac"}}),
              "mpegts");
}

// ffmpeg puts the MP4 index behind the media data unless told otherwise, so cutting off the end
// removes it.
std::string truncatedMp4() { return firstBytes("truncated.mp4", h264AacMp4(), 0.4); }

std::string truncatedAvi() { return firstBytes("truncated.avi", mpeg4AspAvi(), 0.5); }

std::string ac3Mpeg1SystemStream() {
  return clip("ac3-mpeg1-system.mpg",
              join({testPicture("160x120", 3),
                    tone(48000, 440, 3),
                    {"-c:v", "mpeg2video", "-c:a", "ac3", "-b:a", "128k"}}),
              "mpeg");
}

std::string clipOfSize(int width, int height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  return clip("asp-" + size + ".avi",
              join({testPicture(size, 1),
                    tone(44100, 440, 1),
                    {"-c:v", "mpeg4", "-vtag", "XVID", "-c:a", "libmp3lame", "-b:a", "64k"}}),
              "avi");
}

std::string ac3SurroundMkv() {
  // The filter copies the single tone channel into all six output channels. Once "-map" is used
  // nothing is chosen automatically, so the picture has to be mapped beside the filter's output.
  return clip("ac3-5.1.mkv",
              join({testPicture("160x120", 3),
                    tone(48000, 440, 3),
                    {"-filter_complex", "[1:a]pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0[a]",
                     "-map", "0:v", "-map", "[a]"},
                    kH264,
                    {"-c:a", "ac3", "-b:a", "448k"}}),
              "matroska");
}

// The bar's picture: luma 235 on the bar, 16 elsewhere.
static std::vector<std::string> movingBar(int seconds) {
  // `N` is the frame number: frame 100 has the bar on columns 200 to 207, and frame 160, after 6.4
  // s, starts at 0 again. Near the edge the bar is cut, not continued on the left: frame 158 shows
  // only 316 to 319. The step 2 and the width 320 are repeated in the header as kBarStep and
  // kBarWidth and must change together.
  return {"-f", "lavfi", "-i",
          "color=c=black:size=320x240:rate=25:duration=" + std::to_string(seconds) +
              ",geq=lum='if(between(X,mod(N*2,320),mod(N*2,320)+7),235,16)':cb=128:cr=128"};
}

std::string movingBarProgramStream() {
  return clip("bar-ps.mpg",
              join({movingBar(16),
                    tone(48000, 440, 16),
                    {"-c:v", "mpeg2video", "-b:v", "1500k", "-c:a", "mp2", "-b:a", "64k"}}),
              "vob");
}

std::string movingBarLongGop() {
  // 150 frames at 25 per second put keyframes at 0 and 6 s. Turning scene-cut detection off keeps
  // the encoder from inserting others between them.
  return clip("bar-long-gop.mp4",
              join({movingBar(12),
                    tone(48000, 440, 12),
                    kH264,
                    {"-g", "150", "-keyint_min", "150", "-sc_threshold", "0", "-c:a", "aac"}}),
              "mp4");
}

std::string blackClip() {
  return clip("black.avi",
              join({{"-f", "lavfi", "-i", "color=c=black:size=320x240:rate=25:duration=2"},
                    tone(44100, 440, 2),
                    {"-c:v", "mpeg4", "-vtag", "XVID", "-c:a", "libmp3lame", "-b:a", "64k"}}),
              "avi");
}

std::string cutOffMp4() {
  const std::string whole =
      clip("h264-20s.mp4", join({testPicture("320x240", 20), tone(48000, 440, 20), kH264}), "mp4");
  return firstBytes("cut-off.mp4", whole, 0.3);
}

std::string notAVideo() {
  return cached("not-a-video.avi", [](const std::string& out) {
    std::string text;
    for (int i = 0; i < 200; ++i)
      text += "This is a letter, not a film. Line " + std::to_string(i) + "\n";
    writeFile(out, text);
  });
}

// `mpg` and `parts` count only when the set is first made. A later call with the same name but
// more parts would list VOBs that are not there, so one name must stand for one combination.
DvdTitleSet authoredTitleSet(const std::string& name, const std::string& mpg, int parts) {
  const std::string folder = cached(name, [&](const std::string& out) {
    fs::create_directories(out);
    const std::string xml = out + "/dvdauthor.xml";
    writeDvdauthorXml(xml, out, mpg);
    run({"dvdauthor", "-x", xml}, out + "/dvdauthor.log", {{"VIDEO_FORMAT", "PAL"}});
    fs::remove(xml);
    fs::remove(out + "/dvdauthor.log");
    splitVob(out + "/VIDEO_TS", parts);
  });
  std::vector<int> numbers;
  for (int part = 1; part <= parts; ++part) numbers.push_back(part);
  return describe(folder + "/VIDEO_TS", numbers);
}

const DvdTitleSet& dvdTitleSet() {
  // Made once per process. If the making throws, the static stays unset and the next call tries
  // again.
  static const DvdTitleSet set = describe(makeDvd(), {1, 2, 3});
  return set;
}

DvdTitleSet copyDvdTitleSet(const std::string& destDir, const std::vector<int>& partNumbers) {
  const DvdTitleSet& source = dvdTitleSet();
  if (partNumbers.size() != source.vobs.size())
    throw std::runtime_error("the test title set has exactly three parts");
  fs::create_directories(destDir);
  for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_0.BUP"})
    fs::copy_file(source.dir + "/" + name, destDir + "/" + name,
                  fs::copy_options::overwrite_existing);
  // Source and copy are paired by position, not by number: with {1, 2, 4} the third part,
  // VTS_01_3.VOB, arrives as VTS_01_4.VOB. Files already in `destDir` are not deleted, so a
  // VTS_01_3.VOB from an earlier copy would fill the gap.
  const DvdTitleSet copy = describe(destDir, partNumbers);
  for (std::size_t i = 0; i < partNumbers.size(); ++i)
    fs::copy_file(source.vobs[i], copy.vobs[i], fs::copy_options::overwrite_existing);
  return copy;
}

DvdTitleSet dvdTitleSetWithGap(const std::string& destDir) {
  return copyDvdTitleSet(destDir, {1, 2, 4});
}

DvdTitleSet copyTitleSetWithSubtitles(const std::string& destDir) {
  static const std::string source = makeDvdWithSubtitles() + "/VIDEO_TS";
  fs::create_directories(destDir);
  for (const auto& entry : fs::directory_iterator(source))
    fs::copy_file(entry.path(), destDir + "/" + entry.path().filename().string(),
                  fs::copy_options::overwrite_existing);
  // The numbers match the two parts that makeDvdWithSubtitles() cuts; change both together.
  return describe(destDir, {1, 2});
}

std::string copyToHostilePath(const std::string& fixture, const std::string& destDir,
                              const std::string& stem) {
  const std::string dir = destDir + "/dir $HOME 'q' `x`";
  fs::create_directories(dir);
  // Keeps the fixture's extension, so only the folder and the stem are unusual and the file type
  // stays recognisable by name.
  const std::string path = dir + "/" + stem + fs::path(fixture).extension().string();
  fs::copy_file(fixture, path, fs::copy_options::overwrite_existing);
  return path;
}

std::string generatedClip(const std::string& name, const std::vector<std::string>& args,
                          const std::string& format) {
  return clip(name, args, format);
}

}  // namespace velmora::test::media
