// The command dispatcher: the command log, the commands that work without a study
// (group A), the study guard and the commands that need a study (group B).
#include "VUXQuilm.h"
#include "ArquivoIni.h"

#include "CAmbienteAtualizacao.h"

#include "ArquivosVolume.h"
#include "Atualizacao.h"
#include "CBuildPST.h"
#include "CControleExame.h"
#include "CContexto.h"
#include "CDicomInfoPST.h"
#include "CParametros.h"
#include "CopiaPastas.h"
#include "CProjeto.h"
#include "ComandosCorte3d.h"
#include "ComandosDespachante.h"
#include "DownloadDados.h"
#include "IPerguntaComMarcacao.h"
#include "PacoteEstudo.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "ResolvedorCaminho.h"
#include "Ui_VUXQuilm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTabWidget>
#include <QUrl>

namespace {
const char* const paginaNovidades = "https://www.tavuko.app/novidades";
const char* const paginaPlanejamento = "https://www.tavuko.app/planejamento";
}

// The opener is a function-local static handed out by reference: it is built on the first call,
// one copy serves all callers, and assigning to the returned reference replaces it for every later
// command. Hence the double call at the places of use: the first pair of parentheses fetches the
// opener, the second runs it on the address.
std::function<void(const QUrl&)>& VUXQuilm::abrirEndereco()
{
    // A desktop without a web browser (or without the means to start one) is told so, with
    // the address to open elsewhere.
    static std::function<void(const QUrl&)> abridor = [](const QUrl& url) {
        if (!QDesktopServices::openUrl(url))
            CParametros::getInstancia()->mostrarMensagem(
                textoIdioma(QStringLiteral("Não foi possível abrir um navegador neste computador. Abra este endereço em outro: %1"),
                            QStringLiteral("No web browser could be started on this computer. Open this address elsewhere: %1"))
                    .arg(url.toString()));
    };
    return abridor;
}

// The order is log, group A, study guard, group B. The log line is written before the command
// runs, so it goes to the study open at that moment even if the command then opens another. A
// group A command ends the dispatch here even when it did nothing; "actionFlip" without a study,
// for example, stops at the first return and is not offered to group B.
void VUXQuilm::menuController(const QString& ch, const QString& parametros)
{
    // One log line per command while a study is open, whatever the command does.
    if (CControleExame* atual = CParametros::getInstancia()->controleExame)
        anexarLinhaArquivo(atual->pastaProjeto + QStringLiteral("/logpaciente.txt"), ch);

    if (executarGrupoA(ch, parametros))
        return;
    if (!controleExame)
        return;
    executarGrupoB(ch, parametros);
}

// The result tells whether the command belongs to group A, not whether it had an effect. The
// second argument has no name because no command of this group takes parameters.
bool VUXQuilm::executarGrupoA(const QString& ch, const QString&)
{
    const int entrada = entradaComando(comandosGrupoA(), ch);
    if (entrada < 0)
        return false;
    // An entry can hold several names for one command. The chain below compares only the first, so
    // any name of the entry reaches the same branch; a new branch has to test the first name of
    // its entry.
    const QString& primeiro = comandosGrupoA()[entrada].first();

    if (primeiro == QLatin1String("mnuModoAnonimo")) {
        // Only the flag changes here: sending the command twice brings the earlier state back, and
        // no redraw is asked for.
        anonimo = !anonimo;
    } else if (primeiro == QLatin1String("actionNovidades")) {
        abrirEndereco()(QUrl(QString::fromLatin1(paginaNovidades)));
    } else if (primeiro == QLatin1String("actionSalvar_como_tZip")) {
        comandoSalvarTzip();
    } else if (primeiro == QLatin1String("actionDownload_Filtros")) {
        comandoDownloadFiltros();
    } else if (primeiro == QLatin1String("actionRedefinir_Originais")) {
        comandoRedefinirOriginais();
    } else if (primeiro == QLatin1String("actionAbrir_STL")) {
        comandoAbrirSTL(ch);
    } else if (primeiro == QLatin1String("actionCarregar_imagens_do_paciente")) {
        // Group A runs ahead of the study guard in menuController, so a branch that needs a study
        // tests for it itself. Without one the command still counts as handled and ends quietly.
        if (controleExame)
            abrirJanelaRegistrada(QStringLiteral("frmImagens"), this, controleExame->pastaProjeto + QLatin1Char('/'));
    } else if (primeiro == QLatin1String("actionMouse")) {
        comandoMouse();
    } else if (primeiro == QLatin1String("actionSobre")) {
        Perguntador::atual()->mensagem(QMessageBox::Information, this, CParametros::getInstancia()->nomeArquivos,
                                       QStringLiteral("%1 %2\n\nDesenvolvido por VUX Software")
                                           .arg(CParametros::getInstancia()->nomeArquivos,
                                                QCoreApplication::applicationVersion()));
    } else if (primeiro == QLatin1String("actionFlip")) {
        if (controleExame)
            comandoFlip();
    } else if (primeiro == QLatin1String("tabFiltros3d")) {
        // The page is chosen first, then the three frames are set so that fmACFiltros alone of
        // them is shown, whichever was open before.
        ui->tabWidget->setCurrentWidget(ui->tabFiltros3d);
        ui->wgACLuzes->hide();
        ui->fmACFiltros->show();
        ui->fmACPontos->hide();
    } else if (primeiro == QLatin1String("actionDensidade_Media")) {
        abrirJanelaRegistrada(QStringLiteral("densidadeMedia"), this);
    } else if (primeiro == QLatin1String("actionAtualizar_DICOM_Info")) {
        if (controleExame)
            comandoAtualizarDicomInfo();
    } else if (primeiro == QLatin1String("actionCadastro_Medida")) {
        abrirJanelaRegistrada(QStringLiteral("frmMedida"), this);
    } else if (primeiro == QLatin1String("actionRelatar_um_problema")) {
        // This command and the next open the same registered window; only the number passed along,
        // 3 or 2, tells the window which of the two was chosen.
        abrirJanelaRegistrada(QStringLiteral("suporte"), this, 3);
    } else if (primeiro == QLatin1String("actionSolicitar_Suporte")) {
        abrirJanelaRegistrada(QStringLiteral("suporte"), this, 2);
    } else if (primeiro == QLatin1String("actionSite_do_kelvra")) {
        abrirEndereco()(QUrl(QString::fromLatin1(paginaPlanejamento)));
    } else if (primeiro == QLatin1String("actionJanela_Inicio_Rapido")) {
        comandoJanelaInicio();
    }
    // Reached by every name found in the table, including one whose branch was skipped for want of
    // a study, so such a name does not go on to group B.
    return true;
}

// Runs only with a study open, as menuController has tested. The command is offered to one family
// of handlers after another; each answers true when it took the command, and the first true ends
// the search, so the order decides who wins if two families know the same name.
void VUXQuilm::executarGrupoB(const QString& ch, const QString& parametros)
{
    const int entrada = entradaComando(comandosGrupoB(), ch);
    // Asked before the table result is looked at, so comandosImagens can also take names that are
    // not in the group B table. Moving the test of the entry above this call would cut those names
    // off.
    if (comandosImagens(ch))
        return;
    // A name outside the table ends here without a trace, and so does this one button. A name in
    // the table that none of the handlers below takes goes on to the log line at the end instead.
    if (entrada < 0 || ch == QLatin1String("btnAjusteManualPos"))
        return;
    if (comandoRecorte3d(controleExame, ch))
        return;
    // The || stops at the first handler that answers true; the ones to its right are then not
    // called at all.
    if (comandosVista(ch, parametros) || comandosSaida(ch, parametros) || comandosElementos(ch, parametros))
        return;
    // The command families still to come log their names.
    gravarLog(QStringLiteral("Comando ainda sem efeito nesta versao: ") + ch);
}

// ---- group A commands ----

void VUXQuilm::comandoSalvarTzip()
{
    // Writing the package does not block the window: this method checks, prepares the process,
    // connects its two possible endings and returns, and the user learns the result from one of
    // the two handlers. Those run after the locals here are gone, so they hold copies of the path,
    // the flag and the message function.
    if (!controleExame)
        return;
    // A study without project data gives an empty patient name. Folder and name go unchanged both
    // to caminhoPacoteTzip, whose path the messages show, and to gerarTzip, so the two have to be
    // changed together.
    const QString paciente = controleExame->projeto ? QString::fromLatin1(controleExame->projeto->paciente).trimmed()
                                                    : QString();
    const QString pasta = controleExame->pastaProjeto;
    const QString pacote = caminhoPacoteTzip(pasta, paciente);
    // The package holds the study as last saved: unsaved work is not in it, and the user
    // is told so.
    const bool naoSalvo = controleExame->modificado;
    // One message function for all the failures, before and after the process starts. It takes the
    // path by value because the later calls come when this method has already returned.
    auto falhou = [this, pacote](const QString& motivo) {
        showMessage(textoIdioma(QStringLiteral("Não foi possível gerar o arquivo tZip %1: %2"),
                                QStringLiteral("Could not generate the tZip file %1: %2"))
                        .arg(pacote, motivo),
                    QString(), QString());
    };
    // A package without a volume would not open again.
    QString semVolume;
    if (!garantirVolumePacote(controleExame, &semVolume)) {
        falhou(semVolume);
        return;
    }
    // The archive is written beside the package and takes its name only once complete: a
    // failed run never leaves a partial package, nor destroys an earlier one.
    QString erroInicio;
    // The process comes back prepared but not started. A null pointer means there is nothing to
    // run or to clean up here, and erroInicio holds the reason.
    QProcess* processo = gerarTzip(this, pasta, paciente, &erroInicio);
    if (!processo) {
        falhou(erroInicio);
        return;
    }
    // Success only once the archive tool ended normally with exit code 0.
    connect(processo, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, processo, falhou, pacote, naoSalvo](int codigo, QProcess::ExitStatus estado) {
                // Deletion waits for the event loop: this code runs inside a signal of the process
                // itself and still reads its program output below, so a plain delete would pull
                // the object away under both.
                processo->deleteLater();
                // Both tests are needed, because an exit code says nothing after a crash: a tool
                // that was killed and left code 0 still counts as failed.
                const bool ok = estado == QProcess::NormalExit && codigo == 0;
                QString erro;
                // Called for a failed run too, with ok false. A false result therefore has two
                // meanings: with ok true the tool did its work but the closing step failed, and
                // erro tells why; with ok false the tool itself failed, and the text is built from
                // its ending.
                if (!concluirTzip(processo, ok, &erro)) {
                    if (ok) {
                        falhou(erro);
                        return;
                    }
                    // The tool writes its errors in the encoding of the system, hence
                    // fromLocal8Bit. Trimming drops the closing line break, so empty output adds
                    // no stray colon. A normal end with code 2 and the output "disk full" gives "o
                    // compactador terminou com o código 2: disk full".
                    const QString saida = QString::fromLocal8Bit(processo->readAllStandardError()).trimmed();
                    falhou((estado == QProcess::NormalExit
                                ? textoIdioma(QStringLiteral("o compactador terminou com o código %1"),
                                              QStringLiteral("the archive tool ended with code %1"))
                                      .arg(codigo)
                                : textoIdioma(QStringLiteral("o compactador foi interrompido"),
                                              QStringLiteral("the archive tool was interrupted")))
                           + (saida.isEmpty() ? QString() : QStringLiteral(": ") + saida));
                    return;
                }
                QString texto = textoIdioma(QStringLiteral("Arquivo tZip gerado com sucesso:\n%1"),
                                            QStringLiteral("TZip file successfully generated:\n%1"))
                                    .arg(pacote);
                // The flag was copied when the command began. The user can save or change the
                // study while the tool runs, and reading the flag now would describe a later state
                // than the one in the package.
                if (naoSalvo)
                    texto += textoIdioma(QStringLiteral("\n\nAs alterações não salvas não estão nele: ele guarda o "
                                                        "estudo como foi salvo pela última vez."),
                                         QStringLiteral("\n\nThe unsaved changes are not in it: it holds the study "
                                                        "as it was last saved."));
                showMessage(texto, QString(), QString());
            });
    connect(processo, &QProcess::errorOccurred, this, [processo, falhou](QProcess::ProcessError erro) {
        // A process that failed to start emits no finished signal, so this handler is its only
        // ending. A crash is followed by finished and is left to the handler above; dealing with
        // it here as well would report it twice.
        if (erro != QProcess::FailedToStart)
            return;
        concluirTzip(processo, false, nullptr);
        falhou(textoIdioma(QStringLiteral("o compactador \"%1\" não pôde ser iniciado"),
                           QStringLiteral("the archive tool \"%1\" could not be started"))
                   .arg(processo->program()));
        processo->deleteLater();
    });
    // Started last, once both handlers are connected, since a failure to start may be signalled
    // from inside start() itself.
    processo->start();
}

// Both downloads run before either result is tested, so a failure of the presets does not keep the
// data files from being fetched. The message names one culprit: with only the presets missing it
// is the presets, with the data files missing, alone or together with the presets, it is the
// filters.
void VUXQuilm::comandoDownloadFiltros()
{
    CParametros* p = CParametros::getInstancia();
    const bool presets = baixarPresetsRealistic();
    const bool dados = baixarArquivosDados(p->nomeArquivos.toLower(), true);
    if (presets && dados)
        showMessage(textoIdioma(QStringLiteral("Filtros baixados com sucesso!"),
                                QStringLiteral("Filters Downloaded Successfully!")),
                    QStringLiteral("ltr.filtrosbaixados"), QString());
    else
        showMessage(textoIdioma(QStringLiteral("Não foi possível baixar %1. Verifique a conexão e tente novamente."),
                                QStringLiteral("Could not download %1. Check the connection and try again."))
                        .arg(!dados ? textoIdioma(QStringLiteral("os filtros"), QStringLiteral("the filters"))
                                    : textoIdioma(QStringLiteral("os presets do Realistic"),
                                                  QStringLiteral("the Realistic presets"))),
                    QString(), QString());
}

// Everything that can fail early happens away from the filters in use: download into a temporary
// folder, check it, swap the folders, copy the rest, then end the program. Each early return after
// the download removes the temporary folder, so a failed run leaves no half download behind.
void VUXQuilm::comandoRedefinirOriginais()
{
    const QMessageBox::StandardButton resposta = Perguntador::atual()->pergunta(
        this, textoIdioma(QStringLiteral("Filtros"), QStringLiteral("Filters")),
        textoIdioma(QStringLiteral("Esta ação limpa a pasta de filtros e baixa os originais, continuar?"),
                    QStringLiteral("This action cleans filters folders and download default version, are you sure?")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // Anything but an explicit yes stops here, including a dialog closed without a choice.
    if (resposta != QMessageBox::Yes)
        return;

    CParametros* p = CParametros::getInstancia();
    // One stamp, year to second, names both the temporary folder and the kept old folder of this
    // run, so the two can be matched by name.
    const QString carimbo = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString dados = p->pastaDados;
    // Without its closing slashes the name can be extended into that of a neighbour: "/d/dados/"
    // becomes "/d/dados.originais-" plus the stamp, beside the data folder. With the slash kept,
    // the temporary folder would land inside it.
    while (dados.endsWith(QLatin1Char('/')))
        dados.chop(1);
    // The fresh files go to a temporary folder; the old "filtros" stays until they are all there.
    const QString temporaria = dados + QStringLiteral(".originais-") + carimbo;
    QDir(temporaria).removeRecursively();
    QDir().mkpath(temporaria);
    const bool ok = baixarArquivosDadosEm(p->nomeArquivos.toLower(), temporaria);
    const QString novosFiltros = ResolvedorCaminho::resolver(temporaria + QStringLiteral("/filtros"));
    // A download reported as good is not enough: the "filtros" folder has to be there, because it
    // is what takes the place of the current one. Nothing outside the temporary folder has been
    // touched so far.
    if (!ok || !QFileInfo(novosFiltros).isDir()) {
        QDir(temporaria).removeRecursively();
        showMessage(textoIdioma(QStringLiteral("Não foi possível baixar os filtros originais; a pasta de filtros "
                                               "não foi alterada."),
                                QStringLiteral("Could not download the original filters; the filters folder was "
                                               "not changed.")),
                    QString(), QString());
        return;
    }
    QString atual = ResolvedorCaminho::resolver(p->caminhoDados(QStringLiteral("/filtros/")));
    // The same trimming as above, for the name of the old folder: "/d/filtros/" gives "/d/filtros"
    // plus a space and the stamp, a neighbour and not a folder within itself.
    while (atual.endsWith(QLatin1Char('/')))
        atual.chop(1);
    // The old folder stays beside it under the time stamp.
    const TrocaPasta troca = substituirPasta(novosFiltros, atual, atual + QLatin1Char(' ') + carimbo, true);
    if (troca == TrocaPasta::AtualNaoSaiu) {
        QDir(temporaria).removeRecursively();
        showMessage(textoIdioma(QStringLiteral("Não foi possível renomear a pasta de filtros %1."),
                                QStringLiteral("Could not rename the filters folder %1."))
                        .arg(atual),
                    QString(), QString());
        return;
    }
    if (troca == TrocaPasta::NovaNaoEntrou) {
        QDir(temporaria).removeRecursively();
        showMessage(textoIdioma(QStringLiteral("Não foi possível instalar os filtros originais em %1."),
                                QStringLiteral("Could not install the original filters into %1."))
                        .arg(atual),
                    QString(), QString());
        return;
    }
    // Reads from the temporary folder, so it has to come before that is removed; it comes after
    // the swap so that a failed swap leaves the rest of the data folder as it was.
    copiarFaltantes(temporaria, dados);
    QDir(temporaria).removeRecursively();
    showMessage(textoIdioma(QStringLiteral("Filtros baixados com sucesso!"), QStringLiteral("Filters Downloaded Successfully!")),
                QStringLiteral("ltr.filtrosbaixados"), QString());
    // The program ends as the user's close ends it: a modified study is offered for saving.
    CAmbienteAtualizacao::encerrarAplicacao(0);
}

// Where the chosen file goes depends on the study: an open one imports the model into itself, and
// without one the file is handed to reabrir, as something to open on its own.
void VUXQuilm::comandoAbrirSTL(const QString& ch)
{
    CParametros* p = CParametros::getInstancia();
    const std::unique_ptr<QString> titulo = p->traduzir(QStringLiteral("Abrir arquivo..."), QString(), QStringLiteral("Open file..."));
    // The suffix is joined straight to the folder name: "/e/12" gives "/e/12_imagens", a neighbour
    // of the examination folder. Without a study the dialog gets no starting folder.
    const QString pasta = controleExame ? controleExame->pastaExame + QStringLiteral("_imagens") : QString();
    const QString arquivo = Perguntador::atual()->arquivoAbrir(
        this, *titulo, pasta, QStringLiteral("Element 3d (*.stl *.stl *.obj *.ply *.wrl);;All (*)"));
    if (arquivo.isEmpty())
        return;
    if (!controleExame) {
        // The encoded name is a temporary that lives until the end of this statement, so the
        // pointer is good only during the call.
        reabrir(QFile::encodeName(arquivo).constData());
        return;
    }
    (void)ch;
    controleExame->importarModelo(new QString(arquivo), 0);
}

void VUXQuilm::comandoMouse()
{
    CParametros* p = CParametros::getInstancia();
    const char* const linhas[] = {
        "Botões do mouse", "", "Botão direito : Zoom", "Botão esquerdo : move 3d",
        "Botão do meio/Scrool : Arrasta imagem", "Shift + botão esquerdo : Arrasta imagem",
        "Control + botão esquerdo : Girar imagem", "Ferramenta de curva", "Shift + Clique sobre a linha: adicionar ponto",
        "Shift + Control sobre o ponto : excluir ponto", "Alt + botão esquerdo : Move MPR para o local clicado", "", "",
        "Teclas", "", "1 - zoom 100%\t\t\t\t\tCtrl+l - labels", "w - mais zoom\t\t\t\t\tCtrl+b - bordas",
        "s - menos zoom\t\t\t\t\tCtrl+r - régua", "e - espelhar\t\t\t\t\tCtrl+n - números",
        "k - centralizar\t\t\t\t\tCtrl+m - canal mand.", "a - mostrar densidade\t\t\t\tCtrl+g - guias",
        "r - restaurar tudo\t\t\t\t\tCtrl+h - guias do meio", "setas - mover suavemente\t\t\t\tCtrl+x - cortar",
        "espaço + mouse - window level\t\t\ttab - selecionar desenho", "delete - excluir",
        "control + alt = ocultar guias", "Sft+Ctrl + I = Novo item do viewer\t\tSft+ctrl+N = Novo Detalhe\t\t\t",
        "Sft+Ctrl + B = Capturar Janelas 1 arq", "g - linhas +\t\t\t\t\tShift+G - Distancia centro +",
        "h - linhas -\t\t\t\t\tShift+H - Distancia centro -"};
    QString texto;
    // Each line is translated by itself, and the whole literal, tabs included, is the phrase
    // looked up: changing the spacing of a line also changes the phrase asked for. An empty
    // literal skips the translation and gives a blank line.
    for (const char* l : linhas)
        texto += (*l ? p->traduzirFrase(QString::fromUtf8(l)) : QString()) + QLatin1Char('\n');
    texto += textoIdioma(QStringLiteral("ctrl+espaço - Alterna brilho e contraste"),
                         QStringLiteral("ctrl+space - toggle brightness"));
    Perguntador::atual()->informacao(this, QStringLiteral("Mouse"), texto);
}

// Needs an open study, which executarGrupoA has tested. The answer is a button index that picks a
// pair of axes; the pair is stored for the scanner if the box was ticked, and then applied to the
// volume.
void VUXQuilm::comandoFlip()
{
    const QString aparelho = controleExame->projeto ? QString::fromLatin1(controleExame->projeto->aparelho).trimmed()
                                                    : QString();
    // The position of a text is the index the dialog answers with, and it selects the row of eixos
    // below. Reordering the buttons means reordering the rows too.
    const QStringList botoes = {textoIdioma(QStringLiteral("Inverter Horiz. e Vert."), QStringLiteral("Flip Horiz & Vert.")),
                                textoIdioma(QStringLiteral("Inverter Horiz"), QStringLiteral("Flip Horiz.")),
                                textoIdioma(QStringLiteral("Inverter vert"), QStringLiteral("Flip vert.")),
                                textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel"))};
    bool padrao = false;
    const int escolha = perguntarComMarcacao(
        textoIdioma(QStringLiteral("Inverter a imagem?"), QStringLiteral("Flip image?")), botoes,
        textoIdioma(QStringLiteral("Tornar padrão para o aparelho %0"), QStringLiteral("Always use it to open %0 volumes"))
            .replace(QLatin1String("%0"), aparelho),
        QString(), &padrao, true);
    static const int eixos[3][2] = {{1, 2}, {1, 0}, {2, 0}};
    // Cancel is button 3 and a negative answer matches no button; both leave the volume and the
    // stored settings alone, even with the box ticked.
    if (escolha < 0 || escolha > 2)
        return;
    const int eixo1 = eixos[escolha][0];
    const int eixo2 = eixos[escolha][1];
    if (padrao) {
        CParametros* p = CParametros::getInstancia();
        p->mostrarMensagem(textoIdioma(QStringLiteral("Lembre-se que o volume pode já ter sido flipado pelo sistema\n"
                                                      "Neste caso a visualização ficará errada mas ao reabrir é corrigido"),
                                       QStringLiteral("Remember that the volume could already be fliped by the software\n"
                                                      "In this case, the view would look wrong but reopening, it will be "
                                                      "shown correctly")),
                           QStringLiteral("ltr.lembreteflip"));
        consultarMensagens(QStringLiteral("Flip Aparelho %0=%1").arg(aparelho, botoes[escolha]));
        // The scanner name comes from the DICOM header: one safe file-name component.
        const QString pasta = ResolvedorCaminho::resolver(p->caminhoDados(QStringLiteral("filtros/")));
        p->criarPasta(pasta);
        QString erro;
        // The pair is stored as text: the second button, index 1, picks {1, 0} and writes flip as
        // "1/0". A failed write is only logged, and the volume open now is still mirrored.
        if (!gravarIni(pasta + (pasta.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/"))
                           + nomeArquivoSeguro(aparelho) + QStringLiteral(".ini"),
                       [&](QSettings& ini) {
                           ini.beginGroup(QStringLiteral("Config"));
                           ini.setValue(QStringLiteral("flip"), QStringLiteral("%0/%1").arg(eixo1).arg(eixo2));
                           ini.endGroup();
                       },
                       &erro))
            gravarLog(QStringLiteral("Scanner settings not written: ") + erro);
    }
    controleExame->espelharVolume(eixo1, eixo2);
}

void VUXQuilm::comandoAtualizarDicomInfo()
{
    CParametros* p = CParametros::getInstancia();
    const std::unique_ptr<QString> titulo =
        p->traduzir(QStringLiteral("Abrir arquivo Dicom..."), QStringLiteral("msg.abrirDicom"), QString());
    // The filter for all files stands first because DICOM files often carry no extension and would
    // be hidden by the other one.
    const QString arquivo = Perguntador::atual()->arquivoAbrir(this, *titulo, QString(),
                                                               QStringLiteral("All files (*);;DICOM (*.dcm *.dcm)"));
    if (arquivo.isEmpty())
        return;
    CDicomInfoPST* info = build->getDicomInfo();
    const QFileInfo fi(arquivo);
    // Folder and name go in separately, the folder with a closing slash that absolutePath leaves
    // out: "/d/im/a.dcm" is passed as "/d/im/" and "a.dcm". The header is read before salvarXml,
    // which writes what the same object holds, and the study is saved last.
    info->lerCabecalhoDicom(fi.absolutePath() + QLatin1Char('/'), fi.fileName());
    info->salvarXml(controleExame->pastaProjeto + QStringLiteral("/dicom.xml"));
    salvar();
}

void VUXQuilm::comandoJanelaInicio()
{
    // The pointer travels as a plain void*, so no type is checked on the way: the receiver has to
    // cast it back to the very type of build. Nothing is handed over for deletion.
    abrirJanelaRegistrada(QStringLiteral("frmInicio"), this, QVariant::fromValue(static_cast<void*>(build)));
}
