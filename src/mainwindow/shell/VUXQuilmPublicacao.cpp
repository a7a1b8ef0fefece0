// The main window's export and conversion entries: the anonymised DICOM copy, the
// publishing window, the batch converter and the conversion of one DICOM folder.
#include "VUXQuilm.h"

#include "CControleExame.h"
#include "CDicomInfoPST.h"
#include "CDlgSeries.h"
#include "CParametros.h"
#include "EscolherArquivo.h"
#include "LeituraDicom.h"
#include "RegistroJanelas.h"

#include <QFile>
#include <QFileInfo>

void VUXQuilm::exportaMHD()
{
    if (!controleExame)
        return;
    if (sender() && sender()->objectName() == QLatin1String("actionSalvar_como_DICOM_Anonimo")) {
        if (controleExame->exportarDicomAnonimo(QFile::encodeName(controleExame->pastaExame).constData()))
            showMessage(textoIdioma(QStringLiteral("Pasta %0/anonimo"), QStringLiteral("Folder %0/anonymous")),
                        QStringLiteral("msg.pastaAnonimo"), controleExame->pastaExame);
        return;
    }
    abrirJanelaRegistrada(QStringLiteral("frmGravador"), this);
}

void VUXQuilm::converter_Separar()
{
    if (sender() && sender()->objectName() == QLatin1String("actionConverter_Lote")) {
        abrirJanelaRegistrada(QStringLiteral("frmConverterLote"), this);
        return;
    }
    const QString arquivo = QFile::decodeName(QByteArray::fromStdString(
        escolherArquivo(this, traduzirChave(QStringLiteral("msg.abrirDicom"), QStringLiteral("Abrir arquivo Dicom..."),
                                            QStringLiteral("Open DICOM file...")),
                        CParametros::getInstancia()->pastaDicom, QStringLiteral("All files (*);;DICOM (*.dcm *.dcm)"))));
    if (arquivo.isEmpty())
        return;
    const QString pasta = QFileInfo(arquivo).absolutePath();
    separarSeriesDicom(pasta);
    if (!podeLerDicomDireto(QFile::encodeName(pasta).constData()))
        converterPastaDicomComProgresso(pasta, false);
}
