// Registers the result forms of this library with the topic registry under "Result", and tells
// the data store's result rules how to ask the competition's formula whether a task scores speed.
// Start-up calls it once, beside the record forms' registration.
#pragma once

namespace ResultWindows {

void RegisterTopicForms();

} // namespace ResultWindows
