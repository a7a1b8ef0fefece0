#pragma once
// CEscritorPlano: writes a study's plan file ("paciente.plan"): the phases with their scene
// elements, the element list's repositioning and angles, the selected cross-sections, the
// oblique sections, the reference planes, the slice-view configuration, the project record,
// the DICOM summary and the "inicio.png" thumbnail. The whole document is built in memory
// and replaces the file only when it was written completely.
#include <QList>
#include <QString>

class CFases;
class IExamePST;

class CEscritorPlano
{
public:
    // The document text (LF line ends) for the phases and the exam's state.
    static QString gerar(const QList<CFases*>& fases, const QString& caminho, IExamePST* exame);
};

// Writes the plan file at `caminho` (or, when given, the plan of `caminho` at `gravarEm`, as
// a save of the whole study does); false when it could not be written (the old file stays).
bool salvarPlanoXml(const QList<CFases*>& fases, const QString& caminho, IExamePST* exame,
                    const QString& gravarEm = QString());
