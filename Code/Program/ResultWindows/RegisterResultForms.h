// Registers the result forms of this library with the topic registry under "Result". Start-up
// calls it once, beside the record forms' registration.
#pragma once

namespace ResultWindows {

void RegisterTopicForms();

} // namespace ResultWindows
