/*
 * Turns a name into a pixmap, from the working directory or the embedded data; bytes that cannot
 * be decoded give a null pixmap.
 */
#include "app/widgets/Pictures.h"

#include <QFileInfo>

#include "app/EmbeddedFiles.h"

namespace velmora {
namespace {

QPixmap fromBytes(const std::string& bytes) {
  QPixmap picture;
  picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                       static_cast<uint>(bytes.size()));
  return picture;
}

}  // namespace

QPixmap loadPicture(const std::string& workDir, const std::string& fileName) {
  if (fileName.empty()) return {};
  // The name is appended as it stands, so workDir must end in "/".
  QPixmap picture(QString::fromStdString(workDir + fileName));
  // A file that exists but cannot be decoded is null too, and falls through to the embedded copy.
  if (!picture.isNull()) return picture;
  for (const WorkingFile& file : workingFiles()) {
    if (file.kind != WorkingFile::Kind::Data || file.fileName != fileName) continue;
    if (auto bytes = embeddedData(file.resource)) return fromBytes(*bytes);
  }
  return {};
}

QPixmap programPicture(const std::string& resource) {
  if (auto bytes = embeddedData(resource)) return fromBytes(*bytes);
  return {};
}

}  // namespace velmora
