#include "SalvarEstudo.h"

#include "AdaptadorExamePST.h"
#include "ArquivoDanificado.h"
#include "ArquivoGravacao.h"
#include "CAtor.h"
#include "CBuildPST.h"
#include "CControleExame.h"
#include "CEscritorPlano.h"
#include "CGravadorRegistro.h"
#include "CImpressaoPST.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CParametros.h"
#include "CPosicao.h"
#include "CProjeto.h"
#include "CProjetoPST.h"
#include "CPropriedadesElemento.h"
#include "DestinoGravacao.h"
#include "GravacaoEstudo.h"
#include "IConjuntoJanelas.h"
#include "Perguntador.h"
#include "SincronizacaoDados.h"
#include "TabelaTraducao.h"
#include "persistence/TipoVista.h"
#include "views/CConjuntoCortes.h"
#include "views/CMedidas.h"
#include "views/CVolume3d.h"
#include "views/ModoAbertura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

#include <utility>
#include <vector>

namespace {

// The outermost folder of `pasta` that does not exist (the folder itself when only it is
// missing); empty when `pasta` exists.
QString primeiraPastaAusente(const QString& pasta)
{
    QString ausente;
    for (QString c = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());; c = QFileInfo(c).path()) {
        if (QFileInfo::exists(c) || QFileInfo(c).isSymLink())
            break;
        ausente = c;
        if (QFileInfo(c).path() == c)
            break;
    }
    return ausente;
}

QString naoFoiPossivelGravar(const QString& oque)
{
    return textoIdioma(QStringLiteral("Nao foi possivel gravar: %1"), QStringLiteral("Could not write: %1")).arg(oque);
}

// ---- the writers, in the order the study's files are written ----

bool escreverPacienteCef(SalvamentoEstudo& s)
{
    CControleExame& e = s.exame;
    return e.dadosProjeto->getProjetoPST()->salvarProjeto(s.caminho(QStringLiteral("paciente.cef")),
                                                          e.pontosMarcados->registros(),
                                                          e.pontosMarcados->registrosCurva(), false, *e.projeto);
}

// The elements' property files live beside the elements, outside the project folder: written
// and closed under temporary names now (a study may have more elements than a process may
// hold files open), put in place once the study's files are.
bool escreverPropriedades(SalvamentoEstudo& s)
{
    CParametros* p = CParametros::getInstancia();
    for (CAtor* e : *s.exame.listaAtores) {
        if (e->curva || e->lado == TipoVista::Panoramica || !e->nome)
            continue;
        QString erro;
        const QString temporario = CPropriedadesElemento::preparar(*e->nome, *e, &erro);
        if (!temporario.isEmpty()) {
            s.propriedade(temporario, *e->nome + QStringLiteral(".prop"));
        } else if (!erro.isEmpty()) {
            // The element list's own words, then the system's cause.
            const QString arquivo = *e->nome + QStringLiteral(".prop");
            const QString causa = erro.startsWith(arquivo) ? erro.mid(arquivo.size()).remove(0, 1).trimmed() : erro;
            QString texto = textoTraducao(p->idioma, p->getTraducoes(), QStringLiteral("msg.impossivelsalvar"),
                                          textoIdioma(QStringLiteral("Impossivel salvar elemento %0.prop"),
                                                      QStringLiteral("Impossible to save element %0.prop")),
                                          QString());
            s.falhou(texto.replace(QLatin1String("%0"), *e->nome) + QStringLiteral(": ") + causa);
        }
    }
    return true;
}

bool escreverPlano(SalvamentoEstudo& s)
{
    CControleExame& e = s.exame;
    return salvarPlanoXml(*e.dadosProjeto->getFases(), QStringLiteral("%0/paciente.plan").arg(e.pastaProjeto),
                          e.adaptadorPST(), s.caminho(QStringLiteral("paciente.plan")));
}

bool temMedidas(const CControleExame& e)
{
    return e.dadosProjeto && e.conjuntoCortes && e.conjuntoCortes->medidas && !e.conjuntoCortes->medidas->medidas.isEmpty();
}

bool escreverDesenhos(SalvamentoEstudo& s)
{
    CControleExame& e = s.exame;
    return e.dadosProjeto->getImpressoes()->salvarDesenhos(QFile::encodeName(s.caminho(QStringLiteral("desenhos.dat"))),
                                                           e.conjuntoCortes->medidas->medidas);
}

bool temMedidasPanoramica(const CControleExame& e)
{
    return e.dadosProjeto && e.conjuntoJanelas && e.conjuntoJanelas->getMedidas()
           && !e.conjuntoJanelas->getMedidas()->medidas.isEmpty();
}

bool escreverDesenhosPanoramica(SalvamentoEstudo& s)
{
    CControleExame& e = s.exame;
    return e.dadosProjeto->getImpressoes()->salvarDesenhos(
        QFile::encodeName(s.caminho(QStringLiteral("desenhos_pan.dat"))), e.conjuntoJanelas->getMedidas()->medidas);
}

// The positions take the current 3-D preset first: it goes into the list of used presets
// that "filtros.dat" holds.
bool escreverPastaProjeto(SalvamentoEstudo& s)
{
    CBuildPST* dados = s.exame.dadosProjeto;
    dados->salvarFiltrosPosicoes();
    const bool ok = dados->salvarPastaProjeto(QFileInfo(s.caminho(QStringLiteral("posicao.dat"))).path(), false);
    for (const CPosicao* posicao : *dados->getPosicoes())
        s.miniatura(QString::fromLatin1(posicao->filtro3d));
    return ok;
}

bool abertoComoVolume(const CControleExame& e) { return e.modoAbertura == ModoAbertura::Volume; }

bool escreverReload(SalvamentoEstudo& s)
{
    CPosicao estado;
    s.exame.salvarEstadoVisualizacao(&estado, false);
    s.miniatura(QString::fromLatin1(estado.filtro3d));
    return salvarPosicaoArquivo(estado, s.caminho(QStringLiteral("reload.dat")));
}

bool escreverProjetoJson(SalvamentoEstudo& s)
{
    return s.exame.dadosProjeto->salvarProjetoJson(s.caminho(QStringLiteral("projeto.json")));
}

bool temProjeto(const CControleExame& e) { return e.dadosProjeto && e.projeto && e.pontosMarcados; }
bool temDados(const CControleExame& e) { return e.dadosProjeto != nullptr; }
bool temElementos(const CControleExame& e) { return e.listaAtores != nullptr; }

} // namespace

const std::vector<EscritorEstudo>& escritoresEstudo()
{
    static const std::vector<EscritorEstudo> tabela = {
        {{QStringLiteral("paciente.cef")}, temProjeto, escreverPacienteCef},
        {{}, temElementos, escreverPropriedades},
        {{QStringLiteral("paciente.plan")}, temDados, escreverPlano},
        {{QStringLiteral("desenhos.dat")}, temMedidas, escreverDesenhos},
        {{QStringLiteral("desenhos_pan.dat")}, temMedidasPanoramica, escreverDesenhosPanoramica},
        {{QStringLiteral("posicao.dat"), QStringLiteral("filtros.dat")}, temDados, escreverPastaProjeto},
        {{QStringLiteral("reload.dat")}, abertoComoVolume, escreverReload},
        {{QStringLiteral("projeto.json")}, temDados, escreverProjetoJson},
    };
    return tabela;
}

bool CControleExame::salvarProjeto() { return SalvamentoEstudo(*this, escritoresEstudo()).executar(); }

// ---------------------------------------------------------------------------------------

SalvamentoEstudo::SalvamentoEstudo(CControleExame& e, const std::vector<EscritorEstudo>& escritores)
    : exame(e), m_escritores(escritores)
{
}

SalvamentoEstudo::~SalvamentoEstudo()
{
    // Whatever ended this save before the study's switch removes what it prepared.
    for (const Propriedade& p : m_propriedades)
        ArquivoGravacao::descartarTemporario(p.temporario);
}

QString SalvamentoEstudo::caminho(const QString& nome) const { return m_gravacao->caminho(nome); }

void SalvamentoEstudo::propriedade(const QString& temporario, const QString& destino)
{
    m_propriedades.push_back({temporario, destino});
}

bool SalvamentoEstudo::executar()
{
    const bool salvo = preparar() && escrever() && confirmar() && seguir();
    contar();
    return salvo;
}

void SalvamentoEstudo::contar()
{
    // The sign of the wait (the window's box and cursor) goes before anything is said.
    EsperaVisivel::terminar();
    const QString titulo = QGuiApplication::applicationDisplayName();
    if (!m_aviso.isEmpty())
        Perguntador::atual()->aviso(nullptr, titulo, m_aviso);
    for (const QString& nota : m_notas)
        Perguntador::atual()->informacao(nullptr, titulo, nota);
}

// The save's own files and lock go, and a project folder it made again goes too when it is
// empty.
void SalvamentoEstudo::desfazer()
{
    m_gravacao.reset();
    if (m_pastaAusente.isEmpty())
        return;
    for (QString c = QDir::cleanPath(QFileInfo(exame.pastaProjeto).absoluteFilePath());; c = QFileInfo(c).path()) {
        if (!QDir().rmdir(c) || c == m_pastaAusente || QFileInfo(c).path() == c)
            break;
    }
}

bool SalvamentoEstudo::falhar(const QString& texto)
{
    desfazer();
    // The study keeps its modified flag so that closing still asks to save.
    exame.erroGravacao = texto;
    gravarLog(texto);
    m_aviso = texto;
    return false;
}

bool SalvamentoEstudo::preparar()
{
    CControleExame& e = exame;
    CParametros* p = CParametros::getInstancia();
    const QString titulo = QGuiApplication::applicationDisplayName();
    if (e.somenteLeitura)
        return falhar(textoIdioma(QStringLiteral("O estudo foi aberto somente para leitura porque arquivos dele "
                                                 "estão danificados: nada foi gravado.\n%1"),
                                  QStringLiteral("The study was opened read-only because files of it are damaged: "
                                                 "nothing was written.\n%1"))
                          .arg(e.arquivosDanificados.join(QLatin1Char('\n'))));
    // A project folder moved or deleted since the opening is made again (with the parents it
    // lost); a save that fails removes again what it made, when it is empty.
    m_pastaAusente = e.pastaProjeto.isEmpty() ? QString() : primeiraPastaAusente(e.pastaProjeto);
    const bool pastaRefeita = !m_pastaAusente.isEmpty();
    p->criarPasta(p->caminhoDados(QStringLiteral("Projeto")));
    // Never through a link to a missing target or to a file: no folder is made where it
    // points.
    QString erroPasta;
    if (!criarPastaSemLinks(e.pastaProjeto, &erroPasta)) {
        const QString causa = pastaRefeita ? GravacaoEstudo::causaFalha(QFileInfo(m_pastaAusente).path()) : QString();
        return falhar(textoIdioma(QStringLiteral("Não foi possível gravar o estudo em %1: %2"),
                                  QStringLiteral("Could not write the study to %1: %2"))
                          .arg(QDir::toNativeSeparators(e.pastaProjeto),
                               causa.isEmpty() ? erroPasta : erroPasta + QStringLiteral(": ") + causa));
    }
    if (pastaRefeita)
        gravarLog(QStringLiteral("%1: the project folder was not there any more (moved or deleted since the study "
                                 "was opened): it is made again and the whole study written into it")
                      .arg(e.pastaProjeto));

    // The study's files are written beside the old ones and switched in together.
    m_gravacao = std::make_unique<GravacaoEstudo>(e.pastaProjeto);
    QString erro;
    bool iniciada = m_gravacao->iniciar(&erro);
    if (!iniciada && m_gravacao->ocupada()) {
        // Another program saves this study right now: the window goes on while the box says
        // who, until that save ends (this one goes on then) or the user cancels.
        const QString quem = m_gravacao->dono();
        const QString texto =
            textoIdioma(QStringLiteral("Outro programa está gravando este estudo%1:\n%2\n\nA gravação continua quando "
                                       "ele terminar; Cancelar não grava nada."),
                        QStringLiteral("Another program is saving this study%1:\n%2\n\nThe save goes on when it has "
                                       "finished; Cancel writes nothing."))
                .arg(quem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(quem), e.pastaProjeto);
        gravarLog(erro);
        bool esperou;
        {
            const EsperaVisivel::Suspensa caixaPropria;
            esperou = Perguntador::atual()->esperar(nullptr, titulo, texto, [&] {
                iniciada = m_gravacao->iniciar(&erro);
                return iniciada || !m_gravacao->ocupada();
            });
        }
        if (!esperou) {
            // The user's own choice: said in the log, not in a box.
            desfazer();
            e.erroGravacao = textoIdioma(QStringLiteral("%1: não gravado, cancelado enquanto outro programa gravava o "
                                                        "estudo"),
                                         QStringLiteral("%1: not saved, cancelled while another program was saving "
                                                        "the study"))
                                 .arg(e.pastaProjeto);
            gravarLog(e.erroGravacao);
            return false;
        }
    }
    if (!iniciada)
        return falhar(naoFoiPossivelGravar(erro));
    // A folder made again holds nothing another program saved: nothing to ask about.
    if (!pastaRefeita && !e.impressaoEstudo.isEmpty() && GravacaoEstudo::impressao(e.pastaProjeto) != e.impressaoEstudo) {
        const EsperaVisivel::Suspensa pergunta;
        const QMessageBox::StandardButton r = Perguntador::atual()->pergunta(
            nullptr, titulo,
            textoIdioma(QStringLiteral("O estudo %1 foi alterado no disco desde que foi aberto aqui (por outra janela "
                                       "ou programa).\nSubstituir aquelas alterações pelas suas?"),
                        QStringLiteral("The study %1 changed on disk since it was opened here (another window or "
                                       "program saved it).\nReplace those changes with yours?"))
                .arg(e.pastaProjeto),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (r != QMessageBox::Yes) {
            desfazer();
            e.erroGravacao = textoIdioma(QStringLiteral("%1: não gravado, o estudo foi alterado no disco"),
                                         QStringLiteral("%1: not saved, the study changed on disk"))
                                 .arg(e.pastaProjeto);
            gravarLog(e.erroGravacao);
            return false;
        }
    }
    // What was read damaged is kept before anything replaces it.
    for (const QString& arquivo : e.arquivosDanificados) {
        const QFileInfo info(arquivo);
        if (!info.exists() && !info.isSymLink())
            continue;
        const QString destino = guardarDanificado(arquivo);
        if (destino.isEmpty())
            return falhar(textoIdioma(QStringLiteral("Nao foi possivel guardar o arquivo danificado %1: nada foi "
                                                     "gravado."),
                                      QStringLiteral("The damaged file %1 could not be kept aside: nothing was "
                                                     "written."))
                              .arg(arquivo));
        m_guardados << destino;
    }
    return true;
}

bool SalvamentoEstudo::escrever()
{
    CControleExame& e = exame;
    // The rows that ran and what each writer said.
    std::vector<std::pair<const EscritorEstudo*, bool>> escritos;
    QString causaGravador;   // what the first failed writer recorded as the system's cause
    // Surfaces made from the volume get their file (and their phase in the plan) first, so
    // that the plan written below names them.
    e.salvarSuperficiesDoVolume(&m_falhasComCausa);
    bool loteOk;
    {
        // The unit's files are all new in the save's folder: written as a batch, they appear
        // together once their data is on the disk, which is put there at once.
        CGravadorRegistro::Lote lote(m_gravacao->pastaTemporaria());
        for (const EscritorEstudo& escritor : m_escritores) {
            if (escritor.aplica && !escritor.aplica(e))
                continue;
            const bool ok = escritor.escrever(*this);
            if (!ok && causaGravador.isEmpty())
                causaGravador = CGravadorRegistro::ultimaFalha();
            escritos.emplace_back(&escritor, ok);
        }
        loteOk = lote.concluir();
    }
    if (!loteOk && causaGravador.isEmpty())
        causaGravador = CGravadorRegistro::ultimaFalha();
    // Files whose writer says only that it failed (the cause is looked for once).
    QStringList falhas;
    for (const auto& [escritor, ok] : escritos)
        for (const QString& nome : escritor->arquivos) {
            m_arquivos << nome;
            if (!ok || !QFileInfo(caminho(nome)).isFile())
                falhas << QStringLiteral("%0/%1").arg(e.pastaProjeto, nome);
        }
    if (falhas.isEmpty() && m_falhasComCausa.isEmpty())
        return true;
    // A writer that failed leaves the old study whole: nothing is switched in.
    QStringList partes;
    if (!falhas.isEmpty()) {
        falhas.removeDuplicates();
        const QString causa = GravacaoEstudo::causaFalha(m_gravacao->pastaTemporaria(), causaGravador);
        partes << (causa.isEmpty() ? falhas.join(QStringLiteral(", "))
                                   : falhas.join(QStringLiteral(", ")) + QStringLiteral(": ") + causa);
    }
    partes << m_falhasComCausa;
    QString texto = naoFoiPossivelGravar(partes.join(QStringLiteral("; ")));
    // The positions' list missing after its writer is the project folder's own warning, which
    // the message keeps, with the cause after it.
    if (falhas.contains(QStringLiteral("%0/posicao.dat").arg(e.pastaProjeto)))
        texto = CBuildPST::textoErroSalvar() + QLatin1Char('\n') + texto;
    return falhar(texto);
}

bool SalvamentoEstudo::confirmar()
{
    QString erro;
    if (!m_gravacao->concluir(&erro, m_arquivos))
        return falhar(naoFoiPossivelGravar(erro));
    m_gravacao.reset();
    exame.impressaoEstudo = GravacaoEstudo::impressao(exame.pastaProjeto);
    exame.arquivosDanificados.clear();
    return true;
}

bool SalvamentoEstudo::seguir()
{
    CControleExame& e = exame;
    // What lives outside the unit follows it now, its data put on the disk at once.
    QList<QPair<QString, QString>> propriedades;
    for (const Propriedade& p : m_propriedades)
        propriedades.append({p.temporario, p.destino});
    m_propriedades.clear();
    QStringList depois;
    ArquivoGravacao::confirmarTemporarios(propriedades, &depois);
    if (e.volume3d && !e.pastaProjeto.isEmpty()) {
        m_miniaturas.removeAll(QString());
        m_miniaturas.removeDuplicates();
        for (const QString& nome : m_miniaturas)
            e.volume3d->salvarMiniaturaFiltro(QFile::encodeName(e.pastaProjeto + QLatin1Char('/') + nome).constData(),
                                              false);
    }
    if (!depois.isEmpty()) {
        // The study's files are saved; the elements named stay as they were on disk, and the
        // study modified so that closing asks again.
        e.erroGravacao = textoIdioma(QStringLiteral("O estudo foi gravado, mas não foi possível gravar: %1"),
                                     QStringLiteral("The study was saved, but could not write: %1"))
                             .arg(depois.join(QStringLiteral("; ")));
        gravarLog(e.erroGravacao);
        m_aviso = e.erroGravacao;
        return false;
    }
    e.erroGravacao.clear();
    e.modificado = false;
    if (!m_pastaAusente.isEmpty()) {
        // The volume of a study opened from one file lay in that folder: the save writes the
        // project, not the volume (what is in memory may be a reduced or filtered copy).
        const bool volumeSumiu = !e.arquivoExame.isEmpty() && !QFileInfo::exists(e.arquivoExame)
                                 && QDir::cleanPath(QFileInfo(e.arquivoExame).absolutePath())
                                        == QDir::cleanPath(QFileInfo(e.pastaProjeto).absoluteFilePath());
        QString texto = textoIdioma(QStringLiteral("A pasta do projeto %1 não existia mais (foi movida ou apagada "
                                                   "depois que o estudo foi aberto): ela foi criada de novo e o "
                                                   "estudo gravado nela."),
                                    QStringLiteral("The project folder %1 was not there any more (moved or deleted "
                                                   "since the study was opened): it was made again and the study "
                                                   "saved into it."))
                            .arg(QDir::toNativeSeparators(e.pastaProjeto));
        if (volumeSumiu)
            texto += textoIdioma(QStringLiteral("\nO volume do estudo, %1, estava nessa pasta e não está mais: "
                                                "coloque-o de volta nela para abrir o estudo de novo."),
                                 QStringLiteral("\nThe study's volume, %1, was in that folder and is not there any "
                                                "more: put it back there to open the study again."))
                         .arg(QDir::toNativeSeparators(e.arquivoExame));
        gravarLog(texto);
        m_notas << texto;
    }
    if (!m_guardados.isEmpty())
        m_notas << textoIdioma(
                       QStringLiteral("O estudo foi gravado. Os arquivos lidos danificados foram guardados como:\n%1"),
                       QStringLiteral("The study was saved. The files that were read damaged are kept as:\n%1"))
                       .arg(m_guardados.join(QLatin1Char('\n')));
    return true;
}
