// Waits of the start window tests: for a condition, and for the window's background readers.
#pragma once

#include "CTarefaFundo.h"
#include "support/LimiteTravamento.h"
#include "CfrmInicio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>

// Runs the event loop until the condition holds; false when it did not within the time.
inline bool esperar(const std::function<bool()>& condicao, int limiteMs)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > limiteMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Waits until the window's background readers are done and their results delivered.
inline void aguardarLeituras(CfrmInicio* j)
{
    for (CTarefaFundo* t : {j->tarefaTabela, j->tarefaGaleria, j->tarefaMiniaturas}) {
        t->aguardar();
        EXPECT_TRUE(esperar([t] { return !t->emAndamento(); }, LIMITE_TRAVAMENTO_MS));
    }
    QCoreApplication::processEvents();
}
