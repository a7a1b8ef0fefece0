// The report program's data files as the main window writes them for the open study:
// "Arquivo > Imprimir..." and the print form's "Compartilhar" (anonymous).
#include "JanelaPrincipalTeste.h"

#include "CProjeto.h"
#include "support/ArquivoDicomBytes.h"

#include <QAction>
#include <QFile>

namespace {

QByteArray lerBytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ArquivosRelatorio : public JanelaPrincipalTeste
{
};

TEST_F(ArquivosRelatorio, PrintWritesPatientDataAndTheDicomSummaryOnce)
{
    CControleExame* estudo = abrirEstudo();
    estudo->projeto->paciente = "Ana & <Filhos>";
    estudo->projeto->seqAtend = 31;
    ASSERT_TRUE(ArquivoDicomBytes()(0x0008, 0x0020, "DA", "20240131")(0x0010, 0x0010, "PN", "SILVA^ANA")
                    .gravar(estudo->pastaExame + "/IM0001.dcm"));
    const QString paci = estudo->pastaProjeto + "/paci.xml";
    const QString dicom = estudo->pastaProjeto + "/dicom.xml";

    janela->findChild<QAction*>(QStringLiteral("actionImprimir"))->trigger();
    EXPECT_TRUE(lerBytes(paci).contains("<chave>\r\nNome\r\n</chave>\r\n<valor>\r\nAna &amp; &lt;Filhos&gt;\r\n</valor>"));
    EXPECT_TRUE(lerBytes(paci + ".new").contains("\t<Codigo>31</Codigo>\r\n"));
    EXPECT_TRUE(lerBytes(dicom).contains("<Tag>(0010,0010)</Tag>\r\n<Name>Patient's Name</Name>\r\n<Value>SILVA^ANA "));

    // An existing summary is kept; a shared report leaves the name out.
    QFile f(dicom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
    f.close();
    QAction compartilhar;
    compartilhar.setObjectName("compartilhar");
    QObject::connect(&compartilhar, SIGNAL(triggered()), janela, SLOT(chamaTavuReport()));
    compartilhar.trigger();
    EXPECT_EQ(lerBytes(dicom), "kept");
    EXPECT_TRUE(lerBytes(paci).contains("<valor>\r\nAnonimo\r\n</valor>"));
    EXPECT_FALSE(lerBytes(paci + ".new").contains("Filhos"));
}
