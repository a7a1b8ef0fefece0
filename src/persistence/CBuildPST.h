#pragma once
// CBuildPST: the project data store. The one object through which the system reaches its
// catalogue models and per-study lists: each is created on first use and kept; a reload
// puts a new object in place and drops the old one without deleting it, so that records
// handed out earlier stay valid. Also loads and saves the list files of a project folder
// and writes the project summary "projeto.json".
#include <QList>
#include <QString>

class CDescricaoPST;
class CDicomInfoPST;
class CFases;
class CFatoresNormalidadePST;
class CFatoresPST;
class CGravaVideoPST;
class CImpressaoPST;
class CItemProcesso;
class CListaTraducoes;
class CMedidaPropPST;
class CPlanejamento;
class CPontosPST;
class CRelatoriosPST;
class CFiltro2dPST;
class CProjetoPST;
class CPosicao;
class CRegiaoPST;
class CVetorPST;

class CBuildPST
{
public:
    CBuildPST() = default;
    // The store keeps its objects for the life of the process.
    ~CBuildPST() = default;
    CBuildPST(const CBuildPST&) = delete;
    CBuildPST& operator=(const CBuildPST&) = delete;

    CPontosPST* getGradePontos();
    CPontosPST* getPontos();
    CRelatoriosPST* getRelatorios();
    CFatoresPST* getFatores();
    CProjetoPST* getProjetoPST();
    CFiltro2dPST* getFiltros2d();
    // The plan document's phase list.
    QList<CFases*>* getFases();
    CPlanejamento* getPlanejamento();
    CImpressaoPST* getImpressoes();
    CFatoresNormalidadePST* getFatoresNormalidade();
    QList<CPosicao*>* getPosicoes();
    CDicomInfoPST* getDicomInfo();
    CListaTraducoes* getTraducoes();

    void limparDicomInfo();
    void recarregarPlanejamento();
    void recarregarFatores();
    void recarregarImpressoes();
    void recarregarFiltros2d();

    void carregarPastaProjeto(const QString& pasta);
    void salvarPastaProjeto(const QString& pasta);
    void salvarFiltrosPosicoes();
    // Writes the project summary; false when it could not be written.
    bool salvarProjetoJson(const QString& caminho);

private:
    CPontosPST* gradePontos = nullptr;
    CPontosPST* pontos = nullptr;
    CRelatoriosPST* relatorios = nullptr;
    CFatoresPST* fatores = nullptr;
    CProjetoPST* projetoPST = nullptr;
    CFiltro2dPST* filtros2d = nullptr;
    CPlanejamento* planejamento = nullptr;
    CImpressaoPST* impressoes = nullptr;
    CFatoresNormalidadePST* fatoresNormalidade = nullptr;
    QList<CPosicao*>* posicoes = nullptr;
    CDicomInfoPST* dicomInfo = nullptr;
};
