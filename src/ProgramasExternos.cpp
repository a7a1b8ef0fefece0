// The report program and the document exporter that the main window and the slide window
// start from the application folder ("TavuReport.exe", "VUXExportaDoc.exe": one program
// under two names, told apart by the name it was started as). They read the same base and
// data folders as the main program ($TAVUKO_BASE or the user's data folder).
#include "CAplicacao3d.h"
#include "CInicio.h"
#include "CParametros.h"
#include "CodecNomesArquivo.h"
#include "ProgramaRelatorio.h"

#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// The windows of this program (the print dialog, the preview) answer a command the user gave
// in the main window: each comes to the front and takes the focus when it shows, instead of
// opening behind the main window as a window manager places a new program's windows.
class JanelasAFrente : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* janela = qobject_cast<QWidget*>(objeto);
        if (evento->type() == QEvent::Show && janela && janela->isWindow()
            && janela->windowType() != Qt::Popup && janela->windowType() != Qt::ToolTip) {
            QPointer<QWidget> viva(janela);
            QTimer::singleShot(0, janela, [viva] {
                if (viva && viva->isVisible()) {
                    viva->raise();
                    viva->activateWindow();
                }
            });
        }
        return QObject::eventFilter(objeto, evento);
    }
};

} // namespace

int main(int argc, char** argv)
{
    instalarCodecNomesArquivo();
    const QString nome = QFileInfo(QFile::decodeName(argc > 0 ? argv[0] : "")).fileName().toLower();
    auto aplicacao = std::make_unique<CAplicacao3d>(argc, argv);
    CInicio::definirIdentidade();
    aplicacao->installEventFilter(new JanelasAFrente(aplicacao.get()));
    CParametros* parametros = CParametros::getInstancia();
    parametros->nomeArquivos = QStringLiteral("Tavuko");
    // The settings only: the arguments are this program's request, not a study to open.
    parametros->carregarIni((parametros->nomeArquivos + QStringLiteral(".ini")).toLatin1(),
                            {QCoreApplication::applicationFilePath()});

    QStringList argumentos = QCoreApplication::arguments();
    argumentos.removeFirst();
    QStringList saida;
    QString erro;
    const int codigo = nome.startsWith(QLatin1String("vuxexportadoc"))
                           ? ProgramaRelatorio::executarExportador(argumentos, &saida, &erro)
                           : ProgramaRelatorio::executarRelatorio(argumentos, &saida, &erro);
    QTextStream out(stdout);
    for (const QString& linha : saida)
        out << linha << '\n';
    out.flush();
    if (codigo != 0)
        QTextStream(stderr) << erro << '\n';
    return codigo;
}
