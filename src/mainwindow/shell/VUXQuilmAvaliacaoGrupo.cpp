// Whole-group operations of a report group (a sub-folder of the data folder's "Impressao"):
// the evaluation pictures and factor tables its pages show, cropped by the report program,
// and the group as viewer phases of the study's plan (one per referenced report, each with
// its report and 3-D filter, so that choosing the phase chooses the evaluation again).
#include "VUXQuilm.h"
#include "RotuloGrupo.h"

#include "CBuildPST.h"
#include "views/CConjuntoCortes.h"
#include "CControleExame.h"
#include "views/CCorte2d.h"
#include "CFases.h"
#include "CFiltro3dPST.h"
#include "CImpressao.h"
#include "CImpressaoPST.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CProcessLauncher.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhePST.h"
#include "CRelatoriosPST.h"
#include "Perguntador.h"
#include "ResolvedorCaminho.h"
#include "Ui_VUXQuilm.h"
#include "views/CVolume3d.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include "ArquivoGravacao.h"

#include <QSaveFile>
#include <QTreeWidget>
#include <QXmlStreamWriter>

#include <memory>

#include <vtkRenderer.h>

namespace {

// The group of the plan tree's current node: its name, folder and pages (listing order).
struct GrupoRelatorio
{
    QString nome;
    QString pasta;
    // File names without the folder; percorrerReferencias puts the folder in front. With no
    // current tree node the whole group stays empty, and the loops over it do nothing.
    QStringList paginas;
};

GrupoRelatorio grupoAtual(QTreeWidget* arvore)
{
    GrupoRelatorio g;
    QTreeWidgetItem* atual = arvore->currentItem();
    if (!atual)
        return g;
    g.nome = nomeDoGrupo(atual->text(0));
    g.pasta = ResolvedorCaminho::resolver(
        CParametros::getInstancia()->caminhoDados(QStringLiteral("Impressao/"), g.nome));
    // Page names are matched without letter case (".REL.XML" is a page too).
    g.paginas = QDir(g.pasta).entryList({QStringLiteral("*.rel.xml")}, QDir::Files, QDir::Name);
    return g;
}

// The report id a picture drawing refers to, or -1 for none: types 7 and 10 with a text
// that, in lower case and without "[tab]", "[avulsas]/" and ".jpg", is digits only (empty
// reads as 0).
int idReferencia(const CDesenho2d* d)
{
    if (!d || (d->tipo != 7 && d->tipo != 10) || d->texto.isEmpty())
        return -1;
    // Lower case comes first so that "[TAB]" and ".JPG" are stripped too. "[avulsas]/12.jpg"
    // becomes "12" and gives 12, "[tab]" alone gives 0, and "[avulsas]/12uhd.jpg" keeps its
    // letters and gives -1.
    QString t = d->texto.toLower();
    t.remove(QStringLiteral("[tab]")).remove(QStringLiteral("[avulsas]/")).remove(QStringLiteral(".jpg"));
    for (const QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return -1;
    // Digits alone can still overflow an int; toInt then clears ok and the drawing counts as no
    // reference.
    bool ok = true;
    const int id = t.isEmpty() ? 0 : t.toInt(&ok);
    return ok ? id : -1;
}

// Every page's drawings that refer to a report, each report once, in page and drawing order.
template <class Acao>
void percorrerReferencias(const GrupoRelatorio& g, CImpressaoPST* impressoes, Acao acao)
{
    // Kept across pages, so a report met on page one is skipped on page two. The action sees only
    // the first drawing that refers to it, and that drawing's text decides what is produced.
    QList<int> tratados;
    for (const QString& pagina : g.paginas) {
        // The layout is owned here and freed at the end of its page, so the action must not keep
        // the drawing pointer it receives.
        std::unique_ptr<CImpressao> layout(
            impressoes->lerImpressao(QFile::encodeName(g.pasta + QLatin1Char('/') + pagina)));
        for (const CDesenho2d* d : layout->desenhos) {
            const int id = idReferencia(d);
            if (id < 0 || tratados.contains(id))
                continue;
            tratados << id;
            acao(d, id);
        }
    }
}

// Maps an image type to its slice view: 1 coronal, 2 sagittal, 3 axial. Other types, or a study
// without slices, give null, so callers must check the result.
CCorte2d* corteDoTipo(CControleExame* c, int tipo)
{
    if (!c->conjuntoCortes)
        return nullptr;
    switch (tipo) {
    case 1: return c->conjuntoCortes->getCorteCoronal();
    case 2: return c->conjuntoCortes->getCorteSagital();
    case 3: return c->conjuntoCortes->getCorteAxial();
    default: return nullptr;
    }
}

// The display profile's switches that the pictures leave out, kept to be put back.
struct PerfilGuardado
{
    explicit PerfilGuardado(CControleExame* c) : c(c)
    {
        if (CPerfilExibicao* p = c->perfilExibicao) {
            guias = p->guias, borda = p->borda, regua = p->regua, legenda = p->legenda, numero = p->numero;
            todosPontos = p->todosPontos;
            p->guias = p->borda = p->regua = p->legenda = p->numero = false;
        }
        c->setMostrarPontos(false);
    }
    // Runs on every way out of the enclosing block, so an early return there would still restore
    // the profile.
    ~PerfilGuardado()
    {
        if (CPerfilExibicao* p = c->perfilExibicao) {
            p->guias = guias, p->borda = borda, p->regua = regua, p->legenda = legenda, p->numero = numero;
            c->setMostrarPontos(todosPontos);
        }
    }
    // Not owned; the study has to outlive this object, since the destructor uses it.
    CControleExame* c;
    bool guias = true, borda = true, regua = true, legenda = true, numero = true, todosPontos = false;
};

} // namespace

// Works in two passes. The first, with the profile switches off, applies each referenced report,
// saves its pictures and writes its factor table to one XML file; the second hands the saved
// pictures to the report program for cropping. Failures are collected in problemas instead of
// stopping the run, and are shown together at the end.
void VUXQuilm::gerarImagensAvaliacao(const QString& exePath)
{
    CControleExame* c = controleExame;
    CImpressaoPST* impressoes = build ? build->getImpressoes() : nullptr;
    CRelatoriosPST* relatorios = build ? build->getRelatorios() : nullptr;
    if (!c || !impressoes || !relatorios)
        return;
    CParametros* p = CParametros::getInstancia();
    // 1.
    {
        CRelatoriosDetalhePST fatores(2, true);
        fatores.gravarFatoresCalc();
    }
    // 2. - 3.
    const GrupoRelatorio g = grupoAtual(ui->tvwTemplates);
    QStringList problemas;
    QStringList imagens;
    {
        // Lives until the end of this block, so the profile is back before the cropping starts.
        const PerfilGuardado perfil(c);
        // 4.
        p->criarPasta(c->pastaProjeto);
        const QString arquivoTabelas = QStringLiteral("%0/%1Tabelas.xml").arg(c->pastaProjeto, g.nome);
        ArquivoGravacao tabelas(arquivoTabelas);
        // If the table file cannot be opened, the pictures are still made; comTabelas keeps every
        // later XML write and the commit from running.
        const bool comTabelas = tabelas.open(QIODevice::WriteOnly);
        if (!comTabelas)
            problemas << arquivoTabelas + QStringLiteral(": ") + tabelas.errorString();
        QXmlStreamWriter xml(&tabelas);
        xml.setAutoFormatting(true);
        if (comTabelas) {
            xml.writeStartDocument();
            xml.writeStartElement(QStringLiteral("TabelaCollection"));
            xml.writeStartElement(QStringLiteral("Tabelas"));
        }

        // 5.
        percorrerReferencias(g, impressoes, [&](const CDesenho2d* d, int id) {
            CRelatorios* r = relatorios->getRelatorio(id);
            // Loose pictures need both the "[avulsas]" mark and a report of type 1. A "[tab]"
            // drawing gives a table entry instead, and a drawing that fits neither produces
            // nothing.
            if (d->texto.contains(QLatin1String("[avulsas]")) && r->tipo == 1) {
                objetoSelecionado(4, r->tipoImagem);
                c->aplicarAvaliacao(r, true);
                objetoSelecionado(4, r->tipoImagem);
                CCorte2d* corte = corteDoTipo(c, r->tipoImagem);
                // Steps back to the first frame; the loop then moves one slice forward after each
                // picture. With quadrosAntes 2 and quadrosDepois 1 it saves four pictures, at
                // offsets -2, -1, 0 and 1 from the slice the evaluation chose.
                if (corte)
                    corte->moverCorte(-r->quadrosAntes);
                // True only when this code has to do the mirroring itself. A view that was already
                // mirrored is left alone, and the matching call after the loop undoes only what
                // was done here.
                const bool espelhar = corte && r->espelhar.startsWith('S') && !corte->isEspelhado();
                if (espelhar)
                    corte->espelhar();
                const bool uhd = QString::fromLatin1(r->nomeeng).contains(QLatin1String("uhd"), Qt::CaseInsensitive);
                for (int passo = -r->quadrosAntes; passo <= r->quadrosDepois; ++passo) {
                    p->criarPasta(c->pastaProjeto);
                    if (c->volume3d && c->volume3d->renderer) {
                        // A renderer whose width or height is still 0 is rendered once before the
                        // picture is saved.
                        const int* tamanho = c->volume3d->renderer->GetSize();
                        if (tamanho[0] == 0 || tamanho[1] == 0)
                            c->volume3d->renderizar();
                    }
                    // Frames before the chosen slice count up from 0 and those after it from 1.
                    // With quadrosAntes 2 the suffixes run an0, an1, none, dp1, dp2. Report 12
                    // with "uhd" in its English name gives 12an0uhd.jpg for the first.
                    const QString sufixo = passo < 0   ? QStringLiteral("an%0").arg(passo + r->quadrosAntes)
                                           : passo > 0 ? QStringLiteral("dp%0").arg(passo)
                                                       : QString();
                    const QString nome = QStringLiteral("%0/%1%2%3.jpg")
                                             .arg(c->pastaProjeto)
                                             .arg(r->id)
                                             .arg(sufixo, uhd ? QStringLiteral("uhd") : QString());
                    // The old picture is deleted first, so that the existence check after saving
                    // proves that this run wrote the file and not an earlier one.
                    QFile::remove(nome);
                    c->salvarImagem(QFile::encodeName(nome).constData(), r->tipoImagem, 2);
                    if (QFileInfo::exists(nome))
                        imagens << nome;
                    else
                        problemas << nome;
                    if (corte)
                        corte->moverCorte(1);
                }
                if (espelhar)
                    corte->espelhar();
            } else if (d->texto.contains(QLatin1String("[tab]")) && comTabelas) {
                CRelatoriosDetalhePST tabela(4, true);
                // The table works on the report's own item list, not on a copy, so anything that
                // changed the items here would change the catalogue.
                tabela.itens = r->detalhes;
                xml.writeStartElement(QStringLiteral("Tabela"));
                xml.writeTextElement(QStringLiteral("Id"), QString::number(id));
                xml.writeTextElement(QStringLiteral("Texto"), tabela.gerarTextoValores(2, true));
                xml.writeEndElement();
            }
        });

        // 6.
        if (comTabelas) {
            // Closes Tabelas and then TabelaCollection. The document must be complete before the
            // commit, whose failure is recorded like that of a picture.
            xml.writeEndElement();
            xml.writeEndElement();
            xml.writeEndDocument();
            if (!tabelas.commit())
                problemas << arquivoTabelas + QStringLiteral(": ") + tabelas.errorString();
        }
    }

    // 7. - 8. The report program crops every picture.
    if (c->dialogoProgresso) {
        c->dialogoProgresso->setLabelText(textoIdioma(QStringLiteral("Cortando imagens..."), QStringLiteral("Cropping pictures...")));
        c->dialogoProgresso->show();
    }
    c->setProgresso(0);
    // Only pictures found on disk are in the list, so the program is not started for a missing
    // file. A non-zero exit code is recorded and the loop goes on with the next picture.
    for (int i = 0; i < imagens.size(); ++i) {
        const int codigo = CProcessLauncher::executar(exePath, {QStringLiteral("cortar"), imagens.at(i)}, 30000);
        if (codigo != 0)
            problemas << QStringLiteral("%0 cortar %1 (%2)").arg(exePath, imagens.at(i)).arg(codigo);
        // The cast keeps the division from being done in integers. Four pictures report 0, 25, 50
        // and 75, and the call after the loop sets 100. An empty list never reaches the division.
        c->setProgresso(double(i) / imagens.size() * 100.0);
    }
    c->setProgresso(100);
    if (c->dialogoProgresso)
        c->dialogoProgresso->hide();
    if (!problemas.isEmpty()) {
        // The log gets the problems on one line, the message box one per line.
        gravarLog(QStringLiteral("Avaliações do grupo %0: %1").arg(g.nome, problemas.join(QStringLiteral("; "))));
        showMessage(textoIdioma(QStringLiteral("Avaliações do grupo \"%0\" incompletas:\n"),
                                QStringLiteral("Evaluations of the group \"%0\" are incomplete:\n"))
                        .arg(g.nome)
                        + problemas.join(QLatin1Char('\n')),
                    QString(), QString());
    }
}

// Adds one phase for the group and one for each report its pages refer to, and registers or saves
// the 3-D filter each report names. It changes the study's plan and marks the study as modified,
// but makes no pictures.
void VUXQuilm::gerarViewerAvaliacao()
{
    CControleExame* c = controleExame;
    CImpressaoPST* impressoes = build ? build->getImpressoes() : nullptr;
    CRelatoriosPST* relatorios = build ? build->getRelatorios() : nullptr;
    QList<CFases*>* fases = build ? build->getFases() : nullptr;
    if (!c || !impressoes || !relatorios || !fases)
        return;
    // 1. - 2.
    const GrupoRelatorio g = grupoAtual(ui->tvwTemplates);
    // Stays set while the phases are made and is cleared after the loop; a return added in between
    // would leave the slices in batch state.
    if (c->conjuntoCortes)
        c->conjuntoCortes->emLote = true;
    // 3. - 4.
    c->novaFase(g.nome, buscarFase(*fases, 8999));
    // Asked once, before the loop, and used for every preset of the group. Filters that are not
    // presets do not depend on the answer.
    const bool substituir = Perguntador::atual()->pergunta(this, QCoreApplication::applicationName(),
                                                           textoIdioma(QStringLiteral("Refazer filtros?\n"),
                                                                       QStringLiteral("Replace the filters?\n")),
                                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
                            == QMessageBox::Yes;
    // 5.
    CFiltro3dPST* presets = build->getFiltros3d();
    percorrerReferencias(g, impressoes, [&](const CDesenho2d*, int id) {
        CRelatorios* r = relatorios->getRelatorio(id);
        QString nome = QString::fromLatin1(r->nome);
        // Drops each character with code 1 from the stored name, so that it does not end up in the
        // phase name.
        nome.remove(QChar(1));
        // The phase this call made (not the highest number: a numbering gap must not
        // make another phase the viewer's).
        if (CFases* fase = c->novaFase(nome, buscarFase(*fases, 8999))) {
            // Ties the phase to its report: the id stored here is how the evaluation is found
            // again from the phase.
            fase->tipoElemento = 1;
            fase->elemento = id;
        }
        const QString filtro = QString::fromLatin1(r->filtro);
        // A name ending in ".f3d" is looked up among the presets and registered as used; if no
        // preset has that name, nothing is stored for it. Any other non-empty name is saved as a
        // filter file in the project folder under the same name. An empty name leaves the phase
        // without a filter.
        if (filtro.endsWith(QLatin1String(".f3d"))) {
            CFiltro3d* preset = presets ? presets->buscar(filtro) : nullptr;
            if (preset && c->volume3d)
                c->volume3d->registrarFiltroUsado(preset, filtro.toLatin1().constData(), substituir);
        } else if (!filtro.isEmpty() && c->volume3d) {
            c->volume3d->salvarFiltro(QFile::encodeName(c->pastaProjeto + QLatin1Char('/') + filtro).constData(),
                                      filtro.toLatin1().constData(), "paciente", true);
        }
    });
    // 6. - 7.
    if (c->conjuntoCortes)
        c->conjuntoCortes->emLote = false;
    // Set even when no page referred to a report, because the phase for the group itself has been
    // requested by then.
    c->modificado = true;
    showMessage(textoIdioma(QStringLiteral("Gerado!"), QStringLiteral("Generated!")), QStringLiteral("ltrGerado"),
                QString());
}
