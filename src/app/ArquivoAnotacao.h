// The per-user private annotation file: while a view's picture is captured with the
// "save annotations separately" option, the measurement drawing appends the screen
// coordinates of its lines and texts here ("DX=" lines), and the view window's picture save
// then moves the file beside the picture (as the picture's name followed by ".dx").
//
// The file lives in a folder only this user can enter: $XDG_RUNTIME_DIR/tavuko when the
// session has a runtime folder, else "temp" under the base folder, created with mode 0700.
// It is opened without following symbolic links, so another user cannot redirect the
// writes, and a link planted at its place makes the write fail instead.
#pragma once

#include <QByteArray>
#include <QString>

// Path of the annotation file ("dispSaida.txt" in the private folder). Creates the folder
// (mode 0700) when it is missing; the file itself is not created.
QString caminhoAnotacaoPrivado();

// Appends the bytes to the annotation file, creating it (mode 0600) when missing. False
// when the folder is not private to this user, the path is a link or the write failed.
bool anexarAnotacao(const QByteArray& texto);

// After a picture file was written: copies the annotation file to `arquivoImagem` + ".dx"
// and deletes it. False when there was no annotation file or the copy failed (the
// annotation file then stays).
bool moverAnotacaoParaImagem(const QString& arquivoImagem);
