#pragma once
// CBuildPST: the project data store. The one object through which the system reaches its
// catalogue models and per-study lists: each is created on first use and kept; a reload
// puts a new object in place and drops the old one without deleting it, so that records
// handed out earlier stay valid. Also loads and saves the list files of a project folder
// and writes the project summary "projeto.json".
#include "ArquivoRegular.h"

#include <QJsonArray>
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
class CFiltro3d;
class CFiltro3dPST;
class CRecentesPST;
class CTemplatePST;
class CProjetoPST;
class CPosicao;
class CRegiaoPST;
class CVetorPST;
class IExamePST;

// The JSON forms of the study's used 3-D presets, in list order (empty without a study).
QJsonArray gerarJsonFiltrosUsados(IExamePST* exame);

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
    CFiltro3dPST* getFiltros3d();
    CProjetoPST* getProjetoPST();
    CRecentesPST* getRecentes();
    CTemplatePST* getTemplates();
    CFiltro2dPST* getFiltros2d();
    // The plan document's phase list.
    QList<CFases*>* getFases();
    CPlanejamento* getPlanejamento();
    CImpressaoPST* getImpressoes();
    CFatoresNormalidadePST* getFatoresNormalidade();
    QList<CPosicao*>* getPosicoes();
    CDicomInfoPST* getDicomInfo();
    CGravaVideoPST* getVideos();
    CRegiaoPST* getRegioes();
    CDescricaoPST* getDescricoes();
    CMedidaPropPST* getMedidas();
    CVetorPST* getVetores();
    // The remote process list of the remote case manager (created empty).
    QList<CItemProcesso*>* getProcessos();
    CListaTraducoes* getTraducoes();

    void limparDicomInfo();
    void recarregarPlanejamento();
    void recarregarFatores();
    void recarregarImpressoes();
    void recarregarFiltros2d();
    void recarregarFiltros3d();
    void recarregarVideos();

    // Loads the list files of a project folder; a missing file leaves its target as it
    // was. The presets used by the study ("filtros.dat") go to the open study. A file that
    // does not read whole leaves its target as it was too and is returned with its
    // problem: the catalogue lists ("pontos.dat", "relatorios.dat", "fatores.dat",
    // "fatoresNormalidade.dat") marked as such, the study's own ("posicao.dat",
    // "filtros.dat") not.
    QList<ProblemaArquivo> carregarPastaProjeto(const QString& pasta);
    // Writes "posicao.dat" and the open study's used presets ("filtros.dat"); warns when
    // "posicao.dat" is missing afterwards. False when either file could not be written.
    // The study's save, which writes both in a batch (they appear only when it concludes),
    // passes `avisar` false and gives the warning itself, once, with the system's cause.
    bool salvarPastaProjeto(const QString& pasta, bool avisar = true);
    // The warning of a project folder that could not be written ("ltr.erroSalvar", or the
    // table's text for it).
    static QString textoErroSalvar();
    void salvarFiltrosPosicoes();
    // Writes the project summary; false when it could not be written.
    bool salvarProjetoJson(const QString& caminho);

private:
    CPontosPST* gradePontos = nullptr;
    CPontosPST* pontos = nullptr;
    CRelatoriosPST* relatorios = nullptr;
    CFatoresPST* fatores = nullptr;
    CFiltro3dPST* filtros3d = nullptr;
    CProjetoPST* projetoPST = nullptr;
    CRecentesPST* recentes = nullptr;
    CTemplatePST* templates = nullptr;
    CPlanejamento* planejamento = nullptr;
    CImpressaoPST* impressoes = nullptr;
    CFatoresNormalidadePST* fatoresNormalidade = nullptr;
    QList<CPosicao*>* posicoes = nullptr;
    CDicomInfoPST* dicomInfo = nullptr;
    CFiltro2dPST* filtros2d = nullptr;
    CGravaVideoPST* videos = nullptr;
    CRegiaoPST* regioes = nullptr;
    CDescricaoPST* descricoes = nullptr;
    CMedidaPropPST* medidas = nullptr;
    CVetorPST* vetores = nullptr;
    QList<CItemProcesso*>* processos = nullptr;
};
