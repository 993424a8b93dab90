// The list of file types of a file dialog: from "description|pattern|…",
// the form the program keeps, to Qt's "description (pattern …)".
#pragma once

#include <QStringList>
#include <string_view>

namespace verify {

// An unpaired last description is dropped. Patterns separated by ";" are
// listed with blanks, and "*.*" becomes "*" so that names without a dot are
// offered too.
QStringList NameFilters(std::string_view filter);

}  // namespace verify
