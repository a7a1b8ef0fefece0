/*
 * Puts up a bare labelled main window and ties its life to the two places through which other code
 * reaches it, gContexto and CParametros. The constructor registers it, styles it and asks for the
 * saved geometry; podeExecutar shows it with the file name; closeEvent saves the geometry under
 * the name the constructor read; the destructor withdraws the registrations.
 */
#include "CJanelaProvisoria.h"

#include "CContexto.h"
#include "CParametros.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

CJanelaProvisoria::CJanelaProvisoria(QWidget* pai)
    : QMainWindow(pai)
{
    setObjectName(QStringLiteral("VUXQuilm"));
    setWindowTitle(QApplication::applicationName());
    rotulo = new QLabel(QApplication::applicationName(), this);
    rotulo->setObjectName(QStringLiteral("lblPrincipal"));
    rotulo->setAlignment(Qt::AlignCenter);
    setCentralWidget(rotulo);

    CParametros* p = CParametros::getInstancia();
    gContexto.setJanelaPrincipal(this);
    p->registrarJanela(this);

    QFile estilo(p->getEstilo());
    if (estilo.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(estilo.readAll()));

    // value(0) gives null when there is no screen, and the window then starts from 1024 by 768.
    QSize tela(1024, 768);
    if (QScreen* primeira = QGuiApplication::screens().value(0))
        tela = primeira->geometry().size();
    restaurado = QRect(2, 35, tela.width(), tela.height());
    setGeometry(restaurado);
    // restaurado goes in as the fallback and comes back with the stored values, even if the window
    // is not moved.
    p->restaurarJanela(QStringLiteral("principal"), &restaurado, this);
}

CJanelaProvisoria::~CJanelaProvisoria()
{
    // Cleared only while it still points here, so a window registered later keeps its place.
    if (gContexto.janelaPrincipal == this)
        gContexto.setJanelaPrincipal(nullptr);
    CParametros* p = CParametros::getInstancia();
    if (p->janelaPrincipal == static_cast<IEventListener*>(this))
        p->registrarJanela(nullptr);
}

int CJanelaProvisoria::podeExecutar(const QString& arquivoAbrir)
{
    arquivo = arquivoAbrir;
    if (!arquivo.isEmpty()) {
        gravarLog(QStringLiteral("Arquivo a abrir: ") + arquivo);
        rotulo->setText(QApplication::applicationName() + QStringLiteral("\n\n") + arquivo);
    }
    showMaximized();
    QCoreApplication::processEvents();
    return 0;
}

void CJanelaProvisoria::showMessage(const QString& msg, const QString& controle, const QString& parametro)
{
    CParametros::getInstancia()->mostrarMensagem(msg, controle, parametro);
}

void CJanelaProvisoria::menuController(const QString& ch, const QString& parametros)
{
    gravarLog(QStringLiteral("Comando: ") + ch + QLatin1Char(' ') + parametros);
}

void CJanelaProvisoria::closeEvent(QCloseEvent* evento)
{
    // The frame is excluded, as setGeometry expects on the next restore.
    const QRect g = geometry();
    CParametros::getInstancia()->salvarJanela(QStringLiteral("principal"), g.x(), g.y(), g.width(), g.height());
    evento->accept();
}
