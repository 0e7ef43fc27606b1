// How long the queue runner spends on one task line: reading it back,
// deriving the encoder options and building the job's script. The lines are
// made the way the user makes them, through the main window's model ("Add to
// the list"), with devices, switches, cuts, crops and DVD jobs varied.
//
// Run in a Release build: bench-options_and_scripts [line count]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/MainModel.h"
#include "app/SilentMainModelHost.h"
#include "cli/HeadlessDialogs.h"
#include "core/OptionDeriver.h"
#include "core/ScriptBuilder.h"
#include "core/ScriptDialect.h"
#include "core/TaskLine.h"
#include "platform/MemoryStore.h"

namespace {

using velmora::MainModel;
using velmora::OptionBox;
using velmora::Slider;

const char* const kDevices[] = {"PDA", "VGA (e800)", "iRiver H340", "PC", "HomeCinema"};

void prepareJob(MainModel& model, int i) {
  MainModel::Edit edit = model.edit();
  auto& s = edit.settings();
  const std::string name = "clip " + std::to_string(i);
  s.modeDVD = i % 7 == 0;
  s.Edit1 = "/videos/" + name + (s.modeDVD ? "_1.vob" : ".avi");
  s.Edit2 = "/out/" + name + "_" + model.getShortDevice() + ".avi";
  s.fich_vob = "/dvd/VIDEO_TS/VTS_0" + std::to_string(1 + i % 9);
  s.nbVobs = 1 + i % 5;
  s.Vidsize = 60000LL * (1 + i % 120);
  s.FourCC = "XVID";
  s.VidL = std::to_string(200 + i % 300);
  s.VidH = std::to_string(150 + i % 200);
  s.Coup1 = i % 3 == 0 ? std::to_string(i % 100) : " ";
  s.Coup2 = i % 3 == 0 ? "600" : " ";
  s.sub = i % 5 == 0 ? " -sub \"/videos/" + name + ".srt\" " : " ";
  model.setSliderPosition(Slider::ScrollBar1, i % 21);
  model.setSliderPosition(Slider::ScrollBar5, i % 361);
  model.setSliderPosition(Slider::ScrollBar2, i % 81);
  model.setChecked(OptionBox::dxCheckbox1, i % 2 == 0);
  model.setChecked(OptionBox::dxCheckbox10, i % 4 == 1);
  model.setChecked(OptionBox::sCheckBox2, i % 3 == 1);
  model.MAJCheckboxes();
  model.MAJTaille();
}

std::vector<std::string> makeQueue(int count) {
  velmora::MemoryStore store;
  velmora::SilentMainModelHost host;
  velmora::cli::HeadlessDialogs dialogs;
  MainModel model(store, host, dialogs);
  model.setFreeSpaceFunction([](const std::string&) { return 1LL << 40; });
  model.RestoreConfig();
  model.chooseDevice(kDevices[0]);
  for (int i = 0; i < count; ++i) {
    prepareJob(model, i);
    if (!model.dxButton3Click()) {
      std::fprintf(stderr, "job %d refused: %s\n", i, dialogs.lastMessage().c_str());
      std::exit(1);
    }
  }
  return model.ListBox1();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  auto queue = velmora::applyPercentageFields(makeQueue(count));
  if (!queue) {
    std::fprintf(stderr, "percentage fields: %s\n", queue.error().c_str());
    return 1;
  }
  const auto& dialect = velmora::ScriptDialect::posix();
  velmora::EncodeContext context;
  context.FontFile = "/work/Vera.ttf";

  size_t scriptBytes = 0;
  // CPU time beside wall time: on a shared machine the wall time also counts
  // the waits for a core.
  const std::clock_t cpuStart = std::clock();
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < queue->size(); ++i) {
    context.Device = kDevices[i % std::size(kDevices)];
    auto options = velmora::deriveOptions((*queue)[i], context, dialect);
    if (!options) {
      std::fprintf(stderr, "line %zu: %s\n", i, options.error().c_str());
      return 1;
    }
    const auto lines = velmora::buildJobScript({*options, context.Device, false, dialect});
    for (const auto& line : lines) scriptBytes += line.size();
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const double micros = std::chrono::duration<double, std::micro>(elapsed).count();
  const double cpuMicros = 1e6 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const double n = static_cast<double>(queue->size());
  std::printf(
      "%zu task lines: options and script in %.1f us per line wall, %.1f us CPU "
      "(%.1f ms total, %zu script bytes)\n",
      queue->size(), micros / n, cpuMicros / n, micros / 1000.0, scriptBytes);
  return 0;
}
