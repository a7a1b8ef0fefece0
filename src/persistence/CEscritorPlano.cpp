/*
 * Serialises the phases and the open exam's state into one XML text and hands it to the file
 * writer. The helpers each write one level of nesting: a phase writes the scene elements that
 * carry its number, and an oblique section writes its own selection and elements. Small wrappers
 * send numbers, flags and texts through the shared format functions so that they look the same
 * throughout. The exam is optional; without it the document holds just the phases. Each helper
 * must close the elements it opens, because the next one continues at the writer's current depth.
 */
#include "CEscritorPlano.h"

#include "CBuildPST.h"
#include "CConfigPlano.h"
#include "CDadosAtor.h"
#include "CDicomInfoPST.h"
#include "CElementoDicom.h"
#include "CFases.h"
#include "CFormatoXml.h"
#include "EscapeXml.h"
#include "CGravadorRegistro.h"
#include "CLeitorPlano.h"
#include "CObliquo.h"
#include "CProjeto.h"
#include "IExamePST.h"
#include "TipoVista.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QXmlStreamWriter>

namespace {
using F = CFormatoXml;

void el(QXmlStreamWriter& w, const char* nome, const QString& valor)
{
    // The stream writer escapes markup characters itself, but XML also forbids most control
    // characters, so the text goes through caracteresValidos first.
    w.writeTextElement(QLatin1String(nome), EscapeXml::caracteresValidos(valor));
}
void elR(QXmlStreamWriter& w, const char* nome, double v) { el(w, nome, F::real(v)); }
void elI(QXmlStreamWriter& w, const char* nome, qint64 v) { el(w, nome, F::inteiro(v)); }
void elB(QXmlStreamWriter& w, const char* nome, bool v) { el(w, nome, F::flag(v)); }

// The stored file name: the bare name when its folder is named like the plan file's folder.
QString nomeArquivoFase(const QString& arquivo, const QString& caminhoPlano)
{
    // Only the names of the two folders are compared, not their full paths. With the plan in
    // "/b/p1", the file "/a/p1/x.stl" is stored as "x.stl", while "/a/p2/x.stl" keeps the text it
    // was given. A study folder can thus be moved without touching the names stored this way.
    const QFileInfo info(arquivo);
    const QString pastaArquivo = info.absoluteDir().dirName();
    const QString pastaPlano = QFileInfo(caminhoPlano).absoluteDir().dirName();
    return pastaArquivo == pastaPlano ? info.fileName() : arquivo;
}

// Writes one scene element. Which children appear depends on the element: the closed flag needs a
// curve, and the placement needs the panoramic view.
void escreverAtor(QXmlStreamWriter& w, const CDadosAtor& a)
{
    w.writeStartElement(QStringLiteral("Ator"));
    el(w, "Nome", a.nome);
    elI(w, "Lado", a.lado);
    elI(w, "Status", a.status);
    elR(w, "Espessura", a.espessura);
    elB(w, "Contorno", a.contorno);
    elI(w, "Cor", a.cor);
    elR(w, "Opacidade", a.opacidade);
    elR(w, "Comprimento", a.comprimento);
    elB(w, "RespeitaAngular", a.respeitaAngular);
    elB(w, "MostraMedida", a.mostraMedida);
    el(w, "Regiao", a.regiao);
    w.writeStartElement(QStringLiteral("SelCurva"));
    for (double s : a.selCurva)
        elR(w, "Sel", s);
    w.writeEndElement();
    elI(w, "Tipo", a.tipo);
    // Left out for elements without a curve, so the absence of "Fechado" differs from a false
    // value.
    if (a.temCurva)
        elB(w, "Fechado", a.fechado);
    // Position, orientation and scale are written for this view alone, as numbered elements from
    // "Posicao0" to "Escala2".
    if (a.lado == TipoVista::Panoramica) {
        for (int i = 0; i < 3; ++i)
            w.writeTextElement(QStringLiteral("Posicao%1").arg(i), F::real(a.posicao[i]));
        for (int i = 0; i < 3; ++i)
            w.writeTextElement(QStringLiteral("Orientacao%1").arg(i), F::real(a.orientacao[i]));
        for (int i = 0; i < 3; ++i)
            w.writeTextElement(QStringLiteral("Escala%1").arg(i), F::real(a.escala[i]));
    }
    // Opened even without a curve, which gives an empty "Itens". The points are written in list
    // order, which is the order along the curve.
    w.writeStartElement(QStringLiteral("Itens"));
    if (a.temCurva) {
        for (const CPonto3d& p : a.pontos) {
            w.writeStartElement(QStringLiteral("bz"));
            elI(w, "ponto", 0);
            elR(w, "x", p.x);
            elR(w, "y", p.y);
            elR(w, "z", p.z);
            w.writeEndElement();
        }
    }
    w.writeEndElement();
    w.writeEndElement();
}

// Takes the full list of scene elements and picks out its own. The caller supplies the position
// index because it depends on the phases written before this one.
void escreverFase(QXmlStreamWriter& w, const CFases& f, int indicePosicao, const QString& caminho,
                  const QList<CDadosAtor>& elementos)
{
    w.writeStartElement(QStringLiteral("Fase"));
    elI(w, "Id", f.numero);
    elB(w, "Mostrar", f.mostrar);
    el(w, "Descricao", f.getDescricao());
    elI(w, "Ordem", f.ordem);
    elI(w, "FerramentaPadrao", f.ferramentaPadrao);
    elI(w, "Cor", f.cor);
    el(w, "Ajuda", f.getAjuda());
    el(w, "Anotacao", f.getAnotacao());
    elB(w, "Concluido", f.concluido);
    elI(w, "TipoElemento", f.tipoElemento);
    elI(w, "Elemento", f.elemento);
    // The parent is stored by its number, since a pointer means nothing in a file. A phase without
    // a parent has no "Pai" element.
    if (f.pai)
        elI(w, "Pai", f.pai->numero);
    if (!f.arquivo.isEmpty())
        el(w, "NomeArquivo", nomeArquivoFase(f.getArquivo(), caminho));
    el(w, "Icone", f.getIcone());
    elB(w, "DestacarImagem", f.destacar);
    elI(w, "Relatorio", f.relatorio);
    el(w, "Variaveis", f.variaveis);
    el(w, "Achado", f.achado);
    el(w, "Regiao", f.regiao);
    // Stores an index, not the position itself. It counts the earlier phases that have a position:
    // if the first and third of three phases have one, they get 0 and 1 and the second gets no
    // element.
    if (f.posicao)
        elI(w, "IndexPosicao", indicePosicao);
    w.writeStartElement(QStringLiteral("Atores"));
    // Elements are matched by phase number, so one whose number belongs to no phase in the list is
    // not written to the plan.
    for (const CDadosAtor& a : elementos)
        if (a.fase == f.numero)
            escreverAtor(w, a);
    w.writeEndElement();
    w.writeEndElement();
}

// Writes one oblique section with its angles, labels, selected cuts and placed elements. Unlike in
// escreverAtor, the placement is written here for each element whatever its view.
void escreverObliquo(QXmlStreamWriter& w, const CObliquo& o)
{
    w.writeStartElement(QStringLiteral("curvaObq"));
    elI(w, "idobq", o.idobq);
    elR(w, "angx", o.angx);
    elR(w, "angy", o.angy);
    elR(w, "angz", o.angz);
    elR(w, "alturaCorte", o.alturaCorte);
    elR(w, "meioArco", o.meioArco);
    el(w, "nome", o.getNome());
    const char legendas[4] = {o.legenda1, o.legenda2, o.legenda3, o.legenda4};
    for (int i = 0; i < 4; ++i) {
        // A zero character means no label and becomes an empty text. All four elements are written
        // regardless, so the number in the name identifies the label's slot.
        const QString l = legendas[i] ? QString(QChar::fromLatin1(legendas[i])) : QString();
        w.writeTextElement(QStringLiteral("legenda%1").arg(i + 1), EscapeXml::caracteresValidos(l));
    }
    elB(w, "espelharAntes", o.espelharAntes);
    elB(w, "espelharDepois", o.espelharDepois);
    w.writeStartElement(QStringLiteral("selecao"));
    for (double s : o.selecao)
        elR(w, "corteSelecionado", s);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("elementos"));
    for (const CDadosAtor* e : o.elementos) {
        w.writeStartElement(QStringLiteral("elemento"));
        // The element's name field is stored under "arq" here, whereas escreverAtor stores the
        // same field under "Nome".
        el(w, "arq", e->nome);
        elR(w, "escalax", e->escala[0]);
        elR(w, "escalay", e->escala[1]);
        elR(w, "escalaz", e->escala[2]);
        elR(w, "posicaox", e->posicao[0]);
        elR(w, "posicaoy", e->posicao[1]);
        elR(w, "posicaoz", e->posicao[2]);
        elR(w, "orientacaox", e->orientacao[0]);
        elR(w, "orientacaoy", e->orientacao[1]);
        elR(w, "orientacaoz", e->orientacao[2]);
        elR(w, "opacidade", e->opacidade);
        elR(w, "Comprimento", e->comprimento);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
}

} // namespace

QString CEscritorPlano::gerar(const QList<CFases*>& fases, const QString& caminho, IExamePST* exame)
{
    QString texto;
    QXmlStreamWriter w(&texto);
    F::iniciar(w);
    w.writeStartElement(QStringLiteral("ArrayOfFase"));
    w.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("?"));
    w.writeAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("?"));

    // Fetched once and shared by all phases. Without an exam the list is empty, and each phase
    // gets an empty "Atores".
    const QList<CDadosAtor> elementos = exame ? exame->elementosPlano() : QList<CDadosAtor>();
    int comPosicao = 0;
    for (const CFases* f : fases) {
        // The counter is passed before it is raised, so the first phase with a position gets index
        // 0.
        escreverFase(w, *f, comPosicao, caminho, elementos);
        if (f->posicao)
            ++comPosicao;
    }

    if (exame) {
        w.writeStartElement(QStringLiteral("Reposicao"));
        const QVector<double> rep = exame->reposicao();
        // Twelve values are written whatever the exam returns; missing ones become 0 and extra
        // ones are ignored. The element names come from the reader's own table, which keeps both
        // sides in step.
        for (int i = 0; i < 12; ++i)
            elR(w, CLeitorPlano::NOMES_REPOSICAO[i], i < rep.size() ? rep.at(i) : 0.0);
        w.writeEndElement();

        double sup = 0, inf = 0;
        exame->angulos(&sup, &inf);
        w.writeStartElement(QStringLiteral("Angulo"));
        elR(w, "superior", sup);
        elR(w, "inferior", inf);
        w.writeEndElement();

        // This selection belongs to the exam as a whole. Each oblique section writes one with the
        // same element names inside its own "curvaObq", so the nesting tells them apart.
        w.writeStartElement(QStringLiteral("selecao"));
        for (double v : exame->valoresSelecao())
            elR(w, "corteSelecionado", v);
        w.writeEndElement();

        w.writeStartElement(QStringLiteral("obliquo"));
        for (const CObliquo* o : exame->obliquos())
            escreverObliquo(w, *o);
        w.writeEndElement();

        w.writeStartElement(QStringLiteral("varios"));
        elI(w, "planohsel", exame->planoHSel());
        elI(w, "planovsel", exame->planoVSel());
        w.writeEndElement();

        CConfigPlano c;
        bool comPaineis = false;
        // When the exam reports no view configuration, the whole "config" element is left out
        // instead of being written with default values.
        if (exame->lerConfigVistas(&c, &comPaineis)) {
            w.writeStartElement(QStringLiteral("config"));
            elR(w, "colorWindow", c.colorWindow);
            elR(w, "colorLevel", c.colorLevel);
            elR(w, "ambiente", c.ambiente);
            elR(w, "difuso", c.difuso);
            elR(w, "opacidade", c.opacidade);
            elI(w, "filtrompr", c.filtrompr);
            elI(w, "qtdfiltrompr", c.qtdfiltrompr);
            elR(w, "raiofiltrompr", c.raiofiltrompr);
            // The filter settings of the other two views are added only when the exam reports them
            // as present. Their absence must not be read as zero.
            if (comPaineis) {
                elI(w, "filtropan", c.filtropan);
                elI(w, "qtdfiltropan", c.qtdfiltropan);
                elR(w, "raiofiltropan", c.raiofiltropan);
                elI(w, "filtrocts", c.filtrocts);
                elI(w, "qtdfiltrocts", c.qtdfiltrocts);
                elR(w, "raiofiltrocts", c.raiofiltrocts);
            }
            w.writeEndElement();
        }

        // Used without a null check: an exam passed to this method must have a project. The same
        // holds for its buildPST and the DICOM information taken from it below.
        const CProjeto* p = exame->projeto();
        w.writeStartElement(QStringLiteral("projeto"));
        // The project's byte texts are decoded as Latin-1, one character for each byte; the
        // patient's name comes through its own accessor.
        el(w, "nome", QString::fromLatin1(p->nome));
        elR(w, "angx", p->angx);
        elR(w, "angy", p->angy);
        elR(w, "angz", p->angz);
        el(w, "paciente", p->nomePaciente());
        el(w, "dataNasc", QString::fromLatin1(p->dataNasc));
        // The sex is a single character; zero means not set and gives an empty element.
        el(w, "sexo", p->sexo ? QString(QChar::fromLatin1(p->sexo)) : QString());
        el(w, "indicacao", QString::fromLatin1(p->indicacao));
        el(w, "dataAtend", QString::fromLatin1(p->dataAtend));
        elI(w, "idRaca", p->idRaca);
        elI(w, "seqAtend", p->seqAtend);
        el(w, "aparelho", QString::fromLatin1(p->aparelho));
        elR(w, "centrox", p->centrox);
        elR(w, "centroy", p->centroy);
        elR(w, "centroz", p->centroz);
        el(w, "clinica", QString::fromLatin1(p->clinica));
        el(w, "idclinica", QString::fromLatin1(p->idclinica));
        el(w, "uuid", QString::fromLatin1(p->uuid));
        elI(w, "faixaPaciente", exame->faixaPaciente());
        w.writeEndElement();

        // The same element names as in the "dicom.xml" summary, but the tags go out as they are in
        // memory, without parentheses being added.
        w.writeStartElement(QStringLiteral("DicomInfo"));
        w.writeStartElement(QStringLiteral("Elements"));
        for (const CElementoDicom* e : exame->buildPST()->getDicomInfo()->lista) {
            w.writeStartElement(QStringLiteral("Element"));
            el(w, "Tag", e->tag);
            el(w, "Name", e->nomeElemento);
            el(w, "Value", e->valor);
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();

        w.writeStartElement(QStringLiteral("imagens"));
        const QString inicio = exame->pastaProjeto() + QStringLiteral("/inicio.png");
        QImage imagem;
        // A missing or undecodable thumbnail leaves "imagens" empty and does not stop the save.
        if (QFileInfo::exists(inicio) && imagem.load(inicio)) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // The picture is encoded anew into memory, so the embedded bytes are PNG data whatever
            // format the file really had. They are then stored as Base64, because raw bytes cannot
            // stand in XML text.
            imagem.save(&buffer, "PNG");
            w.writeStartElement(QStringLiteral("imagem"));
            el(w, "arq", QStringLiteral("inicio.png"));
            el(w, "bytes", QString::fromLatin1(png.toBase64()));
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    w.writeEndElement();
    w.writeEndDocument();
    return texto;
}

bool salvarPlanoXml(const QList<CFases*>& fases, const QString& caminho, IExamePST* exame, const QString& gravarEm)
{
    // The text is generated for `caminho` even when it is written elsewhere. Stored file names are
    // shortened by comparison with the plan's folder, so using the name of the temporary target's
    // folder would change which ones become bare names.
    return CGravadorRegistro::gravarArquivo(gravarEm.isEmpty() ? caminho : gravarEm,
                                            CFormatoXml::finalizar(CEscritorPlano::gerar(fases, caminho, exame)));
}
