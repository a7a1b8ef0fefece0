// DpiWindows: the process DPI-awareness switch of the command line's mode "2".
//
// On Windows the program marks itself DPI-aware before the application object exists.
// Qt on this system handles DPI itself, so the call does nothing here; start-up still
// calls it at the same point so that the order of the start sequence is kept.
#pragma once

#include <QString>

class DpiWindows
{
public:
    // Returns true, as the Windows call does when it succeeds.
    static bool SetProcessDPIAware();

    // Marks the executable for the system's DPI compatibility mode ("~ DPIUNAWARE" in the
    // user's application-compatibility layers) through the system tool "REG", started
    // detached. False when the tool could not be started (as on systems without it).
    static bool registrarModoCompatibilidade(const QString& executavel);
};
