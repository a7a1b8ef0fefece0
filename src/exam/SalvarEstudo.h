// The save of an open study's project folder (CControleExame::salvarProjeto), in four steps:
//   1. prepare: the folder (made again when it went away), the save's lock (waiting, with a
//      box, while another program saves the study), the question when another program saved
//      it since it was opened here, and the files read damaged kept aside;
//   2. write: the study's writers, in their fixed order, from one table (escritoresEstudo)
//      that is also the list of the unit's files. Every writer runs even when one before it
//      failed; the new files appear together once all are written, their data put on the
//      disk at once (one wait on a slow disk, not one a file);
//   3. commit: the files switched in together (GravacaoEstudo), or, when anything failed,
//      none of them;
//   4. followers: what lives outside the unit follows it (the elements' property files, the
//      positions' missing thumbnails), and the modified flag is cleared.
// The outcome is told once: one message that names what was not written and the system's
// cause, shown through the main window where the study has one.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CControleExame;
class GravacaoEstudo;

class SalvamentoEstudo;

// One row of the study's writers: the files of the unit it writes (none: what it writes lies
// outside the unit), whether it runs for this study, and the writer.
struct EscritorEstudo
{
    QStringList arquivos;
    bool (*aplica)(const CControleExame& exame) = nullptr;   // null: always
    // True when the writer says it wrote; the save then checks that each of `arquivos` is
    // there.
    bool (*escrever)(SalvamentoEstudo& salvamento) = nullptr;
};

// The study's writers in the order they run.
const std::vector<EscritorEstudo>& escritoresEstudo();

// One save of the project folder of `exame` with the writers `escritores`.
class SalvamentoEstudo
{
public:
    SalvamentoEstudo(CControleExame& exame, const std::vector<EscritorEstudo>& escritores);
    ~SalvamentoEstudo();
    SalvamentoEstudo(const SalvamentoEstudo&) = delete;
    SalvamentoEstudo& operator=(const SalvamentoEstudo&) = delete;

    // The four steps; true when the study was saved whole. What the user is to be told is
    // told here, once.
    bool executar();

    CControleExame& exame;
    // Where a writer writes the file `nome` of the unit.
    QString caminho(const QString& nome) const;
    // A failure that names its file and cause, from a writer whose files lie outside the
    // unit.
    void falhou(const QString& texto) { m_falhasComCausa << texto; }
    // An element's property file written under a temporary name, put in place once the
    // study's files are.
    void propriedade(const QString& temporario, const QString& destino);
    // A preset whose thumbnail goes beside the study's files once they are in place.
    void miniatura(const QString& nome) { m_miniaturas << nome; }

private:
    bool preparar();
    bool escrever();
    bool confirmar();
    bool seguir();
    void desfazer();
    bool falhar(const QString& texto);
    void contar();

    struct Propriedade
    {
        QString temporario;
        QString destino;
    };

    const std::vector<EscritorEstudo>& m_escritores;
    std::unique_ptr<GravacaoEstudo> m_gravacao;
    QString m_pastaAusente;   // the outermost folder the save had to make again
    QStringList m_guardados;  // the damaged files kept aside
    QStringList m_arquivos;   // the unit's files the writers that ran wrote
    QStringList m_falhasComCausa;
    std::vector<Propriedade> m_propriedades;
    QStringList m_miniaturas;
    // What the user is told at the end: a warning (the save failed, wholly or in part) or a
    // note (what the save did besides).
    QString m_aviso;
    QStringList m_notas;
};
