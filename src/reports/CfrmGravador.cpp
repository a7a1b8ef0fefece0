// The publishing window: construction, stored settings, the destination folder, and the
// actions of its buttons.
#include "CfrmGravador.h"
#include "ArquivoIni.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "FuncoesJanela.h"
#include "CProjeto.h"
#include "DadosRelatorio.h"
#include "ExportacaoDicom.h"
#include "GravacaoVolume.h"
#include "IEventListener.h"
#include "PacoteEstudo.h"
#include "Perguntador.h"
#include "Publicacao.h"
#include "ResolvedorCaminho.h"
#include "TabelaTraducao.h"
#include "ui_CfrmGravador.h"
#include "views/CConjuntoCortes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QSettings>

#include <algorithm>

namespace {

CControleExame* exameAberto() { return CParametros::getInstancia()->controleExame; }

// The constructor reads this file and executarGerar writes it; both must go through here to meet
// in the same place.
QString arquivoConfiguracao()
{
    const CParametros* p = CParametros::getInstancia();
    return p->pastaBase + QLatin1Char('/') + p->nomeArquivos + QStringLiteral(".ini");
}

// Ends the compression key in the settings, so each device keeps its own level. Without a project
// it is empty and the plain key is used.
QString aparelhoDe(const CControleExame* c)
{
    return c && c->projeto ? QString::fromLatin1(c->projeto->aparelho).trimmed() : QString();
}

// Callers append "/Volume.dvux" and the like, so trailing separators of both kinds are removed:
// "D:/p//" becomes "D:/p". c must not be null.
QString pastaProjetoSemBarra(const CControleExame* c)
{
    QString p = c->pastaProjeto;
    while (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return p;
}

// Cropping needs both a slice set and a crop box in the open study.
bool cortePossivel(const CControleExame* c) { return c && c->conjuntoCortes && c->conjuntoCortes->caixaRecorte; }

} // namespace

// Builds the form, restores the stored choices and then brings the dependent controls into line
// with them. The window may open without a study, so each use of c is guarded.
CfrmGravador::CfrmGravador(QWidget* pai) : QMainWindow(pai)
{
    CParametros* p = CParametros::getInstancia();
    CControleExame* c = exameAberto();
    // 1. - 2.
    ui = new Ui_frmGravador();
    ui->setupUi(this);
    alargarTextos(this);
    connect(ui->btnCancelar, &QAbstractButton::clicked, this, &CfrmGravador::cancelar);
    // Connected before the settings are read, so that restoring the level also updates the number
    // beside the slider.
    connect(ui->sldCompactacao, &QSlider::valueChanged, this, &CfrmGravador::sldParametros);
    connect(ui->btnGerar, &QAbstractButton::clicked, this, &CfrmGravador::gerar);
    connect(ui->btnCriar, &QAbstractButton::clicked, this, &CfrmGravador::criar);
    connect(ui->btnReverter, &QAbstractButton::clicked, this, &CfrmGravador::exportarParaDicom);
    connect(ui->btnPublicar, &QAbstractButton::clicked, this, &CfrmGravador::publicar);
    // 3. - 5.
    {
        QString problema;
        // A settings file that cannot be read is only logged; it does not keep the window from
        // opening.
        const std::unique_ptr<QSettings> leitura = abrirIniLeitura(arquivoConfiguracao(), &problema);
        if (!problema.isEmpty())
            gravarLog(QStringLiteral("Settings not read: ") + problema);
        QSettings& ini = *leitura;
        // The group, the key spellings and the "S"/"N" values must stay equal to those
        // executarGerar writes, or stored choices are silently lost to the defaults.
        ini.beginGroup(QStringLiteral("CD"));
        ui->txtPasta->setText(ini.value(QStringLiteral("pastaCD"), QStringLiteral("c:/temp/CD/")).toString());
        // Without a study there is no device to look up, and the slider keeps the form's own
        // value.
        if (c)
            ui->sldCompactacao->setValue(ini.value(QStringLiteral("GravarCompactacao") + aparelhoDe(c), 0).toInt());
        ui->chkSeparaPaciente->setChecked(ini.value(QStringLiteral("SeparaPaciente"), QStringLiteral("S")).toString()
                                          == QLatin1String("S"));
        ui->chkSepararDentista->setChecked(ini.value(QStringLiteral("SeparaIndicaco"), QStringLiteral("N")).toString()
                                           == QLatin1String("S"));
    }
    // 6. - 7.
    connect(ui->txtPasta, &QLineEdit::editingFinished, this, QOverload<>::of(&CfrmGravador::atualizar));
    // These boxes signal only real clicks, and the folder field only finished typing. Restoring
    // their values above therefore did not refresh the target path, which is why atualizar is
    // called once by hand below.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui->chkSepararDentista),
                               static_cast<QAbstractButton*>(ui->chkSeparaPaciente),
                               static_cast<QAbstractButton*>(ui->chkOriginal)})
        connect(b, &QAbstractButton::clicked, this, QOverload<>::of(&CfrmGravador::atualizar));
    atualizar(QString());
    // 8.
    p->traduzirControles(this);
    setWindowTitle(textoTraducao(p->idioma, p->getTraducoes(), QStringLiteral("Gravador.title"), windowTitle(),
                                 QString()));
    // 9.
    ui->chkAmbos->setEnabled(c && c->getImagemVolume());
    // Has to follow the atualizar call above, which sets this box by chkOriginal alone and would
    // overwrite the result. For the same reason the writing methods test cortePossivel again
    // instead of relying on the box.
    ui->chkCortar->setEnabled(cortePossivel(c));
    // The slider signals only when its value changes, so a stored level equal to the form's would
    // leave this box unset without this line.
    ui->chkSomenteCompactado->setEnabled(ui->sldCompactacao->value() != 0);
    // 10. - 11.
    if (c && c->projeto) {
        // The whole path where it fits, else its start and end around "…"; whole in the tip.
        const QString caminho = p->caminhoImagensNumerado(quint32(c->projeto->seqAtend));
        ui->lblCodigo->setToolTip(caminho);
        ui->lblCodigo->setText(
            ui->lblCodigo->fontMetrics().elidedText(caminho, Qt::ElideMiddle, ui->lblCodigo->contentsRect().width()));
    }
}

CfrmGravador::~CfrmGravador() { delete ui; }

void CfrmGravador::salvar() {}

void CfrmGravador::cancelar() { close(); }

// Level 0 yields no compressed volume, so asking for the compressed one only makes no sense then.
void CfrmGravador::sldParametros(int valor)
{
    ui->label_3->setText(QString::number(valor));
    ui->chkSomenteCompactado->setEnabled(valor != 0);
}

void CfrmGravador::atualizar() { atualizar(QString()); }

// Recomputes the target folder from the base folder, the two separation boxes and an optional
// subfolder. The label is more than display: criar and exportarParaDicom read the path back from
// it, so they must call this first. Without a project both separations count as off.
void CfrmGravador::atualizar(const QString& subpasta)
{
    const CControleExame* c = exameAberto();
    const CProjeto* pr = c ? c->projeto : nullptr;
    ui->lblLocal->setText(pastaDestinoCopia(ui->txtPasta->text(), pr && ui->chkSepararDentista->isChecked(),
                                            pr ? QString::fromLatin1(pr->indicacao) : QString(),
                                            pr && ui->chkSeparaPaciente->isChecked(),
                                            pr ? QString::fromLatin1(pr->paciente) : QString(), subpasta));
    ui->chkCortar->setEnabled(!ui->chkOriginal->isChecked());
}

void CfrmGravador::mensagem(const QString& texto) { CParametros::getInstancia()->mostrarMensagem(texto); }

// Names the volumes to write, without folder or extension. Level 5 with both images gives Volume,
// VolumeSec, VolumeComp, VolumeSecComp; level 0 gives Volume alone, or with VolumeSec. The list is
// never empty, because "only compressed" counts only above level 0.
QStringList CfrmGravador::volumesAGerar() const
{
    const int nivel = ui->sldCompactacao->value();
    // The box may be checked yet disabled when there is no second image to write, so both states
    // are tested.
    const bool ambos = ui->chkAmbos->isChecked() && ui->chkAmbos->isEnabled();
    QStringList r;
    if (!(ui->chkSomenteCompactado->isChecked() && nivel > 0)) {
        r << QStringLiteral("Volume");
        if (ambos)
            r << QStringLiteral("VolumeSec");
    }
    if (nivel > 0) {
        r << QStringLiteral("VolumeComp");
        if (ambos)
            r << QStringLiteral("VolumeSecComp");
    }
    return r;
}

void CfrmGravador::gerar()
{
    // A direct call has no sender and counts as coming from the window. Any other sender gets the
    // silent form, without questions of success or package.
    const bool pelaJanela = sender() == ui->btnGerar || !sender();
    executarGerar(pelaJanela);
}

// Runs the steps in a chain: make sure the volume exists, prepare the archiver, run it, then put
// the package in place. Each step reports through the same erro, so the one message at the end
// tells the reason of whichever step stopped. c must not be null.
bool CfrmGravador::gerarPacote(CControleExame* c)
{
    const QString paciente = c->projeto ? QString::fromLatin1(c->projeto->paciente).trimmed() : QString();
    const QString pacote = caminhoPacoteTzip(c->pastaProjeto, paciente);
    QString erro;
    if (garantirVolumePacote(c, &erro)) {
        // The process comes back not yet started, or null when it could not be prepared.
        if (QProcess* processo = gerarTzip(this, c->pastaProjeto, paciente, &erro)) {
            processo->start();
            // The outcome is handed on to concluirTzip even when the archiver failed, so that the
            // closing step runs either way.
            const bool ok = aguardarArquivador(processo, this, textoIdioma(QStringLiteral("Gerando o tzip..."),
                                                                           QStringLiteral("Generating the tzip...")),
                                               &erro);
            // The package is replaced only now, and only when the tool succeeded.
            const bool feito = concluirTzip(processo, ok, &erro);
            processo->deleteLater();
            if (feito)
                return true;
        }
    }
    mensagem(textoIdioma(QStringLiteral("O arquivo %1 não foi gerado: %2"), QStringLiteral("File %1 was not generated: %2"))
                 .arg(pacote, erro));
    return false;
}

// Writes the chosen volumes with their side files and stores the settings. pelaJanela turns on the
// package and the closing message; criar passes false to refresh the files without them. True is
// returned only when the volumes were written and nothing failed; the package-only choice ends in
// false even after a good package.
bool CfrmGravador::executarGerar(bool pelaJanela)
{
    CControleExame* c = exameAberto();
    if (!c)
        return false;
    const QString pasta = pastaProjetoSemBarra(c);
    const QString titulo = textoIdioma(QStringLiteral("Gerar"), QStringLiteral("Generate"));
    // 2. Only the package.
    if (ui->chkSomenteTzip->isChecked()) {
        if (pelaJanela && gerarPacote(c))
            Perguntador::atual()->informacao(this, titulo,
                                             textoIdioma(QStringLiteral("O arquivo .tzip foi gerado!"),
                                                         QStringLiteral("File .tzip was generated!")));
        return false;
    }
    const QStringList volumes = volumesAGerar();
    // 3. The full-quality volume is replaced only when a new one is written; the old one
    // stays until the new one is complete.
    const QString volumePrincipal = pasta + QStringLiteral("/Volume.dvux");
    // Only the full volume is asked about; the other files are replaced without a question.
    // Anything but Yes ends the method before the first write, so compressed volumes and settings
    // are left as they were too.
    if (volumes.contains(QStringLiteral("Volume")) && QFileInfo::exists(volumePrincipal)) {
        const auto r = Perguntador::atual()->pergunta(
            this, QGuiApplication::applicationDisplayName(),
            textoIdioma(QStringLiteral("O arquivo já existe, sobrepor?"), QStringLiteral("File exists, overwrite?")),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (r != QMessageBox::Yes)
            return false;
    }
    // 4. - 5.
    QDir().mkpath(pasta);
    const int nivel = ui->sldCompactacao->value();
    const bool original = ui->chkOriginal->isChecked();
    // All three must hold: a box checked earlier may since have been disabled by chkOriginal, and
    // the crop box may be missing.
    const bool cortar = ui->chkCortar->isChecked() && ui->chkCortar->isEnabled() && cortePossivel(c);
    const CProjeto* pr = c->projeto;
    // A failure does not stop the loop, so the message can list all of them together. A volume
    // whose side file failed goes into falhas and not into escritos.
    QStringList falhas, escritos;
    for (const QString& radical : volumes) {
        // The two-argument form replaces both places in one pass, so a percent sign in the folder
        // name is not taken for a place marker.
        const QString nome = QStringLiteral("%0/%1.dvux").arg(pasta, radical);
        // Image and level are read from the name: "VolumeSec" is the second image at level 0,
        // "VolumeComp" the first at the slider's level, and "VolumeSecComp" the second at that
        // level. volumesAGerar must keep to this naming.
        const bool segundo = radical.startsWith(QLatin1String("VolumeSec"));
        const int n = radical.endsWith(QLatin1String("Comp")) ? nivel : 0;
        if (!c->salvarVolume(QFile::encodeName(nome).constData(), n, original, cortar, segundo ? 2 : 0)) {
            // The volume writer's own explanation is preferred; the bare file name stands in when
            // it gave none.
            falhas << (ultimaFalhaVolume().isEmpty() ? nome : ultimaFalhaVolume());
            continue;
        }
        // The side file follows its volume, and only a volume that was written.
        if (!gravarArquivoDef(nome, pr ? pr->angx : 0.0, pr ? pr->angy : 0.0, pr ? pr->angz : 0.0, 0, original, cortar))
            falhas << nome + QStringLiteral(".def");
        else
            escritos << QFileInfo(nome).fileName();
    }
    // 6.
    const QString dicomXml = pasta + QStringLiteral("/dicom.xml");
    // An existing dicom.xml is kept; only a missing one is written.
    if (!QFileInfo::exists(ResolvedorCaminho::resolver(dicomXml)) && !gravarDicomXmlExame(dicomXml))
        falhas << dicomXml;
    // 7.
    {
        QString erro;
        // Stored even when a volume failed, as the check on falhas comes later. A settings failure
        // is merely logged and does not spoil the result.
        if (!gravarIni(arquivoConfiguracao(), [&](QSettings& ini) {
                ini.beginGroup(QStringLiteral("CD"));
                ini.setValue(QStringLiteral("pastaCD"), ui->txtPasta->text());
                ini.setValue(QStringLiteral("GravarCompactacao") + aparelhoDe(c), nivel);
                ini.setValue(QStringLiteral("SeparaPaciente"), ui->chkSeparaPaciente->isChecked() ? "S" : "N");
                ini.setValue(QStringLiteral("SeparaIndicaco"), ui->chkSepararDentista->isChecked() ? "S" : "N");
            }, &erro))
            gravarLog(QStringLiteral("Settings not written: ") + erro);
    }
    if (!falhas.isEmpty()) {
        mensagem(textoIdioma(QStringLiteral("Não foi possível gravar:\n%1"), QStringLiteral("Could not write:\n%1"))
                     .arg(falhas.join(QLatin1Char('\n'))));
        return false;
    }
    // 8.
    if (pelaJanela) {
        // Packed after the volumes, so the package can take up the fresh ones. gerarPacote has
        // already shown its own message when it fails.
        if (ui->chkGeraTZIP->isChecked() && !gerarPacote(c))
            return false;
        // Names just the first file written: "Volume.dvux" normally, "VolumeComp.dvux" when only
        // compressed volumes were asked for.
        const QString nome = escritos.value(0, QStringLiteral("Volume.dvux"));
        Perguntador::atual()->informacao(this, titulo,
                                         textoIdioma(QStringLiteral("O arquivo %1 foi gerado!"),
                                                     QStringLiteral("File %1 was generated!"))
                                             .arg(nome));
    }
    return true;
}

// Makes a copy of the study in a new folder: refresh the volumes, find a free folder, copy, then
// offer to burn and to open it. The result of the first step is ignored on purpose of the flow:
// the copy goes on with whatever files the project folder holds.
void CfrmGravador::criar()
{
    CControleExame* c = exameAberto();
    if (!c)
        return;
    // 1. Fresh volume files; a declined question keeps those the folder holds.
    executarGerar(false);
    // 2. - 3. A folder of its own: never one that holds an older copy.
    const QString destino = escolherPastaCopia([this](const QString& subpasta) {
        // Turns a candidate subfolder into a full path by writing it to the label and reading it
        // back, so the label changes with each attempt. That is why it is put back when no folder
        // is free and set to the chosen path otherwise.
        atualizar(subpasta);
        return ui->lblLocal->text();
    });
    if (destino.isEmpty()) {
        atualizar(QString());
        mensagem(textoIdioma(QStringLiteral("Já existem dez cópias em %1; escolha outra pasta destino."),
                             QStringLiteral("There are ten copies in %1 already; choose another target folder."))
                     .arg(ui->lblLocal->text()));
        return;
    }
    ui->lblLocal->setText(destino);
    if (!QDir().mkpath(destino)) {
        mensagem(textoIdioma(QStringLiteral("Não foi possível criar a pasta %1"), QStringLiteral("Could not create the folder %1"))
                     .arg(destino));
        return;
    }
    // The names below are appended directly and need exactly one separator before them.
    const QString base = destino.endsWith(QLatin1Char('/')) ? destino : destino + QLatin1Char('/');
    // Collects failures without stopping, so one bad file does not keep the rest from being copied
    // and the user sees the whole list.
    QStringList falhas;
    // 4.
    if (ui->chkPastaDicom->isChecked() && !c->pastaExame.isEmpty()
        && !copiarCaminho(c->pastaExame, base + QStringLiteral("DICOM")))
        falhas << base + QStringLiteral("DICOM");
    // 5. A missing source is passed over; a file that was there and did not copy is told.
    for (const ArquivoCopia& a : arquivosCopia(pastaProjetoSemBarra(c), ui->sldCompactacao->value())) {
        const QString origem = ResolvedorCaminho::resolver(a.origem);
        if (!QFileInfo(origem).isFile())
            continue;
        if (!copiarCaminho(origem, base + a.nome))
            falhas << base + a.nome;
    }
    // Returning here keeps an incomplete copy from being burned or offered for opening.
    if (!falhas.isEmpty()) {
        mensagem(textoIdioma(QStringLiteral("A cópia está incompleta; não foram copiados:\n%1"),
                             QStringLiteral("The copy is incomplete; not copied:\n%1"))
                     .arg(falhas.join(QLatin1Char('\n'))));
        return;
    }
    // 6.
    if (ui->chkPrepararCD->isChecked()) {
        // Not waited for: the question below appears while the burning program starts. The process
        // object belongs to this window, and Qt kills a process still running when its QProcess is
        // destroyed. The arguments go as a list, so spaces in the folder need no quoting.
        auto* gravador = new QProcess(this);
        gravador->start(QCoreApplication::applicationDirPath() + QStringLiteral("/TavuReport.exe"),
                        {QStringLiteral("burn"), destino});
    }
    // 7.
    const auto r = Perguntador::atual()->pergunta(
        this, textoIdioma(QStringLiteral("Abrir"), QStringLiteral("Open")),
        textoIdioma(QStringLiteral("Abrir a pasta gerada?"), QStringLiteral("Open the generated folder?")),
        QMessageBox::Yes | QMessageBox::No);
    if (r == QMessageBox::Yes && c->ouvinte)
        c->ouvinte->reabrir(QFile::encodeName(destino).constData());
}

// Writes the chosen outputs in a fixed order: the published files, the DFX volume, the zipped
// DICOM folder. Each stage runs only while falhas is empty, so the first stage to fail skips the
// later ones and leads to the single message at the end. The last lines close the progress box for
// runs in which no message did so, such as a DFX volume written without trouble.
void CfrmGravador::publicar()
{
    CControleExame* c = exameAberto();
    if (!c)
        return;
    CParametros* p = CParametros::getInstancia();
    // The drawing progress of the volume writes is closed before anything is said: a box
    // left over the modal message would take the input.
    const auto dizer = [c, p](const QString& texto) {
        if (c->dialogoProgresso)
            c->dialogoProgresso->close();
        p->mostrarMensagem(texto);
    };
    // 1.
    if (c->modificado) {
        p->mostrarMensagem(textoIdioma(QStringLiteral("Salve o paciente antes de publicar"),
                                       QStringLiteral("Save the project before publishing")));
        return;
    }
    // 2.
    const QString n = p->caminhoImagensNumerado(quint32(c->projeto ? c->projeto->seqAtend : 0));
    const int nivel = ui->sldCompactacao->value();
    const bool original = ui->chkOriginal->isChecked();
    const bool cortar = ui->chkCortar->isChecked() && ui->chkCortar->isEnabled() && cortePossivel(c);
    QStringList falhas;
    // A folder that cannot be made counts as a failure, which skips the stages and goes straight
    // to the message.
    if (!QDir().mkpath(n))
        falhas << n;
    // 3.
    if (falhas.isEmpty() && ui->chkPublicar->isChecked()) {
        // The files go beside the numbered folder, named after it: the message names them.
        QStringList gravados;
        // Both files are attempted even if the first one fails.
        for (const char* ext : {".dvux", ".dfx"}) {
            if (c->salvarVolume(QFile::encodeName(n + QLatin1String(ext)).constData(), nivel, original, cortar, 0))
                gravados << n + QLatin1String(ext);
            else
                falhas << n + QLatin1String(ext);
        }
        for (const ArquivoCopia& a : arquivosPublicacao(pastaProjetoSemBarra(c))) {
            const QString origem = ResolvedorCaminho::resolver(a.origem);
            if (!QFileInfo(origem).isFile())
                continue;
            // A source that does not exist is passed over above, so only a copy that went wrong
            // makes publishing fail.
            if (copiarSubstituindo(origem, n + a.nome))
                gravados << n + a.nome;
            else
                falhas << n + a.nome;
        }
        if (falhas.isEmpty())
            dizer(textoIdioma(QStringLiteral("Publicado; arquivos gravados:\n%1"), QStringLiteral("Published; files written:\n%1"))
                      .arg(gravados.join(QLatin1Char('\n'))));
    }
    // 4.
    if (falhas.isEmpty() && ui->chkDFXImagens->isChecked()) {
        // The level is part of the name: level 5 gives "Volume-5.dfx" in the project folder, so
        // files of different levels lie side by side.
        const QString dfx = QStringLiteral("%0/%1-%2.dfx").arg(pastaProjetoSemBarra(c), QStringLiteral("Volume")).arg(nivel);
        if (!c->salvarVolume(QFile::encodeName(dfx).constData(), nivel, original, cortar, 0))
            falhas << (ultimaFalhaVolume().isEmpty() ? dfx : ultimaFalhaVolume());
    }
    // 5.
    if (falhas.isEmpty() && ui->chkZipDicom->isChecked()) {
        // The chosen text follows the number directly: a path ending in "12" with "A" selected
        // gives "12A.zip" beside the folder.
        const QString zip = n + ui->cmbComplemento->currentText() + QStringLiteral(".zip");
        QString erro;
        if (compactarPastaZip(c->pastaExame, zip, this, &erro))
            dizer(textoIdioma(QStringLiteral("Gerado "), QStringLiteral("Generated ")) + zip);
        else
            falhas << zip + QStringLiteral(" (") + erro + QLatin1Char(')');
    }
    if (!falhas.isEmpty())
        dizer(textoIdioma(QStringLiteral("A publicação falhou; não foram gravados:\n%1"),
                          QStringLiteral("Publishing failed; not written:\n%1"))
                  .arg(falhas.join(QLatin1Char('\n'))));
    // 6.
    if (c->dialogoProgresso)
        c->dialogoProgresso->close();
}

// Writes the current image as a DICOM series below the copy target. The target is first recomputed
// without a subfolder, since criar may have left the path of its last copy in the label.
void CfrmGravador::exportarParaDicom()
{
    CControleExame* c = exameAberto();
    if (!c)
        return;
    // 1. - 2.
    atualizar(QString());
    const QString alvo = pastaReversao(ui->lblLocal->text());
    // Only the parent folders are made here: for "D:/cd/serie" that is "D:/cd". A path without a
    // slash, or with its only slash at the start, has no parent to create.
    const int barra = alvo.lastIndexOf(QLatin1Char('/'));
    if (barra > 0)
        QDir().mkpath(alvo.left(barra));
    // 3.
    const ResultadoExportacao r =
        exportarSerieDicom(c->getImagemAtual(), QFile::encodeName(alvo).constData(), ui->chkCopiarDICOMINFO->isChecked(), true);
    // The general error is shown when there is one; otherwise the message is built from the
    // failures kept in the result.
    if (!r.ok())
        mensagem(textoIdioma(QStringLiteral("A série DICOM não foi gravada em %1: %2"),
                             QStringLiteral("The DICOM series was not written into %1: %2"))
                     .arg(alvo, r.erro.isEmpty() ? mensagemFalhasExportacao(r) : r.erro));
}
