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
        connect(iconeBandeja, SIGNAL(activated(QSystemTrayIcon::ActivationReason)), this, SLOT(iconActivated(int)));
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
    // Once on, the diagnostic boxes stay on while the program runs.
    logSistema = true;
}

void VUXQuilm::verificarAtualizacao_UI()
{
    CParametros::getInstancia()->getTraducoes();
    baixarTraducao();
    baixarAtualizacao(false);
}
