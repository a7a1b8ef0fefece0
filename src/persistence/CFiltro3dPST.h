#pragma once
// The 3-D presets of the data folder's "Filtros/" and its sub-folders, and the list file of
// whole presets ("filtros.dat" of a project, "filtrosviewer.dat" of the data folder).
#include "CFiltro3d.h"

#include <QList>
#include <QString>
#include <QStringList>

class CFiltro3dPST
{
public:
    // The presets of the data folder, then the preset built into the program unless the
    // folder holds a file of the same name (which then stands in for it).
    CFiltro3dPST();

    // Appends a preset for every ".flt" and ".f3d" file under `pasta` (sub-folders too). A
    // file that is not a preset of this version (an old XML preset) stays on disk, is left
    // out and named in `naoLidos`.
    void carregarPasta(const QString& pasta);
    // Whether the preset is the one built into the program.
    static bool ehEmbutido(const CFiltro3d* filtro);
    // The first preset whose file name contains the file name of `nome` (any letter case).
    CFiltro3d* buscar(const QString& nome) const;

    // Replaces `destino` by the presets of a list file that reads whole; returns the problem
    // of one that does not (`destino` unchanged then), empty otherwise or when it is missing.
    static QString lerLista(QList<CFiltro3d*>& destino, const QString& caminho);
    // Writes a list file; false when it could not be written (an old file stays).
    static bool gravarLista(const QList<CFiltro3d*>& lista, const QString& caminho);

    QList<CFiltro3d*> filtros;
    QStringList naoLidos;   // files of the folder left out, for the user to be told
};
