// Writes a DICOM file of header elements only (explicit VR little endian, file meta
// information, no pixel data): the smallest file the header parser takes, for tests and
// benchmarks that need a patient's tags on disk.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QtEndian>

#include <tuple>

// One explicit-VR little-endian element with a short length field (values padded to even).
inline QByteArray elementoDicomMinimo(quint16 grupo, quint16 numero, const char* vr, QByteArray valor)
{
    if (valor.size() % 2)
        valor += (qstrcmp(vr, "UI") == 0 ? '\0' : ' ');
    QByteArray e(8, '\0');
    qToLittleEndian<quint16>(grupo, e.data());
    qToLittleEndian<quint16>(numero, e.data() + 2);
    e[4] = vr[0];
    e[5] = vr[1];
    qToLittleEndian<quint16>(quint16(valor.size()), e.data() + 6);
    return e + valor;
}

using TagDicomMinimo = std::tuple<quint16, quint16, const char*, QByteArray>;

// The file with the given elements after the meta information (in the order given, which
// should be ascending); false when it could not be written.
inline bool escreverDicomMinimo(const QString& arquivo, const QList<TagDicomMinimo>& tags)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const QByteArray sintaxe = elementoDicomMinimo(0x0002, 0x0010, "UI", "1.2.840.10008.1.2.1");
    QByteArray tamanho(4, '\0');
    qToLittleEndian<quint32>(quint32(sintaxe.size()), tamanho.data());
    QByteArray dados = QByteArray(128, '\0') + "DICM" + elementoDicomMinimo(0x0002, 0x0000, "UL", tamanho) + sintaxe;
    for (const TagDicomMinimo& t : tags)
        dados += elementoDicomMinimo(std::get<0>(t), std::get<1>(t), std::get<2>(t), std::get<3>(t));
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}
