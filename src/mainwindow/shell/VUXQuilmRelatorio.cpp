// The main window's door to the separate report program: printing, page pictures, PDF and
// slide output of report pages, sharing and the recording of the screen. The slot writes
// the data files the report program reads beside the study ("paci.xml", "dicom.xml"), the
// request file "tavureport.json" for page actions, and starts the program with an action
// word and the study's folder. A few page operations need no program (deleting a page,
// the patient's pictures in the file manager, the page editor).
#include "VUXQuilm.h"
#include "RotuloGrupo.h"

#include "CBuildPST.h"
#include "CConjuntoJanelas.h"
#include "CControleExame.h"
#include "CDicomInfoPST.h"
#include "CFatias.h"
#include "CParametros.h"
#include "CProcessLauncher.h"
#include "CProjeto.h"
#include "CaminhoPlataforma.h"
#include "CGravadorRegistro.h"
#include "DadosRelatorio.h"
#include "CRelatoriosDetalhePST.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "ResolvedorCaminho.h"
#include "Ui_VUXQuilm.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPointer>
#include <QProgressDialog>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

// One JSON string: quotes, backslashes and control characters escaped.
QByteArray textoJson(const QString& valor)
{
    const QByteArray lista = QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact);
    return lista.mid(1, lista.size() - 2);
}

// The request file's one line: the first three values under "acao", "pasta" and
// "relatorio", later ones without a key (the report program reads them so).
QByteArray textoPedido(const QStringList& argumentos)
{
    static const char* const chaves[] = {"\"acao\":", "\"pasta\":", "\"relatorio\":"};
    QByteArray texto = "{";
    for (int i = 0; i < argumentos.size(); ++i) {
        if (i > 0)
            texto += ',';
        if (i < 3)
            texto += chaves[i];
        texto += textoJson(argumentos.at(i));
    }
    return texto + '}';
}

// The page stem of a tree row: its page path in lower case without ".rel.xml".
QString radicalPagina(const QTreeWidgetItem* item)
{
    if (!item)
        return QString();
    return item->data(1, Qt::StatusTipRole).toString().toLower().remove(QStringLiteral(".rel.xml"));
}

// The files of a folder whose names match the pattern, in directory order.
QStringList arquivosDaPasta(const QString& pasta, const QString& padrao)
{
    return QDir(ResolvedorCaminho::resolver(pasta)).entryList({padrao}, QDir::Files, QDir::Unsorted);
}

} // namespace

QString& VUXQuilm::programaRelatorio()
{
    static QString programa;
    return programa;
}

namespace {

QString caminhoPrograma()
{
    const QString programa = VUXQuilm::programaRelatorio();
    return programa.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/TavuReport.exe") : programa;
}

void avisarFalhaRelatorio(VUXQuilm* janela, const QString& motivo)
{
    gravarLog(QStringLiteral("Programa de relatórios: ") + motivo);
    janela->showMessage(textoIdioma(QStringLiteral("O programa de relatórios falhou:\n%0"),
                                    QStringLiteral("The report program failed:\n%0")),
                        QString(), motivo);
}

// The files a report program named on its standard output ("arquivo<TAB><path>" lines).
QStringList arquivosGerados(const QByteArray& saida)
{
    QStringList arquivos;
    for (const QByteArray& linha : saida.split('\n')) {
        const QString texto = QString::fromUtf8(linha).trimmed();
        if (texto.startsWith(QLatin1String("arquivo\t")))
            arquivos << texto.mid(8);
    }
    return arquivos;
}

// Starts the report program beside the main window (it runs on by itself); a start that
// fails, a crash and an exit with an error are logged and told, and `aoFalhar` runs. The
// files it wrote are told by name, added to the gallery, and a PDF is opened.
void iniciarRelatorio(VUXQuilm* janela, const QString& programa, const QStringList& argumentos,
                      const std::function<void()>& aoFalhar = {})
{
    auto* processo = new QProcess(janela);
    const QString descricao = programa + QLatin1Char(' ') + argumentos.join(QLatin1Char(' '));
    QObject::connect(processo, &QProcess::errorOccurred, janela,
                     [janela, processo, descricao, aoFalhar](QProcess::ProcessError e) {
                         if (e == QProcess::FailedToStart) {
                             if (aoFalhar)
                                 aoFalhar();
                             avisarFalhaRelatorio(janela, descricao + QStringLiteral("\n") + processo->errorString());
                             processo->deleteLater();
                         }
                     });
    QObject::connect(
        processo, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), janela,
        [janela, processo, descricao, aoFalhar](int codigo, QProcess::ExitStatus estado) {
            const QString erro = QString::fromUtf8(processo->readAllStandardError()).trimmed();
            const QStringList arquivos = arquivosGerados(processo->readAllStandardOutput());
            processo->deleteLater();
            if (estado == QProcess::CrashExit || codigo != 0) {
                if (aoFalhar)
                    aoFalhar();
                avisarFalhaRelatorio(janela, (erro.isEmpty() ? descricao : erro)
                                                 + (estado == QProcess::CrashExit ? QStringLiteral("\n(crash)")
                                                                                  : QStringLiteral("\n(exit %1)").arg(codigo)));
                return;
            }
            if (arquivos.isEmpty())
                return;
            for (const QString& arquivo : arquivos) {
                const QString sufixo = QFileInfo(arquivo).suffix().toLower();
                if (sufixo == QLatin1String("pdf") || sufixo == QLatin1String("jpg") || sufixo == QLatin1String("bmp")
                    || sufixo == QLatin1String("gif"))
                    janela->addGaleria(arquivo);
            }
            gravarLog(QStringLiteral("Programa de relatórios gravou: ") + arquivos.join(QStringLiteral("; ")));
            janela->showMessage(textoIdioma(QStringLiteral("Arquivo gravado:\n%0"), QStringLiteral("File written:\n%0")),
                                QString(), arquivos.join(QLatin1Char('\n')));
            for (const QString& arquivo : arquivos)
                if (arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
                    VUXQuilm::abrirEndereco()(QUrl::fromLocalFile(arquivo));
                    break;
                }
        });
    processo->start(programa, argumentos);
}

// Runs the report program and waits for it (30 s at most); false when it failed, with
// the reason logged.
bool executarRelatorio(const QString& programa, const QStringList& argumentos)
{
    const int codigo = CProcessLauncher::executar(programa, argumentos, 30000);
    if (codigo != 0)
        gravarLog(QStringLiteral("Programa de relatórios: %1 %2 (%3)")
                      .arg(programa, argumentos.join(QLatin1Char(' ')))
                      .arg(codigo));
    return codigo == 0;
}

} // namespace

namespace {

// Files the report program reads beside the study.
void prepararDadosRelatorio(CControleExame* c)
{
    if (!c)
        return;
    // The computed factors of the study ("FatoresCalc.json") and pictures of its views
    // ("Relatorio3d.jpg", "RelatorioCoronal.jpg", "RelatorioSagital.jpg", "RelatorioAxial.jpg")
    // for the report pages, which name them under "[avulsas]".
    CParametros::getInstancia()->criarPasta(c->pastaProjeto);
    {
        CRelatoriosDetalhePST fatores(2, true);
        fatores.gravarFatoresCalc();
    }
    static const struct
    {
        int vista;
        const char* nome;
    } vistas[] = {{0, "Relatorio3d.jpg"}, {1, "RelatorioCoronal.jpg"}, {2, "RelatorioSagital.jpg"}, {3, "RelatorioAxial.jpg"}};
    for (const auto& v : vistas) {
        const QString arquivo = c->pastaProjeto + QLatin1Char('/') + QLatin1String(v.nome);
        c->salvarImagem(QFile::encodeName(arquivo).constData(), v.vista, 2);
    }
}

} // namespace

void VUXQuilm::chamaTavuReport()
{
    CControleExame* c = controleExame;
    if (!c)
        return;
    CParametros* p = CParametros::getInstancia();
    QObject* s = sender();
    const QString nome = s ? s->objectName() : QString();
    const QString nomeMinusculo = nome.toLower();
    QString acao = nome;
    acao.remove(QStringLiteral("btnRel")).remove(QStringLiteral("btn"));
    QTreeWidgetItem* atual = ui->tvwTemplates->currentItem();

    // 1. The page editor for "Folvane" (the menu's "Memvora"); the data files beside the
    // study; the program.
    if ((acao == QLatin1String("Folvane") || acao == QLatin1String("Memvora")) && atual)
        abrirJanelaRegistrada(QStringLiteral("frmEditor"), this,
                              ResolvedorCaminho::resolver(atual->data(1, Qt::StatusTipRole).toString().toLower()));
    const QString pasta = c->pastaProjeto + QLatin1Char('/');
    p->criarPasta(c->pastaProjeto);
    if (!gravarPaciXml(pasta + QStringLiteral("paci.xml"), acao == QLatin1String("compartilhar") || anonimo))
        gravarLog(QStringLiteral("paci.xml não gravado em ") + pasta);
    if (!QFileInfo::exists(ResolvedorCaminho::resolver(pasta + QStringLiteral("dicom.xml")))) {
        CDicomInfoPST* dicom = build ? build->getDicomInfo() : nullptr;
        const bool ok = dicom && !dicom->lista.isEmpty() ? dicom->salvarXml(pasta + QStringLiteral("dicom.xml"))
                                                 : gravarDicomXmlExame(pasta + QStringLiteral("dicom.xml"));
        if (!ok)
            gravarLog(QStringLiteral("dicom.xml não gravado em ") + pasta);
    }
    const QString programa = caminhoPrograma();

    // 2.
    if (nome == QLatin1String("avaliacao")) {
        gerarImagensAvaliacao(programa);
        return;
    }
    QStringList argumentos;

    // 3. Start recording.
    // A recording window id (set while a video run films a pane) makes every other call a
    // start, but never overrides an explicit stop.
    const bool botaoGravar = nome == QLatin1String("btnScreenRecord");
    const bool parar = nome == QLatin1String("actionPararTela") || (botaoGravar && ui->btnScreenRecord->isChecked());
    if (nome == QLatin1String("actionIniciar") || (janelaGravacao != 0 && !parar)
        || (botaoGravar && !ui->btnScreenRecord->isChecked())) {
        ui->actionIniciar->setEnabled(false);
        ui->actionPararTela->setEnabled(true);
        {
            const QSignalBlocker bloqueio(ui->btnScreenRecord);
            ui->btnScreenRecord->setChecked(true);
        }
        const bool telaToda = Perguntador::atual()->pergunta(this, textoIdioma(QStringLiteral("Gravar"), QStringLiteral("Record")),
                                                             textoIdioma(QStringLiteral("Gravar Tela toda?"),
                                                                         QStringLiteral("Record the whole screen?")),
                                                             QMessageBox::Yes | QMessageBox::No)
                              == QMessageBox::Yes;
        const quint64 janela = telaToda ? 0 : janelaGravacao != 0 ? janelaGravacao : quint64(handleJanela);
        argumentos << QStringLiteral("gravar") << c->pastaExame << QString::number(janela)
                   << QString::number(p->frameVideo);
        if (!nomeVideoAtual.isEmpty())
            argumentos << nomeVideoAtual;
        // An old stop marker would end the new recording at once.
        QFile::remove(CaminhoPlataforma::mapear(QStringLiteral("c:/temp/video.vux")));
        // A recording that could not start gives the Start entry and the button back.
        QPointer<VUXQuilm> eu(this);
        iniciarRelatorio(this, programa, argumentos, [eu]() {
            if (!eu)
                return;
            eu->ui->actionIniciar->setEnabled(true);
            eu->ui->actionPararTela->setEnabled(false);
            const QSignalBlocker bloqueio(eu->ui->btnScreenRecord);
            eu->ui->btnScreenRecord->setChecked(false);
            eu->janelaGravacao = 0;
        });
        return;
    }

    // 4. Stop recording.
    if (parar) {
        {
            const QSignalBlocker bloqueio(ui->btnScreenRecord);
            ui->btnScreenRecord->setChecked(false);
        }
        // The report program stops filming when it finds the marker file.
        ui->actionIniciar->setEnabled(true);
        ui->actionPararTela->setEnabled(false);
        const QString marcador = CaminhoPlataforma::mapear(QStringLiteral("c:/temp/video.vux"));
        p->criarPasta(QFileInfo(marcador).absolutePath());
        if (!CGravadorRegistro::gravarArquivo(marcador, QByteArray()))
            gravarLog(QStringLiteral("Marcador de parada não gravado: ") + marcador);
        janelaGravacao = 0;
        const QStringList videos = arquivosDaPasta(c->pastaProjeto, QStringLiteral("*.mp4"));
        if (!videos.isEmpty())
            abrirEndereco()(QUrl::fromLocalFile(ResolvedorCaminho::resolver(c->pastaProjeto)));
        return;
    }

    // 5. Print.
    if (nomeMinusculo == QLatin1String("actionimprimir") || nomeMinusculo == QLatin1String("btnimprimir")) {
        argumentos << QStringLiteral("exe") << c->pastaExame;
    } else {
        // 6. Page or group action.
        const bool grupo = nome == QLatin1String("grupoJpg") || nome == QLatin1String("grupoPdf")
                           || nome == QLatin1String("grupoPpt") || nome == QLatin1String("grupoPptNew");
        if (grupo) {
            if (nome == QLatin1String("grupoPdf"))
                gerarPdfGrupo(programa);
            argumentos << QString(nomeMinusculo).remove(QStringLiteral("grupo")) << c->pastaExame
                       << radicalPagina(atual && atual->childCount() > 0 ? atual->child(0) : nullptr)
                       << QStringLiteral("1");
        } else {
            argumentos << acao << c->pastaExame << radicalPagina(atual);
            auto* conjunto = dynamic_cast<CConjuntoJanelas*>(c->conjuntoJanelas);
            auto* cortes = conjunto ? dynamic_cast<CFatias*>(conjunto->getPainelCortes()) : nullptr;
            if (cortes && cortes->paginas >= 2)
                argumentos << QString::number(cortes->paginas);
        }

        // 7. Delete.
        if (nomeMinusculo == QLatin1String("excluir")) {
            // "No" ends here: nothing is removed and nothing is sent.
            if (!atual
                || Perguntador::atual()->pergunta(this, QCoreApplication::applicationName(),
                                                  textoIdioma(QStringLiteral("Excluir template?\n"),
                                                              QStringLiteral("Delete template?\n")),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
                       != QMessageBox::Yes)
                return;
            const QString radical = radicalPagina(atual);
            QStringList falhas;
            for (const char* fim : {".rel", ".rel.xml", ".jpg"}) {
                const QString arquivo = ResolvedorCaminho::resolver(radical + QLatin1String(fim));
                if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
                    falhas << arquivo;
            }
            if (!falhas.isEmpty())
                showMessage(textoIdioma(QStringLiteral("Não foi possível excluir:\n%0"),
                                        QStringLiteral("Could not delete:\n%0")),
                            QString(), falhas.join(QLatin1Char('\n')));
            carregarFases();
            return;
        }

        // 8. The patient's pictures in the file manager.
        if (nomeMinusculo == QLatin1String("explorer")) {
            const QString numerada =
                p->caminhoImagensNumerado(quint32(c->projeto ? qMax(0, c->projeto->seqAtend) : 0));
            const QString padrao = numerada.right(6);
            const QStringList arquivos =
                arquivosDaPasta(numerada.left(numerada.size() - 6), padrao + QStringLiteral("*.*"));
            if (arquivos.isEmpty()) {
                showMessage(textoIdioma(QStringLiteral("Nenhum arquivo encontrado!"), QStringLiteral("No files found!")),
                            QStringLiteral("msg.no-file"), QString());
                return;
            }
            abrirEndereco()(QUrl::fromLocalFile(ResolvedorCaminho::resolver(numerada.left(numerada.size() - 6))));
            return;
        }
    }

    // 10. Start for a page action, once the patient's data are complete.
    if (!verificarDadosPaciente())
        return;
    prepararDadosRelatorio(c);
    const QString pedido = p->pastaBase + QStringLiteral("/tavureport.json");
    if (!CGravadorRegistro::gravarArquivo(pedido, textoPedido(argumentos)))
        gravarLog(QStringLiteral("tavureport.json não gravado: ") + pedido);
    iniciarRelatorio(this, programa, argumentos);
}


void VUXQuilm::gerarPdfGrupo(const QString& exePath)
{
    CControleExame* c = controleExame;
    QTreeWidgetItem* atual = ui->tvwTemplates->currentItem();
    if (!c || !atual)
        return;
    const QString grupo = nomeDoGrupo(atual->text(0));
    const QString pastaGrupo = CParametros::getInstancia()->caminhoDados(QStringLiteral("Impressao/"), grupo);
    const QStringList paginas = arquivosDaPasta(pastaGrupo, QStringLiteral("*.rel.xml"));
    if (c->dialogoProgresso) {
        c->dialogoProgresso->setLabelText(textoIdioma(QStringLiteral("Gerando JPG dos Relatorios..."),
                                                      QStringLiteral("Making JPG pictures of the reports...")));
        c->dialogoProgresso->show();
    }
    c->setProgresso(0);
    QStringList falhas;
    for (int i = 0; i < paginas.size(); ++i) {
        QString radical = paginas.at(i).toLower();
        radical.remove(QStringLiteral(".rel.xml"));
        if (!executarRelatorio(exePath, {QStringLiteral("jpg"), c->pastaExame, pastaGrupo + QLatin1Char('/') + radical}))
            falhas << paginas.at(i);
        c->setProgresso(double(i) / paginas.size() * 100.0);
    }
    c->setProgresso(100);
    if (c->dialogoProgresso)
        c->dialogoProgresso->hide();
    if (!falhas.isEmpty())
        avisarFalhaRelatorio(this, falhas.join(QLatin1Char('\n')));
}
