#include "CAmbienteAtualizacao.h"

#include "CaminhoPlataforma.h"

#include <QCoreApplication>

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

void CAmbienteAtualizacao::encerrarAplicacao(int codigo)
{
    if (ambiente().encerrar)
        ambiente().encerrar(codigo);
    else
        QCoreApplication::exit(codigo);
}

void CAmbienteAtualizacao::definirEncerramento(std::function<void(int)> encerrar)
{
    ambiente().encerrar = std::move(encerrar);
}

void CAmbienteAtualizacao::restaurar()
{
    ambiente() = Ambiente();
}
