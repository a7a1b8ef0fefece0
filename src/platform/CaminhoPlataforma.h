// CaminhoPlataforma: where this machine keeps the folders that the program's settings
// name with fixed Windows paths.
//
// The program's own defaults and older ini files name the base folder "c:/vux" and a
// few fixed scratch paths under "c:/temp". On this system the base folder is
// $TAVUKO_BASE when set, else $XDG_DATA_HOME/tavuko (default ~/.local/share/tavuko);
// "c:/temp" becomes the private folder "temp" under the base folder. Any other path
// passes through unchanged.
#pragma once

#include <QString>

class CaminhoPlataforma
{
public:
    // The base folder that stands for "c:/vux" (no trailing '/').
    static QString pastaBase();

    // The private per-user scratch folder that stands for "c:/temp" (no trailing '/').
    static QString pastaTemporaria();

    // Maps a path that may name "c:/vux/..." or "c:/temp/..." (either slash, any case)
    // to its folder on this machine; other paths are returned with '\' turned into '/'
    // only when they were mapped, unchanged otherwise.
    static QString mapear(const QString& caminho);
};
