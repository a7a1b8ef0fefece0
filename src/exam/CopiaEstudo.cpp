/*
 * Copies a study's folders to a new place and moves the open study over to the copy. The work runs
 * in three stages: refuse targets that exist, copy the files, then point the controller at the new
 * folders and save. A failure in the copy deletes the new folders, and a failure in the save puts
 * the controller's old fields back.
 */
#include "CopiaEstudo.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CParametros.h"
#include "CRecentesPST.h"
#include "CopiaPastas.h"
#include "Perguntador.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

bool salvarEstudoEm(CControleExame& e, const QString& pasta)
{
    const QString titulo = QGuiApplication::applicationDisplayName();
    // Returns false so that a failing branch can report and leave in one statement.
    const auto avisar = [&](const QString& texto) {
        e.erroGravacao = texto;
        gravarLog(texto);
        Perguntador::atual()->aviso(nullptr, titulo, texto);
        return false;
    };
    const QString nome = QFileInfo(e.pastaExame).fileName();
    const bool projetoAParte = QDir::cleanPath(e.pastaProjeto) != QDir::cleanPath(e.pastaExame);
    const QString novoExame = QDir::cleanPath(pasta) + QLatin1Char('/') + nome;
    // The project folder keeps its place beside the exam folder, as an opening looks for it.
    const QString novoProjeto = projetoAParte ? novoExame + QStringLiteral("_imagens") : novoExame;
    // `exists` follows links and gives false for a dangling one, hence the second test.
    const auto existe = [](const QString& c) { return QFileInfo::exists(c) || QFileInfo(c).isSymLink(); };
    // The name is empty when the exam path is empty or ends in a slash; the target would then be
    // `pasta` itself.
    if (nome.isEmpty() || existe(novoExame) || (projetoAParte && existe(novoProjeto)))
        return avisar(textoIdioma(QStringLiteral("%1 já existe: escolha outra pasta para a cópia do estudo."),
                                  QStringLiteral("%1 already exists: choose another folder for the study's copy."))
                          .arg(existe(novoExame) || nome.isEmpty() ? novoExame : novoProjeto));
    bool copiado = QDir().mkpath(novoExame) && copiarFaltantes(e.pastaExame, novoExame);
    // A project folder that is not on disk is no error: nothing is copied for it.
    if (copiado && projetoAParte && QFileInfo(e.pastaProjeto).isDir())
        copiado = QDir().mkpath(novoProjeto) && copiarFaltantes(e.pastaProjeto, novoProjeto);
    if (!copiado) {
        // Deleting whole folders is acceptable only because the check above found neither of them
        // there, so their content comes from this call.
        QDir(novoExame).removeRecursively();
        if (projetoAParte)
            QDir(novoProjeto).removeRecursively();
        return avisar(textoIdioma(QStringLiteral("Não foi possível copiar o estudo para %1: nada foi gravado."),
                                  QStringLiteral("The study could not be copied to %1: nothing was written."))
                          .arg(pasta));
    }
    // The copy is a study of its own: what was read damaged stays in the old folder as it was.
    const QString exameAntes = e.pastaExame, projetoAntes = e.pastaProjeto, impressaoAntes = e.impressaoEstudo;
    const QStringList danificadosAntes = e.arquivosDanificados;
    const bool somenteLeituraAntes = e.somenteLeitura;
    // `salvarProjeto` takes no target, so the fields are switched before it runs. Any further
    // field changed here needs its old value kept above and put back below.
    e.pastaExame = novoExame;
    e.pastaProjeto = novoProjeto;
    e.impressaoEstudo.clear();
    e.arquivosDanificados.clear();
    e.somenteLeitura = false;
    if (!e.salvarProjeto()) {
        e.pastaExame = exameAntes;
        e.pastaProjeto = projetoAntes;
        e.impressaoEstudo = impressaoAntes;
        e.arquivosDanificados = danificadosAntes;
        e.somenteLeitura = somenteLeituraAntes;
        return false;
    }
    // The copy joins the recent studies only once its project is saved.
    if (e.dadosProjeto)
        e.dadosProjeto->getRecentes()->adicionar(novoExame);
    Perguntador::atual()->informacao(
        nullptr, titulo,
        textoIdioma(QStringLiteral("O estudo foi gravado em %1."), QStringLiteral("The study was saved in %1."))
            .arg(novoExame));
    return true;
}

