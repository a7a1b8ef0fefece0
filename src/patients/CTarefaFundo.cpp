#include "CTarefaFundo.h"

#include <QMetaObject>
#include <QRunnable>

void CTarefaFundo::Canal::entregar(std::function<void()> f) const
{
    if (cancelado())
        return;
    CTarefaFundo* tarefa = m_tarefa;
    const quint64 geracao = m_geracao;
    // Queued on the task object: dropped by Qt when the task (with its window) is gone.
    QMetaObject::invokeMethod(
        tarefa,
        [tarefa, geracao, f = std::move(f)] {
            if (tarefa->m_geracao == geracao && tarefa->m_emAndamento)
                f();
        },
        Qt::QueuedConnection);
}

// Two workers: a new run need not wait for a replaced one to reach its next cancel test.
CTarefaFundo::CTarefaFundo(QObject* pai) : QObject(pai) { m_pool.setMaxThreadCount(2); }

CTarefaFundo::~CTarefaFundo()
{
    if (m_cancelado)
        m_cancelado->store(true);
    m_pool.clear();
    m_pool.waitForDone();
}

void CTarefaFundo::iniciar(std::function<void(const Canal&)> trabalho, std::function<void(bool)> fim)
{
    const bool estava = m_emAndamento;
    if (m_emAndamento) {
        m_cancelado->store(true);
        m_emAndamento = false;
        if (m_fim)
            m_fim(false);
    }
    m_pool.clear();   // a run that has not started yet never starts
    Canal canal;
    canal.m_tarefa = this;
    canal.m_geracao = ++m_geracao;
    canal.m_cancelado = std::make_shared<std::atomic_bool>(false);
    m_cancelado = canal.m_cancelado;
    m_fim = std::move(fim);
    m_emAndamento = true;
    QRunnable* r = QRunnable::create([this, canal, trabalho = std::move(trabalho)] {
        trabalho(canal);
        const quint64 geracao = canal.m_geracao;
        const bool completo = !canal.cancelado();
        QMetaObject::invokeMethod(
            this,
            [this, geracao, completo] {
                if (m_geracao == geracao && m_emAndamento)
                    encerrar(completo);
            },
            Qt::QueuedConnection);
    });
    m_pool.start(r);
    if (!estava)
        emit andamentoMudou(true);
}

void CTarefaFundo::cancelar()
{
    if (!m_emAndamento)
        return;
    m_cancelado->store(true);
    encerrar(false);
}

void CTarefaFundo::encerrar(bool completo)
{
    m_emAndamento = false;
    std::function<void(bool)> fim = std::move(m_fim);
    m_fim = nullptr;
    if (fim)
        fim(completo);
    emit andamentoMudou(false);
}

void CTarefaFundo::aguardar() { m_pool.waitForDone(); }
