#pragma once
// Names typed by the user (a variable, a slide presentation, a vector definition) become
// file names inside a catalogue folder. Such a name must stay a plain file name: one that
// holds a folder separator or a ".." would write or read outside the catalogue folder, so
// it is refused.
#include <QString>

// True when `nome` can be used as a file name inside a catalogue folder: not empty, no
// '/' or '\\', no "..", no NUL character.
bool nomeArquivoValido(const QString& nome);
