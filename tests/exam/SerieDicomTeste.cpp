/*
 * Writes a synthetic DICOM series with GDCM, described by the fields of SerieDicomTeste, and
 * returns the paths of the files written. escrever() fills one data set per file through texto()
 * and us(), then packs the values given by gerador into 16-bit pixels. Several empty fields leave
 * their element out, so a caller can produce incomplete headers as well as regular ones. The
 * slices go into separate files or become the frames of a single one.
 */
#include "SerieDicomTeste.h"

#include <gdcmFileMetaInformation.h>
#include <gdcmTransferSyntax.h>
#include <gdcmUIDGenerator.h>
#include <gdcmWriter.h>

#include <QDir>
#include <QFile>

#include <vector>

namespace {

// DICOM values have an even length, so an odd one gets a pad byte: zero for UIDs, a space for
// other text. "MONOCHROME2" has 11 characters and is stored as 12.
void texto(gdcm::DataSet& ds, uint16_t g, uint16_t e, gdcm::VR vr, QByteArray v, bool uid = false)
{
    if (v.size() % 2)
        v += uid ? '\0' : ' ';
    gdcm::DataElement de(gdcm::Tag(g, e));
    de.SetVR(vr);
    de.SetByteValue(v.constData(), uint32_t(v.size()));
    ds.Replace(de);
}

// Low byte first, to match the little-endian transfer syntax set before writing: 512 becomes the
// bytes 0 and 2.
void us(gdcm::DataSet& ds, uint16_t g, uint16_t e, uint16_t v)
{
    const char bytes[2] = {char(v & 0xff), char(v >> 8)};
    gdcm::DataElement de(gdcm::Tag(g, e));
    de.SetVR(gdcm::VR::US);
    de.SetByteValue(bytes, 2);
    ds.Replace(de);
}

} // namespace

QStringList SerieDicomTeste::escrever(const QString& pasta) const
{
    QDir().mkpath(pasta);
    gdcm::UIDGenerator uid;
    // Study and series UIDs are made once, outside the loop, so all files share them, while each
    // file gets its own instance UID. The QByteArray copies are needed because GDCM reuses its
    // buffer at the next Generate().
    const QByteArray estudo = uid.Generate();
    const QByteArray uidSerie = serie.isEmpty() ? QByteArray(uid.Generate()) : serie.toLatin1();
    QStringList arquivos;
    // One multi-frame file holds every slice as a frame.
    const int arquivosEscritos = multiQuadro ? 1 : fatias;
    const int quadros = multiQuadro ? fatias : 1;
    for (int z = 0; z < arquivosEscritos; ++z) {
        gdcm::Writer w;
        gdcm::DataSet& ds = w.GetFile().GetDataSet();
        if (!conjunto.isEmpty())
            texto(ds, 0x0008, 0x0005, gdcm::VR::CS, conjunto);
        texto(ds, 0x0008, 0x0016, gdcm::VR::UI, "1.2.840.10008.5.1.4.1.1.2", true);
        texto(ds, 0x0008, 0x0018, gdcm::VR::UI, uid.Generate(), true);
        texto(ds, 0x0008, 0x0060, gdcm::VR::CS, modalidade.toLatin1());
        texto(ds, 0x0008, 0x0070, gdcm::VR::LO, fabricante.toLatin1());
        texto(ds, 0x0008, 0x1090, gdcm::VR::LO, modelo.toLatin1());
        texto(ds, 0x0010, 0x0010, gdcm::VR::PN, pacienteBytes.isEmpty() ? paciente.toLatin1() : pacienteBytes);
        if (!idPaciente.isEmpty())
            texto(ds, 0x0010, 0x0020, gdcm::VR::LO, idPaciente.toLatin1());
        texto(ds, 0x0018, 0x0050, gdcm::VR::DS, espessura.toLatin1());
        if (!inclinacaoGantry.isEmpty())
            texto(ds, 0x0018, 0x1120, gdcm::VR::DS, inclinacaoGantry.toLatin1());
        texto(ds, 0x0020, 0x000d, gdcm::VR::UI, estudo, true);
        texto(ds, 0x0020, 0x000e, gdcm::VR::UI, uidSerie, true);
        // Counting down sets the instance order against the slice order: with 5 slices, z = 0 gets
        // 5 and z = 4 gets 1.
        texto(ds, 0x0020, 0x0013, gdcm::VR::IS, QByteArray::number(instanciaCrescente ? z + 1 : fatias - z));
        // A null string from posicao leaves the position out; an empty but non-null one still
        // writes the element. By default z0 = 0, dz = 0.5 and z = 3 give "10\20\1.5".
        const QString pos = posicao ? posicao(z) : QStringLiteral("10\\20\\") + QString::number(z0 + z * dz);
        if (!pos.isNull())
            texto(ds, 0x0020, 0x0032, gdcm::VR::DS, pos.toLatin1());
        texto(ds, 0x0020, 0x0037, gdcm::VR::DS, orientacao.toLatin1());
        texto(ds, 0x0028, 0x0004, gdcm::VR::CS, "MONOCHROME2");
        // This text goes in as given and may disagree with the frames really stored, whose number
        // depends on quadros alone.
        if (!numeroQuadros.isEmpty())
            texto(ds, 0x0028, 0x0008, gdcm::VR::IS, numeroQuadros.toLatin1());
        else if (multiQuadro)
            texto(ds, 0x0028, 0x0008, gdcm::VR::IS, QByteArray::number(fatias));
        // A multi-frame file carries a single position, so the distance between frames has to be
        // stated separately.
        if (multiQuadro)
            texto(ds, 0x0018, 0x0088, gdcm::VR::DS, QByteArray::number(dz));
        if (!semEspacamento)
            texto(ds, 0x0028, 0x0030, gdcm::VR::DS,
                  !espacamentoTexto.isEmpty() ? espacamentoTexto.toLatin1()
                                              : QByteArray::number(espacamentoLinha) + "\\" + QByteArray::number(espacamentoColuna));
        if (!intercepto.isEmpty())
            texto(ds, 0x0028, 0x1052, gdcm::VR::DS, intercepto.toLatin1());
        texto(ds, 0x0028, 0x1053, gdcm::VR::DS, inclinacao.toLatin1());
        us(ds, 0x0028, 0x0002, 1);
        if (!preenchimento.isEmpty()) {
            // US or SS as the pixels are.
            us(ds, 0x0028, 0x0120, uint16_t(int16_t(preenchimento.toInt())));
            // Only the type changes, the two bytes stay: -1000 is stored as 64536 and reads as
            // -1000 again under SS. The element is a copy, hence the second Replace().
            gdcm::DataElement de = ds.GetDataElement(gdcm::Tag(0x0028, 0x0120));
            de.SetVR(comSinal ? gdcm::VR::SS : gdcm::VR::US);
            ds.Replace(de);
        }
        us(ds, 0x0028, 0x0010, uint16_t(linhas));
        us(ds, 0x0028, 0x0011, uint16_t(colunas));
        us(ds, 0x0028, 0x0100, 16);
        us(ds, 0x0028, 0x0101, uint16_t(bitsGuardados));
        // The high bit counts from zero: 12 stored bits give 11.
        us(ds, 0x0028, 0x0102, uint16_t(bitsGuardados - 1));
        us(ds, 0x0028, 0x0103, comSinal ? 1 : 0);
        std::vector<char> pixels(size_t(colunas) * linhas * 2 * size_t(quadros));
        for (int q = 0; q < quadros; ++q)
            for (int y = 0; y < linhas; ++y)
                for (int x = 0; x < colunas; ++x) {
                    // gerador receives the slice index in both layouts, so the same fields
                    // describe the same volume either way.
                    const int v = gerador(x, y, multiQuadro ? q : z);
                    // Two bytes per pixel, frame after frame: with 4 columns and 3 rows, q = 1, y
                    // = 2, x = 1 starts at ((3 + 2) * 4 + 1) * 2 = 42.
                    const size_t i = ((size_t(q) * linhas + y) * colunas + x) * 2;
                    pixels[i] = char(v & 0xff);
                    pixels[i + 1] = char((v >> 8) & 0xff);
                }
        gdcm::DataElement px(gdcm::Tag(0x7fe0, 0x0010));
        px.SetVR(gdcm::VR::OW);
        px.SetByteValue(pixels.data(), uint32_t(pixels.size()));
        ds.Replace(px);
        w.GetFile().GetHeader().SetDataSetTransferSyntax(gdcm::TransferSyntax::ExplicitVRLittleEndian);
        const QString nome = QStringLiteral("%1/%2%3.dcm").arg(pasta, prefixo).arg(z, 4, 10, QChar('0'));
        w.SetFileName(QFile::encodeName(nome).constData());
        // A file that could not be written is missing from the result, so a caller can notice it
        // by the count.
        if (w.Write())
            arquivos << nome;
    }
    return arquivos;
}
