/*
 * Hands out the program's catalogues and study lists, building each on first request and returning
 * the same object until a reload or clear replaces it. The folder load and save and the JSON
 * summary reach their data through these same getters, so they work on whatever object is current
 * and create it if nobody asked before. Data that belongs to the study itself, such as its used
 * presets, is reached through IExamePST::atual(), and those parts are left out when no study is
 * open. A study must therefore be current before its folder is loaded or saved.
 */
#include "CBuildPST.h"

#include "CDadosAtor.h"
#include "CDicomInfoPST.h"
#include "CFases.h"
#include "CFatoresNormalidadePST.h"
#include "CFatoresPST.h"
#include "CFiltro2dPST.h"
#include "CFiltro3dPST.h"
#include "CDescricaoPST.h"
#include "CGravaVideoPST.h"
#include "CGravadorRegistro.h"
#include "CItemProcesso.h"
#include "CMedidaPropPST.h"
#include "CRecentesPST.h"
#include "CRegiaoPST.h"
#include "CTemplatePST.h"
#include "CVetorPST.h"
#include "CaminhoArquivo.h"
#include "CPontosPST.h"
#include "CProjetoPST.h"
#include "CRelatoriosPST.h"
#include "CImpressaoPST.h"
#include "CPlanejamento.h"
#include "CPosicao.h"
#include "CProjeto.h"
#include "IExamePST.h"

#include "CParametros.h"
#include "TabelaTraducao.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Kept apart from getPontos because the two lists are built in different modes; both are filled
// from the same "pontos.dat" when a project folder loads.
CPontosPST* CBuildPST::getGradePontos()
{
    if (!gradePontos) {
        gradePontos = new CPontosPST(true);
        // Done inside the creation branch, so later calls do not add these points again;
        // carregarPastaProjeto repeats the call after it loads the list.
        gradePontos->adicionarPontosRegistro(5);
    }
    return gradePontos;
}

CPontosPST* CBuildPST::getPontos()
{
    if (!pontos) {
        // List mode: every landmark kind (plain and calculated), by id; the icon-mode
        // constructor would keep only the plain landmarks the user marks.
        pontos = new CPontosPST();
        pontos->adicionarPontosRegistro(5);
    }
    return pontos;
}

CRelatoriosPST* CBuildPST::getRelatorios()
{
    if (!relatorios)
        relatorios = new CRelatoriosPST;
    return relatorios;
}

CFiltro3dPST* CBuildPST::getFiltros3d()
{
    if (!filtros3d)
        filtros3d = new CFiltro3dPST;
    return filtros3d;
}

CRecentesPST* CBuildPST::getRecentes()
{
    if (!recentes)
        recentes = new CRecentesPST;
    return recentes;
}

CTemplatePST* CBuildPST::getTemplates()
{
    if (!templates)
        templates = new CTemplatePST;
    return templates;
}

CGravaVideoPST* CBuildPST::getVideos()
{
    if (!videos)
        videos = new CGravaVideoPST;
    return videos;
}

CRegiaoPST* CBuildPST::getRegioes()
{
    if (!regioes)
        regioes = new CRegiaoPST;
    return regioes;
}

CDescricaoPST* CBuildPST::getDescricoes()
{
    if (!descricoes)
        descricoes = new CDescricaoPST;
    return descricoes;
}

CMedidaPropPST* CBuildPST::getMedidas()
{
    if (!medidas)
        medidas = new CMedidaPropPST;
    return medidas;
}

CVetorPST* CBuildPST::getVetores()
{
    if (!vetores)
        vetores = new CVetorPST;
    return vetores;
}

QList<CItemProcesso*>* CBuildPST::getProcessos()
{
    if (!processos)
        processos = novaListaProcessos();
    return processos;
}

CProjetoPST* CBuildPST::getProjetoPST()
{
    if (!projetoPST)
        projetoPST = new CProjetoPST;
    return projetoPST;
}

CFiltro2dPST* CBuildPST::getFiltros2d()
{
    if (!filtros2d)
        filtros2d = new CFiltro2dPST;
    return filtros2d;
}

CFatoresPST* CBuildPST::getFatores()
{
    if (!fatores)
        fatores = new CFatoresPST;
    return fatores;
}

CPlanejamento* CBuildPST::getPlanejamento()
{
    if (!planejamento)
        planejamento = new CPlanejamento;
    return planejamento;
}

QList<CFases*>* CBuildPST::getFases()
{
    // The address lies inside the current plan document. After recarregarPlanejamento a pointer
    // taken earlier still leads to the old document's list, so callers that want the current
    // phases must ask again.
    return &getPlanejamento()->fases;
}

CImpressaoPST* CBuildPST::getImpressoes()
{
    if (!impressoes)
        impressoes = new CImpressaoPST;
    return impressoes;
}

CFatoresNormalidadePST* CBuildPST::getFatoresNormalidade()
{
    if (!fatoresNormalidade)
        fatoresNormalidade = new CFatoresNormalidadePST;
    return fatoresNormalidade;
}

QList<CPosicao*>* CBuildPST::getPosicoes()
{
    if (!posicoes)
        posicoes = new QList<CPosicao*>;
    // Starts empty; the entries come from carregarPastaProjeto, and salvarPastaProjeto writes this
    // same list back.
    return posicoes;
}

CDicomInfoPST* CBuildPST::getDicomInfo()
{
    if (!dicomInfo)
        dicomInfo = new CDicomInfoPST;
    return dicomInfo;
}

CListaTraducoes* CBuildPST::getTraducoes()
{
    // Not held by this store: the table belongs to CParametros, so no reload here touches it.
    return CParametros::getInstancia()->getTraducoes();
}

// Unlike the reloads below, this builds nothing: the next getDicomInfo creates the new object.
// Pointers handed out before still lead to the old one.
void CBuildPST::limparDicomInfo() { dicomInfo = nullptr; }
void CBuildPST::recarregarPlanejamento()
{
    // The old document stays allocated (callers may still hold its phases); what the user
    // made in its phases moves to the new one.
    CPlanejamento* anterior = planejamento;
    planejamento = new CPlanejamento;
    // With no plan built yet there is no work to carry over, and the fresh document is already in
    // place.
    if (!anterior)
        return;
    // The open study's scene elements (an arch drawn, a model placed) belong to phases by
    // number: those phases are work too.
    QSet<qint32> fasesComElementos;
    if (IExamePST* exame = IExamePST::atual())
        for (const CDadosAtor& elemento : exame->elementosPlano())
            fasesComElementos.insert(elemento.fase);
    planejamento->manterTrabalho(*anterior, fasesComElementos);
}
// These reloads build the replacement at once and copy nothing across, unlike the plan's. A
// pointer kept from an earlier getter call goes on showing the old content.
void CBuildPST::recarregarFatores() { fatores = new CFatoresPST; }
void CBuildPST::recarregarImpressoes() { impressoes = new CImpressaoPST; }
void CBuildPST::recarregarFiltros2d() { filtros2d = new CFiltro2dPST; }
void CBuildPST::recarregarFiltros3d() { filtros3d = new CFiltro3dPST; }
void CBuildPST::recarregarVideos() { videos = new CGravaVideoPST; }

QList<ProblemaArquivo> CBuildPST::carregarPastaProjeto(const QString& pasta)
{
    QList<ProblemaArquivo> problemas;
    // Files copied from a server may carry other capitals ("Posicao.dat").
    const auto arquivo = [&pasta](const char* nome) {
        return caminhoParaLer(QStringLiteral("%0/").arg(pasta) + QLatin1String(nome));
    };
    // Each load runs as an argument of its anotar call, so the list is already read when the text
    // is tested. An empty text adds no entry, and one failing file does not stop the files after
    // it.
    const auto anotar = [&](const char* nome, const QString& problema, bool catalogo) {
        if (!problema.isEmpty())
            problemas.append(ProblemaArquivo{arquivo(nome), problema, catalogo});
    };
    // A list file that does not read whole leaves the data folder's catalogue in place.
    anotar("pontos.dat", getPontos()->carregarLista(arquivo("pontos.dat"), false), true);
    // Follows the load in both landmark lists, as it follows construction in the getters.
    getPontos()->adicionarPontosRegistro(5);
    // The result is not noted here: getPontos has just read the same file and reported its
    // problem, so the file is listed once.
    getGradePontos()->carregarLista(arquivo("pontos.dat"), false);
    getGradePontos()->adicionarPontosRegistro(5);
    anotar("relatorios.dat", getRelatorios()->carregarLista(arquivo("relatorios.dat"), false), true);
    anotar("fatores.dat", getFatores()->carregarLista(arquivo("fatores.dat"), false), true);
    anotar("fatoresNormalidade.dat", getFatoresNormalidade()->carregarLista(arquivo("fatoresNormalidade.dat"), false),
           true);
    anotar("posicao.dat", lerListaPosicoes(*getPosicoes(), arquivo("posicao.dat"), false), false);

    // The presets belong to the open study: nothing more to do without one.
    IExamePST* exame = IExamePST::atual();
    if (!exame)
        return problemas;
    // A copy of the preset catalogue for the viewer, written once.
    const QString viewer = CParametros::getInstancia()->caminhoDados(QStringLiteral("filtrosviewer.dat"));
    if (!QFile::exists(caminhoParaLer(viewer))) {
        // The study's own store is preferred as the source of the presets; this one stands in when
        // the study has none.
        CBuildPST* store = exame->buildPST() ? exame->buildPST() : this;
        CFiltro3dPST::gravarLista(store->getFiltros3d()->filtros, caminhoParaGravar(viewer));
    }
    // Reached only with a study open, since the presets go straight into the list that study hands
    // out.
    anotar("filtros.dat", CFiltro3dPST::lerLista(*exame->filtrosUsados(), arquivo("filtros.dat")), false);
    return problemas;
}

bool CBuildPST::salvarPastaProjeto(const QString& pasta, bool avisar)
{
    const QString posicao = pasta + QStringLiteral("/posicao.dat");
    bool ok = salvarListaPosicoes(*getPosicoes(), posicao, false);
    // The write stands to the left of "&& ok", so the presets are still written when the positions
    // failed, and either failure makes the result false.
    if (IExamePST* exame = IExamePST::atual())
        ok = CFiltro3dPST::gravarLista(*exame->filtrosUsados(), pasta + QStringLiteral("/filtros.dat")) && ok;
    // Looks at the file on disk rather than at ok: a failure to write only "filtros.dat" shows in
    // the return value and gives no message.
    if (avisar && !QFile::exists(posicao))
        CParametros::getInstancia()->mostrarMensagem(textoErroSalvar());
    return ok;
}

QString CBuildPST::textoErroSalvar()
{
    CParametros* p = CParametros::getInstancia();
    return textoTraducao(p->idioma, p->getTraducoes(), QStringLiteral("ltr.erroSalvar"),
                         textoIdioma(QStringLiteral("Erro ao salvar! Caminho invalido!"),
                                     QStringLiteral("Error while saving! Invalid Path!")),
                         QString());
}

void CBuildPST::salvarFiltrosPosicoes()
{
    IExamePST* exame = IExamePST::atual();
    if (!exame)
        return;
    // Passes on each position's preset name, read as Latin-1, once per position, so a preset
    // shared by two positions is passed twice.
    for (const CPosicao* p : *getPosicoes())
        exame->salvarFiltroPosicao(QString::fromLatin1(p->filtro3d));
}

QJsonArray gerarJsonFiltrosUsados(IExamePST* exame)
{
    QJsonArray usados;
    if (exame)
        for (const CFiltro3d* f : *exame->filtrosUsados())
            usados.append(f->gerarJson());
    return usados;
}

bool CBuildPST::salvarProjetoJson(const QString& caminho)
{
    IExamePST* exame = IExamePST::atual();
    QJsonObject o;
    // Without a study the keys "projeto", "filtrosUsados" and "desenhos" are absent from the file,
    // not empty; a reader must allow for both forms.
    if (exame) {
        o.insert(QStringLiteral("projeto"), exame->projeto()->toJson());
        o.insert(QStringLiteral("filtrosUsados"), gerarJsonFiltrosUsados(exame));
    }
    // The getters create what was never asked for, so these keys are written in every case.
    // QJsonObject keeps its keys sorted, so the order of the inserts does not shape the file.
    o.insert(QStringLiteral("fases"), getPlanejamento()->toJson());
    o.insert(QStringLiteral("relatorios"), getRelatorios()->toJson());
    o.insert(QStringLiteral("fatores"), getFatores()->toJson());
    o.insert(QStringLiteral("pontos"), getPontos()->toJson());
    o.insert(QStringLiteral("vetores"), getVetores()->gerarJson());
    if (exame)
        o.insert(QStringLiteral("desenhos"), exame->medidasJson());
    return CGravadorRegistro::gravarArquivo(caminho, QJsonDocument(o).toJson(QJsonDocument::Indented));
}
