/*
 * Asks the user whether a picture of the screen may go to support, uploads it and hands the
 * server's reply on to the browser. The capture and the upload are linked through a file, not
 * through memory: capturarTelas writes tela1.jpg into the support folder and sendfile reads it
 * back. The trimmed reply to the upload becomes the tela value of the support page's address.
 * While the request waits, enviando is true; it keeps a second upload from starting and makes
 * cancelar stop the request instead of closing the window. Building the window captures nothing,
 * so solicitarSuporte has to be called after the constructor.
 */
#include "CfrmSuporte.h"
#include "ArquivoGravacao.h"
#include "ArquivoMantido.h"

#include "CParametros.h"
#include "CServidores.h"
#include "Http.h"
#include "RegistroJanelas.h"
#include "VUXQuilm.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// Encodes the text as UTF-8 with reserved characters escaped, so a value cannot end its own
// parameter or start another: "a&b=c" becomes "a%26b%3Dc".
QByteArray codificado(const QString& valor) { return QUrl::toPercentEncoding(valor); }

} // namespace

// The request kind is kept because sendfile passes it to the support page later. Here it picks the
// title: 3 reports a problem, every other value asks for support.
CfrmSuporte::CfrmSuporte(QWidget* pai, int tipoPedido) : QDialog(pai), tipo(tipoPedido)
{
    setObjectName(QStringLiteral("frmSuporte"));
    setWindowTitle(tipo == 3 ? textoIdioma(QStringLiteral("Relatar um problema"), QStringLiteral("Report a problem"))
                             : textoIdioma(QStringLiteral("Solicitar Suporte"), QStringLiteral("Request support")));
    auto* layout = new QVBoxLayout(this);
    auto* pergunta = new QLabel(textoIdioma(QStringLiteral("Esta imagem da tela será enviada ao suporte. Enviar?"),
                                            QStringLiteral("This picture of the screen will be sent to support. Send it?")),
                                this);
    pergunta->setObjectName(QStringLiteral("lblPergunta"));
    lblImagem = new QLabel(this);
    lblImagem->setObjectName(QStringLiteral("lblImagem"));
    lblImagem->setAlignment(Qt::AlignCenter);
    // The same 480 by 270 box that solicitarSuporte scales the picture into, so the preview fits
    // the label at its smallest size.
    lblImagem->setMinimumSize(480, 270);
    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    btnEnviar = new QPushButton(textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")), this);
    btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
    btnEnviar->setDefault(true);
    btnCancelar = new QPushButton(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto* botoes = new QHBoxLayout();
    botoes->addStretch();
    botoes->addWidget(btnEnviar);
    botoes->addWidget(btnCancelar);
    layout->addWidget(pergunta);
    layout->addWidget(lblImagem, 1);
    layout->addWidget(lblEstado);
    layout->addLayout(botoes);
    // Connected by name at run time: renaming a slot still compiles, but the button then does
    // nothing beyond a warning in the log. The bool that sendfile returns is dropped here.
    connect(btnEnviar, SIGNAL(clicked()), this, SLOT(sendfile()));
    connect(btnCancelar, SIGNAL(clicked()), this, SLOT(cancelar()));
}

QString CfrmSuporte::pastaSuporte() { return CParametros::getInstancia()->pastaBase + QStringLiteral("/suporte"); }

// The numbers in the file names follow the screen's place in the list, not the count of files
// written. If the second of three screens fails, the result holds tela1.jpg and tela3.jpg.
QStringList CfrmSuporte::capturarTelas()
{
    const QString pasta = pastaSuporte();
    CParametros::getInstancia()->criarPasta(pasta);
    QDir dir(pasta);
    // entryList returns a finished list, so deleting while walking it skips nothing. The pattern
    // also catches numbers above the present screen count, such as tela3.jpg left from a time with
    // three screens.
    for (const QString& velha : dir.entryList({QStringLiteral("tela*.jpg")}, QDir::Files))
        dir.remove(velha);
    QStringList escritas;
    QScreen* principal = QGuiApplication::primaryScreen();
    if (!principal)
        return escritas;
    // Left edge of the next grab, the sum of the widths already passed: screens 1920 and 1280 wide
    // are grabbed from x = 0 and x = 1920.
    int esquerda = 0;
    const QList<QScreen*> telas = QGuiApplication::screens();
    for (int i = 0; i < telas.size(); ++i) {
        const QSize tamanho = telas[i]->geometry().size();
        const QPixmap figura = principal->grabWindow(0, esquerda, 0, tamanho.width(), tamanho.height());
        // Moved on before the picture is checked, so a screen that fails does not shift the grabs
        // after it.
        esquerda += tamanho.width();
        const QString arquivo = QStringLiteral("%1/tela%2.jpg").arg(pasta).arg(i + 1);
        if (!figura.isNull() && ArquivoGravacao::gravarImagem(figura.toImage(), arquivo, "JPG", 99))
            escritas << arquivo;
    }
    return escritas;
}

// The boundary must be the one announced in the request's Content-Type and must not occur inside
// the picture, or the server would split the body in the wrong place. The empty line after the
// headers of a part marks where its content starts.
QByteArray CfrmSuporte::corpoMultipart(const QByteArray& imagem, const QByteArray& fronteira)
{
    QByteArray corpo;
    corpo += "--" + fronteira + "\r\n";
    corpo += "Content-Disposition: form-data; name=\"name\"\r\n\r\n";
    corpo += "toto\r\n";
    corpo += "--" + fronteira + "\r\n";
    corpo += "Content-Disposition: form-data; name=\"file\"; filename=\"version.txt\"\r\n\r\n";
    corpo += imagem;
    // The line break before the closing boundary belongs to the boundary, not to the picture, so
    // the received file has the same bytes as the one sent.
    corpo += "\r\n--" + fronteira + "--\r\n";
    return corpo;
}

QString CfrmSuporte::enderecoUpload()
{
    const QString base = CServidores::urlBaseDados();
    if (base.isEmpty())
        return QString();
    // The page name is joined directly, so the base address has to end in a slash.
    return base + QStringLiteral("upload.aspx?maquina=")
           + QString::fromLatin1(codificado(CServidores::identificadorMaquina())) + QStringLiteral("&f=novo&t=1");
}

QUrl CfrmSuporte::enderecoPagina(int tipoPedido, const QString& tela)
{
    const QString base = CServidores::urlBaseDados();
    if (base.isEmpty())
        return QUrl();
    const QByteArray consulta = "maquina=" + codificado(CServidores::identificadorMaquina()) + "&s="
                                + QByteArray::number(CServidores::codigoProduto()) + "&tipo="
                                + QByteArray::number(tipoPedido) + "&tela=" + codificado(tela);
    // The query is already encoded and is therefore joined as bytes and parsed as encoded text: a
    // %26 inside a value neither turns into a separator nor is encoded again to %2526.
    return QUrl::fromEncoded(QUrl(base + QStringLiteral("solicitarSuporte.aspx")).toEncoded() + '?' + consulta,
                             QUrl::StrictMode);
}

void CfrmSuporte::solicitarSuporte()
{
    // Captured before show(), so a newly opened window does not appear in its own picture.
    telas = capturarTelas();
    // Loaded back from the file, so the preview is what the disk holds, and a file that cannot be
    // read counts as no picture.
    const QPixmap figura = telas.isEmpty() ? QPixmap() : QPixmap(telas.first());
    if (figura.isNull()) {
        lblImagem->setText(textoIdioma(QStringLiteral("Não foi possível fotografar a tela."),
                                       QStringLiteral("The screen could not be photographed.")));
        btnEnviar->setEnabled(false);
    } else {
        // Scaling affects the preview alone; the upload takes the full file. A 1920 by 1200 screen
        // is shown at 432 by 270.
        lblImagem->setPixmap(figura.scaled(480, 270, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        btnEnviar->setEnabled(true);
    }
    lblEstado->clear();
    show();
    raise();
    activateWindow();
}

bool CfrmSuporte::sendfile()
{
    // The window keeps handling events while the request waits, so this slot can be entered again
    // before the first call has returned.
    if (enviando)
        return false;
    const QString upload = enderecoUpload();
    // Puts the reason both in the window and in a message, and returns false so that a failing
    // step can leave with one statement. The window stays open.
    auto falhar = [this](const QString& texto) {
        lblEstado->setText(texto);
        CParametros::getInstancia()->mostrarMensagem(texto);
        return false;
    };
    if (upload.isEmpty())
        return falhar(textoIdioma(QStringLiteral("Nenhum servidor de suporte configurado: nada foi enviado."),
                                  QStringLiteral("No support server is set: nothing was sent.")));
    // The picture shows the patient's data: it travels only over an encrypted connection.
    if (QUrl(upload).scheme() != QLatin1String("https"))
        return falhar(textoIdioma(QStringLiteral("O servidor de suporte não usa HTTPS: nada foi enviado."),
                                  QStringLiteral("The support server does not use HTTPS: nothing was sent.")));
    QFile arquivo(pastaSuporte() + QStringLiteral("/tela1.jpg"));
    if (!abrirLeituraRegular(arquivo))
        return falhar(textoIdioma(QStringLiteral("A imagem da tela não existe: nada foi enviado."),
                                  QStringLiteral("There is no picture of the screen: nothing was sent.")));
    const QByteArray imagem = arquivo.readAll();
    arquivo.close();
    // A new random boundary for each upload: 6 letters and 32 hexadecimal digits make 38
    // characters, within the 70 that multipart allows, and none of them needs quoting in the
    // header.
    const QByteArray fronteira = "tavuko" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const QByteArray corpo = corpoMultipart(imagem, fronteira);

    enviando = true;
    btnEnviar->setEnabled(false);
    lblEstado->setText(textoIdioma(QStringLiteral("Enviando..."), QStringLiteral("Sending...")));
    // Trimming keeps a line end after the reply out of the page's address, and makes a reply of
    // blanks count as empty.
    const QString resposta =
        requisicaoHttp(upload, QStringLiteral("multipart/form-data; boundary=") + QString::fromLatin1(fronteira), &corpo,
                       true)
            .trimmed();
    // Cleared before the reply is judged, so after a failure the user can send again or close.
    enviando = false;
    btnEnviar->setEnabled(true);
    // An empty reply is a failure of any kind (time-out, refused, error status, cancelled);
    // so is the fixed text of a TLS failure.
    if (resposta.isEmpty() || resposta == QLatin1String(kRespostaErroSsl))
        return falhar(textoIdioma(QStringLiteral("A imagem não foi enviada ao suporte (sem resposta válida de %1)."),
                                  QStringLiteral("The picture was not sent to support (no valid answer from %1)."))
                          .arg(QUrl(upload).host()));
    lblEstado->setText(textoIdioma(QStringLiteral("Imagem enviada."), QStringLiteral("Picture sent.")));
    VUXQuilm::abrirEndereco()(enderecoPagina(tipo, resposta));
    close();
    return true;
}

// During an upload the window must stay, because the waiting sendfile still uses its members.
// Cancelling makes the request return empty, which sendfile reports as a failure; the next click
// on the button closes the window.
void CfrmSuporte::cancelar()
{
    if (enviando) {
        cancelarRequisicoesHttp();
        return;
    }
    close();
}

void registrarJanelaSuporte()
{
    registrarJanela(QStringLiteral("suporte"), [](QWidget* pai, const QVariant& tipo) {
        // One window at a time: a new request takes the open one's place.
        if (pai)
            for (CfrmSuporte* velha : pai->findChildren<CfrmSuporte*>(QString(), Qt::FindDirectChildrenOnly))
                if (!velha->isVisible())
                    velha->deleteLater();
        // Without an argument the request is of kind 2.
        auto* janela = new CfrmSuporte(pai, tipo.isValid() ? tipo.toInt() : 2);
        // The window deletes itself on closing. It is shown without exec(), so the opener returns
        // at once and keeps no pointer to it.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->solicitarSuporte();
    });
}
