/*
 * Gathers the start-up steps as static functions, some of which take the raw argc and argv and so
 * need no application object. aplicarDpi must be called before QApplication is constructed,
 * because Qt reads the scaling attributes while building it. criarSplash does need the application
 * object, and definirIdentidade has to come before it, since the label copies the application
 * version at that moment.
 */
#include "CInicio.h"

#include "DpiWindows.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QSplashScreen>
#include <QStyle>
#include <QStyleFactory>

void CInicio::aplicarDpi(int argc, char** argv)
{
    if (argc < 2)
        return;
    const QByteArray arg1(argv[1]);
    if (arg1 == "1") {
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    } else if (arg1 == "2") {
        DpiWindows::SetProcessDPIAware();
        QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    }
}

void CInicio::definirIdentidade()
{
    // Qt keeps its default style when "plastique" is not installed.
    if (QStyleFactory::keys().contains(QStringLiteral("plastique"), Qt::CaseInsensitive))
        QApplication::setStyle(QStringLiteral("plastique"));
    QCoreApplication::setOrganizationName(QStringLiteral("VUX Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavuko"));
    QCoreApplication::setApplicationVersion(QStringLiteral("6.0.3.63"));
}

bool CInicio::flagReabrir(int argc, char** argv)
{
    // argc is tested first, so argv[2] is read only when it exists; the match is case-sensitive,
    // unlike that of modoAvancado.
    return argc >= 3 && QByteArray(argv[2]) == "reabrir";
}

bool CInicio::inicioSilencioso(bool reabrir, const QString& arquivoAbrir)
{
    return reabrir || !arquivoAbrir.isEmpty();
}

bool CInicio::modoAvancado(int argc, char** argv)
{
    return argc >= 2 && QString::fromLocal8Bit(argv[1]).toLower() == QLatin1String("super");
}

QString CInicio::caminhoSplash(const QString& nomeArquivos)
{
    return QStringLiteral(":/img/img/%1.png").arg(nomeArquivos.toLower());
}

QSplashScreen* CInicio::criarSplash(const QPixmap& figura)
{
    auto* splash = new QSplashScreen(figura, Qt::WindowStaysOnTopHint);
    splash->setObjectName(QStringLiteral("splash"));

    // A child of the splash, so deleting the splash deletes the label too; the caller owns the
    // splash.
    auto* versao = new QLabel(QCoreApplication::applicationVersion(), splash);
    versao->setObjectName(QStringLiteral("lblVersao"));
    versao->resize(150, 50);
    versao->move(1000, 350);
    versao->setAttribute(Qt::WA_TranslucentBackground, true);
    QFont fonte = versao->font();
    fonte.setPointSize(18);
    fonte.setWeight(75);
    versao->setFont(fonte);
    versao->setStyleSheet(QStringLiteral("color:white"));
    return splash;
}

void CInicio::mensagemSplash(QSplashScreen* splash, const QString& texto)
{
    // Null is accepted, since a quiet start has no splash.
    if (splash)
        splash->showMessage(texto, Qt::Alignment(0xC4), Qt::white);
}
