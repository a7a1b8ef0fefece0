#include "CSlidePST.h"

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

CSlidePST::CSlidePST(QObject* pai) : QAbstractTableModel(pai), slides(new QList<CSlide*>) {}

CSlidePST::~CSlidePST() = default;

QString CSlidePST::caminhoArquivo(const QString& nome, bool relativo) const
{
    return CParametros::getInstancia()->caminhoCadastro("Slide/", nome + QStringLiteral(".sld"), relativo);
}

bool CSlidePST::abrir(const QString& nome) { return lerArquivo(nome, true); }

bool CSlidePST::lerArquivo(const QString& nome, bool relativo)
{
    if (relativo && !nomeArquivoValido(nome))
        return false;
    const QString caminho = caminhoParaLer(caminhoArquivo(nome, relativo));
    if (!QFile::exists(caminho))
        return false;
    CArquivoRegistros arquivo;
    if (!arquivo.abrir(caminho))
        return false;
    const qint32 n = arquivo.lerContagem(CSlide::TAMANHO);
    for (qint32 i = 0; i < n; ++i) {
        CSlide* slide = lerNovoRegistro<CSlide>(arquivo);
        lerRegistrosContados(arquivo, *slide->imagens);
        lerRegistrosContados(arquivo, *slide->registrosA);
        lerRegistrosContados(arquivo, *slide->registrosB);
        const qint32 nc = arquivo.lerContagem(CSlideRegistroC::TAMANHO);
        for (qint32 c = 0; c < nc; ++c) {
            CSlideRegistroC* registro = lerNovoRegistro<CSlideRegistroC>(arquivo);
            const qint32 np = arquivo.lerContagem(CSlideRegistroC::TAMANHO_PONTO);
            for (qint32 p = 0; p < np; ++p)
                registro->pontos->append(new CPonto3d(CLeitorRegistro(arquivo.ler(CSlideRegistroC::TAMANHO_PONTO)).ponto(0)));
            slide->registrosC->append(registro);
        }
        slides->append(slide);
    }
    return true;
}

void CSlidePST::adicionar(CSlide* slide) { slides->append(slide); }

bool CSlidePST::salvar(const QString& nome) { return salvarArquivo(nome, true); }

bool CSlidePST::salvarArquivo(const QString& nome, bool relativo)
{
    if (relativo && !nomeArquivoValido(nome))
        return false;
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
    return CGravadorRegistro::gravarArquivo(caminhoParaGravar(caminhoArquivo(nome, relativo)), conteudo);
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
        return QStringLiteral("Titulo");
    return QVariant();
}
