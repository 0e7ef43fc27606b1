/*
 * Reads a settings file in three steps, text, strict parse and checked values, stopping at the
 * first failure, then puts the kept values on a model, whole or as slider positions alone.
 */
#include "cli/SettingsFileLoader.h"

#include "lists/IniDocument.h"
#include "platform/TextFile.h"

namespace velmora::cli {

Result<SettingsFileLoader> SettingsFileLoader::read(const std::string& path) {
  const Result<std::string> text = readTextFile(path);
  // A read error is passed on unchanged; the parse and value errors below get the option and path
  // in front.
  if (!text) return text.takeError();
  const Result<IniDocument> document = IniDocument::parseStrict(*text);
  if (!document) return fail("--settings: \"" + path + "\", " + document.error());
  Result<SettingsFileValues> values = readCheckedSettingsValues(*document);
  if (!values) return fail("--settings: \"" + path + "\", " + values.error());
  return SettingsFileLoader(std::move(values).value());
}

void SettingsFileLoader::apply(MainModel& model) const { applySettingsValues(model, values_); }

void SettingsFileLoader::applySlidersAgain(MainModel& model) const {
  // The slider numbers do not follow the order of the values: ScrollBar4 takes AudioQuality, while
  // ScrollBar5 takes Sound.
  const std::pair<Slider, int> positions[] = {
      {Slider::ScrollBar1, values_.VideoQuality},   {Slider::ScrollBar4, values_.AudioQuality},
      {Slider::ScrollBar9, values_.AudioFrequency}, {Slider::ScrollBar8, values_.AudioBitrate},
      {Slider::ScrollBar2, values_.Brightness},     {Slider::ScrollBar6, values_.Saturation},
      {Slider::ScrollBar7, values_.Contrast},       {Slider::ScrollBar5, values_.Sound},
  };
  for (const auto& [slider, position] : positions) model.setSliderPosition(slider, position);
}

}  // namespace velmora::cli
