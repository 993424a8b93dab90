// How an open or save dialog is put to the operator. The program shows Qt's
// file dialogs; the tests answer from a script.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace verify {

struct FileDialogRequest {
  enum class Kind { Open, Save };
  Kind kind;
  QStringList name_filters;  // Qt's form: "description (pattern pattern)"
  int selected_filter;       // index into name_filters
  QString file_name;         // the proposed name, may be empty
  QString folder;            // where to start; empty: the folder used last
  // Of a save dialog: asked of a name confirmed, before the dialog asks
  // whether to replace the file; true keeps the dialog open with the name.
  std::function<bool(const QString& path)> refused;
};

struct FileDialogResult {
  bool confirmed = false;
  QString path;              // absolute, when confirmed
  int selected_filter = -1;  // the type chosen last, -1 when there is no list
};

class FileDialogRunner {
 public:
  virtual ~FileDialogRunner() = default;
  virtual FileDialogResult Run(const FileDialogRequest& request) = 0;
};

}  // namespace verify
