// bench_laudo: how fast the dynamic report panel answers on a large report.
//
// Builds the main window with a private data folder and an open study (an exam controller
// with a project folder), gives the report N items (default 300), each with two details,
// a catalogue of N descriptions and N regions, opens the report page and measures R times
// (default 20):
//  - atualizarLaudo(true): the item table refilled (targets: under 200 ms for 300 items),
//    alone and followed by the event loop's layout and paint;
//  - clicking an item: the details table refilled;
//  - F3 in the edit dialog on the last description's reference (target: under 20 ms).
// Prints minimum, median and maximum in milliseconds. Run under Xvfb.
//
// Usage: bench_laudo [items] [runs]
#include "CBuildPST.h"
#include "CControleExame.h"
#include "CDescricaoPST.h"
#include "CFases.h"
#include "CParametros.h"
#include "CPlanejamento.h"
#include "CRegiaoPST.h"
#include "CfrmLaudoDinamico.h"
#include "JanelasRelatorios.h"
#include "Ui_VUXQuilm.h"
#include "VUXQuilm.h"
#include "ui_CfrmLaudoDinamico.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void resumo(const char* nome, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("%-32s min %7.2f ms  median %7.2f ms  max %7.2f ms\n", nome, v.front(), v[v.size() / 2], v.back());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int quantidade = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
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
    registrarJanelasRelatorios();

    auto* janela = new VUXQuilm();
    janela->resize(1600, 1000);
    janela->show();
    QTemporaryDir projeto;
    CControleExame exame(janela->build);
    exame.pastaProjeto = projeto.path();
    exame.pastaExame = projeto.path();
    janela->definirControleExame(&exame);
    janela->carregarFases();   // the report roots
    CBuildPST* dados = janela->build;

    CPlanejamento* plano = dados->getPlanejamento();
    CFases* raiz = buscarFase(plano->fases, 8999);
    for (int i = 0; i < quantidade; ++i) {
        auto* item = new CFases();
        item->numero = 9101 + 3 * i;
        item->ordem = item->numero;
        item->pai = raiz;
        item->setDescricao(QStringLiteral("Achado %1").arg(i));
        item->setAnotacao(QStringLiteral("Lesão com bordas definidas, item %1").arg(i));
        item->regiao = QStringLiteral("R%1").arg(i);
        plano->adicionarFase(item);
        for (int d = 1; d <= 2; ++d) {
            auto* det = new CFases();
            det->numero = item->numero + d;
            det->ordem = det->numero;
            det->pai = item;
            det->setDescricao(QStringLiteral("Detalhe %1.%2").arg(i).arg(d));
            plano->adicionarFase(det);
        }
    }
    QList<CDescricao> descricoes;
    QList<CRegiao> regioes;
    for (int i = 0; i < quantidade; ++i) {
        CDescricao d;
        d.nome = QStringLiteral("Descrição %1").arg(i);
        d.referencia = QStringLiteral("REF%1").arg(i);
        d.texto = QStringLiteral("Texto padrão da descrição %1").arg(i);
        descricoes << d;
        regioes << CRegiao{QStringLiteral("Região %1").arg(i), QStringLiteral("R%1").arg(i)};
    }
    dados->getDescricoes()->lista = descricoes;
    dados->getRegioes()->lista = regioes;

    emit janela->ui->btnACCLaudo->pressed();
    auto* painel = dynamic_cast<CfrmLaudoDinamico*>(janela->laudo);
    if (!painel) {
        std::printf("no report panel\n");
        return 1;
    }
    app.processEvents();

    std::vector<double> preencher, comPintura, detalhes, f3;
    QElapsedTimer relogio;
    for (int r = 0; r < rodadas; ++r) {
        relogio.start();
        painel->atualizarLaudo(true);
        preencher.push_back(relogio.nsecsElapsed() / 1e6);
        app.processEvents();
        comPintura.push_back(relogio.nsecsElapsed() / 1e6);

        const int linha = (r * 37) % quantidade;
        painel->ui->grdLaudo->setCurrentCell(linha, 0);
        relogio.start();
        emit painel->ui->grdLaudo->cellClicked(linha, 0);
        detalhes.push_back(relogio.nsecsElapsed() / 1e6);
    }

    // F3 inside the edit dialog, on the catalogue's last reference (the longest search).
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* texto = d ? d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase")) : nullptr;
        if (!texto)
            return;
        for (int r = 0; r < rodadas; ++r) {
            texto->setPlainText(QStringLiteral("Achado: ref%1").arg(quantidade - 1));
            texto->moveCursor(QTextCursor::End);
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
            relogio.start();
            QApplication::sendEvent(texto, &tecla);
            f3.push_back(relogio.nsecsElapsed() / 1e6);
        }
        d->reject();
    });
    painel->editarFase(buscarFase(plano->fases, 9101));

    std::printf("report of %d items with two details each, %d runs\n", quantidade, rodadas);
    resumo("atualizarLaudo", preencher);
    resumo("atualizarLaudo + paint", comPintura);
    resumo("item clicked (details)", detalhes);
    if (!f3.empty())
        resumo("F3 completion", f3);

    janela->definirControleExame(nullptr);
    delete janela;
    return 0;
}
