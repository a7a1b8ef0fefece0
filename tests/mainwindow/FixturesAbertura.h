// Fixture helpers of the study-opening tests.
#pragma once

#include "CControleExame.h"
#include "JanelaPrincipalTeste.h"
#include "SerieDicomTeste.h"
#include "VUXQuilm.h"
#include "support/FakePerguntador.h"
#include "views/CConjuntoCortes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

// Rewrites a DICOM file with JPEG 2000 lossless pixel data (GDCM's gdcmconv, in its own
// process; the series should be unsigned and at least 16 x 12).
inline bool paraJpeg2000(const QString& arquivo)
{
    const QString temporario = arquivo + ".j2k";
    if (QProcess::execute("gdcmconv", {"--j2k", arquivo, temporario}) != 0)
        return false;
    QFile::remove(arquivo);
    return QFile::rename(temporario, arquivo);
}

// An asker that answers the save question ("Salvar dados?") from its own list (Cancel when
// it is empty) and every other message box with OK, recording all of them.
class PerguntadorSalvar : public FakePerguntador
{
public:
    QList<QMessageBox::StandardButton> respostasSalvar;
    int perguntasSalvar = 0;

    QMessageBox::StandardButton mensagem(QMessageBox::Icon icone, QWidget* pai, const QString& titulo,
                                         const QString& texto, QMessageBox::StandardButtons botoes,
                                         QMessageBox::StandardButton padrao) override
    {
        if (texto != QLatin1String("Salvar dados?\n") && texto != QLatin1String("Save project?\n")) {
            FakePerguntador::mensagem(icone, pai, titulo, texto, botoes, padrao);
            return QMessageBox::Ok;
        }
        ++perguntasSalvar;
        FakePerguntador::mensagem(icone, pai, titulo, texto, QMessageBox::NoButton, padrao);
        return respostasSalvar.isEmpty() ? QMessageBox::Cancel : respostasSalvar.takeFirst();
    }
};

// A DICOM series whose scanner is "unit" and whose first pixel spacing is 0.7.
inline QStringList serie(const QString& pasta, int lado = 12)
{
    SerieDicomTeste s;
    s.colunas = lado;
    s.linhas = lado;
    s.fatias = 6;
    s.modelo = "Unit";
    return s.escrever(pasta);
}

// A study opened through the real main window from a series of its own, with an English
// interface; whatever study the window still shows afterwards is freed.
class EstudoPelaJanela : public JanelaPrincipalTeste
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
};
