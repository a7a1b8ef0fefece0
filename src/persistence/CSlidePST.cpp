/*
 * Reads and writes a presentation as one run of counted records and shows the slide titles in a
 * single column. lerArquivo and salvarArquivo must keep the same order: slide record, pictures, A,
 * B, then each C record with its points. The two also share arquivoDanificado: a failed read sets
 * it, and the next save over that path puts the file aside before writing.
 */
#include "CSlidePST.h"

#include "ArquivoDanificado.h"
#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CImagemSlide.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"
#include "CPonto3d.h"
#include "CSlide.h"
#include "CSlideRegistroA.h"
#include "CSlideRegistroB.h"
#include "CSlideRegistroC.h"
#include "CaminhoArquivo.h"
#include "ListasRegistros.h"
#include "NomeArquivoUsuario.h"

#include <QFile>
#include <QFileInfo>

CSlidePST::CSlidePST(QObject* pai) : QAbstractTableModel(pai), slides(new QList<CSlide*>) {}

CSlidePST::~CSlidePST() = default;

QString CSlidePST::caminhoArquivo(const QString& nome, bool relativo) const
{
    return CParametros::getInstancia()->caminhoCadastro("Slide/", nome + QStringLiteral(".sld"), relativo);
}

bool CSlidePST::abrir(const QString& nome) { return lerArquivo(nome, true); }

bool CSlidePST::lerArquivo(const QString& nome, bool relativo)
{
    problema.clear();
    if (relativo && !nomeArquivoValido(nome))
        return false;
    const QString caminho = caminhoParaLer(caminhoArquivo(nome, relativo));
    // A link without a target passes this test and fails in abrir, so it is reported as a problem
    // instead of being taken for a missing file.
    if (!QFileInfo::exists(caminho) && !QFileInfo(caminho).isSymLink())
        return false;
    CArquivoRegistros arquivo;
    QString erro;
    bool ok = arquivo.abrir(caminho);
    if (!ok)
        erro = arquivo.erro();
    // Every record must be there whole: a count is checked against the bytes that follow,
    // and so is each record whose size the counts do not bound.
    const auto registroInteiro = [&](int tamanho, const char* oQue) {
        if (arquivo.restante() >= tamanho)
            return true;
        erro = QStringLiteral("ends at byte %1, inside a %2 record").arg(arquivo.tamanho()).arg(QLatin1String(oQue));
        return false;
    };
    qint32 n = 0;
    ok = ok && lerContagemInteira(arquivo, CSlide::TAMANHO, &n, &erro);
    for (qint32 i = 0; ok && i < n; ++i) {
        if (!registroInteiro(CSlide::TAMANHO, "slide")) {
            ok = false;
            break;
        }
        auto* slide = lerNovoRegistro<CSlide>(arquivo);
        // The chain stops at the first list that fails. Going on would read the next count from a
        // wrong position and could replace the error text.
        ok = lerRegistrosContadosInteiros(arquivo, *slide->imagens, &erro)
             && lerRegistrosContadosInteiros(arquivo, *slide->registrosA, &erro)
             && lerRegistrosContadosInteiros(arquivo, *slide->registrosB, &erro);
        qint32 nc = 0;
        // These records are read one by one because each is followed by its own point list, which
        // must be consumed before the next record starts.
        ok = ok && lerContagemInteira(arquivo, CSlideRegistroC::TAMANHO, &nc, &erro);
        for (qint32 c = 0; ok && c < nc; ++c) {
            if (!registroInteiro(CSlideRegistroC::TAMANHO, "drawing")) {
                ok = false;
                break;
            }
            CSlideRegistroC* registro = lerNovoRegistro<CSlideRegistroC>(arquivo);
            slide->registrosC->append(registro);
            qint32 np = 0;
            // Points have a fixed size with nothing between them, so checking the count covers
            // them all and the loop needs no test of its own.
            ok = lerContagemInteira(arquivo, CSlideRegistroC::TAMANHO_PONTO, &np, &erro);
            for (qint32 p = 0; ok && p < np; ++p)
                registro->pontos->append(new CPonto3d(CLeitorRegistro(arquivo.ler(CSlideRegistroC::TAMANHO_PONTO)).ponto(0)));
        }
        // A slide cut by the damage is not shown as if it were whole.
        if (!ok) {
            delete slide;
            break;
        }
        slides->append(slide);
    }
    // Tested only after a good read, so that leftover bytes do not hide the first error.
    if (ok && !arquivo.fim())
        erro = QStringLiteral("%1 bytes follow the last slide").arg(arquivo.restante()), ok = false;
    if (!ok) {
        problema = erro;
        // A later good read does not clear this mark; within this class only a save over the same
        // path does.
        arquivoDanificado = caminho;
        return false;
    }
    return true;
}

void CSlidePST::adicionar(CSlide* slide) { slides->append(slide); }

bool CSlidePST::salvar(const QString& nome) { return salvarArquivo(nome, true); }

bool CSlidePST::salvarArquivo(const QString& nome, bool relativo)
{
    if (relativo && !nomeArquivoValido(nome))
        return false;
    // The whole content is built in memory before any file is touched.
    QByteArray conteudo = bytesContagem(slides->size());
    for (const CSlide* slide : *slides) {
        conteudo += slide->gravar();
        conteudo += bytesRegistrosContados(*slide->imagens);
        conteudo += bytesRegistrosContados(*slide->registrosA);
        conteudo += bytesRegistrosContados(*slide->registrosB);
        conteudo += bytesContagem(slide->registrosC->size());
        for (const CSlideRegistroC* registro : *slide->registrosC)
            conteudo += registro->gravar() + registro->gravarPontos();
    }
    if (relativo)
        CParametros::getInstancia()->criarPasta(caminhoParaLer(CParametros::getInstancia()->caminhoDados("Slide/")));
    const QString destino = caminhoParaGravar(caminhoArquivo(nome, relativo));
    // The damaged file this list was read from is kept before anything replaces it.
    danificadoGuardado.clear();
    QString guardado;
    // Saving under another name leaves the mark set, so a later save over the damaged file still
    // keeps it aside.
    if (!arquivoDanificado.isEmpty() && QFileInfo(arquivoDanificado) == QFileInfo(destino)) {
        guardado = guardarDanificado(arquivoDanificado);
        // No kept copy while the file or link is still there means it could not be put aside, so
        // the save stops before overwriting it. If it has disappeared meanwhile, there is nothing
        // to keep and the save goes on.
        if (guardado.isEmpty() && (QFileInfo::exists(arquivoDanificado) || QFileInfo(arquivoDanificado).isSymLink()))
            return false;
    }
    if (!CGravadorRegistro::gravarArquivo(destino, conteudo))
        return false;
    // The mark is cleared only after a successful write, so a failed one leaves it for the next
    // try. The path comparison covers a damaged file that had disappeared, where guardado is
    // empty.
    if (!guardado.isEmpty() || QFileInfo(arquivoDanificado) == QFileInfo(destino))
        arquivoDanificado.clear();
    danificadoGuardado = guardado;
    return true;
}

int CSlidePST::rowCount(const QModelIndex&) const { return slides->size(); }

int CSlidePST::columnCount(const QModelIndex&) const { return 1; }

QVariant CSlidePST::data(const QModelIndex& indice, int papel) const
{
    if (papel != Qt::DisplayRole || indice.column() != 0 || indice.row() < 0 || indice.row() >= slides->size())
        return QVariant();
    return QString::fromUtf8(slides->at(indice.row())->titulo);
}

QVariant CSlidePST::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel == Qt::DisplayRole && orientacao == Qt::Horizontal && secao == 0)
        return textoIdioma(QStringLiteral("Titulo"), QStringLiteral("Title"));
    return QVariant();
}
