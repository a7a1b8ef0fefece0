// The main window's export and conversion entries: the anonymised DICOM copy, the
// publishing window, the batch converter and the conversion of one DICOM folder.
#include "VUXQuilm.h"

#include "CControleExame.h"
#include "CDicomInfoPST.h"
#include "CDlgSeries.h"
#include "CParametros.h"
#include "EscolherArquivo.h"
#include "ExportacaoDicom.h"
#include "LeituraDicom.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void VUXQuilm::exportaMHD()
{
    if (!controleExame)
        return;
    if (sender() && sender()->objectName() == QLatin1String("actionSalvar_como_DICOM_Anonimo")) {
        // The copy goes where the user says, offered beside the series rather than inside it.
        const QString fonte = controleExame->pastaExame;
        const QFileInfo serie(fonte);
        QString alvo = Perguntador::atual()->pasta(
            this, textoIdioma(QStringLiteral("Pasta da cópia DICOM anônima"), QStringLiteral("Folder of the anonymous DICOM copy")),
            serie.absolutePath());
        if (alvo.isEmpty())
            return;
        // Never mixed with the originals: inside the series folder it takes a folder of its own.
        if (QDir(alvo).canonicalPath() == QDir(fonte).canonicalPath())
            alvo = fonte + QStringLiteral("/anonimo");
        else
            alvo += QLatin1Char('/') + serie.fileName() + QStringLiteral("_anonimo");
        if (anonimizarPastaDicomAvisando(fonte, alvo))
            showMessage(textoIdioma(QStringLiteral("Cópia anônima gravada em %0"), QStringLiteral("Anonymous copy written to %0")),
                        QString(), alvo);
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
    // The chosen file tells whether the folder needs rewriting: a folder whose files the
    // reader takes as they are is left alone.
    if (podeLerDicomDireto(QFile::encodeName(arquivo).constData())) {
        showMessage(textoIdioma(QStringLiteral("Os arquivos DICOM de %0 já podem ser lidos; nada foi convertido."),
                                QStringLiteral("The DICOM files of %0 can be read as they are; nothing was converted.")),
                    QString(), pasta);
        return;
    }
    if (converterPastaDicomComProgresso(pasta, false))
        showMessage(textoIdioma(QStringLiteral("Pasta DICOM convertida: %0 (originais em %0/backup)"),
                                QStringLiteral("DICOM folder converted: %0 (originals in %0/backup)")),
                    QString(), pasta);
}
