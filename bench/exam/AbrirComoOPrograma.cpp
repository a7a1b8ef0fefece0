/*
 * Opens studies without a window and reports the memory the process uses. prepararAmbiente comes
 * first, since it installs the asker that answers questions and loads the settings that abrir
 * works with. abrir turns a path into a kind number and the path to open, makes a new controller
 * current and either hands it over or puts the previous one back. The controller it returns can
 * then go to criarElementosDoPlano. The memory figures come from the kernel's status file and can
 * be read at any time.
 */
#include "AbrirComoOPrograma.h"

#include "CAplicacao3d.h"
#include "CAtor.h"
#include "CBuildPST.h"
#include "CDadosAtor.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CTemplate.h"
#include "CodecNomesArquivo.h"
#include "LeituraDicom.h"
#include "Perguntador.h"
#include "views/ModoAbertura.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>


namespace sonda {

namespace {

// Takes every question's default answer; the caller reports failures itself.
class PerguntadorSemJanela : public Perguntador
{
public:
    QMessageBox::StandardButton mensagem(QMessageBox::Icon, QWidget*, const QString&, const QString&,
                                         QMessageBox::StandardButtons botoes,
                                         QMessageBox::StandardButton padrao) override
    {
        // The caller's default wins; without one the answer is Ok if that button is offered,
        // otherwise Yes.
        if (padrao != QMessageBox::NoButton)
            return padrao;
        return (botoes & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    }
    int escolha(QMessageBox::Icon, QWidget*, const QString&, const QString&, const QStringList&, int) override
    {
        return -1;   // the box closed: the program's own choice stands
    }
    QString item(QWidget*, const QString&, const QString&, const QStringList& itens, int atual, bool,
                 bool* ok) override
    {
        if (ok)
            *ok = true;
        // value gives an empty string when atual is outside the list, and ok is still true then.
        return itens.value(atual);
    }
};

// The kind of study the main window gives for what was picked.
int tipoExamePorCaminho(const QString& caminho, QString* aberto)
{
    *aberto = caminho;
    const QFileInfo info(caminho);
    if (info.isDir())
        return 0;
    // Lower case makes SCAN.TIF count as tif. The suffix decides before the content is looked at,
    // so a .raw file is not probed as DICOM.
    const QString ext = info.suffix().toLower();
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return 1;
    if (ext == QLatin1String("bmp"))
        return 2;
    if (ext == QLatin1String("raw"))
        return 4;
    if (ext == QLatin1String("vol"))
        return 5;
    if (ext == QLatin1String("nrrd"))
        return 6;
    if (ext == QLatin1String("dvux") || ext == QLatin1String("dfx"))
        return 0;
    if (!podeLerDicomDireto(QFile::encodeName(caminho).constData())) {
        // A file that is no DICOM file at all is refused by its own name; one the direct
        // read cannot decode opens with its folder.
        if (!motivoNaoDicom(caminho).isEmpty())
            return 0;
        *aberto = info.absolutePath();
        // Here the folder is opened instead of the picked file: /x/IM5 becomes /x.
        return 3;
    }
    return 0;
}

long lerStatus(const char* chave)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // The key carries its colon, so it cannot match a longer field name. From "VmRSS:   2048 kB"
    // the text after the key is trimmed and cut at the first space, giving 2048. A missing field
    // gives 0, like an unreadable file.
    for (const QByteArray& l : linhas)
        if (l.startsWith(chave))
            return l.mid(int(qstrlen(chave))).trimmed().split(' ').first().toLong();
    return 0;
}

} // namespace

void prepararAmbiente(const char* programa)
{
    // As the program: a write past a file-size limit fails (and its temporary file is
    // removed) instead of ending the process.
    CAplicacao3d::prepararProcesso();
    instalarCodecNomesArquivo();
    // Static because the installed pointer is used after this function returns.
    static PerguntadorSemJanela perguntador;
    Perguntador::instalar(&perguntador);
    CParametros* p = CParametros::getInstancia();
    // A name set by the caller is kept. It has to be settled before carregarIni, as the settings
    // file is named after it, by default Tavuko.ini.
    if (p->nomeArquivos.isEmpty())
        p->nomeArquivos = QStringLiteral("Tavuko");
    p->carregarIni((p->nomeArquivos + QStringLiteral(".ini")).toLatin1(), {QString::fromLocal8Bit(programa)});
}

std::unique_ptr<CControleExame> abrir(const QString& caminho, QString* erro)
{
    QString aberto;
    const int tipo = tipoExamePorCaminho(caminho, &aberto);
    auto controle = std::make_unique<CControleExame>();
    CParametros* p = CParametros::getInstancia();
    CControleExame* anterior = p->controleExame;
    // Made current before the open, with the previous controller remembered for the failure path.
    ExameAberto::definir(controle.get());
    controle->tipoExame = tipo;
    controle->modoAbertura = ModoAbertura::Volume;
    if (!controle->abrirExame(QFile::encodeName(aberto).constData(), 0)) {
        // An empty erroLeitura after a failed open is reported as a cancel.
        if (erro)
            *erro = controle->erroLeitura.isEmpty() ? QStringLiteral("cancelled") : controle->erroLeitura;
        // Done before the return destroys controle, so the current controller is not left pointing
        // at a freed one.
        ExameAberto::definir(anterior);
        return nullptr;
    }
    p->gravarValor(QStringLiteral("UltimoAberto"), QString(), true);
    return controle;
}

void criarElementosDoPlano(CControleExame* controle)
{
    // Does nothing without a controller, a project or an actor list. Elements are appended with no
    // check for existing ones, so a second call adds a second set.
    if (!controle || !controle->dadosProjeto || !controle->listaAtores)
        return;
    for (const CFases* fase : *controle->dadosProjeto->getFases()) {
        for (const CDadosAtor* dados : fase->atores) {
            if (dados->pontos.isEmpty())
                continue;
            auto* e = new CAtor;
            *e->nome = dados->nome;
            e->lado = dados->lado;
            e->fase = fase->numero;
            e->curva = new CTemplate;
            e->curva->fechado = dados->fechado;
            for (const CPonto3d& p : dados->pontos)
                e->curva->adicionarItem(0, p.x, p.y, p.z);
            controle->listaAtores->adicionar(e);
        }
    }
}

QString classificacao(const QString& caminho)
{
    const QFileInfo info(caminho);
    if (info.isDir())
        return classificarPastaDicom(caminho);
    const QString ext = info.suffix().toLower();
    static const QStringList volumes = {"dvux", "dfx", "raw", "vol", "nrrd", "tif", "tiff", "bmp"};
    if (volumes.contains(ext))
        return QString();
    // As in abrir, a file the direct read cannot decode stands for its folder.
    return podeLerDicomDireto(QFile::encodeName(caminho).constData()) ? classificarPastaDicom(caminho)
                                                                       : classificarPastaDicom(info.absolutePath());
}

double rssAtualMb()
{
    // The kernel gives kB, so 524288 becomes 512.0 MiB; 0 means that the figure could not be read.
    return lerStatus("VmRSS:") / 1024.0;
}

double picoRssMb()
{
    return lerStatus("VmHWM:") / 1024.0;
}

void zerarPico()
{
    // Writing 5 sets VmHWM back to the current resident size. The write is buffered and reaches
    // the kernel when f closes at the end of the function.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace sonda
