// bench_valores_fatores: the factor-values window of an evaluation on a large study.
//
// An open study (an exam controller without a volume) with L marked landmarks (default
// 200) and an evaluation of F distance factors (default 100) with two normal values each.
// Measures R times (default 20): opening the window (build, list, show, first paint of the
// whole table, every cell read) and the recompute after one landmark moved (the window's
// own follow-up, then every cell read and the table painted). Prints minimum, median and
// maximum in milliseconds. Target: both under 100 ms. Run under Xvfb.
//
// Usage: bench_valores_fatores [landmarks] [factors] [runs]
#include "CBuildPST.h"
#include "CControleExame.h"
#include "CDesenho.h"
#include "CFatores.h"
#include "CFatoresNormalidade.h"
#include "CFatoresNormalidadePST.h"
#include "CFatoresPST.h"
#include "CFrmRelatorioFatores.h"
#include "CCalculoCefalometrico.h"
#include "CListaDesenhos.h"
#include "CParametros.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CProjeto.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CRelatoriosDetalhePST.h"
#include "CRelatoriosPST.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void resumo(const char* nome, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("%-34s min %7.2f ms  median %7.2f ms  max %7.2f ms\n", nome, v.front(), v[v.size() / 2], v.back());
}

void lerTudo(QAbstractItemModel* m)
{
    for (int l = 0; l < m->rowCount(); ++l)
        for (int c = 0; c < m->columnCount(); ++c) {
            m->index(l, c).data(Qt::DisplayRole);
            m->index(l, c).data(Qt::DecorationRole);
        }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int pontos = argc > 1 ? std::max(2, atoi(argv[1])) : 200;
    const int fatores = argc > 2 ? std::max(1, atoi(argv[2])) : 100;
    const int rodadas = argc > 3 ? std::max(1, atoi(argv[3])) : 20;

    QTemporaryDir base;
    CParametros* p = CParametros::getInstancia();
    p->pastaDados = base.path() + "/dados/";
    p->pastaBase = base.path();
    p->arquivoIni = base.path() + "/Tavuko.ini";
    p->nomeArquivos = "Tavuko";
    QDir().mkpath(p->pastaDados);

    QTemporaryDir projeto;
    CControleExame exame;
    exame.pastaProjeto = projeto.path();
    exame.pastaExame = projeto.path();
    exame.projeto->idRaca = 1;
    exame.projeto->sexo = 'M';
    exame.projeto->dataNasc = "01/01/2000";
    exame.projeto->dataAtend = "01/01/2020";
    ExameAberto::definir(&exame);

    // Marked landmarks count once a study has its slice views, which this one has not.
    exame.calculoCefalometrico()->temCortes = [] { return true; };
    std::vector<CDesenho*> marcas;
    for (int i = 1; i <= pontos; ++i) {
        auto* definicao = new CPontos;
        definicao->id = i;
        definicao->nome = "P" + QByteArray::number(i);
        exame.dadosProjeto->getPontos()->registros.append(definicao);
        auto* d = new CDesenho;
        d->tipo = 6;
        d->id = i;
        d->setPontoInicial(i % 97, (i * 7) % 89, (i * 13) % 83);
        exame.pontosMarcados->adicionar(d);
        marcas.push_back(d);
    }
    auto* avaliacao = new CRelatorios;
    avaliacao->id = 1;
    avaliacao->nome = "Grande";
    CFatoresNormalidadePST* normais = exame.dadosProjeto->getFatoresNormalidade();
    for (int i = 1; i <= fatores; ++i) {
        auto* f = new CFatores;
        f->id = i;
        f->nome = "Fator " + QByteArray::number(i);
        f->tipoCalculo = 5;
        f->ponto1 = 1 + (i - 1) % pontos;
        f->ponto2 = 1 + i % pontos;
        exame.dadosProjeto->getFatores()->registros.append(f);
        auto* item = new CRelatoriosDetalhe;
        item->fator = i;
        item->tipo = 1;
        avaliacao->detalhes->append(item);
        for (int k = 0; k < 2; ++k) {
            auto* n = new CFatoresNormalidade;
            n->id = 2 * i + k;
            n->idFator = i;
            n->idRaca = 1;
            n->sexo = "Masculino";
            n->idadeFim = 99;
            n->valorInicio = k * 40;
            n->valorFim = k * 40 + 40;
            n->descricao = k ? "Aumentado" : "Normal";
            normais->registros.append(n);
        }
    }
    exame.dadosProjeto->getRelatorios()->registros.prepend(avaliacao);

    std::vector<double> abrir, mover;
    for (int r = 0; r < rodadas; ++r) {
        QElapsedTimer t;
        t.start();
        auto* janela = new CFrmRelatorioFatores();
        janela->mostrarValores();
        janela->listarFatores(avaliacao);
        janela->show();
        QAbstractItemModel* m = janela->findChild<QTableView*>("grdLista")->model();
        lerTudo(m);
        janela->repaint();
        app.processEvents();
        if (r == 0 && m->index(0, 3).data().toString().isEmpty())
            std::printf("the table computed nothing\n");
        abrir.push_back(t.nsecsElapsed() / 1e6);

        CDesenho* d = marcas[size_t(r) % marcas.size()];
        d->setPontoInicial(d->x1 + 1.5, d->y1, d->z1);
        t.restart();
        janela->acompanharEstudo();
        lerTudo(m);
        janela->repaint();
        app.processEvents();
        mover.push_back(t.nsecsElapsed() / 1e6);
        delete janela;
    }
    std::printf("%d landmarks, %d factors, %d runs\n", pontos, fatores, rodadas);
    resumo("open (build, list, paint)", abrir);
    resumo("landmark moved (recompute, paint)", mover);
    ExameAberto::definir(nullptr);
    return 0;
}
