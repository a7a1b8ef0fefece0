// The canal panel of the "Endo" page and the main window's canal section, and the element
// commands (calibration by a drawn line, fine shift range, cursor sphere, opacity, standard
// views, pin, closing curves), driven through the real main window on an opened study.
#include "EstudoNaJanela.h"
#include "support/EsperaTela.h"
#include "panes/RelogioCliques.h"

#include "CAtor.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CTemplate.h"
#include "CVectorWidget.h"
#include "CPerfilExibicao.h"
#include "CVetor.h"
#include "CVetorPST.h"
#include "EventosAtores.h"
#include "persistence/FixtureBytes.h"
#include "MenusContexto.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CVolume3d.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkProp3D.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTubeFilter.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

// A canal as the curve tool makes it (a tubed curve of type 4 in the 3-D view, appended
// through the element list with no signal behind it): a straight run of `comprimento` mm.
CAtor* canal(CControleExame* e, const QString& nome, double comprimento)
{
    CListaAtores* l = e->listaAtores;
    CAtor* a = l->novaCurvaModo(nome, true);
    a->adicionarPonto(0, 5, 5, 5);
    a->adicionarPonto(0, 5 + comprimento, 5, 5);
    l->atualizarCurva(l->size() - 1);
    return a;
}

CAtor* curva(CControleExame* e, const QString& nome)
{
    CListaAtores* l = e->listaAtores;
    CAtor* a = l->novaCurva(nome);
    a->adicionarPonto(0, 2, 2, 2);
    a->adicionarPonto(0, 8, 4, 2);
    a->adicionarPonto(0, 12, 9, 2);
    l->atualizarCurva(l->size() - 1);
    return a;
}

QStringList textosDe(QListWidget* lista)
{
    QStringList t;
    for (int i = 0; i < lista->count(); ++i)
        t << lista->item(i)->text();
    return t;
}

// The row made current and the only one selected, then clicked (as a mouse click does).
void clicar(QListWidget* lista, int linha)
{
    lista->setCurrentRow(linha, QItemSelectionModel::ClearAndSelect);
    emit lista->itemClicked(lista->item(linha));
}

// Chooses the entry of the next context menu whose text starts with one of `inicios`.
void escolherNoMenu(const QStringList& inicios)
{
    exibidorMenuContexto() = [inicios](QMenu* menu) {
        for (QAction* a : menu->actions())
            for (const QString& i : inicios)
                if (a->text().startsWith(i)) {
                    a->trigger();
                    return;
                }
        ADD_FAILURE() << "no entry " << inicios.join('/').toStdString();
    };
}

int indiceDe(const CControleExame* e, const CAtor* a) { return e->listaAtores->indexOf(const_cast<CAtor*>(a)); }

} // namespace

class CanaisComandos : public EstudoNaJanela
{
protected:
    CVectorWidget* painel = nullptr;

    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        painel = janela->ui->widVector;
        perguntador->esquecerRespostas();
        painel->cmbRegiao->setCurrentIndex(0);
        painel->chkMarcarSemAjustar->setChecked(false);
    }
    void TearDown() override
    {
        exibidorMenuContexto() = [](QMenu* menu) { menu->exec(QCursor::pos()); };
        perguntador->esquecerRespostas();
        EstudoNaJanela::TearDown();
    }
};

// ---- the canal panel ----

TEST_F(CanaisComandos, RegiaoEMedidasDoCanalNoPainel)
{
    CControleExame* e = abrirSerie("M");
    ASSERT_NE(e, nullptr);
    // No canal yet: the slider reaches no element (the volume is element 0).
    painel->sldMedida->setValue(300);
    for (const CAtor* a : *e->listaAtores)
        EXPECT_TRUE(a->selCurva.isEmpty());

    // The region list of a Portuguese window: tooth 36 gives the prefix "36 ".
    ASSERT_EQ(painel->cmbRegiao->count(), 34);
    painel->cmbRegiao->setCurrentIndex(painel->cmbRegiao->findText("36"));
    ASSERT_EQ(painel->getPrefixoRegiao(), "36 ");
    CAtor* a = canal(e, "Canal A", 40);
    const int k = indiceDe(e, a);
    EXPECT_EQ(a->regiao, "36 ");
    ASSERT_EQ(textosDe(painel->lstCanal), QStringList({"36  Canal A - (36 )"}));
    EXPECT_EQ(textosDe(janela->ui->lstCanal), textosDe(painel->lstCanal));
    EXPECT_EQ(painel->lstCanal->item(0)->data(Qt::StatusTipRole).toInt(), k);
    EXPECT_EQ(painel->lstCanal->currentRow(), 0);
    EXPECT_TRUE(painel->lstCanal->selectedItems().isEmpty());

    // 125 on a canal without positions stores 12.5 and shows 0.
    painel->sldMedida->setValue(125);
    EXPECT_EQ(a->selCurva, QList<double>({12.5}));
    EXPECT_EQ(painel->txtMedida->text(), "0");
    // Add keeps it; the slider then reaches the canal's length.
    emit painel->btnAddMedida->pressed();
    EXPECT_NEAR(painel->sldMedida->maximum(), 400, 1);
    painel->sldMedida->setValue(200);
    EXPECT_EQ(a->selCurva, QList<double>({12.5, 20}));
    EXPECT_EQ(painel->txtMedida->text(), "7.5");
    // 3 typed and Enter: 3 mm from the first position.
    painel->txtMedida->setText("3");
    QTest::keyClick(painel->txtMedida, Qt::Key_Return);
    EXPECT_EQ(painel->sldMedida->value(), 155);
    EXPECT_EQ(a->selCurva, QList<double>({12.5, 15.5}));
    emit painel->sldMedida->sliderReleased();
    EXPECT_EQ(textosDe(painel->lstMedidas), QStringList({"0", "3"}));
    // Clear empties the positions and the list.
    emit painel->btnCleanMedida->pressed();
    EXPECT_TRUE(a->selCurva.isEmpty());
    EXPECT_EQ(painel->lstMedidas->count(), 0);

    // With the first region entry the prefix is empty.
    painel->cmbRegiao->setCurrentIndex(0);
    EXPECT_EQ(painel->getPrefixoRegiao(), "");
    CAtor* b = canal(e, "Canal B", 30);
    EXPECT_TRUE(b->regiao.isEmpty());
    EXPECT_EQ(painel->lstCanal->item(1)->text(), " Canal B - ()");
}

// What both canal sections show and edit of the canal clicked in their list.
TEST_F(CanaisComandos, CanalClicadoMostraEEditaSeusAjustesNasDuasSecoes)
{
    CControleExame* e = abrirSerie("S");
    ASSERT_NE(e, nullptr);
    e->estiloCanal->espessura = 0.7;
    CAtor* a = canal(e, "Canal A", 20);
    e->estiloCanal->espessura = 1.0;
    CAtor* b = canal(e, "Canal B", 20);
    const int ka = indiceDe(e, a), kb = indiceDe(e, b);
    CListaAtores* l = e->listaAtores;

    struct Secao
    {
        const char* nome;
        QListWidget* lista;
        QDoubleSpinBox* espessura;
        QSlider* transparencia;
        QPushButton* cor;
    } secoes[] = {
        {"painel", painel->lstCanal, painel->spbCanalEsp, painel->sldCanalTrans, painel->btnCanalCor},
        {"janela", janela->ui->lstCanal, janela->ui->spbCanalEsp, janela->ui->sldCanalTrans, janela->ui->btnCanalCor},
    };
    double raio = 1.5;
    for (const Secao& s : secoes) {
        SCOPED_TRACE(s.nome);
        clicar(s.lista, 0);
        EXPECT_EQ(e->elementoSelecionado, ka);
        EXPECT_DOUBLE_EQ(s.espessura->value(), l->getRaioTubo(ka));
        // Thickness and opacity go to the clicked canal only.
        s.espessura->setValue(raio);
        EXPECT_DOUBLE_EQ(l->getRaioTubo(ka), raio);
        EXPECT_DOUBLE_EQ(l->getRaioTubo(kb), 1.0);
        s.transparencia->setValue(40);
        EXPECT_DOUBLE_EQ(a->ator->GetProperty()->GetOpacity(), 0.4);
        EXPECT_DOUBLE_EQ(b->ator->GetProperty()->GetOpacity(), 1.0);
        s.transparencia->setValue(100);
        // A cancelled colour keeps the canal's colour; a chosen one is shown and applied.
        const QColor antes = e->getCorElemento(ka);
        emit s.cor->pressed();
        EXPECT_EQ(e->getCorElemento(ka), antes);
        perguntador->responder(QColor(255, 255, 0));
        emit s.cor->pressed();
        EXPECT_EQ(e->getCorElemento(ka), QColor(255, 255, 0));
        EXPECT_TRUE(s.cor->styleSheet().contains("rgb(255, 255, 0)")) << s.cor->styleSheet().toStdString();
        raio += 0.5;
    }

    // A kind chosen in the panel presets the next canal, not the selected one.
    clicar(painel->lstCanal, 0);
    const double raioA = l->getRaioTubo(ka);
    ASSERT_GE(painel->cmbCanais->count(), 3);
    painel->cmbCanais->setCurrentIndex(2);
    EXPECT_EQ(*e->estiloCanal->nome, painel->cmbCanais->itemText(2));
    EXPECT_DOUBLE_EQ(e->estiloCanal->espessura, 0.2);
    EXPECT_EQ(e->estiloCanal->cor, 0x0000FF);
    EXPECT_DOUBLE_EQ(painel->spbCanalEsp->value(), 0.2);
    EXPECT_TRUE(painel->btnCanalCor->styleSheet().contains("rgb(0, 0, 255)"));
    EXPECT_DOUBLE_EQ(l->getRaioTubo(ka), raioA);

    // A double click hides the canal and turns its icons off.
    clicar(painel->lstCanal, 1);
    emit painel->lstCanal->itemDoubleClicked(painel->lstCanal->item(1));
    EXPECT_EQ(b->ator->GetVisibility(), 0);
    clicar(janela->ui->lstCanal, 1);
    emit janela->ui->lstCanal->itemDoubleClicked(janela->ui->lstCanal->item(1));
    EXPECT_EQ(b->ator->GetVisibility(), 1);
}

TEST_F(CanaisComandos, ExcluirUmCanalExcluiSoEsseCanal)
{
    CControleExame* e = abrirSerie("D");
    ASSERT_NE(e, nullptr);
    struct Caso
    {
        const char* nome;
        std::function<QListWidget*()> lista;
        std::function<void()> menu;
    } casos[] = {
        {"painel", [this] { return painel->lstCanal; },
         [this] { emit painel->lstCanal->customContextMenuRequested(QPoint(5, 5)); }},
        {"janela", [this] { return janela->ui->lstCanal; },
         [this] { emit janela->ui->lstCanal->customContextMenuRequested(QPoint(5, 5)); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CAtor* x = curva(e, "Curva X");
        CAtor* y = curva(e, "Curva Y");
        CAtor* alvo = canal(e, "Canal alvo", 20);
        CAtor* outro = canal(e, "Canal outro", 20);
        const int antes = e->listaAtores->size();
        // Two other rows selected in the element list, the first canal in the canal list.
        QListWidget* l = janela->ui->lstAtores;
        l->clearSelection();
        l->item(indiceDe(e, x))->setSelected(true);
        l->item(indiceDe(e, y))->setSelected(true);
        QListWidget* canais = c.lista();
        clicar(canais, canais->count() - 2);
        ASSERT_EQ(canais->currentItem()->data(Qt::StatusTipRole).toInt(), indiceDe(e, alvo));
        escolherNoMenu({"Excluir", "Delete"});
        c.menu();
        ASSERT_EQ(e->listaAtores->size(), antes - 1);
        EXPECT_EQ(indiceDe(e, alvo), -1);
        EXPECT_GE(indiceDe(e, x), 0);
        EXPECT_GE(indiceDe(e, y), 0);
        // Both canal lists hold the canals left, by their new indices.
        for (QListWidget* lista : {painel->lstCanal, janela->ui->lstCanal}) {
            ASSERT_GE(lista->count(), 1);
            const QListWidgetItem* ultimo = lista->item(lista->count() - 1);
            EXPECT_EQ(ultimo->text(), QString("Canal outro - (%1)").arg(outro->fase));
            EXPECT_EQ(ultimo->data(Qt::StatusTipRole).toInt(), indiceDe(e, outro));
        }
        EXPECT_EQ(l->count(), e->listaAtores->size());
    }
}

TEST_F(CanaisComandos, SalvarComoGravaOTipoComNomeDeArquivoSeguroOuDizQueFalhou)
{
    using namespace fixture;
    CControleExame* e = abrirSerie("V");
    ASSERT_NE(e, nullptr);
    const QString pasta = QString::fromStdString(p->caminhoDadosStd("Vetores/"));
    CVetorPST* ven = painel->vetores();
    ASSERT_NE(ven, nullptr);
    const int tipos = painel->cmbCanais->count();
    ASSERT_EQ(tipos, ven->lista().size());
    int maiorOrdem = 0;
    for (const CVetor* v : ven->lista())
        maiorOrdem = std::max(maiorOrdem, v->ordem);
    e->estiloCanal->cor = 0x00FF80;
    e->estiloCanal->espessura = 0.6;

    // A name with a folder separator is kept as the kind's name; its file name is made safe.
    perguntador->responder(QString("Canal 3/4"));
    emit painel->btnSalvarCanalComo->pressed();
    QByteArray esperado(216, '\0');
    txt(esperado, 0, "Canal 3/4");
    i32(esperado, 196, maiorOrdem + 1);
    i32(esperado, 200, 0x00FF80);
    f64(esperado, 208, 0.6);
    EXPECT_EQ(ler(pasta + "Canal 3_4.ven"), esperado);
    ASSERT_EQ(painel->cmbCanais->count(), tipos + 1);
    EXPECT_EQ(painel->cmbCanais->itemText(tipos), "Canal 3/4");

    // A write that fails says so and lists nothing.
    QDir().mkpath(pasta + "Falha.ven");
    perguntador->perguntas.clear();
    perguntador->responder(QString("Falha"));
    emit painel->btnSalvarCanalComo->pressed();
    EXPECT_TRUE(disse("The canal kind was not written: Falha.ven")) << textos().join('|').toStdString();
    EXPECT_EQ(painel->cmbCanais->count(), tipos + 1);
    EXPECT_EQ(ven->lista().size(), tipos + 1);
    QDir(pasta + "Falha.ven").removeRecursively();

    // A cancelled name stores nothing.
    emit painel->btnSalvarCanalComo->pressed();
    EXPECT_EQ(painel->cmbCanais->count(), tipos + 1);

    // The window's section stores "vec" kinds; ".." cannot leave the folder.
    const int vec = janela->ui->cmbCanais->count();
    perguntador->responder(QString("../fora"));
    emit janela->ui->btnSalvarCanalComo->pressed();
    EXPECT_TRUE(QFile::exists(pasta + "___fora.vec"));
    EXPECT_FALSE(QFile::exists(pasta + "../fora.vec"));
    EXPECT_EQ(janela->ui->cmbCanais->count(), vec + 1);
}

TEST_F(CanaisComandos, PassosDoPainelMarcamETerminamOCanal)
{
    CControleExame* e = abrirSerie("P");
    ASSERT_NE(e, nullptr);
    CConjuntoCortes* cortes = e->conjuntoCortes;
    ASSERT_NE(cortes, nullptr);
    // Step 6 starts a canal with the panel's kind and thickness.
    painel->cmbCanais->setCurrentIndex(1);
    painel->spbCanalEsp->setValue(0.9);
    painel->sldMedida->setValue(80);
    emit painel->btnCanal->pressed();
    EXPECT_EQ(cortes->getFerramenta(), 4);
    EXPECT_FALSE(painel->cmbCanais->isEnabled());
    EXPECT_EQ(painel->sldMedida->value(), 0);
    EXPECT_EQ(*e->estiloCanal->nome, painel->cmbCanais->itemText(1));
    EXPECT_DOUBLE_EQ(e->estiloCanal->espessura, 0.9);
    EXPECT_TRUE(e->perfilExibicao->canalMandibular);
    // Marking without adjusting reaches the slice views.
    painel->chkMarcarSemAjustar->setChecked(true);
    emit painel->chkMarcarSemAjustar->clicked();
    EXPECT_TRUE(cortes->marcarSemAjustar);
    // Step 7 finishes: navigation, the combo back.
    emit painel->btnFinalizarCanal->pressed();
    EXPECT_EQ(cortes->getFerramenta(), 2);
    EXPECT_TRUE(painel->cmbCanais->isEnabled());
    EXPECT_TRUE(e->perfilExibicao->guias);
    painel->chkCanalMPR->setChecked(false);
    emit painel->chkCanalMPR->clicked();
    EXPECT_FALSE(e->perfilExibicao->canalMandibular);
    janela->atualizaEstadoToolbar();
    EXPECT_FALSE(painel->chkCanalMPR->isChecked());
}

// ---- element commands ----

TEST_F(CanaisComandos, CalibrarPorLinhaDesenhadaDaAEscalaDoElemento)
{
    registrarEstilosPaineis();
    janela->show();
    CControleExame* e = abrirSerie("K");
    ASSERT_NE(e, nullptr);
    QApplication::processEvents();
    QImage foto(80, 60, QImage::Format_RGB32);
    foto.fill(Qt::gray);
    const QString arquivo = t.path() + "/foto.png";
    ASSERT_TRUE(foto.save(arquivo));
    e->adicionarImagem(QFile::encodeName(arquivo).constData(), 3, 0, false);
    const int k = e->listaAtores->size() - 1;
    ASSERT_TRUE(e->listaAtores->at(k)->imagem);
    ASSERT_EQ(janela->ui->lstAtores->currentRow(), k);

    e->setEscalaElemento(k, 1.0);
    // "Calibrar" of the element menu chooses tool 9.
    escolherNoMenu({"Calibrar", "Calibrate"});
    janela->contextMenuAtores(QPoint());
    ASSERT_EQ(e->conjuntoCortes->getFerramenta(), 9);

    // A line measured 50 on a picture at scale 1, typed as 25: scale 0.5; a line of 25 on
    // the recalibrated picture typed as 25 keeps 0.5. Cancelled: nothing.
    struct Caso
    {
        double medido;
        const char* resposta;
        double escala;
    } casos[] = {{50, "25", 0.5}, {25, "25", 0.5}, {10, nullptr, 0.5}};
    for (const Caso& c : casos) {
        if (c.resposta)
            perguntador->responder(QString(c.resposta));
        janela->solicitaCalibragem(c.medido);
        EXPECT_DOUBLE_EQ(e->getEscalaElemento(k), c.escala) << c.medido;
    }

    // A line drawn with the mouse in the coronal pane.
    e->setEscalaElemento(k, 1.0);
    vtkRenderWindowInteractor* i = janela->janelaCoronal->janelaRender->GetInteractor();
    ASSERT_NE(i, nullptr);
    const int* tam = janela->janelaCoronal->janelaRender->GetSize();
    const int x0 = tam[0] / 3, x1 = 2 * tam[0] / 3, y = tam[1] / 2;
    perguntador->responder(QString("30"));
    i->SetEventInformation(x0, y, 0, 0, 0, 0, nullptr);
    i->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    i->SetEventInformation(x1, y, 0, 0, 0, 0, nullptr);
    i->InvokeEvent(vtkCommand::MouseMoveEvent);
    i->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    const double medido = std::hypot(e->pontoFerramentaB[0] - e->pontoFerramentaA[0],
                                     e->pontoFerramentaB[2] - e->pontoFerramentaA[2]);
    ASSERT_GT(medido, 1.0);
    EXPECT_NEAR(e->getEscalaElemento(k), 30.0 / medido, 1e-9);

    // "Alinhar" turns the picture by the drawn line's angle.
    escolherNoMenu({"Alinhar", "Align"});
    janela->contextMenuAtores(QPoint());
    ASSERT_EQ(e->conjuntoCortes->getFerramenta(), 10);
    vtkNew<vtkMatrix4x4> antes, depois, giro;
    antes->DeepCopy(e->listaAtores->at(k)->imagem->GetMatrix());
    janela->solicitaCalibragem(30);
    depois->DeepCopy(e->listaAtores->at(k)->imagem->GetMatrix());
    // The turn between the two poses is 30 degrees about the picture's own Z axis.
    antes->Invert();
    vtkMatrix4x4::Multiply4x4(antes, depois, giro);
    EXPECT_NEAR(giro->GetElement(0, 0), std::cos(30 * M_PI / 180), 1e-9);
    EXPECT_NEAR(std::fabs(giro->GetElement(1, 0)), 0.5, 1e-9);
    EXPECT_NEAR(giro->GetElement(2, 2), 1.0, 1e-9);
    janela->hide();
}

TEST_F(CanaisComandos, AjusteFinoEsferaTransparenciaVistasPinoEFecharCurva)
{
    CControleExame* e = abrirSerie("A");
    ASSERT_NE(e, nullptr);
    Ui_VUXQuilm* ui = janela->ui;

    // Fine shift range around 200, then the whole range whatever the value.
    ui->sldShift->setValue(200);
    ui->chkAjusteFino->setChecked(true);
    emit ui->chkAjusteFino->clicked();
    EXPECT_EQ(ui->sldShift->minimum(), 50);
    EXPECT_EQ(ui->sldShift->maximum(), 350);
    ui->sldShift->setValue(340);
    ui->chkAjusteFino->setChecked(false);
    emit ui->chkAjusteFino->clicked();
    EXPECT_EQ(ui->sldShift->minimum(), -1500);
    EXPECT_EQ(ui->sldShift->maximum(), 3000);
    EXPECT_EQ(ui->sldShift->value(), 340);

    // The cursor sphere: nothing to size before the exam makes it (radius 0.3, as 30 gives).
    ui->sldTamEsfera->setValue(20);
    e->perfilExibicao->posicaoCirculo = true;
    e->posicionarCursor3d(10, 10, 10);
    ASSERT_TRUE(e->esferaCursor);
    EXPECT_DOUBLE_EQ(e->esferaCursor->GetRadius(), 0.3);
    ui->sldTamEsfera->setValue(45);
    EXPECT_DOUBLE_EQ(e->esferaCursor->GetRadius(), 0.45);
    EXPECT_EQ(e->esferaCursor->GetPhiResolution(), 20);

    // The opacity slider acts on the current row's element.
    CAtor* c = curva(e, "Curva");
    const int k = indiceDe(e, c);
    ASSERT_EQ(ui->lstAtores->currentRow(), k);
    ui->sldTransparencia->setValue(35);
    EXPECT_DOUBLE_EQ(c->opacidade, 0.35);

    // "Fechar Curva" closes the selected curve.
    ui->lstAtores->setCurrentRow(k, QItemSelectionModel::ClearAndSelect);
    escolherNoMenu({"Fechar Curva", "Close Curve", "Close curve"});
    janela->contextMenuAtores(QPoint());
    EXPECT_TRUE(c->curva->fechado);

    // The pin tool and the standard 3-D views from their menu entries.
    ui->actionPino8x2->trigger();
    EXPECT_EQ(e->conjuntoCortes->getFerramenta(), 16);
    ASSERT_TRUE(e->volume3d && e->volume3d->renderer);
    vtkCamera* camera = e->volume3d->renderer->GetActiveCamera();
    ui->actionFrente->trigger();
    double frente[3];
    camera->GetDirectionOfProjection(frente);
    ui->actionSuperior->trigger();
    double cima[3];
    camera->GetDirectionOfProjection(cima);
    EXPECT_LT(std::fabs(frente[0] * cima[0] + frente[1] * cima[1] + frente[2] * cima[2]), 0.01);
}

// A screenshot (xwd of the window) of the canal panel with a canal traced by clicks in the
// sagittal pane, for a person to look at: runs only when TAVUKO_CAPTURAS names a folder
// (and TAVUKO_AMOSTRA a study; else a small series).
TEST_F(CanaisComandos, CapturaDoPainelDeCanais)
{
    const QString pasta = qEnvironmentVariable("TAVUKO_CAPTURAS");
    if (pasta.isEmpty())
        GTEST_SKIP() << "TAVUKO_CAPTURAS not set";
    registrarEstilosPaineis();
    const QString amostra = qEnvironmentVariable("TAVUKO_AMOSTRA");
    CControleExame* e = nullptr;
    if (amostra.isEmpty()) {
        e = abrirSerie("Capturas");
    } else {
        janela->abrirG(amostra);
        e = janela->controleExame;
    }
    ASSERT_NE(e, nullptr);
    janela->showMaximized();
    janela->ui->tabWidget->setCurrentWidget(janela->ui->tabEndo);
    ASSERT_TRUE(aguardarTela(janela));
    painel->cmbRegiao->setCurrentIndex(painel->cmbRegiao->findText("36"));
    painel->cmbCanais->setCurrentIndex(1);
    painel->spbCanalEsp->setValue(1.2);
    painel->chkCanalMPR->setChecked(true);
    emit painel->chkCanalMPR->clicked();
    // Steps 6 and 7: "Marcar", six clicks along the sagittal pane, "Finalizar"; a second
    // apart on the clicks' clock, so that no two pair into a double click.
    double relogio = 0;
    RelogioCliques::definir([&relogio] { return relogio += 1.0; });
    emit painel->btnCanal->pressed();
    vtkRenderWindowInteractor* i = janela->janelaSagital->janelaRender->GetInteractor();
    ASSERT_NE(i, nullptr);
    const int* tam = janela->janelaSagital->janelaRender->GetSize();
    const int antes = e->listaAtores->size();
    for (int n = 0; n < 6; ++n) {
        const int x = tam[0] * (25 + 10 * n) / 100;
        const int y = tam[1] * (35 + (n - 3) * (n - 3)) / 100;
        i->SetEventInformation(x, y, 0, 0, 0, 0, nullptr);
        i->InvokeEvent(vtkCommand::LeftButtonPressEvent);
        i->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    }
    RelogioCliques::definir({});
    emit painel->btnFinalizarCanal->pressed();
    ASSERT_GT(e->listaAtores->size(), antes);
    clicar(painel->lstCanal, painel->lstCanal->count() - 1);
    painel->sldMedida->setValue(50);
    emit painel->btnAddMedida->pressed();
    painel->sldMedida->setValue(170);
    emit painel->sldMedida->sliderReleased();
    e->renderizarTudo();
    ASSERT_TRUE(aguardarTela(janela));
    QDir().mkpath(pasta);
    QProcess::execute("sh", {"-c", QString("xwd -id %1 -silent > '%2'").arg(janela->winId()).arg(pasta + "/painel-canal.xwd")});
    janela->hide();
}
