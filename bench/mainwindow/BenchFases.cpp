// bench_fases: how long the main window takes to fill its phase tree from a plan.
//
// Builds the main window with a private data folder and an open study (an exam controller
// with a project folder), gives the plan N phases (default 100: groups of ten, each a
// parent with nine children, so that every child row is placed by its parent's text) and
// runs carregarFases R times (default 20) on the shown window. Prints, per run set, the
// fill alone and the fill followed by the event loop's layout and paint (what the user
// waits for), as minimum, median and maximum in milliseconds. Target: under 100 ms for
// 100 phases. Run under Xvfb.
//
// Usage: bench_fases [phases] [runs]
#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFases.h"
#include "CParametros.h"
#include "CPlanejamento.h"
#include "VUXQuilm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void resumo(const char* nome, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("%-28s min %7.2f ms  median %7.2f ms  max %7.2f ms\n", nome, v.front(), v[v.size() / 2], v.back());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int quantidade = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int rodadas = argc > 2 ? std::max(1, atoi(argv[2])) : 20;

    QTemporaryDir base;
    CParametros* p = CParametros::getInstancia();
    p->pastaDados = base.path() + "/dados/";
    p->pastaBase = base.path();
    p->arquivoIni = base.path() + "/Tavuko.ini";
    p->nomeArquivos = "Tavuko";
    p->idioma = "en";
    QDir().mkpath(p->pastaDados + "filtros");
    p->gravarValor("tryDownload", "N", false);

    auto* janela = new VUXQuilm();
    janela->resize(1600, 1000);
    janela->show();
    QTemporaryDir projeto;
    CControleExame exame;
    exame.pastaProjeto = projeto.path();
    exame.pastaExame = projeto.path();
    janela->definirControleExame(&exame);

    CPlanejamento* plano = janela->build->getPlanejamento();
    plano->fases.clear();
    plano->fasesArquivo.clear();
    CFases* pai = nullptr;
    for (int i = 0; i < quantidade; ++i) {
        auto* f = new CFases();
        f->numero = 1000 + i;
        f->setDescricao(QStringLiteral("Fase %1").arg(i));
        f->setAnotacao(QStringLiteral("Ponto=%1;%2").arg(i).arg(i + 1));
        if (i % 10 == 0)
            pai = f;
        else
            f->pai = pai;
        plano->adicionarFase(f);
    }
    janela->carregarFases();   // warms up; adds the report roots once
    app.processEvents();

    std::vector<double> preencher, comPintura;
    QElapsedTimer relogio;
    for (int r = 0; r < rodadas; ++r) {
        relogio.start();
        janela->carregarFases();
        preencher.push_back(relogio.nsecsElapsed() / 1e6);
        app.processEvents();
        comPintura.push_back(relogio.nsecsElapsed() / 1e6);
    }
    std::printf("phase tree of %d phases (+ the two report roots), %d runs\n", quantidade, rodadas);
    resumo("carregarFases", preencher);
    resumo("carregarFases + paint", comPintura);

    janela->definirControleExame(nullptr);
    delete janela;
    return 0;
}
