#pragma once
// CLeitorPlano: reads a plan file ("ArrayOfFase") into a plan document and, when a study is
// open, into the study's sections (repositioning, angles, selected cross-sections, oblique
// sections, reference planes, slice-view configuration, project record, DICOM summary).
// Every section reader stops at the end of the document or at an XML error, so a cut or
// broken file always ends the reading, and the reading says where it broke.
#include <QString>

class CDadosAtor;
class CFases;
class CObliquo;
class CPlanejamento;
class IExamePST;
class QXmlStreamReader;

class CLeitorPlano
{
public:
    // `lista`: the exam whose element list receives the repositioning record and angles
    // (null for the analysis definitions).
    CLeitorPlano(CPlanejamento* plano, IExamePST* lista);

    // Empty when the file read whole (or is missing); otherwise where and why it broke
    // ("line 12, column 4: ..."), or why it was not read (no regular file, too large). The
    // phases and sections before the break are read.
    QString ler(const QString& caminho);

    // Names damaged by an earlier conversion, repaired.
    static QString repararNome(const QString& nome);

    // Element names of the repositioning record, in record order.
    static const char* const NOMES_REPOSICAO[12];

private:
    // Each returns false when the document ended or broke inside the section.
    bool lerFase(QXmlStreamReader& r);
    bool lerAtores(QXmlStreamReader& r, CFases* fase);
    bool lerAtor(QXmlStreamReader& r, CDadosAtor* ator);
    bool lerReposicao(QXmlStreamReader& r);
    bool lerAngulo(QXmlStreamReader& r);
    bool lerSelecao(QXmlStreamReader& r);
    bool lerVarios(QXmlStreamReader& r);
    bool lerObliquos(QXmlStreamReader& r);
    bool lerObliquo(QXmlStreamReader& r, CObliquo* obq);
    bool lerConfig(QXmlStreamReader& r);
    bool lerProjeto(QXmlStreamReader& r);
    bool lerDicomInfo(QXmlStreamReader& r);

    CPlanejamento* m_plano;
    IExamePST* m_lista;
    IExamePST* m_exame;
};
