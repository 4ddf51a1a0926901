// Registers the record forms of this library with the topic registry. Start-up calls it once;
// the competition window then asks the registry for a topic's form.
#pragma once

namespace Forms {

void RegisterTopicForms();

} // namespace Forms
