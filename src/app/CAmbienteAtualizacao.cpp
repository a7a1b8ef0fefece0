/*
 * Answers where the program lives and ends it on request. The settings sit in one shared object,
 * where an empty path or an unset function means that the real process is asked. The setters
 * change that object for later calls, and restaurar puts the defaults back.
 */
#include "CAmbienteAtualizacao.h"

#include "CContexto.h"
#include "CaminhoPlataforma.h"
#include "IJanelaPrincipal.h"

#include <QCoreApplication>
#include <QWidget>

namespace
{
struct Ambiente
{
    QString pasta;
    QString executavel;
    qint64 tamanhoMinimo = 64 * 1024;
    std::function<void(int)> encerrar;
};

Ambiente& ambiente()
{
    // Built at the first call and returned by reference, so the setters and getters share one
    // object.
    static Ambiente a;
    return a;
}
}

QString CAmbienteAtualizacao::pastaAplicacao()
{
    return ambiente().pasta.isEmpty() ? QCoreApplication::applicationDirPath() : ambiente().pasta;
}

void CAmbienteAtualizacao::definirPastaAplicacao(const QString& pasta)
{
    ambiente().pasta = pasta;
}

QString CAmbienteAtualizacao::executavel()
{
    return ambiente().executavel.isEmpty() ? QCoreApplication::applicationFilePath() : ambiente().executavel;
}

void CAmbienteAtualizacao::definirExecutavel(const QString& caminho)
{
    ambiente().executavel = caminho;
}

QString CAmbienteAtualizacao::atualizadorFixo()
{
    return CaminhoPlataforma::mapear(QStringLiteral("c:/vux/VUXCoreUpdate.exe"));
}

qint64 CAmbienteAtualizacao::tamanhoMinimoPrograma()
{
    return ambiente().tamanhoMinimo;
}

void CAmbienteAtualizacao::definirTamanhoMinimoPrograma(qint64 bytes)
{
    ambiente().tamanhoMinimo = bytes;
}

bool CAmbienteAtualizacao::encerrarAplicacao(int codigo)
{
    // Every end the program makes itself (a language switch, an update, new filters) goes
    // through the main window's close, where the user's close goes.
    if (gContexto.janelaPrincipal) {
        if (QWidget* janela = gContexto.janelaPrincipal->janela()) {
            // A refused close returns before the event loop is told to end, so the program keeps
            // running. Without a main window this step is skipped.
            if (!janela->close())
                return false;
        }
    }
    if (ambiente().encerrar)
        ambiente().encerrar(codigo);
    else
        QCoreApplication::exit(codigo);
    return true;
}

void CAmbienteAtualizacao::definirEncerramento(std::function<void(int)> encerrar)
{
    ambiente().encerrar = std::move(encerrar);
}

void CAmbienteAtualizacao::restaurar()
{
    // Replaces all four settings at once, so the minimum size is 65536 bytes again.
    ambiente() = Ambiente();
}
