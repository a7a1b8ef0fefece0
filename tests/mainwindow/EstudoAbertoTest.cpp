// A study opened through the real main window, used as a user uses it: measurements that
// come back after a save and a reopen, mesh studies and the meshes of phases, the keys right
// after an opening, double clicks as Qt delivers them, captures and saves that fail, a failed
// reopen, and leaving with unsaved changes.
#include "JanelaPrincipalTeste.h"
#include "support/EsperaTela.h"

#include "EstudoNaJanela.h"
#include "FixturesAbertura.h"
#include "JanelasAjuste.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CDesenho2d.h"
#include "CFases.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CObliquoWidget.h"
#include "CListaTraducoes.h"
#include "CPlanejamento.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "EventosAtores.h"
#include "panes/RelogioCliques.h"
#include "Ui_VUXQuilm.h"
#include "views/CMedidas.h"
#include "views/CVolume3d.h"
#include "views/ModoAbertura.h"
#include "support/CapturaJanela.h"

#include <QFileInfo>
#include <QImage>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkMath.h>
#include <vtkRenderWindow.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkDataSet.h>
#include <vtkMapper.h>
#include <vtkPoints.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace {

// A tetrahedron as an ASCII STL file.
void escreverStl(const QString& arquivo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const char* faces[4][3] = {{"0 0 0", "10 0 0", "0 10 0"},
                               {"0 0 0", "10 0 0", "0 0 10"},
                               {"0 0 0", "0 10 0", "0 0 10"},
                               {"10 0 0", "0 10 0", "0 0 10"}};
    QByteArray texto = "solid t\n";
    for (const auto& face : faces) {
        texto += "facet normal 0 0 0\nouter loop\n";
        for (const char* v : face)
            texto += QByteArray("vertex ") + v + "\n";
        texto += "endloop\nendfacet\n";
    }
    texto += "endsolid t\n";
    f.write(texto);
}

// The elements whose name ends with `fim` and that carry a mesh with points.
int malhasComPontos(CControleExame* e, const QString& fim)
{
    int n = 0;
    for (CAtor* a : *e->listaAtores)
        if (a->nome && a->nome->endsWith(fim) && a->ator && a->ator->GetMapper()
            && a->ator->GetMapper()->GetInput() && a->ator->GetMapper()->GetInput()->GetNumberOfPoints() > 0)
            ++n;
    return n;
}

// Sends what Qt delivers for a mouse action at `p` of `w`.
void mouse(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton botao = Qt::LeftButton)
{
    const Qt::MouseButtons botoes =
        tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick ? Qt::MouseButtons(botao) : Qt::NoButton;
    QMouseEvent evento(tipo, p, w->mapToGlobal(p), tipo == QEvent::MouseMove ? Qt::NoButton : botao, botoes,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(w, &evento);
}

// A double click as Qt delivers it: press, release, double click, release.
void duploClique(QWidget* w, QPoint p)
{
    mouse(w, QEvent::MouseButtonPress, p);
    mouse(w, QEvent::MouseButtonRelease, p);
    mouse(w, QEvent::MouseButtonDblClick, p);
    mouse(w, QEvent::MouseButtonRelease, p);
}

// Whether a progress box of the window is in front of the user, or will be: a box shows
// itself once its minimum duration has run out (its own timer), even while hidden.
bool progressoAVista(QWidget* janela)
{
    for (QProgressDialog* d : janela->findChildren<QProgressDialog*>()) {
        if (d->isVisible())
            return true;
        for (QTimer* t : d->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            if (t->isActive())
                return true;
    }
    return false;
}

// An asker that notes, for every message, whether a progress box of the window was showing
// then or was about to show itself while the message is read.
class PerguntadorProgresso : public FakePerguntador
{
public:
    explicit PerguntadorProgresso(QWidget* janela) : janela(janela) {}
    QWidget* janela;
    QList<bool> progressoVisivel;
    QMessageBox::StandardButton mensagem(QMessageBox::Icon icone, QWidget* pai, const QString& titulo,
                                         const QString& texto, QMessageBox::StandardButtons botoes,
                                         QMessageBox::StandardButton padrao) override
    {
        progressoVisivel << progressoAVista(janela);
        return FakePerguntador::mensagem(icone, pai, titulo, texto, botoes, padrao);
    }
};

} // namespace

class EstudoAberto : public EstudoNaJanela
{
};

TEST_F(EstudoAberto, MedidasVoltamAoReabrirEUmaSegundaMantemAsDuas)
{
    CControleExame* e = abrirSerie("M");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->conjuntoCortes, nullptr);
    CDesenho2d* d = e->conjuntoCortes->medidas->novaMedida(3);
    d->x = 1.5;
    d->y = 2.5;
    d->x2 = 7.25;
    d->y2 = 2.5;
    d->lado = 3;
    ASSERT_TRUE(janela->salvar());
    const QString desenhos = e->pastaProjeto + "/desenhos.dat";
    ASSERT_TRUE(QFileInfo::exists(desenhos));

    // Reopened: the distance is there, and a second one is saved with it.
    e = abrirSerie("M");
    ASSERT_NE(e, nullptr);
    QList<CDesenho2d*>* medidas = &e->conjuntoCortes->medidas->medidas;
    ASSERT_EQ(medidas->size(), 1);
    EXPECT_EQ(medidas->at(0)->tipo, 3);
    EXPECT_DOUBLE_EQ(medidas->at(0)->x2, 7.25);
    EXPECT_EQ(medidas->at(0)->lado, 3);
    e->conjuntoCortes->medidas->novaMedida(3)->x = 4;
    ASSERT_TRUE(janela->salvar());
    e = abrirSerie("M");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->conjuntoCortes->medidas->medidas.size(), 2);
    // Reading again (as a reload of the phase tree does) does not double them.
    janela->carregarDesenhos();
    EXPECT_EQ(e->conjuntoCortes->medidas->medidas.size(), 2);

    // A file cut short: the items before the cut are shown, the user is told, and the file
    // is kept under another name before a save replaces it.
    QFile f(desenhos);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    f.close();
    const QByteArray cortado = inteiro.left(inteiro.lastIndexOf("<Desenho>") + 20);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cortado);
    f.close();
    perguntador->perguntas.clear();
    e = abrirSerie("M");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->conjuntoCortes->medidas->medidas.size(), 1);
    EXPECT_TRUE(disse("The measurement file is damaged")) << textos().join(" | ").toStdString();
    const QStringList guardados =
        QDir(QFileInfo(desenhos).absolutePath()).entryList({QFileInfo(desenhos).fileName() + ".damaged-*"}, QDir::Files);
    ASSERT_EQ(guardados.size(), 1);
    QFile copia(QFileInfo(desenhos).absolutePath() + "/" + guardados.first());
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), cortado);
}

TEST_F(EstudoAberto, EstudoDeMalhaMostraAMalhaESalvarNaoDizQueSalvou)
{
    const QString stl = t.path() + "/Dente.stl";
    escreverStl(stl);
    janela->abrirG(stl);
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->modoAbertura, 1);
    EXPECT_EQ(malhasComPontos(e, "Dente.stl"), 1);
    // No volume: the oblique panel offers no way back to an MPR there is not.
    EXPECT_FALSE(janela->ui->widObliquo->btnVoltarMPR->isEnabled());
    ASSERT_NE(e->volume3d, nullptr);
    EXPECT_GT(e->volume3d->renderer->GetActors()->GetNumberOfItems(), 0);

    // A mesh study is no project: the save opens the routine that exports its meshes.
    perguntador->perguntas.clear();
    EXPECT_TRUE(janela->salvar());
    QDialog* rotina = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "rotina" && w->property("rotina").toString() == "Gerar3d" && w->isVisible())
            rotina = qobject_cast<QDialog*>(w);
    ASSERT_NE(rotina, nullptr);
    QAbstractButton* criar = rotina->findChild<QAbstractButton*>("btnGerar3d");
    ASSERT_NE(criar, nullptr);
    EXPECT_FALSE(disse("A mesh study is not saved as a project")) << textos().join(" | ").toStdString();
    // Create with nothing picked says what to do; with the mesh picked, where its file went.
    janela->ui->lstAtores->clearSelection();
    criar->click();
    EXPECT_TRUE(disse("Select the elements to write")) << textos().join(" | ").toStdString();
    janela->ui->lstAtores->item(0)->setSelected(true);
    perguntador->perguntas.clear();
    criar->click();
    ASSERT_TRUE(disse("Written:\n")) << textos().join(" | ").toStdString();
    const QString escrito = textos().last().section('\n', 1, 1);
    EXPECT_TRUE(QFileInfo(escrito).isFile()) << escrito.toStdString();
    rotina->close();
}

TEST_F(EstudoAberto, MalhaDeUmaFaseVoltaAoAbrir)
{
    CControleExame* e = abrirSerie("F");
    ASSERT_NE(e, nullptr);
    QDir().mkpath(e->pastaProjeto);
    escreverStl(e->pastaProjeto + "/Implante.stl");
    auto* fase = new CFases();
    fase->numero = 4321;
    fase->arquivo = "Implante.stl";
    fase->tipoElemento = 5;
    fase->elemento = 1;
    janela->build->getPlanejamento()->adicionarFase(fase);
    ASSERT_TRUE(janela->salvar());

    e = abrirSerie("F");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(malhasComPontos(e, "Implante.stl"), 1);
}

TEST_F(EstudoAberto, TeclasFuncionamLogoAposAbrir)
{
    // Which window has the keys is the display's to say: tests running beside this one
    // would take the focus. It runs alone through its own serial entry.
    if (qEnvironmentVariableIsEmpty("TAVUKO_FOCO_SOZINHO"))
        GTEST_SKIP() << "runs alone on the display (EstudoAberto.TeclasSozinho)";
    // The keys go as a user's do: through the X server (xdotool), with a window manager
    // deciding the focus (openbox), since the fault lay between the two and Qt.
    const QString openbox = QStandardPaths::findExecutable("openbox");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (openbox.isEmpty() || xdotool.isEmpty())
        GTEST_SKIP() << "needs openbox and xdotool (scripts/install-deps.sh)";
    // The window manager runs its start-up command once it manages the display: a file it
    // makes tells the test.
    const QString pronto = t.path() + "/openbox-pronto";
    QProcess gerente;
    gerente.start(openbox, {"--sm-disable", "--startup", "touch " + pronto});
    ASSERT_TRUE(gerente.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(pronto) || gerente.state() != QProcess::Running; },
                                30000));
    ASSERT_EQ(gerente.state(), QProcess::Running);
    // Alt+Q would end the run: its slot is taken off for the test.
    QObject::disconnect(janela->ui->actionSair, nullptr, janela, nullptr);
    // The program's start with a study: the window shows and the study opens at once, its
    // progress box up before the window manager has answered the window's own show.
    janela->hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return !janela->windowHandle() || !janela->windowHandle()->isExposed(); }, 30000));
    serie(t.path() + "/K", 64);
    // A small series reads in a moment: the box is made to show at its first step, as it
    // does for a real study that takes seconds (the box processes events at each step).
    QTimer mostrarCaixa;
    QObject::connect(&mostrarCaixa, &QTimer::timeout, [this] {
        for (QProgressDialog* caixa : janela->findChildren<QProgressDialog*>())
            caixa->setMinimumDuration(0);
    });
    mostrarCaixa.start(0);
    janela->podeExecutar(t.path() + "/K");
    mostrarCaixa.stop();
    ASSERT_NE(janela->controleExame, nullptr);
    // The keys go right after opening: as soon as the study is on screen, in the window
    // that shows it.
    ASSERT_TRUE(QTest::qWaitFor([] { return janela->windowHandle() && janela->windowHandle()->isExposed(); }, 30000));
    QSignalSpy salvar(janela->ui->actionSalvar, &QAction::triggered);
    QSignalSpy sair(janela->ui->actionSair, &QAction::triggered);
    EXPECT_EQ(QProcess::execute(xdotool, {"key", "ctrl+s", "alt+q"}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return salvar.count() + sair.count() >= 2; }, 30000));
    EXPECT_EQ(salvar.count(), 1);
    EXPECT_EQ(sair.count(), 1);
    // And the keys reach the main window, not the hidden box.
    EXPECT_EQ(QApplication::activeWindow(), janela);
    EXPECT_EQ(QGuiApplication::focusWindow(), janela->windowHandle());
    QObject::connect(janela->ui->actionSair, SIGNAL(triggered()), janela, SLOT(slotExit()));
    gerente.terminate();
    gerente.waitForFinished(3000);
}

TEST_F(EstudoAberto, DuploCliqueExpandePainelEFechaORecorte3d)
{
    registrarEstilosPaineis();
    // The double-click pairing's clock stands still: each click renders, and on a loaded
    // machine that alone can take longer than a double click's interval.
    RelogioCliques::definir([] { return 100.0; });
    janela->resize(1400, 1000);
    janela->show();
    CControleExame* e = abrirSerie("D", 24);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(aguardarTela(janela));

    // The axial pane: its double click expands it.
    QVTKOpenGLNativeWidget* axial = janela->janelaAxial->janelaVTK;
    ASSERT_NE(axial, nullptr);
    ASSERT_TRUE(axial->isVisible());
    const QPoint meio(axial->width() / 2, axial->height() / 2);
    duploClique(axial, meio);
    EXPECT_EQ(e->disposicao, 503);
    EXPECT_FALSE(janela->janelaCoronal->container->isVisible());
    duploClique(axial, meio);   // and a second one restores the layout
    EXPECT_NE(e->disposicao, 503);
    EXPECT_TRUE(janela->janelaCoronal->container->isVisible());

    // The 3-D crop outline: three clicks, the last one doubled, cut the volume.
    QVTKOpenGLNativeWidget* vista3d = janela->janela3d->janelaVTK;
    ASSERT_NE(vista3d, nullptr);
    janela->janela3d->recorte3d();
    ASSERT_TRUE(e->volume3d->modoRecorte);
    const int l = vista3d->width(), a = vista3d->height();
    const QPoint pontos[] = {{l / 3, a / 3}, {2 * l / 3, a / 3}, {l / 2, 2 * a / 3}};
    for (const QPoint& ponto : pontos) {
        mouse(vista3d, QEvent::MouseMove, ponto, Qt::NoButton);
        mouse(vista3d, QEvent::MouseButtonPress, ponto);
        mouse(vista3d, QEvent::MouseButtonRelease, ponto);
    }
    EXPECT_EQ(e->volume3d->pontosRecorte->GetNumberOfPoints(), 3);
    mouse(vista3d, QEvent::MouseButtonDblClick, pontos[2]);
    mouse(vista3d, QEvent::MouseButtonRelease, pontos[2]);
    EXPECT_EQ(e->volume3d->historicoRecortes.size(), 1);
    EXPECT_EQ(e->volume3d->pontosRecorte->GetNumberOfPoints(), 0);
    RelogioCliques::definir({});
    janela->janela3d->recorte3d();
}

TEST_F(EstudoAberto, Recorte3dTiraOContornoAtravesDaProfundidadeEAVistaMostraOCorte)
{
    registrarEstilosPaineis();
    RelogioCliques::definir([] { return 100.0; });
    janela->resize(1400, 1000);
    janela->show();
    // 32 x 32 x 16 voxels of 1 x 1 x 2 mm, placed at (10, 20, 30) mm as the scanner wrote
    // them, bone-bright, each voxel a little unlike its neighbours so that a moved one shows.
    SerieDicomTeste s;
    s.colunas = s.linhas = 32;
    s.fatias = 16;
    s.espacamentoLinha = s.espacamentoColuna = 1.0;
    s.dz = 2.0;
    s.gerador = [](int x, int y, int z) { return 1600 + (x + 3 * y + 7 * z) % 50; };
    s.escrever(t.path() + "/R");
    janela->abrirG(t.path() + "/R");
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(aguardarTela(janela));
    CVolume3d* v3d = e->volume3d;
    QVTKOpenGLNativeWidget* vista3d = janela->janela3d->janelaVTK;
    ASSERT_NE(vista3d, nullptr);
    vtkRenderWindow* rw = vista3d->renderWindow();
    // The pictures below are drawn by the test and read from VTK's buffer: they judge the
    // scene only (the display is judged by the wait above).
    rw->Render();
    vtkSmartPointer<vtkImageData> antes = capturarJanelaRgb(rw);

    // A square outline about the middle of the pane, closed by a double click.
    janela->janela3d->recorte3d();
    ASSERT_TRUE(v3d->modoRecorte);
    const int l = vista3d->width(), a = vista3d->height(), m = a / 5;
    const QPoint c(l / 2, a / 2);
    const QPoint pontos[] = {c + QPoint(-m, -m), c + QPoint(m, -m), c + QPoint(m, m), c + QPoint(-m, m)};
    for (const QPoint& ponto : pontos) {
        mouse(vista3d, QEvent::MouseMove, ponto, Qt::NoButton);
        mouse(vista3d, QEvent::MouseButtonPress, ponto);
        mouse(vista3d, QEvent::MouseButtonRelease, ponto);
    }
    ASSERT_EQ(v3d->pontosRecorte->GetNumberOfPoints(), 4);
    // The outline in the view plane's axes: u up the screen, w across it.
    double vpn[3], u[3], w[3];
    vtkCamera* camera = v3d->renderer->GetActiveCamera();
    camera->GetViewPlaneNormal(vpn);
    camera->GetViewUp(u);
    vtkMath::Cross(u, vpn, w);
    double umin = VTK_DOUBLE_MAX, umax = -VTK_DOUBLE_MAX, wmin = VTK_DOUBLE_MAX, wmax = -VTK_DOUBLE_MAX;
    for (vtkIdType i = 0; i < 4; ++i) {
        double q[3];
        v3d->pontosRecorte->GetPoint(i, q);
        umin = std::min(umin, vtkMath::Dot(q, u));
        umax = std::max(umax, vtkMath::Dot(q, u));
        wmin = std::min(wmin, vtkMath::Dot(q, w));
        wmax = std::max(wmax, vtkMath::Dot(q, w));
    }
    mouse(vista3d, QEvent::MouseButtonDblClick, pontos[3]);
    mouse(vista3d, QEvent::MouseButtonRelease, pontos[3]);
    ASSERT_EQ(v3d->historicoRecortes.size(), 1);

    // Every voxel whose centre lies well inside the outline is emptied, through the whole
    // depth; every one well outside keeps its value.
    vtkImageData* cortada = v3d->imagemExibida;
    vtkImageData* lida = e->imagem;
    ASSERT_NE(cortada, nullptr);
    EXPECT_EQ(e->mapperVolume->GetInput(), cortada);
    int ext[6];
    cortada->GetExtent(ext);
    int dentro = 0, cortados = 0, fora = 0, intactos = 0;
    for (int z = ext[4]; z <= ext[5]; ++z)
        for (int y = ext[2]; y <= ext[3]; ++y)
            for (int x = ext[0]; x <= ext[1]; ++x) {
                double p[3];
                const int ijk[3] = {x, y, z};
                cortada->TransformIndexToPhysicalPoint(ijk, p);
                const double pu = vtkMath::Dot(p, u), pw = vtkMath::Dot(p, w);
                const double valor = cortada->GetScalarComponentAsDouble(x, y, z, 0);
                if (pu > umin + 2.5 && pu < umax - 2.5 && pw > wmin + 2.5 && pw < wmax - 2.5) {
                    ++dentro;
                    cortados += valor == -1500;
                } else if (pu < umin - 2.5 || pu > umax + 2.5 || pw < wmin - 2.5 || pw > wmax + 2.5) {
                    ++fora;
                    intactos += valor == lida->GetScalarComponentAsDouble(x, y, z, 0);
                }
            }
    EXPECT_GT(dentro, 0);
    EXPECT_EQ(cortados, dentro);
    EXPECT_GT(fora, 0);
    EXPECT_EQ(intactos, fora);

    // The pane shows it: inside the outline the picture becomes the bare background (the
    // pane's picture with the volume hidden).
    rw->Render();
    vtkSmartPointer<vtkImageData> depois = capturarJanelaRgb(rw);
    e->volume->VisibilityOff();
    rw->Render();
    vtkSmartPointer<vtkImageData> fundo = capturarJanelaRgb(rw);
    e->volume->VisibilityOn();
    int d[3];
    depois->GetDimensions(d);
    auto pixel = [&](vtkImageData* img, int x, int y) {
        const auto* px = static_cast<unsigned char*>(img->GetScalarPointer(x, d[1] - 1 - y, 0));
        return px[0] + 256 * px[1] + 65536 * px[2];
    };
    int mudaram = 0, viraramFundo = 0, n = 0;
    for (int y = c.y() - m / 2; y <= c.y() + m / 2; ++y)
        for (int x = c.x() - m / 2; x <= c.x() + m / 2; ++x) {
            ++n;
            mudaram += pixel(antes, x, y) != pixel(depois, x, y);
            viraramFundo += pixel(depois, x, y) == pixel(fundo, x, y);
        }
    EXPECT_EQ(mudaram, n);
    EXPECT_EQ(viraramFundo, n);
    RelogioCliques::definir({});
    janela->janela3d->recorte3d();
}

TEST_F(EstudoAberto, CapturaQueFalhaEDitaENaoFazFase)
{
    janela->show();
    CControleExame* e = abrirSerie("C");
    ASSERT_NE(e, nullptr);
    // The capture phases go under phase 8998.
    auto* capturas = new CFases();
    capturas->numero = 8998;
    janela->build->getPlanejamento()->adicionarFase(capturas);
    QList<CFases*>* fases = janela->build->getFases();
    const int antes = fases->size();

    // The project folder cannot be made (a file holds its parent's name).
    const QString pasta = e->pastaProjeto;
    QFile bloqueio(t.path() + "/arquivo");
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    e->pastaProjeto = t.path() + "/arquivo/sub";
    perguntador->perguntas.clear();
    janela->janelaAxial->btnSalvar->click();
    EXPECT_TRUE(disse("The picture was not written")) << textos().join(" | ").toStdString();
    EXPECT_EQ(fases->size(), antes);

    // Written: no message, and the capture phase.
    e->pastaProjeto = pasta;
    perguntador->perguntas.clear();
    janela->janelaAxial->btnSalvar->click();
    EXPECT_FALSE(disse("The picture was not written")) << textos().join(" | ").toStdString();
    EXPECT_EQ(fases->size(), antes + 1);
    ASSERT_FALSE(janela->janelaAxial->capturasGravadas.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(janela->janelaAxial->capturasGravadas.last()));
}

// File > Save As > Image: the question in the interface's language; a slice view is written
// at true size (the crop box's extent at twice 96 pixels per inch, stored at 192 dpi), the
// 3-D view at the height its parallel scale gives at twice true size; each joins the gallery.
TEST_F(EstudoAberto, SalvarComoImagemEmTamanhoReal)
{
    CControleExame* e = abrirSerie("TR", 40);
    ASSERT_NE(e, nullptr);
    janela->resize(1400, 900);
    janela->show();
    ASSERT_TRUE(aguardarTela(janela));
    const CCaixaRecorte& caixa = *e->conjuntoCortes->caixaRecorte;
    const double sx = caixa.x2 - caixa.x1, sy = caixa.y2 - caixa.y1;
    ASSERT_GT(sx, 0);
    ASSERT_GT(sy, 0);
    const auto pixels = [](double mm) { return int(std::floor(mm / 25.4 * 96.0 + 0.5)); };
    const auto dpi = [](const QImage& i) { return qRound(i.dotsPerMeterX() * 0.0254); };
    QListWidget* galeria = janela->ui->lstGaleria;

    // The axial view.
    const QString axial = t.path() + "/axial.jpg";
    // The table as an English interface loads it.
    delete p->traducoes;
    p->traducoes = nullptr;
    perguntador->perguntas.clear();
    perguntador->responder(axial);
    perguntador->responder(3);
    janela->ui->actionSalvar_como_imagem->trigger();
    const FakePerguntador::Pergunta* escolha = nullptr;
    for (const auto& q : perguntador->perguntas)
        if (q.tipo == "escolha")
            escolha = &q;
    ASSERT_NE(escolha, nullptr);
    EXPECT_EQ(escolha->texto.trimmed(), "Save the 3D picture or the selected MPR view?");
    EXPECT_EQ(escolha->botoes, (QStringList{"3d", "Coronal", "Sagittal", "Axial"}));
    QImage imagem(axial);
    ASSERT_FALSE(imagem.isNull()) << textos().join(" | ").toStdString();
    EXPECT_EQ(imagem.size(), QSize(pixels(2 * sx), pixels(2 * sy))) << sx << " x " << sy << " mm";
    EXPECT_EQ(dpi(imagem), 192);
    ASSERT_GT(galeria->count(), 0);
    EXPECT_EQ(galeria->item(galeria->count() - 1)->data(Qt::StatusTipRole).toString(), axial);

    // The 3-D view: its height from the camera's parallel scale.
    vtkRenderer* r3d = e->volume3d->renderer;
    vtkRenderWindow* j3d = e->volume3d->janela;
    const double escala = r3d->GetActiveCamera()->GetParallelScale();
    const int* tamanho = r3d->GetSize();
    const double h = escala * 2 * j3d->GetDPI() / 25.4 * 2;
    const QString tresD = t.path() + "/3d.jpg";
    perguntador->responder(tresD);
    perguntador->responder(0);
    janela->ui->actionSalvar_como_imagem->trigger();
    QImage imagem3d(tresD);
    ASSERT_FALSE(imagem3d.isNull()) << textos().join(" | ").toStdString();
    EXPECT_EQ(imagem3d.height(), int(h)) << "parallel scale " << escala;
    EXPECT_NEAR(imagem3d.width(), int(h * tamanho[0] / tamanho[1]), 1);
    EXPECT_EQ(dpi(imagem3d), 192);
    EXPECT_EQ(galeria->item(galeria->count() - 1)->data(Qt::StatusTipRole).toString(), tresD);
    // The views keep their size and camera.
    EXPECT_EQ(r3d->GetActiveCamera()->GetParallelScale(), escala);
    EXPECT_EQ(r3d->GetSize()[1], tamanho[1]);
    delete p->traducoes;
    p->traducoes = nullptr;
}

TEST_F(EstudoAberto, ImagemEVideoQueNaoSaoGravadosSaoDitos)
{
    CControleExame* e = abrirSerie("V");
    ASSERT_NE(e, nullptr);
    QFile bloqueio(t.path() + "/arquivo");
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();

    // "Salvar como imagem" into a folder that cannot exist.
    perguntador->responder(t.path() + "/arquivo/figura.jpg");
    perguntador->responder(0);
    janela->menuController("actionSalvar_como_imagem", QString());
    EXPECT_TRUE(disse("The picture was not written")) << textos().join(" | ").toStdString();

    // A 3-D video whose file cannot be written.
    VUXQuilm::dialogoVideo() = [](VUXQuilm::ValoresVideo* v) {
        v->quadros = 2;
        return true;
    };
    const QString pasta = e->pastaProjeto;
    e->pastaProjeto = t.path() + "/arquivo/sub";
    perguntador->perguntas.clear();
    janela->menuController("actionSequencia_PNG", QString());
    EXPECT_TRUE(disse("The video was not written")) << textos().join(" | ").toStdString();
    e->pastaProjeto = pasta;
    VUXQuilm::dialogoVideo() = [](VUXQuilm::ValoresVideo*) { return false; };
}

TEST_F(EstudoAberto, ReaberturaQueFalhaMostraOErroSemCaixaDeProgresso)
{
    ASSERT_NE(abrirSerie("R"), nullptr);
    PerguntadorProgresso respostas(janela);
    janela->abrirG(t.path() + "/nada-aqui");
    ASSERT_FALSE(respostas.perguntas.isEmpty());
    EXPECT_TRUE(respostas.perguntas.first().texto.startsWith("The study could not be opened"));
    EXPECT_EQ(respostas.progressoVisivel.first(), false);
    EXPECT_FALSE(progressoAVista(janela));
    Perguntador::instalar(perguntador);
}

TEST_F(EstudoAberto, SairPerguntaComoOBotaoDeFechar)
{
    CControleExame* e = abrirSerie("S");
    ASSERT_NE(e, nullptr);
    janela->show();
    e->modificado = true;
    PerguntadorSalvar respostas;
    respostas.respostasSalvar = {QMessageBox::Cancel};
    janela->ui->actionSair->trigger();
    EXPECT_EQ(respostas.perguntasSalvar, 1);
    EXPECT_TRUE(janela->isVisible());
    e->modificado = false;
    Perguntador::instalar(perguntador);
}

// The 3-D pane's stereo button of the display window: the pane shows the anaglyph (both
// eyes composed in its one picture, which needs no stereo-capable window) and, pressed
// again, the plain picture it showed before. Not caught here: a window made stereo-capable
// again (its doubled frame buffers change no picture); this keeps the anaglyph working
// without them.
TEST_F(EstudoAberto, EstereoDaJanelaExibirMostraOAnaglifoNaVista3d)
{
    registrarJanelasAjuste();   // as the program does at its start
    janela->resize(1400, 1000);
    janela->show();
    CControleExame* e = abrirSerie("E", 24);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(aguardarTela(janela));
    QVTKOpenGLNativeWidget* vista3d = janela->janela3d->janelaVTK;
    ASSERT_TRUE(vista3d && vista3d->isVisible());
    const QImage antes = vista3d->grabFramebuffer();

    QTest::mouseClick(janela->ui->btnDisplay, Qt::LeftButton);
    QWidget* exibir = janela->findChild<QWidget*>(QStringLiteral("frmDisplay"));
    ASSERT_NE(exibir, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(exibir));
    auto* estereo = exibir->findChild<QPushButton*>(QStringLiteral("btnStereo"));
    ASSERT_NE(estereo, nullptr);
    QTest::mouseClick(estereo, Qt::LeftButton);
    ASSERT_TRUE(e->volume3d->janela->GetStereoRender());
    const QImage anaglifo = vista3d->grabFramebuffer();
    ASSERT_EQ(anaglifo.size(), antes.size());
    // Both eyes' pictures composed in colour: the anaglyph's red comes from the left eye and
    // its green and blue from the right one, desaturated, so most of the pane changes (the
    // test volume itself shows little of the bone filter: its background does).
    int diferentes = 0;
    for (int y = 0; y < antes.height(); y += 2)
        for (int x = 0; x < antes.width(); x += 2) {
            const QRgb a = antes.pixel(x, y), b = anaglifo.pixel(x, y);
            diferentes += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
                          > 12;
        }
    EXPECT_GT(diferentes, antes.width() * antes.height() / 4 / 10);

    QTest::mouseClick(estereo, Qt::LeftButton);
    EXPECT_FALSE(e->volume3d->janela->GetStereoRender());
    EXPECT_EQ(vista3d->grabFramebuffer(), antes);
    exibir->close();
}

// Panes hidden until a study connects to them (as the program starts): each of the four then
// draws one frame, at the size it keeps, and shows the study.
TEST_F(EstudoAberto, PaineisOcultosAteOEstudoDesenhamUmaVezEMostramOEstudo)
{
    janela->resize(1400, 1000);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    const std::vector<CFormBuilder*> paineis = {janela->janela3d, janela->janelaCoronal, janela->janelaSagital,
                                                janela->janelaAxial};
    std::map<vtkObject*, std::vector<std::pair<int, int>>> quadros;
    vtkNew<vtkCallbackCommand> contador;
    contador->SetClientData(&quadros);
    contador->SetCallback([](vtkObject* o, unsigned long, void* dados, void*) {
        const int* t = static_cast<vtkRenderWindow*>(o)->GetSize();
        (*static_cast<std::map<vtkObject*, std::vector<std::pair<int, int>>>*>(dados))[o].push_back({t[0], t[1]});
    });
    for (CFormBuilder* b : paineis) {
        ASSERT_TRUE(b && b->janelaVTK && b->janelaRender);
        b->janelaVTK->hide();
        b->janelaRender->AddObserver(vtkCommand::EndEvent, contador);
    }
    ASSERT_NE(abrirSerie("P", 24), nullptr);
    QCoreApplication::processEvents();
    // The study's start picture was made of these frames, without drawing again.
    EXPECT_TRUE(QFileInfo::exists(t.path() + "/P_imagens/inicio.png"));
    for (CFormBuilder* b : paineis) {
        b->janelaRender->RemoveObservers(vtkCommand::EndEvent);
        const auto& q = quadros[b->janelaRender];
        ASSERT_EQ(q.size(), 1u) << b->nome.toStdString();
        EXPECT_EQ(q.front(), std::make_pair(b->janelaVTK->width(), b->janelaVTK->height())) << b->nome.toStdString();
        // What the widget holds: some of it differs clearly from its corner (the background).
        // (The display's own pixels are read by ProgramaAbreEstudo.TelaSozinho, alone.)
        const QImage figura = b->janelaVTK->grabFramebuffer();
        ASSERT_FALSE(figura.isNull());
        const QRgb fundo = figura.pixel(0, 0);
        int diferentes = 0;
        for (int y = 0; y < figura.height(); y += 2)
            for (int x = 0; x < figura.width(); x += 2) {
                const QRgb c = figura.pixel(x, y);
                diferentes += std::abs(qRed(c) - qRed(fundo)) + std::abs(qGreen(c) - qGreen(fundo))
                                  + std::abs(qBlue(c) - qBlue(fundo))
                              > 60;
            }
        EXPECT_GT(diferentes, figura.width() * figura.height() / 4 / 50) << b->nome.toStdString();
    }
}

// A picture given as the file to open (as "tavuko foto.jpg" does) is the study: its element
// is listed and the axial pane shows the picture itself, upright, in its own colours (what
// the pane's widget draws, read from its frame buffer). The 3-D view holds the picture
// through an image actor of its own: the pane's actor drawn in another window too would
// take its buffers there and leave the pane black.
TEST_F(EstudoAberto, FiguraAbertaComoEstudoApareceNoPainelAxial)
{
    // Four quadrants of distinct colours: red top left, blue top right, yellow bottom left,
    // green bottom right.
    const QColor vermelho(220, 40, 30), azul(30, 80, 210), amarelo(230, 210, 40), verde(40, 190, 60);
    QImage figura(160, 120, QImage::Format_RGB32);
    figura.fill(azul);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            if (x < 80 && y < 60)
                figura.setPixelColor(x, y, vermelho);
            else if (x < 80)
                figura.setPixelColor(x, y, amarelo);
            else if (y >= 60)
                figura.setPixelColor(x, y, verde);
    const QString arquivo = t.path() + "/foto.jpg";
    ASSERT_TRUE(figura.save(arquivo, "JPEG", 95));

    janela->resize(1400, 1000);
    janela->podeExecutar(arquivo);
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
    ASSERT_EQ(e->modoAbertura, ModoAbertura::Imagem);
    ASSERT_TRUE(aguardarTela(janela));
    vtkImageActor* doElemento = nullptr;
    for (CAtor* a : *e->listaAtores)
        if (a->nome && a->nome->endsWith("foto.jpg"))
            doElemento = vtkImageActor::SafeDownCast(a->imagem);
    ASSERT_NE(doElemento, nullptr);

    ASSERT_TRUE(e->volume3d && e->volume3d->renderer);
    QVTKOpenGLNativeWidget* axial = janela->janelaAxial->janelaVTK;
    ASSERT_TRUE(axial && axial->isVisible());
    const QImage painel = axial->grabFramebuffer();
    const QString capturas = qEnvironmentVariable("TAVUKO_CAPTURAS");
    if (!capturas.isEmpty())
        painel.save(capturas + "/figura-estudo-axial.png");

    // Where each colour lies in the pane: it covers a visible part of it, and the quadrants
    // keep their places.
    struct Mancha
    {
        QColor cor;
        long n = 0;
        double x = 0, y = 0;
    } manchas[] = {{vermelho}, {azul}, {amarelo}, {verde}};
    for (int y = 0; y < painel.height(); y += 2)
        for (int x = 0; x < painel.width(); x += 2) {
            const QColor c = painel.pixelColor(x, y);
            for (Mancha& m : manchas)
                if (std::abs(c.red() - m.cor.red()) + std::abs(c.green() - m.cor.green())
                        + std::abs(c.blue() - m.cor.blue()) < 60) {
                    ++m.n;
                    m.x += x;
                    m.y += y;
                }
        }
    const long amostras = long(painel.width() / 2) * (painel.height() / 2);
    for (Mancha& m : manchas) {
        ASSERT_GT(m.n, amostras / 50) << m.cor.name().toStdString() << " not in the pane";
        m.x /= m.n;
        m.y /= m.n;
    }
    EXPECT_LT(manchas[0].x, manchas[1].x);   // red left of blue
    EXPECT_LT(manchas[0].y, manchas[2].y);   // red above yellow
    EXPECT_LT(manchas[2].x, manchas[3].x);   // yellow left of green
    EXPECT_LT(manchas[1].y, manchas[3].y);   // blue above green

    // The 3-D view has the picture, but not the pane's actor.
    vtkPropCollection* props3d = e->volume3d->renderer->GetViewProps();
    EXPECT_FALSE(props3d->IsItemPresent(doElemento));
    int figuras3d = 0;
    props3d->InitTraversal();
    while (vtkProp* prop = props3d->GetNextProp())
        if (auto* i = vtkImageActor::SafeDownCast(prop))
            figuras3d += i->GetMapper() && i->GetMapper()->GetNumberOfInputConnections(0) == 1
                         && i->GetMapper()->GetInputConnection(0, 0)
                                == doElemento->GetMapper()->GetInputConnection(0, 0);
    EXPECT_EQ(figuras3d, 1);
}
