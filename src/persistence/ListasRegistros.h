#pragma once
// The counted lists of records that record files and list files hold: a signed 32-bit
// count followed by fixed-size records. Reading never makes more records than the bytes
// left can begin; a last record that is only partly present keeps its defaults for the
// bytes it lacks.
#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <type_traits>

// Reads `lidos` over the start of a record, as a raw read over its memory would.
template <class R>
void lerSobre(R& registro, const QByteArray& lidos)
{
    registro.ler(CLeitorRegistro::sobrepor(registro.gravar(), lidos));
}

// A new record (constructor defaults) read from the cursor.
template <class R>
R* lerNovoRegistro(CArquivoRegistros& arquivo, int tamanho = R::TAMANHO)
{
    auto* registro = new R;
    lerSobre(*registro, arquivo.ler(tamanho));
    return registro;
}

// A count and that many records, appended to `destino`.
template <class R>
void lerRegistrosContados(CArquivoRegistros& arquivo, QList<R*>& destino, int tamanho = R::TAMANHO)
{
    const qint32 n = arquivo.lerContagem(tamanho);
    for (qint32 i = 0; i < n; ++i)
        destino.append(lerNovoRegistro<R>(arquivo, tamanho));
}

// The count of a list in a file that must read whole: false, with the problem in `erro`,
// when fewer than 4 bytes remain, the count is negative or it announces more records of
// `tamanhoMinimo` bytes than the remaining bytes hold.
inline bool lerContagemInteira(CArquivoRegistros& arquivo, int tamanhoMinimo, qint32* n, QString* erro)
{
    const qint64 onde = arquivo.posicao();
    bool ok = false;
    *n = arquivo.lerInt32(&ok);
    if (!ok) {
        *erro = QStringLiteral("ends at byte %1, where a count of records is due").arg(arquivo.tamanho());
        return false;
    }
    if (*n < 0) {
        *erro = QStringLiteral("negative count of records (%1) at byte %2").arg(*n).arg(onde);
        return false;
    }
    if (tamanhoMinimo > 0 && qint64(*n) * tamanhoMinimo > arquivo.restante()) {
        *erro = QStringLiteral("the count at byte %1 announces %2 records of %3 bytes; %4 bytes follow")
                    .arg(onde)
                    .arg(*n)
                    .arg(tamanhoMinimo)
                    .arg(arquivo.restante());
        return false;
    }
    return true;
}

// A count and that many whole records, appended to `destino` only when every one of them
// is in the file; false, with the problem in `erro`, otherwise (nothing is appended then).
template <class R>
bool lerRegistrosContadosInteiros(CArquivoRegistros& arquivo, QList<R*>& destino, QString* erro,
                                  int tamanho = R::TAMANHO)
{
    qint32 n = 0;
    if (!lerContagemInteira(arquivo, tamanho, &n, erro))
        return false;
    for (qint32 i = 0; i < n; ++i)
        destino.append(lerNovoRegistro<R>(arquivo, tamanho));
    return true;
}

// The 32-bit count of a list.
inline QByteArray bytesContagem(int n)
{
    CGravadorRegistro g(4);
    g.int32(0, n);
    return g.dados();
}

// A count and the bytes of every record, in list order (a list of records or of pointers).
template <class Lista>
QByteArray bytesRegistrosContados(const Lista& lista)
{
    QByteArray conteudo = bytesContagem(lista.size());
    for (const auto& r : lista) {
        if constexpr (std::is_pointer<std::decay_t<decltype(r)>>::value)
            conteudo += r->gravar();
        else
            conteudo += r.gravar();
    }
    return conteudo;
}
