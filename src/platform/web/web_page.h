#pragma once

#include <string>

namespace platform::web {

// Hands the finished run's report (the JSON of --report) and exit status to the page, as
// window.skylockReport and window.skylockExitStatus, and tells it with a "skylock-finished"
// event.
void PublishReport(const std::string& json, int exitStatus);

// Tells the page that the first frame is on the screen (window.skylockFirstFrame holds the
// moment, in milliseconds since the navigation began), with a "skylock-shown" event.
void FirstFrameShown();

// Makes the engine's vibrations buzz the phone, where its browser can (navigator.vibrate).
void InstallVibration();

}  // namespace platform::web
