// The start window's message poll and language switch.
//
// The poll runs once, 2500 ms after the window is built: it asks again for a data download
// that did not finish at the last start, then asks the data server for messages of this
// installation without waiting for the answer (the reply arrives through the event loop and
// gives up after the HTTP time-out). A reply marked "you got mail!" puts the messages entry
// at the top of the recent tiles and a notice in the tray; the reply's update commands are
// obeyed only when it came over HTTPS from a configured server (processarComandoServidor).
//
// The language switch stores the chosen language and asks the user to reopen the program:
// the windows are translated while they are built.
#include "CfrmInicio.h"

#include "Atualizacao.h"
#include "CAmbienteAtualizacao.h"
#include "CListaTraducoes.h"
#include "CParametros.h"
#include "CServidores.h"
#include "Http.h"
#include "IEventListener.h"
#include "IconesTavuko.h"
#include "Perguntador.h"
#include "TabelaTraducao.h"
#include "ui_CfrmInicio.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTime>
#include <QUrl>

namespace {

QString codificar(const QString& valor) { return QString::fromLatin1(QUrl::toPercentEncoding(valor)); }

// The poll's address on the data server (empty when no data server is set).
QString urlMensagens()
{
    const QString base = CServidores::urlBaseDados();
    if (base.isEmpty())
        return QString();
    return base
           + QStringLiteral("Mensagens.aspx?maquinaSerial=%1&s=%2&pk=%3&vs=%4")
                 .arg(codificar(CServidores::identificadorMaquina()), QString::number(CServidores::codigoProduto()),
                      codificar(QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zz"))),
                      codificar(QCoreApplication::applicationVersion()));
}

} // namespace

void CfrmInicio::procurarMensagens()
{
    CParametros* p = CParametros::getInstancia();
    // 1. A data download that did not finish at the last start.
    if (p->lerValor(QStringLiteral("tryDownload")) == QLatin1String("S")) {
        const QMessageBox::StandardButton r = Perguntador::atual()->pergunta(
            nullptr, QGuiApplication::applicationName(),
            textoIdioma(QStringLiteral("Houve um erro ao baixar os arquivos de dados! Tentar novamente?\n"),
                        QStringLiteral("An error occurred trying to download data files, try again?\n")),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (r == QMessageBox::Yes)
            p->gravarValor(QStringLiteral("tryDownload"), QString(), true);
    }
    // 2. - 3. No data server set: offline, nothing to ask.
    const QString url = urlMensagens();
    if (url.isEmpty())
        return;
    // 4. The answer comes later, through the event loop. A server that never answers, or
    // never stops answering, or answers with a compressed or endless body: the request ends
    // at its deadline or its memory limit, and the window never waited for it.
    requisicaoAssincrona(url, this, [this](const QByteArray& corpo, const QUrl& endereco, const CUrlDownload::Relatorio& r) {
        // Why a poll failed goes to the log only: the window shows nothing of it.
        if (r.falha != CUrlDownload::Nenhuma)
            gravarLog(QStringLiteral("Mensagens: ") + textoFalhaHttp(r));
        replyFinished(corpo, endereco);
    });
}

void CfrmInicio::replyFinished(const QByteArray& corpo, const QUrl& endereco)
{
    // 1. An error (no network, refused, time-out, an error or redirect status, a body past
    // the memory limit) came as an empty body.
    const QString texto = QString::fromUtf8(corpo);
    // 2.
    if (texto.contains(QLatin1String("you got mail!"), Qt::CaseInsensitive)) {
        if (IEventListener* ouvinte = CParametros::getInstancia()->janelaPrincipal)
            ouvinte->mensagemTrayIcon(QStringLiteral("VUX Software"), QStringLiteral("Voce tem mensagens nao lidas!"),
                                      QStringLiteral("ltr.gotMail"));
        auto* item = new QListWidgetItem(
            textoIdioma(QStringLiteral("Você possui mensagens não lidas!"), QStringLiteral("You have unread messages!"))
            + QLatin1Char('\n')
            + textoIdioma(QStringLiteral("Duplo clique aqui para abrir"), QStringLiteral("Double-click here to open")));
        // The tile is known by its marker, whatever language its tool tip shows.
        item->setData(Qt::StatusTipRole, QStringLiteral("Ler Mensagens"));
        item->setToolTip(textoIdioma(QStringLiteral("Ler Mensagens"), QStringLiteral("Read messages")));
        item->setIcon(iconeTavuko(QStringLiteral(":/img/img/Logovux.png")));
        item->setForeground(QBrush(Qt::white));
        ui->lstRecentes->insertItem(0, item);
    }
    // 3. Update commands only count from a reply that came over HTTPS from a configured
    // server; the reply's own address says where it came from.
    processarComandoServidor(texto, endereco);
}

namespace {

// The program ends as the user's close ends it (a modified study is offered for saving), and
// what it asks then is in the language its windows show: the language chosen, already in the
// settings, takes effect when it starts again. Afterwards (should the user stay) the choice
// is kept for whatever writes the settings later. Both are copies: the caller passes the
// setting itself, which is changed in between.
void encerrarNoIdiomaAtual(const QString atual, const QString escolhido)
{
    CParametros* p = CParametros::getInstancia();
    p->idioma = atual;
    CAmbienteAtualizacao::encerrarAplicacao(0);
    p->idioma = escolhido;
}

} // namespace

void CfrmInicio::changeToEnglish()
{
    CParametros* p = CParametros::getInstancia();
    const QString app = QCoreApplication::applicationName();
    // 1.
    const int escolha = Perguntador::atual()->escolha(QMessageBox::Question, this, app,
                                                      QStringLiteral("Select language/Selecione seu idioma"),
                                                      {QStringLiteral("English"), QString::fromUtf8("Português")}, 0);
    if (escolha < 0)
        return;   // closed without a choice: nothing changes
    const QString anterior = p->idioma;
    // 2.
    if (escolha == 1) {
        p->idioma = QStringLiteral("pt-br");
        if (!p->salvar()) {
            p->mostrarMensagem(QString::fromUtf8("Não foi possível gravar a configuração em ") + p->arquivoIni);
            return;
        }
        p->mostrarMensagem(QStringLiteral("Reabra ") + app + QString::fromUtf8(" para aplicar a versão em português!"));
        encerrarNoIdiomaAtual(anterior, p->idioma);
        return;
    }
    // 3. English.
    p->idioma = QStringLiteral("en-us");
    if (!p->salvar()) {
        p->mostrarMensagem(QStringLiteral("The settings could not be written to ") + p->arquivoIni);
        return;
    }
    const QString caminho = caminhoTabelaTraducao();
    CListaTraducoes* tabela = p->getTraducoes();
    auto sondar = [&] {
        return *buscarTraducao(tabela, QStringLiteral("ltr.excluir"), QStringLiteral("nonono"), QString());
    };
    // A downloaded table is read when there is one; the English table built into the
    // program serves where it is missing or lacks a text.
    if (!QFileInfo::exists(caminho))
        baixarTraducao();
    lerTraducaoXml(tabela, QFile::encodeName(caminho));
    acrescentarTraducaoEmbutida(tabela);
    if (sondar() == QLatin1String("nonono")) {
        baixarTraducao();
        lerTraducaoXml(tabela, QFile::encodeName(caminho));
        acrescentarTraducaoEmbutida(tabela);
        if (sondar() == QLatin1String("nonono")) {
            p->mostrarMensagem(
                QStringLiteral("Translation file not found! Check your internet connection or firewall rules!"));
            return;
        }
    }
    p->mostrarMensagem(QStringLiteral("Reopen ") + app + QStringLiteral(" to apply English version!"));
    encerrarNoIdiomaAtual(anterior, p->idioma);
}
