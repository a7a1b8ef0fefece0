#pragma once
// CPlanejamento: the plan document of a study: every phase (the list is its first member and
// is what callers are handed), the phases that carry a file, and the analysis id. A new
// document is filled at once from the analysis definitions of the maker's web service.
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>

class CFases;
class IExamePST;

class CPlanejamento
{
public:
    // Sets idAnalise by the UI language, then loads the analysis definitions.
    CPlanejamento();
    // With `carregar` false the document starts empty (no download).
    explicit CPlanejamento(bool carregar);
    ~CPlanejamento();
    CPlanejamento(const CPlanejamento&) = delete;
    CPlanejamento& operator=(const CPlanejamento&) = delete;

    void adicionarFase(CFases* fase);
    QJsonArray toJson() const;

    // Fills the phases from the analysis definitions (download, backup, protocol merge).
    void carregarAnalise();
    // Replaces the phases with the local copy of the definitions (or its backup) alone: the
    // plan of a study that has none of its own.
    void lerDefinicoes();
    // The request code of the definitions service for a moment and an analysis id.
    static QString codigoRequisicao(const class QDateTime& momento, int idAnalise);

    // Replaces the phases with those of a plan file; with an exam the study's sections are
    // applied too. Protocols are merged after a read that gave phases. Returns the problem
    // of a file that did not read whole (see CLeitorPlano::ler), empty otherwise.
    QString lerXml(const QString& caminho, IExamePST* exame);
    QString lerXml(const QString& caminho);

    // After the definitions were loaded again: what the user made in the phases of the
    // document `anterior` comes over to the phase of the same number here (elements, saved
    // view, finding, region, variables, done mark), and a phase of `anterior` that holds
    // such work, or whose number the study's scene elements carry (`fasesComElementos`), but
    // is missing here is kept, with the phases above it. `anterior` keeps its phases, emptied
    // of the elements that moved.
    void manterTrabalho(CPlanejamento& anterior, const QSet<qint32>& fasesComElementos = {});

    // The id by the UI language: 1048 for "en-" tags (case-sensitive), else 201.
    static qint32 idAnalisePorIdioma(const QString& idioma);

    QList<CFases*> fases;        // owned
    QList<CFases*> fasesArquivo; // second references into `fases`
    qint32 idAnalise = 201;
    // Phases dropped by a re-read stay allocated: callers may still hold them.
};
