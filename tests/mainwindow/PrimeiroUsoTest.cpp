// What a user meets first in the real main window with a real study open: the slice scroll
// bars on an anisotropic volume, following the wheel; the "2D" tab's filter panel and its
// window/level; the 3-D editor and the 3-D "Pan" button; pictures, meshes and measurements
// in folders with accented names; printing and dragging gallery pictures; the side panel's
// first page and the display window's buttons.
#include "JanelaPrincipalTeste.h"

#include "ArrastarSoltar.h"
#include "CAtor.h"
#include "CFormBuilder.h"
#include "EventosAtores.h"
#include "CListaAtores.h"
#include "views/CMedidas.h"
#include "CodecNomesArquivo.h"
#include "CDesenho2d.h"
#include "CfrmFiltro2d.h"
#include "JanelasAjuste.h"
#include "SerieDicomTeste.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <QVTKOpenGLNativeWidget.h>
#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkMapper.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkWindowToImageFilter.h>

#include <cmath>

namespace {

// Mean grey of the middle of a render window's picture, drawn here by the test (VTK's buffer:
// the scene only, not the display).
double cinzaMedio(vtkRenderWindow* janela)
{
    janela->Render();
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(janela);
    captura->ReadFrontBufferOff();
    captura->Update();
    vtkImageData* img = captura->GetOutput();
    int d[3];
    img->GetDimensions(d);
    double soma = 0;
    int n = 0;
    for (int y = d[1] / 3; y < 2 * d[1] / 3; ++y)
        for (int x = d[0] / 3; x < 2 * d[0] / 3; ++x) {
            soma += img->GetScalarComponentAsDouble(x, y, 0, 0);
            ++n;
        }
    return n ? soma / n : 0;
}

// A wheel notch over a pane, as the render widget's adapter hands it to the pane's
// interactor (backward for a negative count).
void roda(CFormBuilder* janela, int passos)
{
    vtkRenderWindowInteractor* i = janela->janelaRender ? janela->janelaRender->GetInteractor() : nullptr;
    ASSERT_NE(i, nullptr);
    i->SetEventPosition(100, 100);
    i->InvokeEvent(passos > 0 ? vtkCommand::MouseWheelForwardEvent : vtkCommand::MouseWheelBackwardEvent);
    QApplication::processEvents();
}

} // namespace

class PrimeiroUso : public JanelaPrincipalTeste
{
protected:
    QTemporaryDir t;
    CParametros* p = CParametros::getInstancia();

    void SetUp() override
    {
        instalarCodecNomesArquivo();
        // The panes' interactor styles, as the program sets them up.
        registrarEstilosPaineis();
        perguntador->perguntas.clear();
        perguntador->esquecerRespostas();
        p->gravarValor("NaoFechar", "S", false);
        p->gravarValor("MostraCompactar", "N", false);
        VUXQuilm::reiniciarPrograma() = [] {};
        janela->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Perguntador::instalar(perguntador);
        perguntador->esquecerRespostas();
        if (janela->controleExame != controle.get())
            liberarEstudo(janela);
        janela->hide();
        JanelaPrincipalTeste::TearDown();
    }
    // Opens a 40 x 60 x 30 series of 0.5 x 1 x 2 mm voxels written into `pasta`.
    CControleExame* abrirSerie(const QString& pasta)
    {
        SerieDicomTeste s;
        s.colunas = 40;
        s.linhas = 60;
        s.fatias = 30;
        // The writer's first spacing is the step along a row (x), its second down the rows.
        s.espacamentoLinha = 0.5;
        s.espacamentoColuna = 1.0;
        s.dz = 2.0;
        s.escrever(pasta);
        janela->abrirG(pasta);
        QApplication::processEvents();
        return janela->controleExame;
    }
    QStringList mensagens() const { return perguntador->textos(); }
};

TEST_F(PrimeiroUso, BarrasCoronalESagitalNoEixoDaNormalSeguemARoda)
{
    CControleExame* e = abrirSerie(t.path() + "/S");
    ASSERT_NE(e, nullptr);
    int dim[3];
    double esp[3];
    e->getImagemAtual()->GetDimensions(dim);
    e->getImagemAtual()->GetSpacing(esp);
    ASSERT_EQ(dim[0], 40);
    ASSERT_EQ(dim[1], 60);
    ASSERT_EQ(dim[2], 30);
    ASSERT_DOUBLE_EQ(esp[0], 0.5);
    ASSERT_DOUBLE_EQ(esp[1], 1.0);

    // The coronal slice moves along y (60 slices), the sagittal along x (40).
    CFormBuilder* coronal = janela->janelaCoronal;
    CFormBuilder* sagital = janela->janelaSagital;
    CFormBuilder* axial = janela->janelaAxial;
    EXPECT_EQ(coronal->sb->maximum(), 60);
    EXPECT_EQ(sagital->sb->maximum(), 40);
    EXPECT_EQ(axial->sb->maximum(), 30);

    // The wheel over each pane moves its slice by one step and the bar follows.
    for (CFormBuilder* j : {coronal, sagital, axial}) {
        const double antes = j->corte->getPosicao();
        const double passo = j == coronal ? esp[1] : j == sagital ? esp[0] : esp[2];
        roda(j, -1);
        const double depois = j->corte->getPosicao();
        EXPECT_NE(depois, antes) << j->tipo;
        EXPECT_EQ(j->sb->value(), int(depois / passo)) << j->tipo;
    }

    // Wheeled past either end, each slice stops at the volume's first or last plane (beyond
    // them the pane showed black).
    double limites[6];
    e->getImagemAtual()->GetBounds(limites);
    for (CFormBuilder* j : {coronal, sagital, axial}) {
        const int eixo = j == sagital ? 0 : j == coronal ? 1 : 2;
        const double baixo = limites[2 * eixo], alto = limites[2 * eixo + 1];
        for (const double fim : {baixo, alto}) {
            bool chegou = false;
            for (const int sentido : {-1, 1}) {
                j->corte->setPosicao(fim == baixo ? baixo + esp[eixo] : alto - esp[eixo]);
                for (int k = 0; k < 3; ++k)
                    roda(j, sentido);
                const double agora = j->corte->getPosicao();
                EXPECT_TRUE(agora > baixo - 1e-6 && agora < alto + 1e-6)
                    << j->tipo << ": " << agora << " outside " << baixo << ".." << alto;
                chegou = chegou || std::abs(agora - fim) < 1e-6;
            }
            EXPECT_TRUE(chegou) << j->tipo << " never reached " << fim;
        }
        j->corte->setPosicao(baixo + esp[eixo] * std::floor((alto - baixo) / esp[eixo] / 2));
    }

    // A grabbed bar takes its slice there, and the wheel goes on from it.
    coronal->sb->setSliderDown(true);
    coronal->sb->setSliderPosition(45);
    coronal->sb->setSliderDown(false);
    EXPECT_DOUBLE_EQ(coronal->corte->getPosicao(), 45.0);
    roda(coronal, -1);
    EXPECT_NEAR(std::abs(coronal->sb->value() - 45), 1, 0);
    // So does a click in the bar's trough (a page step).
    const int valor = sagital->sb->value();
    sagital->sb->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(sagital->sb->value(), valor + sagital->sb->pageStep());
    EXPECT_DOUBLE_EQ(sagital->corte->getPosicao(), sagital->sb->value() * esp[0]);
}

TEST_F(PrimeiroUso, AbaDoisDMostraOPainelESuaJanelaNivelMudaOCinza)
{
    CControleExame* e = abrirSerie(t.path() + "/F");
    ASSERT_NE(e, nullptr);
    CfrmFiltro2d* painel = janela->frmFiltro2d;
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(e->frmFiltro2d, painel);
    EXPECT_GE(janela->ui->verticalLayout_13->indexOf(painel->getJanelaProp()), 0);

    // The side panel opens on the 3-D presets; the "2D" tab shows the panel.
    EXPECT_EQ(janela->ui->tabWidget->currentWidget(), janela->ui->tabFiltros3d);
    janela->ui->tabWidget->setCurrentWidget(janela->ui->tabFiltro2d);
    QApplication::processEvents();
    EXPECT_TRUE(painel->getJanelaProp()->isVisible());
    EXPECT_TRUE(painel->sldWindow->isVisible());

    // Dragging the window slider narrows the axial slice's window: its grey values change.
    vtkRenderWindow* rw = janela->janelaAxial->janelaRender;
    const double antes = cinzaMedio(rw);
    painel->sldWindow->setSliderDown(true);
    painel->sldWindow->setValue(50);
    painel->sldWindow->setSliderDown(false);
    EXPECT_DOUBLE_EQ(e->conjuntoCortes->getCorteAxial()->getPropriedade()->GetColorWindow(), 50.0);
    const double depois = cinzaMedio(rw);
    EXPECT_GT(std::abs(depois - antes), 10.0) << antes << " " << depois;

    // A second study gets the same panel.
    liberarEstudo(janela);
    CControleExame* segundo = abrirSerie(t.path() + "/F2");
    ASSERT_NE(segundo, nullptr);
    EXPECT_EQ(janela->frmFiltro2d, painel);
    EXPECT_EQ(segundo->frmFiltro2d, painel);
}

TEST_F(PrimeiroUso, EditorTresDEBotaoPanSemFiltroBaixado)
{
    registrarJanelasAjuste();
    CControleExame* e = abrirSerie(t.path() + "/H");
    ASSERT_NE(e, nullptr);

    // "Filtros 3D" opens the transfer-function editor, once.
    static_cast<IEventListener*>(janela)->menuController("actionCadastro3D", QString());
    static_cast<IEventListener*>(janela)->menuController("actionCadastro3D", QString());
    const QList<QMainWindow*> editores = janela->findChildren<QMainWindow*>("frmHistograma");
    ASSERT_EQ(editores.size(), 1);
    EXPECT_TRUE(editores.first()->isVisible());
    editores.first()->close();
    QApplication::processEvents();

    // Without downloaded presets the "Pan" button keeps the built-in bone preset and says
    // nothing is missing.
    vtkPiecewiseFunction* opacidade = e->volume->GetProperty()->GetScalarOpacity();
    const int pontos = opacidade->GetSize();
    std::vector<double> antes(size_t(pontos) * 4);
    for (int i = 0; i < pontos; ++i)
        opacidade->GetNodeValue(i, &antes[size_t(i) * 4]);
    perguntador->perguntas.clear();
    janela->janela3d->btnPan3d->click();
    for (const QString& m : mensagens())
        EXPECT_FALSE(m.contains("Filter not found") || m.contains("Filtro ausente")) << qPrintable(m);
    opacidade = e->volume->GetProperty()->GetScalarOpacity();
    ASSERT_EQ(opacidade->GetSize(), pontos);
    for (int i = 0; i < pontos; ++i) {
        double no[4];
        opacidade->GetNodeValue(i, no);
        EXPECT_DOUBLE_EQ(no[0], antes[size_t(i) * 4]) << i;
        EXPECT_DOUBLE_EQ(no[1], antes[size_t(i) * 4 + 1]) << i;
    }
}

TEST_F(PrimeiroUso, PastasComAcentoRecebemFiguraMalhaEMedidas)
{
    // The same folder name written by this machine (UTF-8) and by a Windows one (Latin-1
    // bytes, not UTF-8).
    const QString pastas[] = {t.path() + QString::fromUtf8("/Área de Trabalho"),
                              t.path() + QFile::decodeName("/\xC1rea Latin")};
    for (const QString& pasta : pastas) {
        ASSERT_TRUE(QDir().mkpath(pasta));
        CControleExame* e = abrirSerie(pasta + "/Estudo");
        ASSERT_NE(e, nullptr) << qPrintable(pasta);

        // "Salvar como imagem": the coronal view.
        const QString figura = pasta + QString::fromUtf8("/corte coronal ç.jpg");
        perguntador->esquecerRespostas();
        perguntador->responder(figura);
        perguntador->responder(1);
        static_cast<IEventListener*>(janela)->menuController("actionSalvar_como_imagem", QString());
        EXPECT_TRUE(QFileInfo::exists(figura)) << qPrintable(figura);

        // A mesh file there imports with its triangles.
        vtkNew<vtkSphereSource> esfera;
        esfera->Update();
        const QString malha = pasta + "/modelo.stl";
        vtkNew<vtkSTLWriter> gravador;
        gravador->SetInputData(esfera->GetOutput());
        gravador->SetFileName(QFile::encodeName(malha).constData());
        ASSERT_EQ(gravador->Write(), 1);
        const int elementos = e->listaAtores->size();
        e->importarModelo(new QString(malha), 0);
        ASSERT_EQ(e->listaAtores->size(), elementos + 1);
        vtkActor* ator = e->listaAtores->at(elementos)->ator;
        ASSERT_NE(ator, nullptr);
        auto* lida = vtkPolyData::SafeDownCast(ator->GetMapper()->GetInput());
        ASSERT_NE(lida, nullptr);
        EXPECT_EQ(lida->GetNumberOfPoints(), esfera->GetOutput()->GetNumberOfPoints());

        // A measurement is written with the study.
        auto* medida = new CDesenho2d;
        e->conjuntoCortes->medidas->medidas.append(medida);
        e->modificado = true;
        EXPECT_TRUE(janela->salvar());
        EXPECT_TRUE(QFileInfo::exists(e->pastaProjeto + "/desenhos.dat")) << qPrintable(e->pastaProjeto);
        liberarEstudo(janela);
    }
}

TEST_F(PrimeiroUso, GaleriaImprimeEArrastaAFigura)
{
    const QString arquivo = t.path() + "/galeria.jpg";
    QImage figura(64, 48, QImage::Format_RGB32);
    figura.fill(Qt::red);
    ASSERT_TRUE(figura.save(arquivo));
    janela->ui->lstGaleria->clear();
    janela->addGaleria(arquivo);
    ASSERT_EQ(janela->ui->lstGaleria->count(), 1);
    janela->ui->lstGaleria->item(0)->setSelected(true);

    // A drag carries the picture's path.
    EXPECT_EQ(caminhoItemArrastado(janela->ui->lstGaleria), arquivo);

    // "Imprimir" prints the picture.
    QSize impressa;
    VUXQuilm::imprimirFigura() = [&impressa](const QPixmap& p, QWidget*) { impressa = p.size(); };
    QAction imprimir("Imprimir");
    imprimir.setObjectName("pImprimir");
    QObject::connect(&imprimir, SIGNAL(triggered()), janela, SLOT(imagemGaleria()));
    imprimir.trigger();
    EXPECT_EQ(impressa, QSize(64, 48));
    janela->ui->lstGaleria->clear();
}

TEST_F(PrimeiroUso, JanelaDeExibicaoMostraOsTextosInteirosDosBotoes)
{
    registrarJanelasAjuste();
    CControleExame* e = abrirSerie(t.path() + "/D");
    ASSERT_NE(e, nullptr);
    janela->abrirDisplay();
    QApplication::processEvents();
    auto* exibir = janela->findChild<QMainWindow*>("frmDisplay");
    ASSERT_NE(exibir, nullptr);
    for (const char* nome : {"btnCancelar", "btnSalvarComo", "btnSalvarPerfil", "btnExcluir"}) {
        auto* b = exibir->findChild<QPushButton*>(nome);
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_GE(b->width(), b->sizeHint().width()) << nome << " " << qPrintable(b->text());
        EXPECT_LE(b->geometry().right(), exibir->width()) << nome;
    }
    exibir->close();
}
