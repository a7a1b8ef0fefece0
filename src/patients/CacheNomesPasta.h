// CacheNomesPasta: names of existing entries matched without letter case, one folder
// listing per folder.
//
// Study folders come from case-insensitive disks: "Volume.dvux" and "volume.dvux",
// "x_Imagens" and "x_imagens" name the same entry there. Looking for such a name through
// the path resolver lists the parent folder at every miss; a scan of a thousand studies
// would list the same parent a thousand times. This cache lists each folder once.
// Not shared between threads.
#pragma once

#include <QHash>
#include <QString>

class CacheNomesPasta
{
public:
    // The path of the entry `nome` of `pasta` (exact name first, else the first entry in
    // name order that equals it without letter case); empty when there is none.
    QString achar(const QString& pasta, const QString& nome);
    // achar over a path of two components below `pasta` ("x_imagens/fs.jpg").
    QString achar(const QString& pasta, const QString& nome1, const QString& nome2);

private:
    // Folder → (lower-case name → name on disk).
    QHash<QString, QHash<QString, QString>> m_pastas;
};
