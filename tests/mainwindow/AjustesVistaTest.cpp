// The side panel's view settings on a study opened in the real main window: turning and
// scaling the current element and its context-menu placement commands, the 3-D background,
// the MPR guides and slice-size combos, the density shift and opacity height with their
// labels in both languages, smoothing and noise reduction, the camera light, the 3-D
// cursor, and head orientation (the angulation modes of the slice views, the orientation
// window, positioning by the evaluation and undoing it).
#include "EstudoNaJanela.h"
#include "support/EsperaTela.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CFiltro3d.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CPerfilExibicao.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "MenusContexto.h"
#include "Ui_VUXQuilm.h"
#include "frmAngulacao.h"
#include "persistence/CObliquo.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkImageActor.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkLight.h>
#include <vtkLightCollection.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <vector>

namespace {

std::vector<double> posicoesCor(vtkVolume* v)
{
    std::vector<double> x;
    vtkColorTransferFunction* f = v->GetProperty()->GetRGBTransferFunction(0);
    for (int i = 0; i < f->GetSize(); ++i) {
        double no[6];
        f->GetNodeValue(i, no);
        x.push_back(no[0]);
    }
    return x;
}

// Position and value of every scalar-opacity node.
std::vector<std::pair<double, double>> opacidades(vtkVolume* v)
{
    std::vector<std::pair<double, double>> r;
    vtkPiecewiseFunction* f = v->GetProperty()->GetScalarOpacity(0);
    for (int i = 0; i < f->GetSize(); ++i) {
        double no[4];
        f->GetNodeValue(i, no);
        r.emplace_back(no[0], no[1]);
    }
    return r;
}

// While it lives, a context menu is not shown: the entry with the given text is chosen.
class EscolhaMenu
{
public:
    explicit EscolhaMenu(const QString& texto) : anterior(exibidorMenuContexto())
    {
        exibidorMenuContexto() = [this, texto](QMenu* menu) {
            for (QAction* a : menu->findChildren<QAction*>())
                if (a->text() == texto) {
                    achou = true;
                    a->trigger();
                    return;
                }
        };
    }
    ~EscolhaMenu() { exibidorMenuContexto() = anterior; }
    bool achou = false;

private:
    std::function<void(QMenu*)> anterior;
};

} // namespace

class AjustesVista : public EstudoNaJanela
{
protected:
    CControleExame* c = nullptr;
    Ui_VUXQuilm* ui = nullptr;

    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        ui = janela->ui;
        c = abrirSerie("T", 16);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->conjuntoCortes, nullptr);
        ASSERT_NE(c->volume3d, nullptr);
    }
    void TearDown() override
    {
        // The controls keep their state for the window's life: the next test starts afresh.
        for (QSlider* s : {ui->sldShift, ui->sldShiftPaciente, ui->sldReducaoRuido, ui->sldGaussian}) {
            const QSignalBlocker b(s);
            s->setValue(0);
        }
        {
            const QSignalBlocker b(ui->sldShiftAltura);
            ui->sldShiftAltura->setValue(100);
        }
        ui->chkPosicaoCirculo->setChecked(false);
        janela->angulacao->hide();
        EstudoNaJanela::TearDown();
    }
    // A scene element appended through the study's list (the window adds its row).
    CAtor* elemento(const QString& nome, int lado, bool figura)
    {
        auto* a = new CAtor();
        *a->nome = nome;
        a->lado = lado;
        if (figura)
            a->imagem = vtkSmartPointer<vtkImageActor>::New();
        else
            a->ator = vtkSmartPointer<vtkActor>::New();
        c->listaAtores->adicionar(a);
        return a;
    }
};

// ---- elements ----

TEST_F(AjustesVista, GiroEAmpliacaoDoElementoAtual)
{
    CAtor* malha = elemento("modelo.stl", 3, false);
    const int linha = c->listaAtores->indexOf(malha);
    ASSERT_EQ(ui->lstAtores->count(), c->listaAtores->size());
    ui->lstAtores->setCurrentRow(linha);

    // The button's direction, the axis of the combo and the step of the spin box.
    const struct
    {
        QPushButton* botao;
        int eixo;
        double passo;
        double esperado[3];
    } casos[] = {{ui->btnGiroH, 2, 5, {0, 0, -5}},
                 {ui->btnGiroA, 2, 5, {0, 0, 5}},
                 {ui->btnGiroA, 0, 3, {3, 0, 0}},
                 {ui->btnGiroH, 1, 2, {0, -2, 0}}};
    for (const auto& k : casos) {
        malha->ator->SetOrientation(0, 0, 0);
        ui->updGiro->setValue(k.passo);
        ui->cmbDirecaoGiro->setCurrentIndex(k.eixo);
        emit k.botao->pressed();
        const double* o = malha->ator->GetOrientation();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(o[i], k.esperado[i], 1e-9) << k.botao->objectName().toStdString() << " axis " << k.eixo;
    }

    // The scale slider gives the current element its value in percent; set to the element's
    // own scale (truncated) it leaves the element as it is.
    ui->sldAmpliacao->setValue(150);
    EXPECT_DOUBLE_EQ(malha->ator->GetScale()[0], 1.5);
    EXPECT_DOUBLE_EQ(malha->ator->GetScale()[2], 1.5);
    malha->ator->SetScale(1.504);
    janela->setAmpliacao(150);
    EXPECT_DOUBLE_EQ(malha->ator->GetScale()[0], 1.504);

    // Without a current row nothing turns or scales.
    ui->lstAtores->setCurrentRow(-1);
    malha->ator->SetOrientation(0, 0, 0);
    emit ui->btnGiroH->pressed();
    janela->setAmpliacao(40);
    EXPECT_DOUBLE_EQ(malha->ator->GetOrientation()[2], 0.0);
    EXPECT_DOUBLE_EQ(malha->ator->GetScale()[0], 1.504);
}

TEST_F(AjustesVista, PlanoAlturaEOcultarPeloMenuDoElemento)
{
    CAtor* coronal = elemento("frente.png", 1, true);
    CAtor* axial = elemento("oclusal.png", 3, true);
    const int linhaCoronal = c->listaAtores->indexOf(coronal);
    const int linhaAxial = c->listaAtores->indexOf(axial);
    coronal->imagem->SetPosition(5, 6, 7);
    coronal->imagem->SetOrientation(10, 20, 30);

    // The menu's Portuguese entries.
    p->idioma = "pt-BR";
    // No selected row: the entries' slots act on nothing.
    ui->lstAtores->clearSelection();
    janela->deixarPlano();
    EXPECT_DOUBLE_EQ(coronal->imagem->GetOrientation()[0], 10.0);

    ui->lstAtores->setCurrentRow(linhaCoronal);
    {
        EscolhaMenu menu("Deixar Plano");
        janela->contextMenuAtores(QPoint());
        ASSERT_TRUE(menu.achou);
    }
    const double* o = coronal->imagem->GetOrientation();
    EXPECT_NEAR(o[0], 270.0 - 360.0 * (o[0] < 0), 1e-9);
    EXPECT_NEAR(o[1], 0.0, 1e-9);
    EXPECT_NEAR(o[2], 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(coronal->imagem->GetPosition()[0], 5.0);
    EXPECT_DOUBLE_EQ(coronal->imagem->GetPosition()[1], c->limites[3] + 1);

    // "Fixar mesma altura do corte": the picture follows the axial slice.
    ui->lstAtores->setCurrentRow(linhaAxial);
    CCorte2d* vistaAxial = c->conjuntoCortes->getCorteAxial();
    vistaAxial->setPosicao(3.0);
    {
        EscolhaMenu menu("Fixar mesma altura do corte");
        janela->contextMenuAtores(QPoint());
        ASSERT_TRUE(menu.achou);
    }
    const double z1 = axial->imagem->GetPosition()[2];
    vistaAxial->setPosicao(5.0);
    janela->fixarAltura();
    EXPECT_NEAR(axial->imagem->GetPosition()[2] - z1, vistaAxial->getPosicao() - 3.0, 1e-6);

    // "Ocultar / Mostrar" switches every selected element.
    ui->lstAtores->clearSelection();
    ui->lstAtores->item(linhaCoronal)->setSelected(true);
    ui->lstAtores->item(linhaAxial)->setSelected(true);
    {
        EscolhaMenu menu("Ocultar / Mostrar");
        janela->contextMenuAtores(QPoint());
        ASSERT_TRUE(menu.achou);
    }
    EXPECT_FALSE(coronal->imagem->GetVisibility());
    EXPECT_FALSE(axial->imagem->GetVisibility());
    janela->ocultarMostrar();
    EXPECT_TRUE(coronal->imagem->GetVisibility());
    EXPECT_TRUE(axial->imagem->GetVisibility());
}

// ---- view settings ----

TEST_F(AjustesVista, FundoGuiasETamanhoDoCorte)
{
    vtkRenderer* r = c->volume3d->renderer;
    perguntador->responder(QColor(51, 102, 153));
    emit ui->btnCorFundo->pressed();
    double fundo[3];
    r->GetBackground(fundo);
    EXPECT_NEAR(fundo[0], 0.2, 1e-9);
    EXPECT_NEAR(fundo[1], 0.4, 1e-9);
    EXPECT_NEAR(fundo[2], 0.6, 1e-9);
    ASSERT_FALSE(perguntador->perguntas.isEmpty());
    EXPECT_EQ(perguntador->perguntas.last().tipo, "cor");
    // A cancelled colour keeps the background (it used to turn black).
    emit ui->btnCorFundo->pressed();
    r->GetBackground(fundo);
    EXPECT_NEAR(fundo[0], 0.2, 1e-9);
    EXPECT_NEAR(fundo[2], 0.6, 1e-9);

    // "Guias MPR" switches the guide lines of the slice views.
    const bool guias = c->perfilExibicao->guias;
    ui->actionGuias_MPR->trigger();
    EXPECT_EQ(c->perfilExibicao->guias, !guias);
    ui->actionGuias_MPR->trigger();
    EXPECT_EQ(c->perfilExibicao->guias, guias);

    // A drag in a slice view selects the largest slice size of that side's window, without
    // the combo's signal; sides other than 1 to 3 change nothing.
    CFormBuilder* janelas[] = {janela->janelaCoronal, janela->janelaSagital, janela->janelaAxial};
    for (CFormBuilder* j : janelas) {
        ASSERT_NE(j->cmbTamanhos, nullptr);
        if (j->cmbTamanhos->count() < 2)
            j->cmbTamanhos->addItems({"a", "b"});
        j->cmbTamanhos->setCurrentIndex(0);
    }
    QSignalSpy mudou(janela->janelaSagital->cmbTamanhos, SIGNAL(currentIndexChanged(int)));
    janela->updateCmbTamanho(0);
    janela->updateCmbTamanho(4);
    for (CFormBuilder* j : janelas)
        EXPECT_EQ(j->cmbTamanhos->currentIndex(), 0);
    for (int lado = 1; lado <= 3; ++lado) {
        janela->updateCmbTamanho(lado);
        QComboBox* cmb = janelas[lado - 1]->cmbTamanhos;
        EXPECT_EQ(cmb->currentIndex(), cmb->count() - 1) << lado;
    }
    EXPECT_EQ(mudou.count(), 0);
}

// ---- density shift, height, smoothing ----

TEST_F(AjustesVista, ShiftRotuloNasDuasLinguasEAlturaDaOpacidade)
{
    ASSERT_NE(c->volume, nullptr);
    const std::vector<double> antes = posicoesCor(c->volume);
    const auto opacidadeAntes = opacidades(c->volume);
    ASSERT_FALSE(antes.empty());
    ASSERT_FALSE(opacidadeAntes.empty());
    vtkNew<vtkActor> desenho;
    c->atoresTemporarios3d->append(desenho);

    const struct
    {
        const char* idioma;
        int valor;
        const char* rotulo;
    } casos[] = {{"pt-BR", 250, "Valor = 250"}, {"en", 250 + 1, "Value = 251"}, {"en", -1500, "Value = -1500"}};
    for (const auto& k : casos) {
        p->idioma = k.idioma;
        ui->sldShift->setValue(k.valor);
        EXPECT_EQ(ui->lblDensidade->text(), k.rotulo);
        const std::vector<double> depois = posicoesCor(c->volume);
        ASSERT_EQ(depois.size(), antes.size());
        for (size_t i = 0; i < antes.size(); ++i)
            EXPECT_DOUBLE_EQ(depois[i], antes[i] + k.valor) << i;
        // The evaluation's drawings are hidden while the slider moves.
        EXPECT_FALSE(desenho->GetVisibility());
    }
    emit ui->sldShift->sliderReleased();
    EXPECT_TRUE(desenho->GetVisibility());
    EXPECT_EQ(c->volume3d->shiftFiltro, -1500);
    c->atoresTemporarios3d->removeAll(desenho.Get());

    // The height factor multiplies every opacity value; its label is Portuguese in every
    // language.
    ui->sldShift->setValue(0);
    for (int altura : {0, 300}) {
        ui->sldShiftAltura->setValue(altura);
        EXPECT_EQ(ui->lblTransparencia->text(), QString("Valor = %1").arg(altura));
        const auto depois = opacidades(c->volume);
        ASSERT_EQ(depois.size(), opacidadeAntes.size());
        for (size_t i = 0; i < depois.size(); ++i) {
            EXPECT_DOUBLE_EQ(depois[i].first, opacidadeAntes[i].first);
            EXPECT_NEAR(depois[i].second, opacidadeAntes[i].second * altura / 100.0, 1e-9) << i;
        }
    }
    // The per-study shift is kept by the 3-D view; the filter is laid again with the shift.
    ui->sldShift->setValue(40);
    ui->sldShiftPaciente->setValue(-20);
    EXPECT_EQ(c->volume3d->shiftPaciente, -20);
    // Text-form layers (the built-in default) take it with the shift as they are read.
    EXPECT_DOUBLE_EQ(posicoesCor(c->volume).front(), antes.front() + 40 - 20);
}

TEST_F(AjustesVista, ReducaoDeRuidoReamostraEPassoOitoMostraOVolume)
{
    vtkImageData* original = c->mudancaInformacao->GetOutput();
    const double s = original->GetSpacing()[0];
    auto entrada = [this] { return vtkImageData::SafeDownCast(c->mapperVolume->GetInputDataObject(0, 0)); };

    // Step r resamples to (8 - r) x 10 percent on every axis.
    const struct
    {
        int passo;
        double fator;
    } casos[] = {{1, 0.7}, {0, 0.8}, {4, 0.4}, {7, 0.1}};
    for (const auto& k : casos) {
        ui->sldReducaoRuido->setValue(k.passo);
        ASSERT_NE(entrada(), nullptr);
        EXPECT_NEAR(entrada()->GetSpacing()[0], s / k.fator, 1e-9) << k.passo;
        EXPECT_NEAR(entrada()->GetSpacing()[2], original->GetSpacing()[2] / k.fator, 1e-9) << k.passo;
    }
    // 8 with no smoothing shows the volume itself.
    ui->sldReducaoRuido->setValue(8);
    EXPECT_EQ(entrada(), c->mudancaInformacao->GetOutput());
    // Smoothing alone keeps the size.
    ui->sldGaussian->setValue(10);
    ASSERT_NE(entrada(), nullptr);
    EXPECT_NE(entrada(), c->mudancaInformacao->GetOutput());
    EXPECT_DOUBLE_EQ(entrada()->GetSpacing()[0], s);
}

// ---- light and 3-D cursor ----

TEST_F(AjustesVista, LuzSegueOSliderEZeroTiraTodas)
{
    vtkRenderer* r = c->volume3d->renderer;
    // Ok before any slider moved: the spin boxes' 0, 0, 0 remove every light, whatever the
    // sliders show.
    EXPECT_EQ(ui->sldLuzX->value(), -500);
    emit ui->btnAplicarLuz->pressed();
    EXPECT_EQ(r->GetLights()->GetNumberOfItems(), 0);

    ui->sldLuzX->setValue(300);
    emit ui->sldLuzX->sliderMoved(300);
    EXPECT_EQ(ui->txtLuzX->value(), 300);
    ASSERT_EQ(r->GetLights()->GetNumberOfItems(), 1);
    r->GetLights()->InitTraversal();
    vtkLight* luz = r->GetLights()->GetNextItem();
    EXPECT_DOUBLE_EQ(luz->GetPosition()[0], 300.0);
    EXPECT_DOUBLE_EQ(luz->GetPosition()[1], ui->txtLuzY->value());
    EXPECT_TRUE(luz->LightTypeIsCameraLight());

    ui->txtLuzZ->setValue(-700);
    emit ui->btnAplicarLuz->pressed();
    EXPECT_DOUBLE_EQ(luz->GetPosition()[2], -700.0);

    emit ui->btnResetLuzes->pressed();
    for (QSlider* s : {ui->sldLuzX, ui->sldLuzY, ui->sldLuzZ})
        EXPECT_EQ(s->value(), 0);
    for (QSpinBox* s : {ui->txtLuzX, ui->txtLuzY, ui->txtLuzZ})
        EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(r->GetLights()->GetNumberOfItems(), 0);
    {
        const QSignalBlocker b1(ui->sldLuzX), b2(ui->sldLuzY), b3(ui->sldLuzZ);
        ui->sldLuzX->setValue(-500);
        ui->sldLuzY->setValue(500);
        ui->sldLuzZ->setValue(500);
    }
}

TEST_F(AjustesVista, CursorTresDNaPosicaoDosCortes)
{
    ui->chkPosicaoLinhas->setChecked(true);
    ui->chkPosicaoCirculo->click();
    EXPECT_TRUE(c->perfilExibicao->posicaoCirculo);
    ASSERT_NE(c->esferaCursor, nullptr);
    CConjuntoCortes* k = c->conjuntoCortes;
    const double* centro = c->esferaCursor->GetCenter();
    EXPECT_DOUBLE_EQ(centro[0], k->getCorteSagital()->getPosicao());
    EXPECT_DOUBLE_EQ(centro[1], k->getCorteCoronal()->getPosicao());
    EXPECT_DOUBLE_EQ(centro[2], k->getCorteAxial()->getPosicao());
    EXPECT_TRUE(c->atorCursor->GetVisibility());
    EXPECT_TRUE(c->atoresLinhasCursor[0]->GetVisibility());

    // "Com Linhas" off keeps the sphere and hides the lines.
    ui->chkPosicaoLinhas->click();
    EXPECT_TRUE(c->atorCursor->GetVisibility());
    EXPECT_FALSE(c->atoresLinhasCursor[1]->GetVisibility());

    // Off: the sphere goes far outside the volume and hides.
    ui->chkPosicaoLinhas->setChecked(true);
    ui->chkPosicaoCirculo->click();
    EXPECT_FALSE(c->perfilExibicao->posicaoCirculo);
    EXPECT_DOUBLE_EQ(c->esferaCursor->GetCenter()[0], -1000.0);
    EXPECT_DOUBLE_EQ(c->esferaCursor->GetCenter()[2], -1000.0);
    EXPECT_FALSE(c->atorCursor->GetVisibility());
}

// ---- head orientation ----

TEST_F(AjustesVista, TransicoesDaAngulacao)
{
    // Each row: the state before, the object that asks (an action triggered, a button
    // pressed, or the canal panel's call), and the state after. "reinicia": the slice views'
    // orientation is reset (a mirrored coronal view loses its mirror flag).
    const struct
    {
        bool ativa;
        int modo;
        const char* nome;
        bool ativaDepois;
        int modoDepois;
        bool mprMarcada, planoMarcada, janelaVisivel, reinicia;
    } casos[] = {
        {false, 0, "actionAngulo_MPR", true, 0, true, false, false, false},
        {true, 0, "actionAngulo_MPR", false, 0, false, false, false, false},
        {true, 0, "btnAngular", true, 1, false, true, true, false},
        {true, 1, "btnAngular", false, 0, false, false, false, true},
        {true, 1, "actionAngular_Plano", false, 0, false, false, false, false},
        {false, 0, "actionAngular_Plano", true, 1, false, true, true, false},
        {true, 1, "actionAngulo_MPR", true, 0, true, false, false, false},
        {false, 0, "btnFinalizarCanal", false, 0, false, false, false, true},
        {false, 0, "btnMpr", true, 2, false, true, true, false},
        {true, 2, "actionModo_de_Pesquisa", false, 0, false, false, false, true},
        {true, 1, "btnMpr", true, 2, false, true, true, false},
        {false, 0, "btnAngular_Canal", true, 2, false, true, true, false},
        {true, 2, "btnAngular_Canal", false, 0, false, false, false, true},
        {true, 2, "actionAngular_3", true, 0, true, false, false, false},
        {false, 0, "actionAngular_Eixo", true, 0, true, false, false, false},
    };
    CCorte2d* coronal = c->conjuntoCortes->getCorteCoronal();
    // The reference lines are placed (the MPR mode resets the orientation until they are).
    c->conjuntoCortes->reiniciarLinhasReferencia();
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.nome) + " from " + (k.ativa ? "on" : "off") + " mode " + std::to_string(k.modo));
        c->angulacaoAtiva = k.ativa;
        c->tipoAngulacao = k.modo;
        c->perfilExibicao->grades = k.ativa;
        janela->angulacao->hide();
        c->conjuntoCortes->setFerramenta(1, false);
        if (!coronal->isEspelhado())
            coronal->espelhar(false);

        // The angulation entries the program hides (axis, #3, #4) cannot be triggered: their
        // name is handed over as their connection would.
        const QString nome = k.nome;
        auto* acao = janela->findChild<QAction*>(nome);
        if (acao && acao->isVisible())
            acao->trigger();
        else if (auto* botao = janela->findChild<QAbstractButton*>(nome); botao && nome != "btnFinalizarCanal")
            emit botao->pressed();
        else
            janela->angularPelaMPR(nome);

        EXPECT_EQ(c->angulacaoAtiva, k.ativaDepois);
        EXPECT_EQ(c->tipoAngulacao, k.modoDepois);
        EXPECT_EQ(c->perfilExibicao->grades, k.ativaDepois);
        EXPECT_EQ(ui->actionAngulo_MPR->isChecked(), k.mprMarcada);
        EXPECT_EQ(ui->actionAngular_Plano->isChecked(), k.planoMarcada);
        EXPECT_EQ(janela->angulacao->isVisible(), k.janelaVisivel);
        EXPECT_EQ(coronal->isEspelhado(), !k.reinicia);
        EXPECT_EQ(c->conjuntoCortes->getFerramenta(), 2);
    }
}

TEST_F(AjustesVista, PesquisaUsaSeuRegistroERecorteLimpo)
{
    for (const char* nome : {"Principal", "Panoramica", "PESQUISA 1"}) {
        auto* o = new CObliquo();
        o->setNome(nome);
        c->obliquos.append(o);
    }
    const int pesquisa = c->obliquos.size() - 1;
    c->conjuntoCortes->indiceObliquoAtual = 1;
    c->fatiado = true;
    c->perfilExibicao->guias = false;
    emit ui->btnMpr->pressed();
    EXPECT_EQ(c->tipoAngulacao, 2);
    EXPECT_FALSE(c->fatiado);
    EXPECT_EQ(c->conjuntoCortes->indiceObliquoAtual, pesquisa);
    EXPECT_EQ(c->conjuntoCortes->indiceObliquoAnterior, 1);
    // The guide lines are drawn in the search mode.
    EXPECT_TRUE(c->perfilExibicao->guias);
    emit ui->btnMpr->pressed();
    EXPECT_FALSE(c->angulacaoAtiva);

    // A current record past the first four is kept.
    c->conjuntoCortes->indiceObliquoAtual = 4;
    janela->angularPelaMPR(QStringLiteral("actionModo_de_Pesquisa"));
    EXPECT_EQ(c->tipoAngulacao, 2);
    EXPECT_EQ(c->conjuntoCortes->indiceObliquoAtual, 4);
}

TEST_F(AjustesVista, JanelaDeAngulacaoDefinePosicaoNatural)
{
    frmAngulacao* f = janela->angulacao;
    emit ui->btnAngular->pressed();
    ASSERT_TRUE(f->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8(u8"Angulações"));
    EXPECT_EQ(f->size(), QSize(416, 161));
    EXPECT_EQ(f->btnFinalizar->text(), QString::fromUtf8(u8"Definir como posição natural"));
    EXPECT_EQ(f->label_2->text(), "Sagital :");
    EXPECT_TRUE(f->btnMaisAxi->isVisible());
    EXPECT_DOUBLE_EQ(f->txtValor->value(), 0.5);

    // The boxes show the reference-line angles of the three views.
    f->txtCoronal->setValue(33);
    janela->atualizaFrmAngulacao();
    EXPECT_DOUBLE_EQ(f->txtCoronal->value(), c->conjuntoCortes->getCorteCoronal()->getAnguloReferencia());
    EXPECT_DOUBLE_EQ(f->txtAxial->value(), c->conjuntoCortes->getCorteAxial()->getAnguloReferencia());

    // "-" with the step 0.5 turns 10 into 9.5; a negative step makes "+" lower the value.
    f->txtCoronal->setValue(10);
    QTest::mouseClick(f->btnMenosCoro, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(f->txtCoronal->value(), 9.5);
    f->txtValor->setValue(-2);
    QTest::mouseClick(f->btnMaisAxi, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(f->txtAxial->value(), c->conjuntoCortes->getCorteAxial()->getAnguloReferencia() - 2);
    f->txtValor->setValue(0.5);

    // The natural head position with all angles 0 turns nothing and still leaves the mode.
    f->txtCoronal->setValue(0);
    f->txtSagital->setValue(0);
    f->txtAxial->setValue(0);
    QTest::mouseClick(f->btnFinalizar, Qt::LeftButton);
    EXPECT_FALSE(c->angulacaoAtiva);
    EXPECT_EQ(c->tipoAngulacao, 0);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(c->volume3d->transformacaoAngulacao, nullptr);

    // With angles: the volume turns by their opposite and the first oblique record keeps them.
    if (c->obliquos.isEmpty())
        c->obliquos.append(new CObliquo());
    emit ui->btnAngular->pressed();
    f->txtCoronal->setValue(10);
    f->txtSagital->setValue(-4);
    f->txtAxial->setValue(2.5);
    QTest::mouseClick(f->btnFinalizar, Qt::LeftButton);
    EXPECT_NE(c->volume3d->transformacaoAngulacao, nullptr);
    EXPECT_DOUBLE_EQ(c->obliquos.first()->angx, -10.0);
    EXPECT_DOUBLE_EQ(c->obliquos.first()->angy, 4.0);
    EXPECT_DOUBLE_EQ(c->obliquos.first()->angz, -2.5);

    // "Desfazer angulação" takes it back.
    ui->actionDesfazer_angulacao->trigger();
    EXPECT_EQ(c->volume3d->transformacaoAngulacao, nullptr);
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(AjustesVista, PosicionarPelaAvaliacaoPerguntaAntes)
{
    // The entry is offered once an evaluation is chosen; without one it asks nothing.
    janela->removerAvaliacao();
    EXPECT_FALSE(ui->actionAngular_pelo_PSM->isVisible());
    perguntador->perguntas.clear();
    janela->angularPeloPSM();
    EXPECT_TRUE(perguntador->perguntas.isEmpty());

    CRelatoriosPST* catalogo = janela->build->getRelatorios();
    auto* frontal = new CRelatorios();
    frontal->id = 4321;
    frontal->tipo = 1;
    frontal->nome = "Frontal";
    catalogo->registros.append(frontal);
    janela->selecionaAvaliacao(4321);
    EXPECT_TRUE(ui->actionAngular_pelo_PSM->isVisible());
    // The head angles the evaluation leaves on the 3-D view.
    c->volume3d->angulosPendentes[0] = 6;

    // No: nothing changes.
    perguntador->perguntas.clear();
    perguntador->responder(int(QMessageBox::No));
    ui->actionAngular_pelo_PSM->trigger();
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_EQ(perguntador->perguntas.first().texto, "Position by: Frontal?\n");
    EXPECT_EQ(c->volume3d->transformacaoAngulacao, nullptr);

    // Yes: the volume turns by them and the evaluation stays current.
    ui->actionAngular_pelo_PSM->trigger();
    EXPECT_NE(c->volume3d->transformacaoAngulacao, nullptr);
    ASSERT_NE(c->avaliacaoAtual, nullptr);
    EXPECT_EQ(c->avaliacaoAtual->id, 4321);

    catalogo->registros.removeAll(frontal);
    delete frontal;
}

// For a look by eye, with TAVUKO_FOTOS naming a folder: the main window (on the study of
// TAVUKO_AMOSTRA when set) after a density shift and in the plane angulation mode, and the
// orientation window, as X window dumps "deslocamento-orientacao.xwd" and "angulacao.xwd".
TEST_F(AjustesVista, FotoDoDeslocamentoEDaOrientacao)
{
    const QString pasta = qEnvironmentVariable("TAVUKO_FOTOS");
    if (pasta.isEmpty())
        GTEST_SKIP() << "TAVUKO_FOTOS not set";
    const QString amostra = qEnvironmentVariable("TAVUKO_AMOSTRA");
    if (!amostra.isEmpty()) {
        janela->abrirG(amostra);
        c = janela->controleExame;
        ASSERT_NE(c, nullptr);
    }
    janela->resize(1600, 900);
    janela->show();
    ui->tabWidget->setCurrentWidget(ui->tabFiltros3d);
    ui->sldShift->setValue(250);
    emit ui->sldShift->sliderReleased();
    emit ui->btnAngular->pressed();
    janela->angulacao->move(janela->geometry().center());
    janela->atualizaFrmAngulacao();
    ASSERT_TRUE(aguardarTela(janela));
    ASSERT_TRUE(aguardarTela(janela->angulacao));
    const std::pair<QWidget*, const char*> fotos[] = {{janela, "deslocamento-orientacao"},
                                                       {janela->angulacao, "angulacao"}};
    for (const auto& f : fotos)
        QProcess::execute("xwd", {"-silent", "-id", QString::number(f.first->winId()), "-out",
                                  pasta + "/" + QLatin1String(f.second) + ".xwd"});
    janela->angularPelaMPR(QStringLiteral("btnAngular"));
    janela->hide();
}
