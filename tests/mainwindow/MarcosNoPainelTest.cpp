// Landmarks marked as a clinician marks them: Tools > Mark Landmarks, the sagittal pane
// expanded, one click per landmark through the pane's own interactor, across the whole
// picture (its edges and the chin's landmarks, millimetres apart, at its lower edge), with
// the crop box off and shown. Each landmark is saved under its own name at its own click.
#include "EstudoNaJanela.h"
#include "MouseNoPainel.h"
#include "SerieDicomTeste.h"

#include "CBuildPST.h"
#include "CDesenho.h"
#include "CFormBuilder.h"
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

#include <cmath>
#include <vector>

namespace
{
struct Clique
{
    double y, z;
};

class MarcosNoPainel : public EstudoNaJanela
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

TEST_F(MarcosNoPainel, EachClickMarksTheNextLandmarkWhereItWasMade)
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
