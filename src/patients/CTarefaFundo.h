// CTarefaFundo: runs one piece of reading work of a window on a worker thread and hands
// its results back to the GUI thread, so that the window stays usable meanwhile.
//
// The work gets a Canal: it asks it whether it was cancelled and passes results through
// entregar(), whose function then runs on the GUI thread. Starting the task again cancels
// the earlier run, and nothing the earlier run still delivers reaches the window. The task
// is a child of its window: deleting the window cancels the run and waits for the worker
// (which then stops at its next cancel test), and results still queued are dropped, so a
// window closed mid-scan is never touched afterwards.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class CTarefaFundo : public QObject
{
    Q_OBJECT
public:
    class Canal
    {
    public:
        bool cancelado() const { return m_cancelado->load(std::memory_order_relaxed); }
        const std::atomic_bool* sinal() const { return m_cancelado.get(); }
        // Runs `f` on the GUI thread, unless the run has been cancelled or replaced by then.
        void entregar(std::function<void()> f) const;

    private:
        friend class CTarefaFundo;
        CTarefaFundo* m_tarefa = nullptr;
        quint64 m_geracao = 0;
        std::shared_ptr<std::atomic_bool> m_cancelado;
    };

    explicit CTarefaFundo(QObject* pai);
    ~CTarefaFundo() override;

    // Starts `trabalho` on the worker thread (an earlier run is cancelled first). `fim`
    // runs on the GUI thread after the work returned, with true when it ran to its end.
    void iniciar(std::function<void(const Canal&)> trabalho, std::function<void(bool completo)> fim = {});
    // Cancels the current run; its `fim` runs with false.
    void cancelar();
    bool emAndamento() const { return m_emAndamento; }
    // Waits until the worker thread is idle (tests and the destructor).
    void aguardar();

signals:
    // The run started (true) or ended (false): finished, cancelled or replaced.
    void andamentoMudou(bool emAndamento);

private:
    // The run ends: `fim` with `completo`, then andamentoMudou(false).
    void encerrar(bool completo);

    QThreadPool m_pool;
    quint64 m_geracao = 0;
    bool m_emAndamento = false;
    std::shared_ptr<std::atomic_bool> m_cancelado;
    std::function<void(bool)> m_fim;
};
