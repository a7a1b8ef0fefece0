// One safe file-name component from outside text (a scanner identifier read from a DICOM
// file or a project record, and the like).
#pragma once

#include <QString>

// Letters, digits, blank, '-', '_' and '.' stay, every other character becomes '_', and
// leading dots become '_' (so no path separator, drive or ".." survives).
QString nomeArquivoSeguro(const QString& nome);
