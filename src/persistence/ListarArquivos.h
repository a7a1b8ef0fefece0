#pragma once
// Listing of catalogue folders. Names are matched against ";"-separated wildcard patterns
// without regard to letter case. Entries come in name order (ignoring case), the order in
// which the catalogues were always listed on the file system they were made for; a folder
// named with a different letter case than on disk is found through the path resolver.
#include <QString>
#include <QStringList>

// The visible sub-folders of `pasta` (without "." and "..").
QStringList listarPastas(const QString& pasta);
// The names of the visible files directly in `pasta` matching one of `padroes`.
QStringList listarArquivos(const QString& pasta, const QString& padroes);
// As listarArquivos; with `recursivo` the matches of every visible sub-folder whose name
// does not begin with "." follow, as paths relative to `pasta` ("grupo/b.flt").
QStringList listarArquivosRecursivo(const QString& pasta, const QString& padroes, bool recursivo);
