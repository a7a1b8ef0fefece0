/*
 * Puts questions to the user through whichever asker is current: an installed subclass, or a
 * fallback object that opens Qt dialogs. Callers fetch it with atual() and call a virtual method,
 * which in the base class normally blocks in a nested event loop until the user answers. The
 * message boxes and the waiting box pick a parent and raise themselves once shown, while the
 * input, file and colour dialogs go to Qt's static functions. The shortcuts at the end pass
 * through mensagem(), so overriding that one method answers them too.
 */
#include "Perguntador.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace {
Perguntador* gInstalado = nullptr;

// A box without a parent belongs to the window in front (a progress box over the main
// window included), so that it opens above it and not behind it.
QWidget* paiDaCaixa(QWidget* pai)
{
    if (pai)
        return pai;
    // The modal widget comes before the active window, because a box opened under a modal dialog
    // would not receive input.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Runs the box in front of every window, with the keyboard focus.
int executarNaFrente(QMessageBox& caixa)
{
    // The zero timer fires on the first turn of the loop that exec() starts, when the box is
    // already shown; raising it before exec() would act on a hidden window. With the box as
    // context, the call is dropped if the box is gone.
    QTimer::singleShot(0, &caixa, [&caixa] {
        caixa.raise();
        caixa.activateWindow();
    });
    return caixa.exec();
}
}

Perguntador::~Perguntador()
{
    // The pointer is not owned, so an asker that is destroyed while installed withdraws itself;
    // otherwise atual() would return a dangling pointer. Destroying an asker that is not the
    // installed one changes nothing.
    if (gInstalado == this)
        gInstalado = nullptr;
}

Perguntador* Perguntador::atual()
{
    static Perguntador padrao;
    return gInstalado ? gInstalado : &padrao;
}

void Perguntador::instalar(Perguntador* perguntador)
{
    gInstalado = perguntador;
}

QMessageBox::StandardButton Perguntador::mensagem(QMessageBox::Icon icone, QWidget* pai,
                                                  const QString& titulo, const QString& texto,
                                                  QMessageBox::StandardButtons botoes,
                                                  QMessageBox::StandardButton padrao)
{
    QMessageBox caixa(icone, titulo, texto, botoes, paiDaCaixa(pai));
    if (padrao != QMessageBox::NoButton)
        caixa.setDefaultButton(padrao);
    const int r = executarNaFrente(caixa);
    // The clicked button decides; the value of exec() is the fallback for a box that ended without
    // one.
    return caixa.clickedButton() ? caixa.standardButton(caixa.clickedButton())
                                 : static_cast<QMessageBox::StandardButton>(r);
}

int Perguntador::escolha(QMessageBox::Icon icone, QWidget* pai, const QString& titulo,
                         const QString& texto, const QStringList& botoes, int padrao)
{
    QMessageBox caixa(icone, titulo, texto, QMessageBox::NoButton, paiDaCaixa(pai));
    // Keeps the buttons in the order of `botoes`, since the box may lay them out differently on
    // screen and the returned index must refer to the caller's list.
    QList<QAbstractButton*> criados;
    for (const QString& b : botoes)
        criados << caixa.addButton(b, QMessageBox::AcceptRole);
    // An index outside the list, such as -1, leaves the choice of default button to Qt.
    if (padrao >= 0 && padrao < criados.size())
        caixa.setDefaultButton(static_cast<QPushButton*>(criados[padrao]));
    executarNaFrente(caixa);
    // Without a click the pointer is null, which is not in the list, so indexOf gives -1.
    return criados.indexOf(caixa.clickedButton());
}

bool Perguntador::esperar(QWidget* pai, const QString& titulo, const QString& texto,
                          const std::function<bool()>& pronto, int intervaloMs)
{
    // A condition that already holds returns here, without a box flashing up.
    if (pronto())
        return true;
    // Minimum and maximum both 0 make Qt draw a busy bar instead of a percentage.
    QProgressDialog caixa(texto, QApplication::translate("QProgressDialog", "Cancel"), 0, 0, paiDaCaixa(pai));
    caixa.setWindowTitle(titulo);
    caixa.setWindowModality(Qt::ApplicationModal);
    caixa.setAutoReset(false);
    caixa.setAutoClose(false);
    caixa.setMinimumDuration(0);
    bool feito = false;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, &caixa, [&] {
        // Once `feito` is set, `pronto` is not called again, even if another tick was already on
        // its way.
        if (feito || !pronto())
            return;
        feito = true;
        relogio.stop();
        // Ends exec() below. Cancel ends it too, but leaves `feito` false, and that is how the two
        // endings are told apart.
        caixa.accept();
    });
    relogio.start(intervaloMs);
    QTimer::singleShot(0, &caixa, [&caixa] {
        caixa.raise();
        caixa.activateWindow();
    });
    caixa.exec();
    relogio.stop();
    return feito;
}

QString Perguntador::texto(QWidget* pai, const QString& titulo, const QString& rotulo,
                           const QString& inicial, bool* ok)
{
    return QInputDialog::getText(pai, titulo, rotulo, QLineEdit::Normal, inicial, ok);
}

// On cancel Qt returns the starting value, so `ok` is what distinguishes a cancel from an
// accepted, unchanged number; the same holds for real().
int Perguntador::inteiro(QWidget* pai, const QString& titulo, const QString& rotulo, int valor,
                         int minimo, int maximo, int passo, bool* ok)
{
    return QInputDialog::getInt(pai, titulo, rotulo, valor, minimo, maximo, passo, ok);
}

double Perguntador::real(QWidget* pai, const QString& titulo, const QString& rotulo, double valor,
                         double minimo, double maximo, int casas, bool* ok)
{
    return QInputDialog::getDouble(pai, titulo, rotulo, valor, minimo, maximo, casas, ok);
}

QString Perguntador::item(QWidget* pai, const QString& titulo, const QString& rotulo,
                          const QStringList& itens, int atual, bool editavel, bool* ok)
{
    return QInputDialog::getItem(pai, titulo, rotulo, itens, atual, editavel, ok);
}

namespace {

// An open dialog given a folder that does not exist (yet) would show its last name in the
// file-name field, as if it were a file to open: it starts in the nearest folder that exists.
QString pastaParaAbrir(const QString& pasta)
{
    // An existing path is passed on unchanged, a file included; an empty one leaves the starting
    // folder to Qt.
    if (pasta.isEmpty() || QFileInfo::exists(pasta))
        return pasta;
    QString atual = QFileInfo(pasta).absoluteFilePath();
    while (!QFileInfo(atual).isDir()) {
        const QString acima = QFileInfo(atual).absolutePath();
        // The root is its own parent, so the climb stops here instead of looping. From /dados/a/b
        // with just /dados present, the steps are /dados/a and then /dados, which is returned.
        if (acima == atual)
            return QString();
        atual = acima;
    }
    return atual;
}

} // namespace

QString Perguntador::arquivoAbrir(QWidget* pai, const QString& titulo, const QString& pasta,
                                  const QString& filtro)
{
    return QFileDialog::getOpenFileName(pai, titulo, pastaParaAbrir(pasta), filtro);
}

QStringList Perguntador::arquivosAbrir(QWidget* pai, const QString& titulo, const QString& pasta,
                                       const QString& filtro)
{
    return QFileDialog::getOpenFileNames(pai, titulo, pastaParaAbrir(pasta), filtro);
}

QString Perguntador::arquivoSalvar(QWidget* pai, const QString& titulo, const QString& pasta,
                                   const QString& filtro)
{
    // The path goes in as given, without pastaParaAbrir: a name that does not exist yet is normal
    // when saving, and serves as the proposed file name.
    return QFileDialog::getSaveFileName(pai, titulo, pasta, filtro);
}

QString Perguntador::pasta(QWidget* pai, const QString& titulo, const QString& pastaInicial)
{
    return QFileDialog::getExistingDirectory(pai, titulo, pastaInicial);
}

QColor Perguntador::cor(QWidget* pai, const QColor& inicial, const QString& titulo)
{
    return QColorDialog::getColor(inicial, pai, titulo);
}

QMessageBox::StandardButton Perguntador::aviso(QWidget* pai, const QString& titulo,
                                               const QString& texto, QMessageBox::StandardButtons botoes)
{
    return mensagem(QMessageBox::Warning, pai, titulo, texto, botoes);
}

QMessageBox::StandardButton Perguntador::informacao(QWidget* pai, const QString& titulo,
                                                    const QString& texto, QMessageBox::StandardButtons botoes)
{
    return mensagem(QMessageBox::Information, pai, titulo, texto, botoes);
}

QMessageBox::StandardButton Perguntador::critico(QWidget* pai, const QString& titulo,
                                                 const QString& texto, QMessageBox::StandardButtons botoes)
{
    return mensagem(QMessageBox::Critical, pai, titulo, texto, botoes);
}

QMessageBox::StandardButton Perguntador::pergunta(QWidget* pai, const QString& titulo,
                                                  const QString& texto, QMessageBox::StandardButtons botoes,
                                                  QMessageBox::StandardButton padrao)
{
    return mensagem(QMessageBox::Question, pai, titulo, texto, botoes, padrao);
}
