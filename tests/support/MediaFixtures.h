#pragma once

// Small media files for end-to-end tests, generated with ffmpeg (and
// dvdauthor for the DVD title set) on first use into the build's media cache
// (VELMORA_TEST_MEDIA_DIR) and reused afterwards. Two test processes may ask
// for the same clip at once: each writes under a private temporary name and
// renames it into place, so a reader never sees half a file.
//
// Every clip is tiny (2-3 s, 160x120; 352x288 for the DVD). The cached files
// are shared: never modify or move them; copy them first (copyToHostilePath,
// copyDvdTitleSet). A generation failure throws std::runtime_error naming the
// tool's complaint, which fails the calling test with that message.

#include <functional>
#include <string>
#include <vector>

namespace velmora::test::media {

// The cache folder (created when missing).
std::string cacheDir();

// For other fixture makers (tests/support/SyncMarks.cpp): the file `name` in
// the cache, made by `make(temporaryPath)` when missing and renamed into
// place; and a tool run without a shell, its output and errors in `logPath`,
// that throws std::runtime_error with the tool's complaint when it fails.
std::string cachedFixture(const std::string& name,
                          const std::function<void(const std::string&)>& make);
void runFixtureTool(const std::vector<std::string>& argv, const std::string& logPath);

// MPEG-2 video 160x120 at 25 fps, MPEG-1 layer II audio 48000 Hz stereo, in an
// MPEG program stream (.mpg), 2 s.
std::string mpeg2ProgramStream();

// The same kind of clip, 12 s: long enough for a ten-second preview sample.
std::string mpeg2TwelveSeconds();

// The same kind of clip, 3 s, whose time stamps begin at 12 s (as a cut
// from a broadcast or a DVD does): players report positions from 12 on.
std::string mpeg2StartingAtTwelveSeconds();

// The same kind of clip, 6 s, showing one plain colour, kPlainClipColour:
// a player's picture of it is recognised on the screen.
std::string mpeg2PlainColour();
inline constexpr unsigned kPlainClipColour = 0x30c050;
// H.264 video 160x120 at 25 fps, AAC 48000 Hz stereo, in MP4, 2 s.
std::string h264AacMp4();

// H.264 video with AAC mono at 44100 Hz, in MP4, 2 s.
std::string mono44100();

// MPEG-4 ASP video (FourCC DX50) with MP3 stereo at 22050 Hz, in AVI, 2 s.
std::string audio22050();

// MPEG-4 ASP video (FourCC XVID) with 16-bit PCM mono at 11025 Hz, in AVI, 2 s.
std::string audio11025();

// Matroska: H.264 video, two AAC streams (languages "eng" and "fre") and one
// SRT subtitle stream (language "ger"), 2 s.
std::string mkvTwoAudioOneSubtitle();

// MPEG-4 ASP video (FourCC XVID) with MP3 stereo at 44100 Hz, in AVI, 2 s.
std::string mpeg4AspAvi();

// An AVI of 1 s: MPEG-4 ASP video tagged `fourCC` ("DX50", "FMP4" ...) at
// `size` and 25 fps, with a display aspect `aspect` ("16:9") when given, and
// 44100 Hz stereo audio made by ffmpeg's encoder `audioCodec` ("libmp3lame",
// "ac3", "adpcm_ima_wav", "adpcm_ms", "pcm_s16le").
std::string aviWith(const std::string& fourCC, const std::string& audioCodec,
                    const std::string& size = "160x120", const std::string& aspect = "");

// Black pictures, so that burnt-in subtitles are the only bright pixels:
// Matroska, MPEG-4 ASP 320x240, 2 s, two AAC streams (440 Hz "eng", 880 Hz
// "fre") and two SRT streams, neither marked default: "ONE" ("eng") and
// "SECOND SUBTITLE TRACK" ("fre"), both from 0 to 2 s.
std::string mkvTwoAudioTwoSubtitles();
// AVI, MPEG-4 ASP 320x240 with MP3, 2 s.
std::string blackAvi();

// The container kinds the encoder wrapper must read whole, 160x120 at 25 fps
// (3GP: H.263 128x96), 2 s each:
std::string wmv2WmaAsf();        // WMV2 video, WMA2 audio, ASF (.asf)
std::string h264AacMkv();        // H.264, AAC, Matroska (.mkv)
std::string h264AacMov();        // H.264, AAC, QuickTime (.mov)
std::string h263Aac3gp();        // H.263, AAC mono 8000 Hz, 3GP (.3gp)
std::string flvMp3();            // Sorenson H.263 (FLV1), MP3 44100 Hz, Flash video (.flv)
std::string theoraVorbisOgg();   // Theora, Vorbis, Ogg (.ogg)
std::string h264AacTransport();  // H.264, AAC, MPEG transport stream (.ts)

// The first 40% of h264AacMp4(): its index is lost, players cannot open it.
std::string truncatedMp4();

// The first half of mpeg4AspAvi(): no index, still readable from the start.
std::string truncatedAvi();

// MPEG-2 video with AC-3 audio in an MPEG-1 system stream, what
// "ffmpeg -i x -c:a ac3 clip.mpg" writes, 160x120, 3 s.
std::string ac3Mpeg1SystemStream();

// MPEG-4 ASP with MP3 in AVI at `width`x`height`, 1 s.
std::string clipOfSize(int width, int height);

// H.264 with 5.1 AC-3 at 448 kbit/s in Matroska, 160x120, 3 s.
std::string ac3SurroundMkv();

// A white bar 8 pixels wide on black that moves 2 pixels right per frame,
// wrapping at 320: frame N has its left edge at 2N mod 320. 320x240 at 25 fps.
inline constexpr int kBarStep = 2;
inline constexpr int kBarWidth = 320;
std::string movingBarProgramStream();  // MPEG-2 + MP2 in an MPEG program stream, 16 s
std::string movingBarLongGop();        // H.264 + AAC in MP4, a keyframe every 6 s, 12 s

// Black 320x240, MPEG-4 ASP + MP3 in AVI, 2 s: burnt-in subtitles stand out.
std::string blackClip();

// The first 30 % of a 20 s 320x240 H.264 MP4: its index is lost and the
// player takes what is left for a DV stream of no length.
std::string cutOffMp4();

// Plain text under a video file name ("not-a-video.avi").
std::string notAVideo();

// A DVD title set made by dvdauthor: VIDEO_TS.IFO, VTS_01_0.IFO (+ .BUP) and
// the title's VOB cut at sector boundaries into parts VTS_01_1.VOB ... One
// MPEG-2 352x288 PAL title of 3 s with AC-3 stereo audio declared "en" and
// one subpicture stream declared "de".
struct DvdTitleSet {
  std::string dir;                // the VIDEO_TS folder
  std::string ifo;                // dir + "/VTS_01_0.IFO"
  std::vector<std::string> vobs;  // the parts, in the order of their numbers
};

// The cached title set, parts 1, 2 and 3. Read only.
const DvdTitleSet& dvdTitleSet();

// A private copy of the title set in `destDir` (created) whose three parts
// carry `partNumbers` (e.g. {1, 2, 4}: a gap after part 2).
DvdTitleSet copyDvdTitleSet(const std::string& destDir,
                            const std::vector<int>& partNumbers = {1, 2, 3});

// The title set dvdauthor makes of the DVD-ready program stream `mpg` (PAL,
// as dvdTitleSet(): its audio declared "en", one subpicture stream "de"),
// its VOB cut into `parts` parts; made once, cached under `name`. Read only.
DvdTitleSet authoredTitleSet(const std::string& name, const std::string& mpg, int parts);

// copyDvdTitleSet(destDir, {1, 2, 4}).
DvdTitleSet dvdTitleSetWithGap(const std::string& destDir);

// A title set of two parts with a black picture and two subpicture streams
// made by spumux, declared "de" and "fr": track 0 draws a white box on the
// left half of the picture, track 1 on the right half, from 0 to 3 s.
// Read only; copy it with copyTitleSetWithSubtitles().
DvdTitleSet copyTitleSetWithSubtitles(const std::string& destDir);

// A file stem holding spaces, both quote characters, "$", backticks, a
// backslash, shell operators and a newline.
extern const char* const kHostileStem;

// Copies `fixture` to `destDir`/"dir $HOME 'q' `x`"/<stem><fixture's extension>
// and returns the new path (folders created).
std::string copyToHostilePath(const std::string& fixture, const std::string& destDir,
                              const std::string& stem = kHostileStem);

// A clip made once by one ffmpeg call with `args` (inputs and codecs, no
// output) in the container `format` ("mp4", "avi"), cached under `name`:
// for the fixtures of other files (tests/support/CheckFixtures.h).
std::string generatedClip(const std::string& name, const std::vector<std::string>& args,
                          const std::string& format);

}  // namespace velmora::test::media
