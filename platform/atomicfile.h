// Writing a file whole: a temporary file beside it, renamed over it, so no reader ever sees half.
#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// False when the file could not be written; the old file then stays as it was.
bool ReplaceFile(const QString& path, const QByteArray& bytes);

// A file written in two steps, so that several files can be replaced together: Stage writes the
// new content to disk beside the file, and only Commit puts it in the file's place. A staged file
// that is neither committed nor discarded is discarded when the object goes.
class StagedFile {
 public:
  StagedFile() = default;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  ~StagedFile();

  // False when the content could not be written in full; nothing is staged then.
  bool Stage(const QString& path, const QByteArray& bytes);
  // Renames the staged content over the file; false when it could not (the old file stays).
  bool Commit();
  void Discard();

 private:
  QString path_;
  QString staged_;
};

}  // namespace platform
