#pragma once

#include "model/Document.h"

namespace cpn::testing_support {

// A kit as users make them: 24 patterns of 6 lanes with varied steps, names and shifts, and a history
// of 200 single-step edits spread over those patterns (a state of about 24 MB).
void fillRealisticDocument(Document& document);

} // namespace cpn::testing_support
