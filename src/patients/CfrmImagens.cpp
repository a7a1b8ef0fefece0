#include "CfrmImagens.h"
#include "ArquivoMantido.h"
#include "ui_CfrmImagens.h"

#include "CParametros.h"
#include "Perguntador.h"
#include "TabelaTraducao.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include "ArquivoGravacao.h"

#include <QSaveFile>
#include <QToolButton>
#include <QUrl>

namespace {

// Copies a regular file to `destino` through a file beside it that replaces the target only
// when the copy is whole; a failed copy leaves the old target as it was.
bool copiarInteiro(const QString& origem, const QString& destino)
{
    if (!QFileInfo(origem).isFile())
        return false;
    QFile entrada(origem);
    if (!abrirLeituraRegular(entrada))
        return false;
    ArquivoGravacao saida(destino);
    if (!saida.open(QIODevice::WriteOnly))
        return false;
    QByteArray bloco;
    while (!(bloco = entrada.read(1 << 20)).isEmpty())
        if (saida.write(bloco) != bloco.size())
            return false;   // QSaveFile drops what it wrote
    if (entrada.error() != QFileDevice::NoError)
        return false;
    return saida.commit();
}

// A picture scaled down to the slot's icon size while it is read (a camera photo is never
// held whole); null when the file is missing or not a picture.
QPixmap miniatura(const QString& arquivo, const QSize& tamanho)
{
    QImageReader leitor(arquivo);
    leitor.setAutoTransform(true);
    const QSize original = leitor.size();
    if (original.isValid())
        leitor.setScaledSize(original.scaled(tamanho, Qt::KeepAspectRatio));
    return QPixmap::fromImage(leitor.read());
}

} // namespace

CfrmImagens::CfrmImagens(QWidget* pai) : QDialog(pai), ui(std::make_unique<Ui::frmImagens>())
{
    ui->setupUi(this);
    setAcceptDrops(true);
    for (QToolButton* b : botoesSlots())
        connect(b, &QToolButton::pressed, this, &CfrmImagens::salvaFotos);
    connect(ui->btnOk, &QPushButton::pressed, this, &CfrmImagens::fechar);

    CParametros* p = CParametros::getInstancia();
    p->traduzirControles(this);
    setWindowTitle(*buscarTraducao(p->getTraducoes(), QStringLiteral("Imagens.title"), windowTitle(), QString()));
}

CfrmImagens::~CfrmImagens() = default;

QList<QToolButton*> CfrmImagens::botoesSlots() const
{
    return {ui->btnFfr, ui->btnFs,   ui->btnFpd,  ui->btnSuperior, ui->btnInferior, ui->btnFild, ui->btnFifr,
            ui->btnFile, ui->btnFis, ui->btnFoi, ui->btnSFN,      ui->btnSFS,      ui->btnMX,   ui->btnMD};
}

QString CfrmImagens::nomeSlot(const QWidget* botao)
{
    return botao ? botao->objectName().toLower().remove(QStringLiteral("btn")) : QString();
}

QString CfrmImagens::extensaoSlot(const QString& arquivo)
{
    const QString sufixo = QFileInfo(arquivo).suffix().toLower();
    return sufixo == QLatin1String("jpeg") ? QStringLiteral("jpg") : sufixo;
}

void CfrmImagens::mostrarImagem(QToolButton* botao, const QString& arquivo)
{
    const QPixmap figura = miniatura(arquivo, botao->iconSize());
    botao->setIcon(figura.isNull() ? QIcon() : QIcon(figura));
}

void CfrmImagens::carregaFotos()
{
    CParametros* p = CParametros::getInstancia();
    const QString placeholders = QString::fromStdString(p->caminhoDadosStd("img"));
    const QList<QToolButton*> botoes = botoesSlots();
    const QPointer<CfrmImagens> viva(this);
    for (int i = 0; i < 10 && viva; ++i) {
        QToolButton* b = botoes.at(i);
        const QString slot = nomeSlot(b);
        // The folder is made when a picture is stored (guardarArquivo), not by looking: a
        // study that then fails to open leaves no empty folder beside its input.
        const QString proprio = QStringLiteral("%0%1.jpg").arg(pastaImagens, slot);
        mostrarImagem(b, QFileInfo::exists(proprio) ? proprio : QStringLiteral("%0/%1.jpg").arg(placeholders, slot));
        b->setToolTip(slot);
        // Each picture shows as soon as it is read.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

bool CfrmImagens::guardarArquivo(QToolButton* botao, const QString& arquivo)
{
    const QString slot = nomeSlot(botao);
    const QString extensao = extensaoSlot(arquivo);
    const QString alvo = pastaImagens + slot + (extensao.isEmpty() ? QString() : QLatin1Char('.') + extensao);
    CParametros::getInstancia()->criarPasta(pastaImagens);
    if (!copiarInteiro(arquivo, alvo)) {
        gravarLog(QStringLiteral("%1 -> %2: not copied").arg(arquivo, alvo));
        return false;
    }
    mostrarImagem(botao, alvo);
    if (extensao == QLatin1String("obj") || extensao == QLatin1String("ply")) {
        // The mesh's picture and its placement come along when they are there.
        const QFileInfo malha(arquivo);
        const QString figura = malha.path() + QLatin1Char('/') + malha.completeBaseName() + QStringLiteral(".jpg");
        const QString figuraSlot = pastaImagens + slot + QStringLiteral(".jpg");
        if (QFileInfo::exists(figura) && copiarInteiro(figura, figuraSlot))
            mostrarImagem(botao, figuraSlot);
        if (QFileInfo::exists(arquivo + QStringLiteral(".prop")))
            copiarInteiro(arquivo + QStringLiteral(".prop"), alvo + QStringLiteral(".prop"));
    }
    return true;
}

void CfrmImagens::salvaFotos()
{
    QPointer<QToolButton> botao = qobject_cast<QToolButton*>(sender());
    if (!botao)
        return;
    // The button stays down while the file dialog is up.
    botao->setDown(false);
    const QPointer<CfrmImagens> viva(this);
    const QString arquivo = Perguntador::atual()->arquivoAbrir(
        this, QStringLiteral("Abrir imagem..."), QString(), QStringLiteral("Todos (*);;Imagem (*.jpeg *.jpg)"));
    if (!viva || !botao || arquivo.isEmpty())
        return;
    if (!guardarArquivo(botao, arquivo) && viva)
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("Não foi possível copiar %1 para %2"), QStringLiteral("Could not copy %1 to %2"))
                .arg(arquivo, pastaImagens));
}

void CfrmImagens::fechar()
{
    close();
}

QToolButton* CfrmImagens::botaoEm(const QPoint& ponto) const
{
    for (QToolButton* b : botoesSlots())
        if (b->geometry().adjusted(0, 0, 1, 1).contains(ponto))
            return b;
    return nullptr;
}

void CfrmImagens::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CfrmImagens::dropEvent(QDropEvent* event)
{
    QToolButton* botao = botaoEm(event->pos());
    if (!botao)
        return;
    QStringList falhas;
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString arquivo = url.toLocalFile();
        if (arquivo.isEmpty() || QFileInfo(arquivo).isDir())
            continue;
        if (!guardarArquivo(botao, arquivo))
            falhas << arquivo;
    }
    event->acceptProposedAction();
    if (!falhas.isEmpty())
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("Não foi possível copiar para %1:\n%2"), QStringLiteral("Could not copy into %1:\n%2"))
                .arg(pastaImagens, falhas.join(QLatin1Char('\n'))));
}

void abrirImagensPaciente(QWidget* principal, const QString& pasta)
{
    // On the heap: a main window closed during the modal run takes the dialog with it.
    const QPointer<CfrmImagens> dialogo = new CfrmImagens(principal);
    dialogo->pastaImagens = pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
    dialogo->carregaFotos();
    if (dialogo)
        dialogo->exec();
    delete dialogo.data();
}
