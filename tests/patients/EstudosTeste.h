// Writers of study folders as the start window finds them on disk.
#pragma once

#include "CProjeto.h"
#include "CProjetoPST.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

// A project file "paciente.cef" in `pasta` with a patient, an attendance date
// ("dd/MM/yyyy"), an indication and a study number.
inline void escreverProjeto(const QString& pasta, const QByteArray& paciente, const QByteArray& data = QByteArray(),
                            const QByteArray& indicacao = QByteArray(), qint32 numero = 0)
{
    QDir().mkpath(pasta);
    CProjeto projeto;
    projeto.paciente = paciente;
    projeto.dataAtend = data;
    projeto.indicacao = indicacao;
    projeto.seqAtend = numero;
    ASSERT_TRUE(CProjetoPST().salvarProjeto(pasta + "/paciente.cef", {}, {}, false, projeto));
}

// A small picture in one colour (format by the suffix).
inline void escreverFigura(const QString& arquivo, QColor cor = Qt::red)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QImage imagem(64, 48, QImage::Format_RGB32);
    imagem.fill(cor);
    ASSERT_TRUE(imagem.save(arquivo));
}

inline void escreverArquivo(const QString& arquivo, const QByteArray& conteudo = "x")
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}
