// A stand-in for the encoder that only reports how it was called: every
// argument after the program name, each followed by a NUL byte, so that an
// argument holding spaces, quotes or newlines is still seen as one. Written to
// the file named by VELMORA_FAKE_ARGV_FILE when set, else to standard output.

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* target = std::getenv("VELMORA_FAKE_ARGV_FILE");
  std::FILE* out = target && *target ? std::fopen(target, "wb") : stdout;
  if (!out) return 2;
  for (int i = 1; i < argc; ++i) {
    std::fputs(argv[i], out);
    std::fputc('\0', out);
  }
  return std::fclose(out) == 0 ? 0 : 3;
}
