// What the review window saves through the run's dialogs: File A with the
// decisions applied, and the audit log of the decisions.
#pragma once

#include "core/review/review.h"
#include "core/run/comparison.h"

namespace verify {

// The default name of the reconciled file: beside File A, after its name.
std::string ReconciledNameFor(const std::string& file_a);

// Asks for a name with the save dialog, proposing ReconciledNameFor(File
// A), and writes the reconciled file there. Where differing lines have no
// decision, says how many and asks first whether to save them as File A
// has them. A name of File A, File B, the marked copy or the decisions is
// refused while the dialog is open, before it asks whether to replace the
// file; a file that cannot be written is reported and the dialog asked
// again with the operator's name; a pair changed since is reported and
// nothing written. True when it was written.
bool SaveReconciledAs(Comparison& run, const Review& review);

// Asks for a name with the log save dialog and writes the audit log there,
// in the encoding of the file type chosen.
bool SaveAuditLogAs(Comparison& run, const Review& review);

}  // namespace verify
