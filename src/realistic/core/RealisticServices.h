// What the path tracer core takes from the application foundation: the data folder of the
// preset files and the application log. Kept behind these few functions so the core does
// not depend on how the foundation is reached.
#pragma once

#include <QString>

namespace RealisticServices
{
// The folder of the path-tracer presets, "realistic" under the data folder. An existing
// folder whose name differs only in letter case ("Realistic", where the preset download
// places its files) is used instead, so that both denote one folder.
QString PresetFolder();

// Appends one line to the application's log file.
void WriteApplicationLog(const QString& Text);
}
