#pragma once
// IExamePST: what the persistence layer needs of the open study's exam controller. The exam
// controller implements it; persistence reaches the current one through IExamePST::atual(),
// which asks the resolver installed by the exam side (tests install a fake). Without an open
// study atual() is null.
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QVector>
#include <functional>

class CBuildPST;
class CConfigPlano;
class CDadosAtor;
class CFatores;
class CFiltro3d;
class CObliquo;
class CProjeto;
class CPonto3d;

class IExamePST
{
public:
    virtual ~IExamePST() = default;

    // The exam controller of the open study, or null.
    static IExamePST* atual();
    // Installs how atual() finds the current exam controller (empty: none).
    static void definirResolvedor(std::function<IExamePST*()> resolvedor);

    // Folders: the study folder (its DICOM files lie there) and the project folder.
    virtual QString pastaEstudo() const = 0;
    virtual QString pastaProjeto() const = 0;
    virtual bool arquivoUnico() const = 0;
    // The file of a study opened from one file (empty for a folder or a volume file).
    virtual QString arquivoEstudo() const = 0;
    // Volume bounds in millimetres: min x, max x, min y, max y, min z, max z.
    virtual void limitesVolume(double limites[6]) const = 0;

    virtual CProjeto* projeto() = 0;
    virtual CBuildPST* buildPST() = 0;
    // The 3-D presets used in the study ("filtros.dat").
    virtual QList<CFiltro3d*>* filtrosUsados() = 0;

    // The factor's value for the study; problems are reported by the exam itself.
    virtual double calcularFator(CFatores* fator) = 0;
    // A number that changes whenever something a factor value depends on changes (marked
    // landmarks, occlusogram values, reference planes, the landmark and factor catalogues,
    // element curves); computed values cached under an older number are stale.
    virtual quint64 revisaoCalculo() { return 0; }
    // Position of a landmark; false when the landmark is neither marked nor computed.
    virtual bool posicaoPonto(int id, CPonto3d* posicao) = 0;
    // Landmark ids named by the plan phases ticked in the main window; empty when no ticked
    // phase names any.
    virtual QList<int> idsFases() const { return {}; }
    // The main window's message operation (text, translation key, parameter).
    virtual void mostrarMensagem(const QString& msg, const QString& chave, const QString& parametro) = 0;

    // --- plan file ---
    // Every element of the element list that has a curve or the view code 4, in list order,
    // with its pose refreshed from its prop.
    virtual QList<CDadosAtor> elementosPlano() = 0;
    // The element list's repositioning record (twelve doubles) and its upper/lower angles.
    virtual QVector<double> reposicao() const = 0;
    virtual void setReposicao(const QVector<double>& valores) = 0;
    virtual void angulos(double* superior, double* inferior) const = 0;
    virtual void setAngulos(double superior, double inferior) = 0;
    // The selected cross-section values held by the landmark drawing holder (at most 500).
    virtual QVector<double>& valoresSelecao() = 0;
    virtual QList<CObliquo*>& obliquos() = 0;
    virtual CConfigPlano& configPlano() = 0;
    // The slice-view state written into the plan's "config": false without a slice-view set;
    // `comPaineis` tells whether the panoramic/cross-section values are present.
    virtual bool lerConfigVistas(CConfigPlano* config, bool* comPaineis) = 0;
    virtual int& planoHSel() = 0;
    virtual int& planoVSel() = 0;
    virtual int faixaPaciente() const = 0;
    virtual void setFaixaPaciente(int valor) = 0;

    // --- project save ---
    // Records the 3-D view's current preset under `nome` among the used presets. Its thumbnail
    // is written by the save once the study's files are switched in.
    virtual void salvarFiltroPosicao(const QString& nome) = 0;
    // The measurements of the slice-view set (CDesenho2d JSON objects).
    virtual QJsonArray medidasJson() = 0;

    // The factor's value, telling in `calculado` whether the factor has a value at all (its
    // landmarks are marked and its kind computes one); a factor without a value is never
    // judged.
    virtual double calcularFatorComEstado(CFatores* fator, bool* calculado)
    {
        if (calculado)
            *calculado = true;
        return calcularFator(fator);
    }
};
