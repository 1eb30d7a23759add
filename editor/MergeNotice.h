// What the Editor tells the user when its save joins the records of another Editor's save.
#pragma once
#include <QString>

#include "records/RecordStore.h"

namespace editor {

// Names the lists both Editors changed and, for each, what this save does with them: the other
// save's records it keeps, the records added here, the ones deleted or changed here that come back
// as they were, the ones the other save deleted. A few records are named, the rest counted.
QString SavedMeanwhileText(const records::MergeReport& report);

}  // namespace editor
