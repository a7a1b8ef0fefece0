// The slice panes of the main window as a clinician works them.
// Landmarks: Tools > Mark Landmarks, the sagittal pane expanded, one click per landmark
// through the pane's own interactor, across the whole picture (its edges and the chin's
// landmarks, millimetres apart, at its lower edge), with the crop box off and shown. Each
// landmark is saved under its own name at its own click.
// A mesh added with File > Add > 3D File: the slice panes go on showing the volume.
#include "EstudoNaJanela.h"
#include "MouseNoPainel.h"
#include "SerieDicomTeste.h"

#include "CBuildPST.h"
#include "CDesenho.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CPontos.h"
#include "CPontosPST.h"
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

#include <QImage>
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

    const struct
    {
        const char* nome;
        QVTKOpenGLNativeWidget* tela;
    } paineis[] = {{"axial", janela->janelaAxial->janelaVTK},
                   {"sagittal", janela->janelaSagital->janelaVTK},
                   {"coronal", janela->janelaCoronal->janelaVTK}};
    QImage antes[3];
    for (int i = 0; i < 3; ++i) {
        antes[i] = figura(paineis[i].tela);
        ASSERT_GT(cinzaMedio(antes[i]), 40) << paineis[i].nome << ": the volume shows before";
    }

    perguntador->responder(arquivo);
    janela->ui->actionAbrir_STL->trigger();
    ASSERT_TRUE(aguardarTela(janela));
    ASSERT_GT(e->listaAtores->size(), 1) << "the mesh is an element";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(paineis[i].nome);
        const QImage depois = figura(paineis[i].tela);
        EXPECT_GT(cinzaMedio(depois), 0.8 * cinzaMedio(antes[i]));
        EXPECT_GT(parteIgual(antes[i], depois), 0.75);
    }

    // A wheel step on each pane: the next slice shows the volume too.
    for (int i = 0; i < 3; ++i) {
        const auto& p = paineis[i];
        SCOPED_TRACE(p.nome);
        const QPoint meio(p.tela->width() / 2, p.tela->height() / 2);
        QWheelEvent roda(meio, p.tela->mapToGlobal(meio), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(p.tela, &roda);
        ASSERT_TRUE(aguardarTela(janela));
        EXPECT_GT(cinzaMedio(figura(p.tela)), 0.8 * cinzaMedio(antes[i]));
    }
}
