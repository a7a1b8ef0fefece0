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
