// Messages to the user: tray notifications (with the log panel and the log file where the
// desktop has no system tray), the click on a notification, the system-log switch and
// the update check of the help menu. The warning box, the log panel and the diagnostic
// box are in VUXQuilmOuvinte.cpp.
#include "VUXQuilm.h"

#include "Atualizacao.h"
#include "CParametros.h"
#include "CServidores.h"
#include "TabelaTraducao.h"
#include "Ui_VUXQuilm.h"

#include <QAction>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QUrl>
#include <QUrlQuery>

std::function<bool()>& VUXQuilm::bandejaDisponivel()
{
    static std::function<bool()> disponivel = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    return disponivel;
}

void VUXQuilm::mensagemTrayIcon(const QString& titulo, const QString& mensagem, const QString& controle)
{
    CParametros* p = CParametros::getInstancia();
    const std::unique_ptr<QString> texto = p->traduzir(mensagem, controle, QString());
    if (!bandejaDisponivel()()) {
        // No system tray on this desktop: the notification goes to the log panel and the
        // log file instead of being lost.
        const QString linha = titulo.isEmpty() ? *texto : titulo + QStringLiteral(": ") + *texto;
        addLog(linha, 0);
        gravarLog(linha);
        return;
    }
    if (!iconeBandeja) {
        iconeBandeja = new QSystemTrayIcon(this);
        iconeBandeja->setIcon(QIcon(QStringLiteral(":/img/img/icon") + p->nomeArquivos.toLower()
                                    + QStringLiteral(".png")));
        if (iconeBandeja->icon().isNull())
            iconeBandeja->setIcon(windowIcon());
        iconeBandeja->setToolTip(p->nomeArquivos);
        connect(iconeBandeja, SIGNAL(messageClicked()), this, SLOT(messageClicked()));
        // The reason arrives as its number: a connection by name from the enum to an int
        // slot is refused by Qt (the argument types differ), so this one is typed.
        connect(iconeBandeja, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason motivo) { iconActivated(int(motivo)); });
        iconeBandeja->show();
    }
    iconeBandeja->showMessage(titulo, *texto, QSystemTrayIcon::Information, 5000);
}

QUrl VUXQuilm::enderecoCentralMensagens()
{
    const QString base = CServidores::urlBaseDados();
    if (base.isEmpty())
        return QUrl();
    QUrl url(base + QStringLiteral("CentralMsg.aspx"));
    // The values are percent-encoded by the query.
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("maquinaserial"),
                          QString::fromLatin1(QUrl::toPercentEncoding(CServidores::identificadorMaquina())));
    consulta.addQueryItem(QStringLiteral("s"), QString::number(CServidores::codigoProduto()));
    url.setQuery(consulta);
    return url;
}

void VUXQuilm::messageClicked()
{
    const QUrl url = enderecoCentralMensagens();
    if (url.isValid() && !url.isEmpty())
        abrirEndereco()(url);
}

void VUXQuilm::iconActivated(int) {}

void VUXQuilm::ativarLog_do_sistema()
{
    // Once on, the diagnostic boxes stay on while the program runs: the entry shows it
    // ticked and says so.
    const bool jaLigado = logSistema;
    logSistema = true;
    if (QAction* acao = ui->actionLog_do_sistema) {
        acao->setCheckable(true);
        acao->setChecked(true);
    }
    if (jaLigado)
        return;
    CParametros* p = CParametros::getInstancia();
    // The file the message names is there from now on.
    gravarLog(QStringLiteral("System log on"));
    p->mostrarMensagem(textoIdioma(QStringLiteral("Log do sistema ligado: as mensagens de diagnóstico do programa serão "
                                                  "mostradas até ele ser fechado. O arquivo de log está em %1"),
                                   QStringLiteral("System log on: the program's diagnostic messages are shown until it "
                                                  "closes. The log file is %1"))
                           .arg(p->caminhoLog()));
}

void VUXQuilm::verificarAtualizacao_UI()
{
    CParametros* p = CParametros::getInstancia();
    p->getTraducoes();
    // Without an update server nothing can be fetched: say so before anything is touched.
    const QString servidor = CServidores::servidorDados();
    if (servidor.isEmpty()) {
        p->mostrarMensagem(textoIdioma(QStringLiteral("Nenhum servidor de atualização está configurado; o programa não "
                                                      "foi alterado."),
                                       QStringLiteral("No update server is set; the program was not changed.")));
        return;
    }
    baixarTraducao();
    if (!baixarAtualizacao(false))
        p->mostrarMensagem(textoIdioma(QStringLiteral("Não foi possível baixar a atualização de %1; o programa não foi "
                                                      "alterado."),
                                       QStringLiteral("The update could not be downloaded from %1; the program was not "
                                                      "changed."))
                               .arg(servidor));
}
