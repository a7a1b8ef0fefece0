// Fixture of the tests that open studies through the real main window as the user does:
// English texts, no restart for a second study, every question answered by the scripted
// asker; a study the window opened is freed after each test.
#pragma once

#include "FixturesAbertura.h"
#include "JanelaPrincipalTeste.h"
#include "support/QuandoModal.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

// The row of the phase numbered `numero` in a phase tree, or null.
inline QTreeWidgetItem* linhaDaFase(QTreeWidget* arvore, int numero)
{
    QTreeWidgetItemIterator it(arvore);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::StatusTipRole).toInt() == numero)
            return *it;
    return nullptr;
}

// Runs `chamada` (which shows a modal dialog and blocks until it closes) and `acao` on that
// dialog as soon as it is shown, watching the call until it has returned (QuandoModal.h).
template <typename Chamada>
auto naProximaJanelaModal(std::function<void(QDialog*)> acao, Chamada&& chamada, const char* arquivo = __builtin_FILE(),
                          int linha = __builtin_LINE())
{
    const VigiaModal vigia(
        [acao](QWidget* w) {
            acao(static_cast<QDialog*>(w));
            return true;
        },
        [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }, arquivo, linha);
    return chamada();
}

class EstudoNaJanela : public JanelaPrincipalTeste
{
protected:
    QTemporaryDir t;
    CParametros* p = CParametros::getInstancia();

    void SetUp() override
    {
        perguntador->perguntas.clear();
        p->idioma = "en";
        p->gravarValor("NaoFechar", "S", false);
        p->gravarValor("MostraCompactar", "N", false);
        VUXQuilm::reiniciarPrograma() = [] {};
    }
    void TearDown() override
    {
        Perguntador::instalar(perguntador);
        if (janela->controleExame && janela->controleExame != controle.get()) {
            janela->controleExame->modificado = false;
            liberarEstudo(janela);
        }
        JanelaPrincipalTeste::TearDown();
        p->idioma = "pt-BR";
    }
    // Opens a series of its own (a folder under the test's folder) through the window.
    CControleExame* abrirSerie(const QString& nome, int lado = 12)
    {
        if (!QFileInfo::exists(t.path() + "/" + nome))
            serie(t.path() + "/" + nome, lado);
        janela->abrirG(t.path() + "/" + nome);
        return janela->controleExame;
    }
    QStringList textos() const { return perguntador->textos(); }
    bool disse(const QString& inicio) const
    {
        for (const QString& texto : textos())
            if (texto.startsWith(inicio))
                return true;
        return false;
    }
};
