// The main window's report-program starter: the data files the report program reads beside
// the study.
#include "VUXQuilm.h"

#include "CControleExame.h"
#include "DadosRelatorio.h"

#include <QFileInfo>

void VUXQuilm::chamaTavuReport()
{
    // Every mode first hands the report program the open study's patient data ("paci.xml",
    // anonymous when the report is to be shared or the anonymous switch is on) and, once, its
    // DICOM summary ("dicom.xml").
    if (controleExame) {
        const QString pasta = controleExame->pastaProjeto + QLatin1Char('/');
        const bool compartilhar = sender() && sender()->objectName() == QLatin1String("compartilhar");
        gravarPaciXml(pasta + QStringLiteral("paci.xml"), compartilhar || anonimo);
        if (!QFileInfo::exists(pasta + QStringLiteral("dicom.xml")))
            gravarDicomXmlExame(pasta + QStringLiteral("dicom.xml"));
    }
    // Starting the report program itself comes with the report program's part.
    semEfeito("chamaTavuReport");
}
