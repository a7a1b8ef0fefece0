#pragma once
// CRelatoriosDetalhePST: evaluates factors on the open study. As a table model it shows the
// items of one report definition, plain (text and factor) or evaluated (text, value, status
// colour, status description); gerarTextoValores gives the ";"-separated value lines of the
// report pages; gravarFatoresCalc writes "FatoresCalc.xml" and "FatoresCalc.json" for the
// report program.
//
// Each row's factor value and status are computed once and the patient's normal values are
// indexed by factor, so that neither painting a cell nor a long catalogue repeats the work;
// both are dropped when a landmark, a factor, a normal value or the patient changes (the
// cache carries a signature of them) and on atualizar.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <vector>

class CFatores;
class CFatoresNormalidade;
class CFatoresNormalidadePST;
class CFatoresPST;
class CRelatoriosDetalhe;
class IExamePST;

class CRelatoriosDetalhePST : public QAbstractTableModel
{
    Q_OBJECT
public:
    CRelatoriosDetalhePST();
    CRelatoriosDetalhePST(int colunas, bool calcular);
    // Frees nothing the members point to.
    ~CRelatoriosDetalhePST() override = default;

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    // Evaluates every row again (factor values, normal values, statuses) and resets views.
    void atualizar();
    // When what the rows were computed from changed (a landmark moved, a catalogue or the
    // patient changed), drops them and tells the views that every cell changed; true then.
    bool acompanharMudancas();

    QString gerarTextoValores(int colunasTabela, bool classificar);
    // Writes the two files into the open study's project folder; the XML text written.
    QString gravarFatoresCalc();

    QList<CRelatoriosDetalhe*>* itens = nullptr;
    CFatoresNormalidadePST* normalidades = nullptr;
    CFatoresPST* fatores = nullptr;
    bool calcular = false;
    qint32 colunas = 2;

    // The evaluation of one factor for the open study.
    struct Avaliacao
    {
        double valor = 0;
        // False when the factor has no value for the study (landmarks missing, or a kind
        // that computes none); such a factor is not judged against its normal values.
        bool calculado = false;
        bool temCandidatos = false;
        // First candidate whose age range holds the age, upper bound included (table) and
        // excluded (value text, FatoresCalc files).
        const CFatoresNormalidade* faixaTabela = nullptr;
        const CFatoresNormalidade* faixaTexto = nullptr;
        // No birth or attendance date, and no range for every age holds the value: the
        // status says the age is unknown instead of judging the value.
        bool idadeDesconhecida = false;
    };
    Avaliacao avaliar(CFatores* fator);

    // The patient's normal values of one factor (group, sex, table 0), by ascending id.
    const QList<CFatoresNormalidade*>& candidatos(int idFator);
    // Rebuilds the normal-value index for the open study's patient.
    void indexarNormalidades();

    static bool tipoValorTabela(int k);
    static bool tipoValorTexto(int k);
    static bool tipoGrafico(int k);
    // "Idade desconhecida" / "Age unknown".
    static QString textoIdadeDesconhecida();
    QString unidade(const CFatores* fator) const;

private:
    struct Linha
    {
        bool valida = false;
        Avaliacao avaliacao;
    };
    const Linha& linha(int i) const;
    // Drops the cached rows and the normal-value index when what they were computed from
    // changed (the study's landmarks and catalogues, the normal values, the patient).
    void validarCache() const;
    quint64 assinatura() const;

    QHash<int, QList<CFatoresNormalidade*>> m_indice;
    bool m_indexado = false;
    int m_idade = 0;
    // A plain vector: the rows are filled in place, with no shared copy to detach from.
    mutable std::vector<Linha> m_linhas;
    mutable bool m_linhasValidas = false;
    mutable quint64 m_assinatura = 0;           // what the cached rows were computed from
    mutable quint64 m_assinaturaAvisada = 0;    // what the views were last told of
};

// What calcularIdade gives when either text is no date (an empty birth date included).
constexpr int IDADE_DESCONHECIDA = -2147483647 - 1;
// Age in completed years between two "dd/MM/yyyy" texts; IDADE_DESCONHECIDA when either
// text does not name a calendar date.
int calcularIdade(const QString& referencia, const QString& nascimento);
// Whether a normal value's age range holds every age (0 to at least 120): the only ranges
// that judge a patient of unknown age.
bool faixaDeTodasIdades(double idadeInicio, double idadeFim);
// The value cut to two decimals towards zero.
double truncarDuasCasas(double valor);
