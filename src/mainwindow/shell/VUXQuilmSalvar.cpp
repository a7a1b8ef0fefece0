// Saving and closing the open study, and the pane pictures of the start-up test hook.
#include "VUXQuilm.h"
#include "ArquivoGravacao.h"
#include "ImagensObliquo.h"

#include "CControleExame.h"
#include "CObliquoWidget.h"
#include "CFormBuilder.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "Rotinas.h"
#include "SincronizacaoDados.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/ModoAbertura.h"

#include <vtkPNGWriter.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

#include <QPixmap>
#include <QScreen>
#include <QVTKOpenGLNativeWidget.h>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSystemTrayIcon>
#include <QThread>
#include <QToolButton>

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <iostream>
#include <memory>

namespace {

// While the study is saved: from the first wait for the disk on, the wait cursor and, after a
// moment, a box that says the study is being saved; both repaint while the disk is waited
// for (the user's input waits: nothing can be clicked in between). They go before the save
// says anything, and at its end.
class SinalGravacao
{
public:
    explicit SinalGravacao(QWidget* janela)
        : m_janela(janela), m_espera([this] { esperando(); }, [this] { terminar(); })
    {
    }

private:
    void esperando()
    {
        if (!m_cursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_cursor = true;
            m_relogio.start();
        }
        // A save that waits only a moment shows no box.
        if (!m_caixa && m_relogio.elapsed() >= 250) {
            m_caixa = std::make_unique<QProgressDialog>(
                textoIdioma(QStringLiteral("Gravando o estudo..."), QStringLiteral("Saving the study...")), QString(),
                0, 0, m_janela);
            m_caixa->setObjectName(QStringLiteral("progressoGravacao"));
            m_caixa->setWindowTitle(QGuiApplication::applicationDisplayName());
            m_caixa->setCancelButton(nullptr);
            m_caixa->setWindowModality(Qt::WindowModal);
            m_caixa->setMinimumDuration(0);
            m_caixa->setAttribute(Qt::WA_ShowWithoutActivating);
            m_caixa->show();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void terminar()
    {
        m_caixa.reset();
        if (m_cursor)
            QApplication::restoreOverrideCursor();
        m_cursor = false;
    }

    QWidget* m_janela;
    bool m_cursor = false;
    QElapsedTimer m_relogio;
    std::unique_ptr<QProgressDialog> m_caixa;
    EsperaVisivel m_espera;   // last: its end (terminar) runs while the rest still lives
};

} // namespace

bool VUXQuilm::salvar()
{
    CControleExame* e = controleExame;
    if (!e)
        return true;
    if (e->modoAbertura == ModoAbertura::Modelo) {
        // A mesh study is not a project: the routine that exports its meshes runs instead.
        if (executarRotina(QStringLiteral("Gerar3d")))
            return true;
        showMessage(textoIdioma(QStringLiteral("Um estudo de malhas não é salvo como projeto, e a rotina \"Gerar3d\" "
                                               "que exporta as malhas não está disponível: nada foi salvo."),
                                QStringLiteral("A mesh study is not saved as a project, and the routine \"Gerar3d\" "
                                               "that exports its meshes is not available: nothing was saved.")),
                    QString(), QString());
        return false;
    }
    if (e->conjuntoCortes && e->conjuntoCortes->angulacaoAlterada)
        ui->btnNavegar->click();
    // A head turned by angles: the oblique panel goes back to protocol 0 and hides the
    // arch-drawing steps before the save.
    if (e->projeto && (e->projeto->angx != 0.0 || e->projeto->angy != 0.0 || e->projeto->angz != 0.0)
        && ui->widObliquo) {
        ui->widObliquo->selecionarProtocolo(0);
        ui->widObliquo->menuControllerPan(QStringLiteral("btnPanVoltar"));
    }
    // The pictures placed on the panoramics are stored where they are now.
    guardarPosesImagensObliquos(e);
    // salvarProjeto tells the user which files failed and leaves the study modified then.
    bool salvo;
    {
        SinalGravacao sinal(this);
        salvo = e->salvarProjeto();
    }
    if (!salvo)
        return false;
    // A project folder the save had to make again (moved or deleted while the study was open)
    // gets back the start picture the opening made; one that is there is left as it is.
    if (e->modoAbertura == ModoAbertura::Volume && !e->arquivoUnico)
        gerarImagemInicio();
    return true;
}

void VUXQuilm::closeEvent(QCloseEvent* evento)
{
    if (!perguntarSalvar()) {
        evento->ignore();
        return;
    }
    evento->accept();
    const QRect g = geometry();
    CParametros::getInstancia()->salvarJanela(QStringLiteral("principal"), g.x(), g.y(), g.width(), g.height());
    if (iconeBandeja)
        iconeBandeja->hide();
    // The program's event loop ends with its main window (a close while no loop runs, as
    // in a test, must not leave every later loop ending at once).
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

// "Sair" (Alt+Q) leaves as the window's close button does: a modified study is offered for
// saving first, and Cancel keeps the program open.
void VUXQuilm::slotExit() { close(); }

void VUXQuilm::showModified(QString) { std::cout << "xxx" << std::flush; }

bool VUXQuilm::gravarPaineis(const QString& pasta)
{
    QDir().mkpath(pasta);
    const struct
    {
        CFormBuilder* janela;
        const char* nome;
    } paineis[] = {{janela3d, "3d"}, {janelaCoronal, "coronal"}, {janelaSagital, "sagital"}, {janelaAxial, "axial"}};
    bool ok = true;
    // First what the screen shows of each pane (the display's pixels, before any new frame).
    for (const auto& p : paineis) {
        if (!p.janela || !p.janela->janelaVTK || !p.janela->janelaVTK->isVisible())
            continue;
        const QWidget* w = p.janela->janelaVTK;
        const QPoint canto = w->mapTo(this, QPoint(0, 0));
        const QString arquivo = pasta + QLatin1Char('/') + QLatin1String(p.nome) + QStringLiteral("-tela.png");
        ok = ArquivoGravacao::gravarImagem(screen()->grabWindow(winId(), canto.x(), canto.y(), w->width(), w->height()).toImage(),
                                           arquivo)
             && ok;
    }
    for (const auto& p : paineis) {
        if (!p.janela || !p.janela->janelaRender) {
            ok = false;
            continue;
        }
        p.janela->janelaRender->Render();
        auto captura = vtkSmartPointer<vtkWindowToImageFilter>::New();
        captura->SetInput(p.janela->janelaRender);
        captura->ReadFrontBufferOff();
        captura->Update();
        auto gravador = vtkSmartPointer<vtkPNGWriter>::New();
        gravador->SetInputConnection(captura->GetOutputPort());
        const QString arquivo = pasta + QLatin1Char('/') + QLatin1String(p.nome) + QStringLiteral(".png");
        // VTK's writer writes a new file of this process, committed by the one writer.
        const QString temporario = ArquivoGravacao::criarTemporario(arquivo, nullptr, QStringLiteral(".png"));
        if (temporario.isEmpty()) {
            ok = false;
            continue;
        }
        gravador->SetFileName(QFile::encodeName(temporario).constData());
        gravador->Write();
        if (gravador->GetErrorCode() != 0 || QFileInfo(temporario).size() <= 0) {
            ArquivoGravacao::descartarTemporario(temporario);
            ok = false;
            continue;
        }
        ok = ArquivoGravacao::confirmarTemporario(temporario, arquivo, nullptr) && ok;
    }
    return ok;
}
