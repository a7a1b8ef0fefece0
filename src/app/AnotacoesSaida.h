// The annotation file that goes with a picture export.
//
// The measurement overlay writes the annotations of a picture it exports into one file,
// and the view window that saves the picture moves that file next to it (the picture's
// name followed by ".dx"). The file lives in the user's private scratch folder (made
// with owner-only rights), never in a fixed folder shared by every user, and it is read
// and written without following a symbolic link planted in its place.
#pragma once

#include <QByteArray>
#include <QString>

namespace AnotacoesSaida {

// The one path of the annotation file (in the private scratch folder).
QString caminho();
// Writes the annotation file (owner-only rights); false when it could not be written or
// its place holds a link.
bool gravar(const QByteArray& conteudo);
// Copies the annotation file to `destino` and removes it. False (and nothing written)
// when there is no annotation file, it is a link, or the copy failed.
bool moverPara(const QString& destino);

} // namespace AnotacoesSaida
