#pragma once

#include <string>

namespace platform::web {

// Hands the finished run's report (the JSON of --report) and exit status to the page, as
// window.skylockReport and window.skylockExitStatus, and tells it with a "skylock-finished"
// event.
void PublishReport(const std::string& json, int exitStatus);

}  // namespace platform::web
