// Checks a volume file's header before a library reader sees it: every size, count and
// spacing the header gives is checked against the bytes the file holds and the memory of
// the machine, so that no reader allocates from an absurd size, reads past the data it
// has, or leaves part of the volume uninitialised. Each function returns an empty text
// when the file may be read, otherwise why not (without the file's name).
#pragma once

#include <QString>
#include <QStringList>

// Bytes of a MetaImage element type ("MET_SHORT" -> 2); 0 for an unknown type.
int bytesTipoMet(const QByteArray& tipo);

// MetaImage (".dvux", ".dfx", ".mha", ".mhd"): dimensions, element type and channels,
// spacing, and the data in every storage form (in the file, in one data file, a list of
// slice files; compressed data is inflated to prove it is complete).
QString verificarMetaImage(const QString& caminho);
// VTK XML image data: the whole extent and the components of the point data.
QString verificarXmlImagem(const QString& caminho);
// NRRD: header lines, dimension, sizes, type and (raw encoding) the data's length.
QString verificarNrrd(const QString& caminho);
// A TIFF or BMP series: every file readable and of the first file's size, depth and
// samples; BMP headers sane (positive width, supported depth, data within the file).
QString verificarSerieImagens(const QString& pasta, const QStringList& nomes, bool tiff);
