// DicomDefladoTeste: writes a CT slice in the deflated explicit VR little-endian transfer
// syntax whose pixel data is `mib` MiB of zeros, made without ever holding them: a
// deflated data set of a few hundred MiB takes about a thousandth of that on disk (the
// small file that inflates to a large one).
#pragma once

#include <QString>

struct DicomDefladoTeste
{
    int linhas = 0, colunas = 0;    // 16 bits a pixel: linhas * colunas * 2 = mib MiB
    int mib = 0;
    QString serie = QStringLiteral("1.2.826.0.1.3680043.2.1125.79.1");
    double z = 0;                   // Image Position z

    // Writes the file; false when it cannot be written or the sizes do not agree.
    bool escrever(const QString& arquivo, int numero) const;
};
