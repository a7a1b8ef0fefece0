// The slice panes of the main window as a clinician works them.
// Landmarks: Tools > Mark Landmarks, the sagittal pane expanded, one click per landmark
// through the pane's own interactor, across the whole picture (its edges and the chin's
// landmarks, millimetres apart, at its lower edge), with the crop box off and shown. Each
// landmark is saved under its own name at its own click.
// A mesh added with File > Add > 3D File, the slice planes shown with Alt+F5, Alt+F6, and an
// evaluation's plane drawn in the slice views: the slice panes go on showing the volume.
#include "EstudoNaJanela.h"
#include "MouseNoPainel.h"
#include "SerieDicomTeste.h"

#include "CBuildPST.h"
#include "CDesenho.h"
#include "CFatores.h"
#include "CFatoresPST.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CRelatoriosPST.h"
#include "EventosAtores.h"
#include "Ui_VUXQuilm.h"
#include "support/EsperaTela.h"
#include "views/CCorte2d.h"

#include <QAction>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>

#include <QDir>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <vector>

namespace
{
struct Clique
{
    double y, z;
};

class CortesNaJanela : public EstudoNaJanela
{
protected:
    // A 60 x 60 x 40 series of 1 mm voxels: grey tissue with a brighter block.
    CControleExame* abrirCubo(const QString& nome)
    {
        SerieDicomTeste s;
        s.colunas = 60;
        s.linhas = 60;
        s.fatias = 40;
        s.espacamentoLinha = s.espacamentoColuna = 1.0;
        s.dz = 1.0;
        s.espessura = "1.0";
        s.gerador = [](int x, int y, int z) { return x > 20 && x < 40 && y > 15 && z > 10 ? 1800 : 900; };
        if (s.escrever(t.path() + "/" + nome).size() != 40)
            return nullptr;
        janela->abrirG(t.path() + "/" + nome);
        return janela->controleExame;
    }

    // The picture a slice pane's widget shows (its own pixels, as put on the screen).
    static QImage figura(QVTKOpenGLNativeWidget* tela) { return tela->grabFramebuffer().convertToFormat(QImage::Format_RGB32); }
    static double cinzaMedio(const QImage& f)
    {
        double soma = 0;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                soma += qGray(f.pixel(x, y));
        return soma / (double(f.width()) * f.height());
    }
    // Share of the pixels of `depois` within 8 grey levels of `antes`.
    static double parteIgual(const QImage& antes, const QImage& depois)
    {
        if (antes.size() != depois.size())
            return 0;
        int iguais = 0;
        for (int y = 0; y < antes.height(); ++y)
            for (int x = 0; x < antes.width(); ++x)
                iguais += std::abs(qGray(antes.pixel(x, y)) - qGray(depois.pixel(x, y))) <= 8;
        return double(iguais) / (double(antes.width()) * antes.height());
    }

    // The three slice panes and their pictures before a change.
    struct PaineisCorte
    {
        const char* nomes[3] = {"axial", "sagittal", "coronal"};
        QVTKOpenGLNativeWidget* telas[3] = {};
        QImage antes[3];
    };
    void guardarPaineis(PaineisCorte& p)
    {
        QVTKOpenGLNativeWidget* telas[3] = {janela->janelaAxial->janelaVTK, janela->janelaSagital->janelaVTK,
                                            janela->janelaCoronal->janelaVTK};
        for (int i = 0; i < 3; ++i) {
            p.telas[i] = telas[i];
            p.antes[i] = figura(telas[i]);
            ASSERT_GT(cinzaMedio(p.antes[i]), 40) << p.nomes[i] << ": the volume shows before";
        }
    }
    // After the change each pane shows the volume as before (`parte` of its pixels alike), and
    // so does the next slice after a wheel step on it (when `roda`).
    void conferirPaineis(const PaineisCorte& p, double parte, bool roda = true)
    {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(p.nomes[i]);
            const QImage depois = figura(p.telas[i]);
            EXPECT_GT(cinzaMedio(depois), 0.8 * cinzaMedio(p.antes[i]));
            EXPECT_GT(parteIgual(p.antes[i], depois), parte);
        }
        for (int i = 0; i < 3 && roda; ++i) {
            SCOPED_TRACE(p.nomes[i]);
            QVTKOpenGLNativeWidget* tela = p.telas[i];
            const QPoint meio(tela->width() / 2, tela->height() / 2);
            QWheelEvent roda(meio, tela->mapToGlobal(meio), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(tela, &roda);
            ASSERT_TRUE(aguardarTela(janela));
            EXPECT_GT(cinzaMedio(figura(tela)), 0.8 * cinzaMedio(p.antes[i]));
        }
    }

    // Marks nine landmarks with nine clicks on the expanded sagittal pane; `borda` is how far
    // the clicks at the picture's edges lie inside it (mm). Checks the landmarks the study
    // holds, then saves, opens the study again and checks what was read back.
    void marcarNove(const QString& nome, bool caixaVisivel, double borda)
    {
        // The program's own interactor styles, as main() installs them.
        registrarEstilosPaineis();
        janela->show();
        CControleExame* e = abrirCubo(nome);
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(aguardarTela(janela));
        CConjuntoCortes* conj = e->conjuntoCortes;
        CCorte2d* sagital = conj->getCorteSagital();
        QVTKOpenGLNativeWidget* tela = janela->janelaSagital->janelaVTK;
        ASSERT_TRUE(sagital && tela);
        janela->janelaSagital->btnExpandir->click();
        if (caixaVisivel)
            janela->ui->btnCortar->click();
        ASSERT_EQ(e->fatiado, caixaVisivel);
        janela->ui->actionMarcar_Pontos->trigger();
        ASSERT_EQ(conj->getFerramenta(), 6);
        ASSERT_TRUE(aguardarTela(janela));
        tela->renderWindow()->Render();

        CPontosPST* grade = janela->build->getGradePontos();
        if (grade->registros.size() < 9)
            grade->adicionarPontosRegistro(1);
        const int primeira = conj->indicePontoAtual;
        ASSERT_GE(grade->registros.size(), primeira + 9);

        double b[6];
        e->imagem->GetBounds(b);
        const double x = sagital->getPosicao();
        // The picture's lower edge on the screen, and the way into the picture from it.
        const bool baixoEmZMax = pontoTela(sagital, tela, x, b[2], b[5]).y() > pontoTela(sagital, tela, x, b[2], b[4]).y();
        const double zBaixo = baixoEmZMax ? b[5] : b[4], dentro = baixoEmZMax ? -1 : 1;
        auto acima = [&](double mm) { return zBaixo + dentro * mm; };
        const double c = (b[2] + b[3]) / 2;
        // N, A, B, Pog, Gn, Me, Go, Po, Or: the chin's three a few millimetres apart at the
        // lower edge, the others at the back, top and front edges and inside.
        const std::vector<Clique> cliques = {
            {c + 14, acima(30)},           {c + 12, acima(18)},    {c + 10, acima(9)},
            {c + 9, acima(4.5)},           {c + 7, acima(borda + 1.2)}, {c + 6, acima(borda)},
            {b[2] + borda, acima(6)},      {c - 12, acima(b[5] - b[4] - borda)}, {b[3] - borda, acima(24)}};
        const int antes = e->pontosMarcados->desenhos.size();
        for (const Clique& k : cliques)
            clique(tela, pontoTela(sagital, tela, x, k.y, k.z));

        auto conferir = [&](const QList<CDesenho*>& marcos, const char* onde) {
            SCOPED_TRACE(onde);
            EXPECT_EQ(marcos.size(), antes + int(cliques.size()));
            for (int i = 0; i < int(cliques.size()) && antes + i < marcos.size(); ++i) {
                const CDesenho* m = marcos.at(antes + i);
                const CPontos* esperado = grade->registros.at(primeira + i);
                SCOPED_TRACE(esperado->sigla.constData());
                EXPECT_EQ(m->tipo, 6);
                EXPECT_EQ(m->id, esperado->id);
                EXPECT_EQ(m->getNome(), QString::fromLatin1(esperado->sigla));
                EXPECT_NEAR(m->y1, cliques[i].y, 0.6);
                EXPECT_NEAR(m->z1, cliques[i].z, 0.6);
            }
        };
        conferir(e->pontosMarcados->desenhos, "marked");

        janela->ui->actionSalvar->trigger();
        ASSERT_FALSE(e->modificado) << textos().join(" | ").toStdString();
        liberarEstudo(janela);
        janela->abrirG(t.path() + "/" + nome);
        ASSERT_NE(janela->controleExame, nullptr);
        conferir(janela->controleExame->pontosMarcados->desenhos, "read back from paciente.cef");
        janela->janelaSagital->btnExpandir->click();
    }
};
} // namespace

TEST_F(CortesNaJanela, EachClickMarksTheNextLandmarkWhereItWasMade)
{
    {
        SCOPED_TRACE("crop box off");
        marcarNove("sem-caixa", false, 0.4);
    }
    {
        // A shown crop box lies on the picture's edges; its edges take the presses within
        // 1 mm of them (they drag the box), so the clicks keep 1.5 mm away.
        SCOPED_TRACE("crop box shown");
        marcarNove("com-caixa", true, 1.5);
    }
}

TEST_F(CortesNaJanela, AMeshAddedLeavesTheSlicePanesShowingTheVolume)
{
    registrarEstilosPaineis();
    janela->show();
    CControleExame* e = abrirCubo("malha");
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(aguardarTela(janela));
    double b[6];
    e->imagem->GetBounds(b);
    // A ball of 5 mm radius in a corner of the volume, written as the mesh file (a mesh with
    // no property file beside it is turned half a turn about x when added: it is written
    // turned the other way).
    vtkNew<vtkSphereSource> bola;
    bola->SetCenter(b[0] + 8, -(b[2] + 8), -(b[4] + 8));
    bola->SetRadius(5);
    bola->SetThetaResolution(24);
    bola->SetPhiResolution(24);
    const QString arquivo = t.path() + "/bola.stl";
    vtkNew<vtkSTLWriter> escritor;
    escritor->SetInputConnection(bola->GetOutputPort());
    escritor->SetFileName(QFile::encodeName(arquivo).constData());
    ASSERT_EQ(escritor->Write(), 1);

    PaineisCorte paineis;
    guardarPaineis(paineis);
    if (HasFatalFailure())
        return;

    perguntador->responder(arquivo);
    janela->ui->actionAbrir_STL->trigger();
    ASSERT_TRUE(aguardarTela(janela));
    ASSERT_GT(e->listaAtores->size(), 1) << "the mesh is an element";
    conferirPaineis(paineis, 0.75);
}

// Planes drawn in several slice views (and the 3-D view) from the user's keys, buttons and
// lists: the slice panes keep showing the volume when they appear and after a wheel step.
TEST_F(CortesNaJanela, PlanesDrawnInTheSliceViewsLeaveThePanesShowingTheVolume)
{
    registrarEstilosPaineis();
    janela->show();
    CParametros* par = CParametros::getInstancia();
    const bool planosAntes = par->mostrarPlanos;
    par->mostrarPlanos = false;

    // An evaluation of one plane through three marked landmarks, in the catalogue.
    const int pontos[3] = {9901, 9902, 9903};
    for (int id : pontos) {
        auto* ponto = new CPontos;
        ponto->id = id;
        ponto->nome = "P" + QByteArray::number(id);
        ponto->sigla = "S" + QByteArray::number(id);
        janela->build->getPontos()->registros.append(ponto);
    }
    CFatores plano;
    plano.id = 9910;
    plano.nome = "Plano de teste";
    plano.tipoCalculo = 19;
    plano.ponto1 = pontos[0];
    plano.ponto2 = pontos[1];
    plano.ponto3 = pontos[2];
    plano.cor = QColor(255, 0, 0);
    ASSERT_TRUE(QDir().mkpath(CFatoresPST(CFatoresPST::Vazio).pastaCatalogo()));
    ASSERT_TRUE(CFatoresPST(CFatoresPST::Vazio).salvarArquivo("9910.ftr", plano));
    auto* avaliacao = new CRelatorios();
    avaliacao->id = 9920;
    avaliacao->nome = "Plano";
    avaliacao->tipo = 1;
    auto* item = new CRelatoriosDetalhe();
    item->tipo = 1;
    item->fator = plano.id;
    avaliacao->detalhes->append(item);
    ASSERT_TRUE(QDir().mkpath(CRelatoriosPST().pastaCatalogo()));
    ASSERT_TRUE(CRelatoriosPST().salvarArquivo("9920.rel", *avaliacao));
    janela->build->getRelatorios()->registros.append(avaliacao);
    janela->carregaRelatoriosREZ();

    const struct
    {
        const char* caminho;
        double parte;   // share of each pane's pixels alike before and after
        bool roda;      // a wheel step on each pane after
        std::function<void(CControleExame*)> fazer;
    } caminhos[] = {
        // The search mode turns the views and the planes tint them: only their grey is compared
        // (and no wheel step: each one sets the planes again, a slow drawing under Xvfb).
        {"Alt+F5 on the sagittal pane, then the MPR search button", 0.0, false,
         [this](CControleExame* e) {
             QTest::keyClick(janela->janelaSagital->janelaVTK, Qt::Key_F5, Qt::AltModifier);
             ASSERT_TRUE(CParametros::getInstancia()->mostrarPlanos);
             janela->ui->btnMpr->click();
             ASSERT_NE(e->conjuntoCortes->getCorteCoronal()->getAtorPlano(), nullptr) << "the planes are shown";
         }},
        {"the plane's evaluation double-clicked in the Eval. list", 0.6, true,
         [&](CControleExame* e) {
             double b[6];
             e->imagem->GetBounds(b);
             const double marcos[3][3] = {{b[0] + 10, b[2] + 10, b[4] + 5},
                                          {b[0] + 50, b[2] + 20, b[4] + 35},
                                          {b[0] + 20, b[2] + 50, b[4] + 20}};
             for (int i = 0; i < 3; ++i) {
                 auto* d = new CDesenho;
                 d->tipo = 6;
                 d->id = pontos[i];
                 d->setPontoInicial(marcos[i][0], marcos[i][1], marcos[i][2]);
                 e->pontosMarcados->adicionar(d);
             }
             QTableView* lista = janela->ui->grdAvaliacao;
             QAbstractItemModel* modelo = lista->model();
             ASSERT_NE(modelo, nullptr);
             QModelIndex linha;
             for (int i = 0; i < modelo->rowCount(); ++i)
                 if (modelo->index(i, 0).data().toInt() == 9920)
                     linha = modelo->index(i, 1);
             ASSERT_TRUE(linha.isValid());
             emit lista->doubleClicked(linha);
             ASSERT_FALSE(e->atoresTemporariosCortes->isEmpty()) << "the plane is drawn in the slice views";
         }},
    };

    for (const auto& c : caminhos) {
        SCOPED_TRACE(c.caminho);
        CControleExame* e = abrirCubo(QString::fromLatin1(c.caminho).left(6).replace(' ', '_'));
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(aguardarTela(janela));
        PaineisCorte paineis;
        guardarPaineis(paineis);
        if (HasFatalFailure())
            break;
        c.fazer(e);
        if (HasFatalFailure() || !aguardarTela(janela))
            break;
        conferirPaineis(paineis, c.parte, c.roda);
        par->mostrarPlanos = false;
    }
    par->mostrarPlanos = planosAntes;
    QFile::remove(CRelatoriosPST().caminho("9920.rel", true));
    QFile::remove(CFatoresPST(CFatoresPST::Vazio).caminho("9910.ftr", true));
}

