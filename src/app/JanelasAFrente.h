// The windows a program shows answer something the user did (a command, a menu entry, the
// program started on a study): under a window manager each comes to the front and takes the
// focus when it shows, instead of opening behind the window that has the focus, where a
// window manager places a window it judges not asked for (another program's, or one that
// is not a dialog of the focused window). Pop-ups, tool tips and splash screens keep their
// own ways, and so does a window shown without activation.
#pragma once

class QCoreApplication;

// Installs the rule on the application (once per process).
void trazerJanelasAFrente(QCoreApplication* aplicacao);
