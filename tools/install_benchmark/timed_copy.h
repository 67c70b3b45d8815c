// The platform's copy floor: Wine's own "xcopy /e /i /q SRC DST", started
// as a process from here and timed from its start to its end.
#pragma once
#include <string>

// Milliseconds the copy took; negative when xcopy could not be started or
// reported an error.
double TimeXcopy(const std::string& source, const std::string& destination);
