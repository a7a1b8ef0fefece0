// Fixture helpers of the study-opening tests.
#pragma once

#include "CControleExame.h"
#include "SerieDicomTeste.h"
#include "VUXQuilm.h"
#include "support/FakePerguntador.h"
#include "views/CConjuntoCortes.h"

#include <QFile>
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

    QMessageBox::StandardButton mensagem(QMessageBox::Icon icone, QWidget*, const QString& titulo,
                                         const QString& texto, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton) override
    {
        if (texto != QLatin1String("Salvar dados?\n") && texto != QLatin1String("Save project?\n")) {
            registrar("mensagem", titulo, texto, icone);
            return QMessageBox::Ok;
        }
        ++perguntasSalvar;
        // Recorded without taking a queued answer: those are for the other questions.
        registrar("mensagem", titulo, texto, icone);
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
