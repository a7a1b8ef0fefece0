// ExameAberto: the one owner of the open study, the exam controller of the study the main
// window shows (null while none is open).
//
// Every way of reaching the open study reads it here: CParametros::controleExame,
// gContexto.controleExame, the main window's controleExame, CControleExame::atual() and,
// through them, the views' and persistence's resolvers. It changes only through
// definir(), the one setter (the main window's opening steps and the controller's own read
// call it); after each change the owner emits mudou(), which windows that keep something of
// a study follow. A window that lives longer than a study keeps no pointer to it beyond that
// notification: it reads through the owner each time (ControleExameAtual) or drops its
// pointer when mudou() tells that another study became the open one.
// GUI thread only; other threads may only read atual().
#pragma once

#include <QObject>

#include <atomic>

class CControleExame;

class ExameAberto : public QObject
{
    Q_OBJECT
public:
    // The process's one owner; built on the first call, never freed.
    static ExameAberto* instancia();
    // The open study's controller; null while none is open.
    static CControleExame* atual();
    // Makes `controle` the open study (null: none); tells the followers when it changed.
    static void definir(CControleExame* controle);

signals:
    // The open study changed; atual() gives the new one (null: none is open). Emitted after
    // the change.
    void mudou();

public:
    // While one lives, definir() changes the open study without telling; when the outermost
    // one ends, the followers are told once if the open study is not the one it was at its
    // start. The opening holds one over the read: a read that fails and puts the previous
    // study back tells nothing, and the windows that follow go on with that study.
    class AvisoAdiado
    {
    public:
        AvisoAdiado();
        ~AvisoAdiado();
        AvisoAdiado(const AvisoAdiado&) = delete;
        AvisoAdiado& operator=(const AvisoAdiado&) = delete;

    private:
        // Compared only: the open study when this one began.
        CControleExame* inicial;
    };

private:
    ExameAberto() = default;
    std::atomic<CControleExame*> controle{nullptr};
    int adiamentos = 0;
};

// A member that names the open study without keeping it: it reads like the controller's
// pointer (conversion, ->) and always answers ExameAberto::atual(). It cannot be assigned:
// the open study changes only through ExameAberto::definir.
class ControleExameAtual
{
public:
    ControleExameAtual() = default;
    ControleExameAtual(const ControleExameAtual&) = delete;
    ControleExameAtual& operator=(const ControleExameAtual&) = delete;

    operator CControleExame*() const { return ExameAberto::atual(); }
    CControleExame* operator->() const { return ExameAberto::atual(); }
};
